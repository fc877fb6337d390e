// The WebAssembly engine when its memory runs out: the module's memory is
// filled from outside until the engine can no longer hold a deck's outputs,
// and the run must end with status 2 and a message in words saying how far
// it got and pointing to the command line (no exception text, no partial
// outputs); with the memory given back, the same deck runs again and gives
// the report it gave before.
//   node --no-experimental-fetch tests/web/memory.test.js WEB_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { loadEngine } = require('./engine.js');

const STAMP = 1765731535;  // 14-DEC-25 16:58:55 UTC
const root = path.resolve(__dirname, '..', '..');

let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures++;
    console.log('FAIL ' + what);
  }
}

(async () => {
  const engine = await loadEngine(process.argv[2]);
  const mod = engine.module;
  // 200 times the three examples: 600 problems, reports and documents of
  // about 40 MB together.
  const examples = ['p1_analysis_typeIV.dat', 'p2_design_drape_typeV.dat', 'p3_design_debond_typeIV.dat']
    .map((name) => fs.readFileSync(path.join(root, 'examples', name)));
  const deck = Buffer.concat(Array(200).fill(examples).flat());
  const before = engine.run(deck, STAMP, 'big.dat');
  check(before.status === 0 && before.report.length > 10e6, `the deck runs with the memory free (status ${before.status})`);

  // Fill the memory in blocks of 8 MB, then give back two of them: room
  // for the deck and a few problems, not for 40 MB of outputs.
  const blocks = [];
  for (;;) {
    const p = mod._malloc(8 << 20);
    if (!p) break;
    blocks.push(p);
  }
  check(blocks.length > 100, `the memory filled up after ${blocks.length} blocks`);
  mod._free(blocks.pop());
  mod._free(blocks.pop());
  const starved = engine.run(deck, STAMP, 'big.dat');
  const stop = starved.stop.toString('utf8');
  check(starved.status === 2, `status 2 when the memory runs out (got ${starved.status}: ${stop})`);
  const words = /^The deck is too big for the memory of this page: the run had finished (\d+) problems? and reached line (\d+) of the deck when the memory ran out\. Run the deck with the command line program \(vorbelt DECK REPORT\), which has no such limit\.$/;
  const m = stop.match(words);
  check(m !== null, `the message says how far the run got: ${JSON.stringify(stop)}`);
  if (m) {
    const problems = Number(m[1]), line = Number(m[2]);
    // The examples take 9, 9 and 10 lines (or so); a problem's first card
    // is read before it finishes.
    check(problems < 600 && line >= problems && line <= deck.toString('latin1').split('\n').length,
      `${problems} problems and line ${line} lie inside the deck`);
  }
  check(!/exception|Error|\[object/i.test(stop), 'no exception text in the message');
  check(starved.report.length === 0 && starved.json.length === 0 && starved.csv.length === 0,
    'no partial outputs are handed on');

  for (const p of blocks) mod._free(p);
  const after = engine.run(deck, STAMP, 'big.dat');
  check(after.status === 0 && Buffer.compare(after.report, before.report) === 0,
    'with the memory back the deck gives the same report');
  console.log(failures ? `memory test: ${failures} failed` : 'memory test: the engine says in words when the memory runs out');
  process.exit(failures ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
