// Values typed into a form field, written into the field's columns: what the
// program then reads from them is what was typed, or the value is refused.
//   node tests/web/cards.test.js
'use strict';
const assert = require('assert');
const cards = require('../../web/page/cards.js');

const { check, finish } = require('./checks');

// typed, kind, width, decimals -> columns written (null: refused)
const CASES = [
  ['90', 'F', 6, 3, '90.000'],       // a span in F6.3: explicit point, not 0.090
  ['90.5', 'F', 6, 3, '90.500'],
  ['148', 'F', 4, 1, '148.'],        // the decimals do not fit, the point does
  ['0.5', 'F', 2, 0, '.5'],          // a leading zero goes when short of columns
  ['-.2', 'F', 4, 2, '-0.2'],
  ['1.5E3', 'F', 6, 3, ' 1.5E3'],
  ['2E3', 'F', 6, 3, ' 2.E3'],
  ['123.4567', 'F', 6, 3, null],     // would be cut
  ['1234567', 'F', 6, 3, null],
  ['abc', 'F', 6, 3, null],
  ['5', 'I', 2, 0, ' 5'],            // right-justified: a left-justified 5 in I2 reads 5 too, but blanks after
  ['-12', 'I', 3, 0, '-12'],
  ['123', 'I', 2, 0, null],
  ['1.5', 'I', 3, 0, null],
  ['HS20', 'A', 4, 0, 'HS20'],
  ['A', 'A', 1, 0, 'A'],
  ['HS20X', 'A', 4, 0, null],
  ['', 'F', 6, 3, '      '],         // blank: the default applies
];

for (const [typed, kind, width, decimals, want] of CASES) {
  check(`${JSON.stringify(typed)} in ${kind}${width}.${decimals}`, () => {
    const put = cards.fieldColumns(typed, kind, width, decimals);
    if (want === null) {
      assert.strictEqual(put.ok, false, `written as ${JSON.stringify(put.columns)}`);
      return;
    }
    assert.ok(put.ok, put.why);
    assert.strictEqual(put.columns, want.padStart(width));
    assert.strictEqual(put.columns.length, width);
    if (typed !== '' && kind !== 'A') assert.strictEqual(cards.readColumns(put.columns, kind, decimals), Number(typed));
  });
}

// Reading without a decimal point applies the implied decimals.
check('implied decimals', () => {
  assert.strictEqual(cards.readColumns('    90', 'F', 3), 0.09);
  assert.strictEqual(cards.readColumns('1455', 'F', 3), 1.455);
  assert.strictEqual(cards.readColumns(' 4 2', 'I', 0), 42);
});

// Columns replaced in a card image, shorter lines padded, bytes kept.
check('columns in a card image', () => {
  assert.strictEqual(cards.putColumns('1AHS20   90.000x', 10, 15, '80.000'), '1AHS20   80.000x');
  assert.strictEqual(cards.putColumns('8', 5, 7, '1.5'), '8   1.5');
  const bytes = Uint8Array.from([0x2a, 0xe9, 0x0d, 0x0a, 0x31, 0x0a, 0x32]);
  assert.deepStrictEqual(cards.deckBytes(cards.parseDeck(bytes)), bytes);
  assert.deepStrictEqual(cards.problemRanges(cards.parseDeck(Buffer.from('x\n*A\n1\n*B\n1\n2\n'))), [[1, 3], [3, 6]]);
});

finish(`form fields: ${CASES.length + 2} checks, `);
