// The deck as card images, and a value typed into a field written back into
// its columns exactly as the program will read it. Plain functions, shared
// by the page and its node tests.
(function (root) {
  'use strict';

  // A deck's bytes as lines, one character per byte (Latin-1), so that a
  // character index is a column and writing back gives the same bytes.
  function parseDeck(bytes) {
    let text = '';
    for (let k = 0; k < bytes.length; k += 8192)
      text += String.fromCharCode.apply(null, bytes.subarray(k, k + 8192));
    const parts = text.split('\n');
    const endsWithNewline = parts.length > 1 && parts[parts.length - 1] === '';
    if (endsWithNewline) parts.pop();
    const lines = [], eols = [];
    for (const part of parts) {
      const cr = part.endsWith('\r');
      lines.push(cr ? part.slice(0, -1) : part);
      eols.push(cr ? '\r\n' : '\n');
    }
    if (!endsWithNewline && eols.length) eols[eols.length - 1] = '';
    return { lines, eols };
  }

  function deckBytes(deck) {
    let text = '';
    deck.lines.forEach((line, k) => { text += line + (deck.eols[k] === undefined ? '\n' : deck.eols[k]); });
    const out = new Uint8Array(text.length);
    for (let k = 0; k < text.length; k++) out[k] = text.charCodeAt(k) & 0xff;
    return out;
  }

  // `line` with columns first..last (1-based) replaced by `columns`.
  function putColumns(line, first, last, columns) {
    let padded = line;
    while (padded.length < last) padded += ' ';
    const out = padded.slice(0, first - 1) + columns + padded.slice(last);
    return out;
  }

  const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([ED][+-]?\d+)?$/i;

  // A typed value as the columns of a field of `kind` ('I', 'F' or 'A'),
  // `width` columns with `decimals` implied decimals (F). Returns
  // {ok: true, columns} or {ok: false, why}. A number is right-justified; a
  // real gets an explicit decimal point (its implied decimals then do not
  // apply), with the field's decimals when they fit; nothing is ever cut.
  function fieldColumns(typed, kind, width, decimals) {
    const t = String(typed).trim();
    if (t === '') return { ok: true, columns: ' '.repeat(width) };
    if (kind === 'A') {
      if (t.length > width) return { ok: false, why: `more than ${width} characters` };
      return { ok: true, columns: (String(typed).replace(/^ +/, '') + ' '.repeat(width)).slice(0, width) };
    }
    if (kind === 'I') {
      if (!/^[+-]?\d+$/.test(t)) return { ok: false, why: 'not a whole number' };
      if (t.length > width) return { ok: false, why: `more than ${width} columns` };
      return { ok: true, columns: t.padStart(width) };
    }
    if (!NUMBER.test(t)) return { ok: false, why: 'not a number' };
    const candidates = [];
    if (/[ED]/i.test(t)) {
      candidates.push(t.includes('.') ? t : t.replace(/[ED]/i, (e) => '.' + e));
    } else {
      let [whole, frac = ''] = t.split('.');
      if (whole === '' || whole === '+' || whole === '-') whole += '0';
      const padded = frac.length < decimals ? frac + '0'.repeat(decimals - frac.length) : frac;
      candidates.push(`${whole}.${padded}`, `${whole}.${frac}`);
      // A leading zero may go when the columns are short: 0.5 -> .5
      if (/^[+-]?0$/.test(whole)) candidates.push(`${whole.slice(0, -1)}.${frac}`);
    }
    for (const c of candidates) if (c.length <= width) return { ok: true, columns: c.padStart(width) };
    return { ok: false, why: `needs ${candidates[candidates.length - 1].length} columns, the field has ${width}` };
  }

  // The value the program reads from a field's columns: implied decimals
  // for a real written without a decimal point, blanks ignored.
  function readColumns(columns, kind, decimals) {
    if (kind === 'A') return columns;
    const t = columns.replace(/ /g, '');
    if (t === '') return 0;
    if (kind === 'I') return parseInt(t, 10);
    const m = /^([+-]?)(\d*)(\.?)(\d*)(?:[ED]?([+-]?\d+))?$/i.exec(t);
    if (!m) return NaN;
    let mantissa = m[2] + m[3] + m[4];
    let v = Number(m[1] + (mantissa === '.' ? '0' : mantissa));
    if (m[3] === '') v /= Math.pow(10, decimals);
    if (m[5] !== undefined) v *= Math.pow(10, Number(m[5]));
    return v;
  }

  // The problems of a deck by their first cards ("*" in column 1): [first,
  // end) line indexes (0-based). Lines before the first problem belong to none.
  function problemRanges(deck) {
    const starts = [];
    deck.lines.forEach((line, k) => { if (line[0] === '*') starts.push(k); });
    return starts.map((s, k) => [s, k + 1 < starts.length ? starts[k + 1] : deck.lines.length]);
  }

  const api = { parseDeck, deckBytes, putColumns, fieldColumns, readColumns, problemRanges };
  if (typeof module === 'object' && module.exports) module.exports = api;
  else root.VorbeltCards = api;
})(this);
