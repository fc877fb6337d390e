// The printed sheets' margins and the camber in words (web/render/render.js,
// VorbeltSheets), without a browser: deck text in a margin stays one CSS
// string whatever it holds, and the camber's sign becomes its direction.
//   node tests/web/sheets.test.js
'use strict';
const assert = require('assert');
const { VorbeltSheets } = require('../../web/render/render.js');

const { check, finish } = require('./checks');

// text -> the CSS string written for it
const STRINGS = [
  ['P1  TYPE IV', '"P1  TYPE IV"'],
  ['say "end"', '"say \\22 end\\22 "'],          // a quote cannot end the string
  ['a\\b', '"a\\5c b"'],                         // nor a backslash escape the next character
  ['two\nlines', '"two\\a lines"'],
  ['} @page { x', '"} @page { x"'],              // inside a string, braces are text
];
for (const [text, css] of STRINGS) check(`cssString(${JSON.stringify(text)})`, () => assert.strictEqual(VorbeltSheets.cssString(text), css));

// CAMBER (downward deflection positive, in) -> words
const CAMBER = [
  [-1.918, '1.92 in up'],
  [0.5, '0.50 in down'],
  [0, '0.00 in'],
  [-0.004, '0.00 in'],                           // rounds to nothing: no direction
  [null, ''],
];
for (const [c, words] of CAMBER) check(`camberWords(${c})`, () => assert.strictEqual(VorbeltSheets.camberWords(c), words));

check('every sheet headed and numbered; a problem on pages of its own', () => {
  const info = { program: 'vorbelt', version: '1.0.0', deck: 'b.dat', stamp: '14-DEC-25 16:58:55',
    project: 'Elk Creek', designer: '', checker: 'B. C.' };
  const css = VorbeltSheets.style(info, [{ pos: 3, id: 'P3', title: 'A "B"' }], 'Index of problems');
  for (const want of ['@top-left', '"vorbelt 1.0.0"', '"Deck b.dat  \u00b7  run 14-DEC-25 16:58:55"',
    '"Index of problems"', 'counter(page) " of " counter(pages)', '"Project: Elk Creek   Designed by: ________________   Checked by: B. C."',
    '@page vorbelt-problem-3', '"Problem 3  P3  A \\22 B\\22 "', '[data-sheet="3"] { page: vorbelt-problem-3; }'])
    assert.ok(css.includes(want), `no ${want} in\n${css}`);
});

finish('sheets: ');
