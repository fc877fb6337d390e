// The WebAssembly engine against the native build: every deck given is run
// by both with the same banner stamp and the report bytes must be equal.
//   node --no-experimental-fetch tests/web/node_decks.js WEB_DIR NATIVE_BINARY DECK...
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { loadEngine } = require('./engine.js');

const STAMP = 1765731535;  // 14-DEC-25 16:58:55 UTC

// The native JSON document and CSV summary of `deck` with the stamp STAMP,
// from the command line (the deck named as given, as the engine is told).
function nativeResults(binary, deck) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbelt-web-'));
  try {
    const [json, csv] = [path.join(dir, 'r.json'), path.join(dir, 'r.csv')];
    try {
      execFileSync(binary, ['--json', json, '--csv', csv, deck, path.join(dir, 'report.out')], {
        env: { ...process.env, SOURCE_DATE_EPOCH: String(STAMP) }, stdio: ['ignore', 'ignore', 'ignore'],
      });
    } catch (e) { /* a stopped run or a rejected problem still writes them */ }
    // A command line without --json and --csv writes neither.
    if (!fs.existsSync(json) || !fs.existsSync(csv)) return null;
    return { json: fs.readFileSync(json), csv: fs.readFileSync(csv) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The native report of `deck` with the banners' stamp STAMP.
function nativeReport(binary, deck) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbelt-web-'));
  try {
    const out = path.join(dir, 'report.out');
    try {
      execFileSync(binary, [], {
        input: `${deck}\n${out}\n`,
        env: { ...process.env, SOURCE_DATE_EPOCH: String(STAMP), TZ: 'UTC' },
        stdio: ['pipe', 'ignore', 'ignore'],
      });
    } catch (e) { /* a stopped run still leaves its report */ }
    return fs.readFileSync(out);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The banners' date and time blanked, for a native build that takes its
// stamp from the clock.
function normalised(report) {
  return report.toString('latin1')
    .replace(/^(\f?)\d\d-[A-Z]{3}-\d\d /gm, '$1DD-MON-YY ')
    .replace(/^\d\d:\d\d:\d\d /gm, 'HH:MM:SS ');
}

function firstDifference(a, b) {
  const la = a.split('\n'), lb = b.split('\n');
  for (let i = 0; i < Math.max(la.length, lb.length); i++)
    if (la[i] !== lb[i]) return `line ${i + 1}:\n  native: ${JSON.stringify(la[i])}\n  web:    ${JSON.stringify(lb[i])}`;
  return 'no line differs';
}

(async () => {
  const [webDir, binary, ...decks] = process.argv.slice(2);
  const engine = await loadEngine(webDir);
  let failed = 0;
  let noNativeResults = 0;
  for (const deck of decks) {
    const result = engine.run(fs.readFileSync(deck), STAMP, deck);
    const web = result.report;
    const native = nativeReport(binary, deck);
    if (result.json.length) {
      // The results beside the report, written by the same writers: the same bytes.
      const theirs = nativeResults(binary, deck);
      if (!theirs) noNativeResults++;
      for (const kind of theirs ? ['json', 'csv'] : [])
        if (Buffer.compare(theirs[kind], result[kind]) !== 0) {
          failed++;
          console.log(`FAIL ${deck}: the ${kind.toUpperCase()} differs from the native build's: ` +
            firstDifference(theirs[kind].toString('utf8'), result[kind].toString('utf8')));
        }
    }
    let same = Buffer.compare(web, native) === 0;
    if (!same && normalised(web) === normalised(native)) same = true;
    if (!same) {
      failed++;
      console.log(`FAIL ${deck}: ${firstDifference(normalised(native), normalised(web))}`);
    }
  }
  console.log(`web engine under node: ${decks.length - failed} of ${decks.length} decks give the native report` +
    (noNativeResults ? ' (the native command line writes no JSON or CSV: those not compared)' : ', JSON and CSV'));
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
