// The engine's thread: loads the WebAssembly build and answers the page's
// requests, so a big deck never freezes the page.
//   {id, kind: 'run', deck: bytes, stamp: seconds since 1970 (UTC), name}
//     -> {id, status, report, json, csv, stop}   (bytes each)
//   {id, kind: 'deck', deck: bytes, name}
//     -> {id, deck: the deck as the input stage sees it (JSON bytes)}
//   {id, kind: 'cards'} -> {id, cards: the field table (JSON bytes)}
/* global createVorbelt */
'use strict';
importScripts('vorbelt.js');

const RESULTS = { report: 0, json: 1, csv: 2, stop: 3, deck: 4, cards: 5 };
const ready = createVorbelt({ print: () => {}, printErr: () => {} });

function withBytes(mod, bytes, fn) {
  const ptr = mod._malloc(bytes.length + 1);
  mod.HEAPU8.set(bytes, ptr);
  try {
    return fn(ptr, bytes.length);
  } finally {
    mod._free(ptr);
  }
}

function result(mod, which) {
  const ptr = mod._vorbelt_result(which);
  return mod.HEAPU8.slice(ptr, ptr + mod._vorbelt_result_size(which));
}

self.onmessage = async (event) => {
  const request = event.data;
  const mod = await ready;
  const reply = { id: request.id };
  try {
    if (request.kind === 'run') {
      const name = new TextEncoder().encode(request.name + '\0');
      reply.status = withBytes(mod, request.deck, (deck, size) =>
        withBytes(mod, name, (n) => mod._vorbelt_run(deck, size, request.stamp, n)));
      for (const key of ['report', 'json', 'csv', 'stop']) reply[key] = result(mod, RESULTS[key]);
    } else if (request.kind === 'deck' && mod._vorbelt_read_deck) {
      const name = new TextEncoder().encode(request.name + '\0');
      withBytes(mod, request.deck, (deck, size) =>
        withBytes(mod, name, (n) => mod._vorbelt_read_deck(deck, size, n)));
      reply.deck = result(mod, RESULTS.deck);
    } else if (request.kind === 'cards' && mod._vorbelt_cards) {
      mod._vorbelt_cards();
      reply.cards = result(mod, RESULTS.cards);
    }
  } catch (e) {
    // An engine that fails (memory it could not get, a trap) says nothing a
    // reader could use: the page gets words, never the exception's text.
    reply.error = 'The engine failed on this deck, which may be too big for the memory of this page. ' +
      'Run the deck with the command line program (vorbelt DECK REPORT), which has no such limit.';
  }
  const buffers = Object.values(reply).filter((v) => v instanceof Uint8Array).map((v) => v.buffer);
  self.postMessage(reply, buffers);
};
