// The browser page (build/web) in Debian's Chromium, headless, served over
// http from 127.0.0.1 by this script:
// - every deck given is opened through the address
//   (index.html?deck=PATH&stamp=SECONDS) and the text of #report must equal
//   the native build's report of that deck, byte for byte, with the same
//   SOURCE_DATE_EPOCH stamp;
// - the span of the first example is changed through its form field, the
//   deck run again, and #report must equal the native report of the deck
//   with that field written as the program reads it (and differ from the
//   report before); the deck downloaded from the page is that deck;
// - no console errors or warnings, and no request leaves the site.
//
//   node web_page.test.js WEB_DIR NATIVE_BINARY DECK...
'use strict';

const { chromium } = require('playwright-core');
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const [webDir, binary, ...decks] = process.argv.slice(2).map((a, k) => (k < 2 ? path.resolve(a) : a));
const { STAMP, nativeReport, serve } = require('./native_and_server');

let failures = 0;
function fail(what) {
  failures++;
  console.log('FAIL ' + what);
}


// A native build that takes its banners from the clock is compared with
// the banners' date and time blanked.
let nativeHasStamp = null;
function banners(report) {
  return report.replace(/^(\f?)\d\d-[A-Z]{3}-\d\d /gm, '$1DD-MON-YY ').replace(/^\d\d:\d\d:\d\d /gm, 'HH:MM:SS ');
}
function sameReport(label, native, web) {
  if (nativeHasStamp === null) nativeHasStamp = native.startsWith('14-DEC-25 ') || native.startsWith('\f14-DEC-25 ');
  const [a, b] = nativeHasStamp ? [native, web] : [banners(native), banners(web)];
  if (a === b) return true;
  const la = a.split('\n'), lb = b.split('\n');
  let k = 0;
  while (k < la.length && la[k] === lb[k]) k++;
  fail(`${label}: #report differs from the native report at line ${k + 1}\n  native: ${JSON.stringify(la[k])}\n  page:   ${JSON.stringify(lb[k])}`);
  return false;
}

// The site: build/web, and the repository's decks under /decks/.

async function openAndRun(page, origin, deck) {
  await page.goto(`${origin}/index.html?deck=${encodeURIComponent(deck)}&stamp=${STAMP}`);
  await page.waitForSelector('body[data-state="ran"], body[data-state="error"]', { timeout: 60000 });
  if (await page.getAttribute('body', 'data-state') !== 'ran') fail(`${deck}: ${await page.textContent('#status')}`);
  return page.evaluate(() => document.getElementById('report').textContent);
}

async function main() {
  const server = await serve(webDir, root);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbelt-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 1000 },
    acceptDownloads: true,
  });
  try {
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith(origin + '/') || url.startsWith('blob:')) return route.continue();
      fail('request leaving the site: ' + url);
      return route.abort();
    });
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') errors.push(`${m.type()}: ${m.text()}`); });
    page.on('pageerror', (e) => errors.push('page error: ' + e.message));
    const worker = (w) => w.on('console', (m) => { if (m.type() === 'error') errors.push('worker: ' + m.text()); });
    page.on('worker', worker);

    // Every deck through the address.
    for (const deck of decks) {
      const web = await openAndRun(page, origin, deck.startsWith('examples/') ? deck : 'decks/' + deck);
      sameReport(deck, nativeReport(binary, fs.readFileSync(path.join(root, deck))), web);
    }

    // The results beside the report: a summary row per problem of the JSON
    // document, and the charts of a completed problem.
    await openAndRun(page, origin, 'examples/p1_analysis_typeIV.dat');
    const shown = await page.evaluate(() => ({
      rows: document.querySelectorAll('#summary tbody tr').length,
      charts: document.querySelectorAll('#charts svg.vc-chart').length,
      renderer: typeof window.VorbeltCharts !== 'undefined',
      json: !document.getElementById('download-json').disabled,
    }));
    if (shown.json && shown.rows !== 1) fail(`summary: ${shown.rows} rows for one problem`);
    if (shown.renderer && shown.charts < 5) fail(`charts: ${shown.charts} drawn for a completed problem`);
    console.log(`results beside the report: JSON ${shown.json ? 'yes' : 'not built'}, ` +
      `charts ${shown.renderer ? shown.charts : 'no renderer'}`);

    // A field changed through its form: the span of the first example,
    // LENGTH (columns 10-15 of card 1, F6.3), from 90 ft to 80 ft.
    const deck = 'examples/p1_analysis_typeIV.dat';
    const before = await openAndRun(page, origin, deck);
    const field = page.locator('.field[data-name="LENGTH"] input');
    if (await field.count() !== 1) {
      fail('no form field LENGTH for the first example');
    } else {
      await field.fill('80');
      await page.click('#run');
      await page.waitForSelector('body[data-state="ran"]');
      const after = await page.evaluate(() => document.getElementById('report').textContent);
      const lines = fs.readFileSync(path.join(root, deck), 'latin1').split('\n');
      const card = lines.findIndex((l) => l[0] === '1');
      lines[card] = lines[card].slice(0, 9) + '80.000' + lines[card].slice(15);
      const edited = Buffer.from(lines.join('\n'), 'latin1');
      if (after === before) fail('the report did not change with the span');
      sameReport('span 80 ft through the form', nativeReport(binary, edited), after);
      const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download-deck')]);
      const saved = fs.readFileSync(await download.path());
      if (Buffer.compare(saved, edited) !== 0) fail('the downloaded deck is not the edited deck');

      // A value that cannot fit its columns is flagged and never written.
      await field.fill('123.4567');
      const flagged = await page.locator('.field[data-name="LENGTH"].bad').count();
      if (flagged !== 1) fail('123.4567 in F6.3 was not flagged');
      const [again] = await Promise.all([page.waitForEvent('download'), page.click('#download-deck')]);
      if (Buffer.compare(fs.readFileSync(await again.path()), edited) !== 0) fail('a value that cannot fit changed the deck');

      // Copy the problem, run: the report of the deck holding it twice;
      // delete the copy: the deck as it was.
      await page.click('#copy-problem');
      await page.waitForFunction(() => document.querySelectorAll('#problem-list button').length === 2);
      await page.click('#run');
      await page.waitForSelector('body[data-state="ran"]');
      const twice = Buffer.concat([edited, edited]);
      sameReport('the problem copied', nativeReport(binary, twice),
        await page.evaluate(() => document.getElementById('report').textContent));
      await page.click('#delete-problem');
      await page.waitForFunction(() => document.querySelectorAll('#problem-list button').length === 1);
      const [once] = await Promise.all([page.waitForEvent('download'), page.click('#download-deck')]);
      if (Buffer.compare(fs.readFileSync(await once.path()), edited) !== 0) fail('deleting the copy did not give the deck back');
    }
    if (errors.length) fail('console:\n  ' + errors.join('\n  '));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    server.close();
  }
  console.log(`browser page: ${decks.length} decks through the address, ${failures} failure(s)`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
