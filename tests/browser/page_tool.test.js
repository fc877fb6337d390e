// The browser page (build/web) as a newcomer meets it, in Debian's Chromium
// (headless) at 1024 x 768, a small laptop:
// - a fresh page: every button that cannot act says what it needs; "Add
//   problem" gives a problem, its blank cards as forms, without a page
//   error; "New problem" then "Run"
//   gives a completed problem, and the summary's top is in the window
//   without scrolling;
// - a table of (field, value) typed through the form, choices picked from
//   their lists: the deck the page downloads is the first example with those
//   columns written as worked out by hand, and #report equals the native
//   report of that deck;
// - its print: every sheet headed with the names typed in the three fields
//   and numbered (the PDF's text read with pdftotext, poppler-utils);
// - opening another deck clears the status of the last run.
//
//   node page_tool.test.js WEB_DIR NATIVE_BINARY
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const [webDir, binary] = process.argv.slice(2).map((a) => path.resolve(a));
const { STAMP, nativeReport, serve } = require('./native_and_server');

let failures = 0;
function fail(what) {
  failures++;
  console.log('FAIL ' + what);
}



// Columns first..last (1-based) of a card replaced by `columns`.
function put(line, first, last, columns) {
  if (columns.length !== last - first + 1) throw new Error(`"${columns}" is not columns ${first}-${last}`);
  return line.padEnd(last).slice(0, first - 1) + columns + line.padEnd(last).slice(last);
}

async function main() {
  const server = await serve(webDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, acceptDownloads: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push('page error: ' + e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push('console: ' + m.text()); });
    const status = () => page.textContent('#status');

    // A fresh page: each button that cannot act says so.
    await page.goto(`${origin}/index.html?stamp=${STAMP}`);
    await page.waitForSelector('body[data-state="empty"]');
    for (const [button, want] of [['#run', 'New problem'], ['#download-report', 'New problem'],
      ['#copy-problem', 'New problem'], ['#delete-problem', 'New problem'], ['#print', 'New problem']]) {
      await page.evaluate(() => { document.getElementById('status').textContent = ''; });
      await page.click(button);
      const said = await status();
      if (!said.includes(want)) fail(`${button} on a fresh page said "${said}"`);
    }
    // "Add problem" on a fresh page: a problem, no error.
    await page.click('#add-problem');
    await page.waitForFunction(() => document.querySelectorAll('#problem-list button').length === 1);
    // Its blank cards are forms too, though the program stops reading the
    // problem at its blank span: the fields of cards 1, 3 and 7 are there.
    for (const name of ['LENGTH', 'TYPE', 'NSROW(1)', 'HOLDDOWN']) {
      try {
        await page.waitForSelector(`.field[data-name="${name}"]`, { timeout: 5000 });
      } catch (e) {
        fail(`no field ${name} in a problem added on a fresh page`);
      }
    }
    if (await page.locator('.raw-line').count()) fail('cards of an added problem shown as raw lines');
    await page.click('#delete-problem');
    await page.waitForFunction(() => document.querySelectorAll('#problem-list button').length === 0);

    // "New problem", "Run": a completed problem, in sight.
    await page.click('#new-problem');
    await page.waitForSelector('.field[data-name="LENGTH"] input');
    await page.click('#run');
    await page.waitForSelector('body[data-state="ran"]', { timeout: 60000 });
    const outcome = await page.textContent('#summary tbody tr td:nth-child(5)');
    if (outcome !== 'completed') fail(`the new problem ran as "${outcome}"`);
    const top = await page.evaluate(() => document.getElementById('summary').getBoundingClientRect().top);
    if (!(top >= 0 && top < 768 - 40)) fail(`at 1024 x 768 the summary's top is at ${top} px`);

    // Fields typed and picked through the form. Each row: the field, what
    // is typed or picked, the card (its id in column 1), its columns and
    // what they hold then, worked out from the field's form.
    const rows = [
      // span 80 ft, F6.3 in columns 10-15: the decimals written out
      ['LENGTH', '80', '1', 10, 15, '80.000'],
      // H 20 in place of HS 20: the class picked from its list, A2 in 3-4
      ['LLCLASS', 'H', '1', 3, 4, 'H '],
      // f'c 5.5 ksi, F5.3 in columns 40-44
      ['FC', '5.5', '1', 40, 44, '5.500'],
      // dead load on the composite section 0.5 kip/ft in F4.3: "0.500"
      // needs 5 columns, so the shortest form that fits, right-justified
      ['WDLC', '.5', '1', 32, 35, ' 0.5'],
      // row 1 of the strand table: 10 strands (I2, columns 9-10 of card 3)
      ['NSROW(1)', '10', '3', 9, 10, '10'],
      // Type III picked from the list: I1 in column 2 of card 3
      ['TYPE', '3', '3', 2, 2, '3'],
    ];
    const lines = fs.readFileSync(path.join(root, 'examples', 'p1_analysis_typeIV.dat'), 'latin1').split('\n');
    for (const [name, value, card, first, last, columns] of rows) {
      const field = page.locator(`.field[data-name="${name}"] input, .field[data-name="${name}"] select`);
      if (await field.count() !== 1) {
        fail(`no form field ${name}`);
        continue;
      }
      if (await field.evaluate((e) => e.tagName) === 'SELECT') await field.selectOption(value);
      else await field.fill(value);
      const k = lines.findIndex((l) => l[0] === card);
      lines[k] = put(lines[k], first, last, columns);
    }
    const expected = Buffer.from(lines.join('\n'), 'latin1');
    await page.click('#run');
    await page.waitForSelector('body[data-state="ran"]');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-deck')]);
    const saved = fs.readFileSync(await download.path());
    if (Buffer.compare(saved, expected) !== 0)
      fail(`the deck written from the form:\n${saved.toString('latin1')}\nexpected:\n${expected.toString('latin1')}`);
    const web = await page.evaluate(() => document.getElementById('report').textContent);
    if (web !== nativeReport(binary, expected)) fail("the page's report of the typed deck is not the native report");

    // The page's print: every sheet headed with the names typed in its three
    // fields and numbered.
    await page.fill('#project', 'Elk Creek bridge');
    await page.fill('#designer', 'A. Designer');
    await page.fill('#checker', 'B. Checker');
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    await page.emulateMedia({ media: 'print' });
    const pdf = path.join(os.tmpdir(), `vorbelt-tool-${process.pid}.pdf`);
    await page.pdf({ path: pdf, preferCSSPageSize: true });
    await page.emulateMedia({ media: 'screen' });
    const printedText = execFileSync('pdftotext', ['-layout', pdf, '-']).toString('utf8');
    fs.rmSync(pdf, { force: true });
    for (const want of ['sheet 1 of', 'Elk Creek bridge', 'A. Designer', 'B. Checker', 'Problem 1', 'vorbelt'])
      if (!printedText.includes(want)) fail(`the page's print lacks "${want}"`);

    // Another deck opened: the last run's status goes.
    if (!(await status()).startsWith('Ran in')) fail(`status after a run: "${await status()}"`);
    await page.waitForFunction(() => document.querySelectorAll('#examples option').length > 1);
    await page.selectOption('#examples', 'examples/p2_design_drape_typeV.dat');
    await page.waitForFunction(() => document.getElementById('deck-name').textContent.includes('p2_'));
    if (await status() !== '') fail(`status kept after another deck was opened: "${await status()}"`);

    if (errors.length) fail('errors:\n  ' + errors.join('\n  '));
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`page as a tool: ${failures} failure(s)`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
