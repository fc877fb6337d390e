// Loads the WebAssembly engine (build/web/vorbelt.js) under node and runs
// decks with it, as the page's worker does. Node 20 must be started with
// --no-experimental-fetch: emscripten 3.1.6 would otherwise fetch the .wasm
// instead of reading it from disk.
'use strict';
const path = require('path');

const RESULTS = { report: 0, json: 1, csv: 2, stop: 3 };

async function loadEngine(dir) {
  const create = require(path.resolve(dir, 'vorbelt.js'));
  const mod = await create({ print: () => {}, printErr: (t) => process.stderr.write(t + '\n') });
  const bytesOf = (which) => {
    const ptr = mod._vorbelt_result(which);
    const size = mod._vorbelt_result_size(which);
    return Buffer.from(mod.HEAPU8.subarray(ptr, ptr + size));
  };
  // Runs `deck` (bytes) with the banners' stamp `epoch` (seconds, UTC).
  const run = (deck, epoch, name) => {
    const nameBytes = Buffer.from(name + '\0', 'utf8');
    const deckPtr = mod._malloc(deck.length + 1);
    const namePtr = mod._malloc(nameBytes.length);
    mod.HEAPU8.set(deck, deckPtr);
    mod.HEAPU8.set(nameBytes, namePtr);
    const status = mod._vorbelt_run(deckPtr, deck.length, epoch, namePtr);
    mod._free(deckPtr);
    mod._free(namePtr);
    const out = { status };
    for (const [key, which] of Object.entries(RESULTS)) out[key] = bytesOf(which);
    return out;
  };
  return { run, module: mod };
}

module.exports = { loadEngine };
