// The HTML page of a run printed to PDF by Debian's Chromium (headless):
// - problem 2 of a three-problem page, chosen by the address, prints as
//   many sheets as the page of a deck holding that problem alone: the index
//   and the other problems are not printed;
// - every sheet is headed and numbered: the text of the PDF holds
//   "sheet 1 of N" ... "sheet N of N", the program's name, the deck, the
//   problem's number and title, and the project, designer and checker given
//   on the command line;
// - with no problem chosen, the index alone is printed, headed the same way;
// - what a filed sheet shows of the first example (Type IV, 90 ft, 32
//   strands: 12, 12, 6 and 2 in rows 2 in apart from 2 in, 2 draped in each,
//   held down at 0.4 of the span so at midspan they lie in their rows): the
//   charts along the half span end at 45 ft; the midspan section's strand
//   centroid (12*2 + 12*4 + 6*6 + 2*8) / 32 = 3.875 in and eccentricity
//   YB - 3.875 = 24.7338 - 3.875 = 20.8588 in (YB of the built-in Type IV);
//   the camber in words, upward; the eccentricity each of the four
//   allowable stresses permits, a line each; each allowable stress in the
//   stress charts' legends by its name.
// The PDF's text is read with pdftotext (poppler-utils).
//
//   node html_print.test.js BUILD_DIR OUT_DIR
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build', 'release'));
const out = path.resolve(process.argv[3] || path.join(root, 'build', 'browser'));
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function fail(what) {
  failures++;
  console.log('FAIL ' + what);
}

const NAMES = ['--project', 'Elk Creek bridge, span 2', '--designer', 'A. Designer', '--checker', 'B. Checker'];

function writePage(deckText, name) {
  const deck = path.join(out, name + '.dat');
  const html = path.join(out, name + '.html');
  fs.writeFileSync(deck, deckText);
  execFileSync(path.join(build, 'vorbelt'), ['-q', '-f', ...NAMES, '--html', html, deck, html + '.out'],
    { env: { ...process.env, SOURCE_DATE_EPOCH: '1700000000' } });
  return html;
}

function pdfText(file) {
  return execFileSync('pdftotext', ['-layout', file, '-']).toString('utf8');
}

// The sheets of a PDF: one "/Type /Page" object each (not "/Pages").
function sheets(bytes) {
  return (bytes.toString('latin1').match(/\/Type\s*\/Page(?![s\w])/g) || []).length;
}

async function printed(context, html, hash, name) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto('file://' + html + hash);
  await page.waitForSelector('body[data-ready="1"]');
  if (hash) await page.waitForSelector('section.problem.shown[data-drawn="1"]', { timeout: 30000 });
  await page.emulateMedia({ media: 'print' });
  const file = path.join(out, name + '.pdf');
  const bytes = await page.pdf({ path: file, preferCSSPageSize: true, printBackground: false });
  await page.close();
  if (errors.length) fail(name + ': ' + errors.join('; '));
  return { sheets: sheets(bytes), text: pdfText(file) };
}

async function main() {
  const deck = (f) => fs.readFileSync(path.join(root, 'examples', f), 'latin1');
  const several = writePage(deck('p1_analysis_typeIV.dat') + deck('p2_design_drape_typeV.dat') +
    deck('p3_design_debond_typeIV.dat'), 'print-several');
  const alone = writePage(deck('p2_design_drape_typeV.dat'), 'print-alone');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu'] });
  try {
    const context = await browser.newContext();
    await context.route('**/*', (route) => (route.request().url().startsWith('file://') ? route.continue() : route.abort()));

    const two = await printed(context, several, '#problem=2', 'print-problem-2-of-3');
    const one = await printed(context, alone, '#problem=1', 'print-problem-alone');
    if (two.sheets < 2) fail(`problem 2 printed on ${two.sheets} sheet(s)`);
    if (two.sheets !== one.sheets) fail(`problem 2 of three printed on ${two.sheets} sheets, alone on ${one.sheets}`);
    const n = two.sheets;
    const title = 'AASHTO TYPE V';  // the second example's title begins so
    for (const [what, want] of [['the first sheet number', `sheet 1 of ${n}`], ['the last', `sheet ${n} of ${n}`],
      ['the program', 'vorbelt'], ['the deck', 'print-several.dat'], ['the problem', 'Problem 2'],
      ['its title', title], ['the project', 'Elk Creek bridge, span 2'], ['the designer', 'A. Designer'],
      ['the checker', 'B. Checker']]) {
      if (!two.text.includes(want)) fail(`problem 2's sheets lack ${what}: "${want}"`);
    }
    // Neither the index nor another problem's pages.
    if (/Problems\s+#\s+Id/.test(two.text) || two.text.includes('Problem 1 ') || two.text.includes('Problem 3 '))
      fail("problem 2's print holds the index or another problem");

    const index = await printed(context, several, '', 'print-index');
    if (!/sheet 1 of \d/.test(index.text)) fail('the index is not numbered');
    if (!index.text.includes('Index of problems')) fail('the index sheets are not headed');
    if (index.text.includes('PROB. NO.') || index.sheets > 2)
      fail(`the index printed ${index.sheets} sheets with a problem's pages`);
    // The first example's sheet.
    const page = await context.newPage();
    await page.goto('file://' + several + '#problem=1');
    await page.waitForSelector('section.problem.shown[data-drawn="1"]');
    await page.waitForSelector('body[data-camber="done"]', { timeout: 30000 });
    const seen = await page.evaluate(() => {
      const sec = document.querySelector('section.problem.shown');
      const dims = sec.querySelector('figure.vc-section-midspan g.vc-dimensions');
      return {
        ends: [...sec.querySelectorAll('figure.vc-moments g.vc-plot, figure.vc-stresses-service g.vc-plot, figure.vc-eccentricity g.vc-plot')]
          .map((g) => Number(g.dataset.x.split(' ')[1])),
        cgs: dims ? Number(dims.dataset.cgs) : null, e: dims ? Number(dims.dataset.e) : null,
        camber: document.querySelector('nav#index tr[data-position="1"] td.camber').textContent,
        limits: ['EMXSIT', 'EMXSIB', 'EMNSFT', 'EMNSFB'].filter((n) =>
          !sec.querySelector(`figure.vc-eccentricity [data-series="${n}"] polyline`)),
        legends: [...sec.querySelectorAll('figure.vc-stresses-release .vc-legend text, figure.vc-stresses-service .vc-legend text')]
          .map((t) => t.textContent).filter((t) => /^S[IF][TB],/.test(t)),
      };
    });
    await page.close();
    if (seen.ends.length !== 3 || seen.ends.some((x) => x !== 45)) fail(`half-span axes end at ${seen.ends} ft, not 45`);
    if (!(Math.abs(seen.cgs - 3.875) < 1e-4)) fail(`midspan strand centroid ${seen.cgs} in, not 3.875`);
    if (!(Math.abs(seen.e - 20.8588) < 1e-3)) fail(`midspan eccentricity ${seen.e} in, not 20.8588`);
    if (!/^\d+\.\d\d in up$/.test(seen.camber)) fail(`camber shown as "${seen.camber}"`);
    if (seen.limits.length) fail(`eccentricity chart without the lines of ${seen.limits}`);
    if (seen.legends.join('|') !== 'SIB, allowable compression|SIT, allowable tension|SFT, allowable compression|SFB, allowable tension')
      fail(`stress legends: ${seen.legends}`);

    console.log(`print: problem 2 of 3 on ${two.sheets} sheets, alone on ${one.sheets}; index on ${index.sheets}`);
  } finally {
    await browser.close();
  }
  console.log(`HTML print: ${failures} failure(s)`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
