// The HTML page of a run, opened from disk in Debian's Chromium (headless),
// with every request that would leave the file refused:
// - the example decks and a deck with a rejected problem and a hostile
//   title: no console errors, every chart of every completed problem
//   present, the plotted points of every kind of chart read back through the
//   chart's scale equal to the problem's JSON values within a screen pixel,
//   the rejected problem shown with its messages and no charts, the title
//   shown as text; a screenshot of each problem under OUT/;
// - the checks table at the top of each problem against its JSON, the
//   strength chart (failing stations shaded) and the shear chart with the
//   stirrup spacing, the reason of a problem without a solution;
// - a 2,000-problem deck: the index and the first problem's charts shown
//   within 3 s, another problem's charts within 1 s of asking for it; the
//   index sorted by every column and filtered by every outcome.
//
//   node html_page.test.js BUILD_DIR OUT_DIR
// BUILD_DIR holds vorbelt and gen_deck (the release build).
'use strict';

const { chromium } = require('playwright-core');
const { execFileSync } = require('child_process');

// The program's own --html page of a deck, the report going to a scratch
// file; status 3 (a problem rejected or without a solution) is expected of
// some decks.
function writePage(deck, html) {
  try {
    execFileSync(path.join(build, 'vorbelt'), ['-q', '-f', '--html', html, deck, html + '.out'],
                 { env: { ...process.env, SOURCE_DATE_EPOCH: '1700000000' } });
  } catch (e) {
    if (e.status !== 3) throw e;
  }
}
const fs = require('fs');
const os = require('os');
const path = require('path');

const root = path.resolve(__dirname, '..', '..');
const build = path.resolve(process.argv[2] || path.join(root, 'build', 'release'));
const out = path.resolve(process.argv[3] || path.join(root, 'build', 'browser'));
fs.mkdirSync(out, { recursive: true });

const decks = [
  'examples/p1_analysis_typeIV.dat',
  'examples/p2_design_drape_typeV.dat',
  'examples/p3_design_debond_typeIV.dat',
  'tests/decks/html/rejected_and_escaped.dat',
  // Failing checks: ultimate moment, minimum steel, eccentricity, stirrup shear.
  'tests/decks/pinned/over_reinforced.dat',
  'tests/decks/pinned/railroad_e80.dat',
  // No solution: the reason shown.
  'tests/decks/regress/tiny_rows.dat',
];

let failures = 0;
function fail(what) {
  failures++;
  console.log('FAIL ' + what);
}

function page_of(deck) {
  const name = path.basename(deck, '.dat');
  const html = path.join(out, name + '.html');
  writePage(path.join(root, deck), html);
  return { name, html };
}

// Runs in the page: every completed problem's charts checked against its
// JSON. Returns a list of faults and counts of what was checked.
async function checkCharts() {
  const faults = [];
  const counts = { problems: 0, rejected: 0, points: 0 };
  const STATIONS = window.VorbeltCharts.stations;
  const NAMES = window.VorbeltCharts.names;

  function plot(svg) {
    return svg.querySelector('g.vc-plot');
  }
  // Drawn coordinate -> value, through the scale the chart exposes.
  function inverse(g, axis) {
    const [d0, d1, r0, r1] = g.dataset[axis].split(' ').map(Number);
    const f = (px) => d0 + (px - r0) * (d1 - d0) / (r1 - r0);
    // The value of one screen pixel along this axis.
    const ctm = g.ownerSVGElement.getScreenCTM();
    const pxPerUser = axis === 'x' ? Math.hypot(ctm.a, ctm.b) : Math.hypot(ctm.c, ctm.d);
    f.tol = Math.abs((d1 - d0) / (r1 - r0)) / pxPerUser;
    return f;
  }
  function near(what, got, want, tol) {
    counts.points++;
    if (want === null || want === undefined) {
      faults.push(what + ': no JSON value');
      return;
    }
    if (!(Math.abs(got - want) <= tol)) faults.push(what + ': drawn ' + got + ', JSON ' + want + ' (pixel = ' + tol + ')');
  }
  function polylinePoints(el) {
    return el.getAttribute('points').trim().split(/\s+/).map((p) => p.split(',').map(Number));
  }
  // A series drawn along the half span: one point per station.
  function stationSeries(svg, name, values, L, label) {
    const g = plot(svg);
    const sx = inverse(g, 'x'), sy = inverse(g, 'y');
    const s = g.querySelector('[data-series="' + name + '"] polyline');
    if (!s) {
      faults.push(label + ': no series ' + name);
      return;
    }
    const pts = polylinePoints(s);
    if (pts.length !== STATIONS.length) faults.push(label + ' ' + name + ': ' + pts.length + ' points');
    pts.forEach((p, k) => {
      near(label + ' ' + name + ' x at ' + STATIONS[k], sx(p[0]), parseFloat(STATIONS[k]) * L, sx.tol);
      near(label + ' ' + name + ' at ' + STATIONS[k], sy(p[1]), values[STATIONS[k]], sy.tol);
    });
  }
  function rows(t) {
    return Array.isArray(t) ? t : t && t.rows ? t.rows : [];
  }
  // The checks table at the top of the problem: one row per check of the
  // JSON, in order, with its result, station and ratio; the governing one
  // marked; the reason of a problem without a solution.
  function checkVerdict(sec, p, label) {
    counts.checks = (counts.checks || 0);
    const table = sec.querySelector('table.checks');
    const trs = table ? Array.from(table.querySelectorAll('tbody tr')) : [];
    if (trs.length !== p.checks.length) faults.push(label + ': ' + trs.length + ' rows in the checks table, JSON ' + p.checks.length);
    p.checks.forEach((c, k) => {
      const tr = trs[k];
      if (!tr) return;
      counts.checks++;
      const cells = Array.from(tr.cells).map((td) => td.textContent);
      const result = !c.passes ? 'fails' : c.note ? 'note' : 'passes';
      const station = c.station === null ? '' : c.station + ' L';
      const ratio = c.ratio === null ? '' : c.ratio.toFixed(3);
      if (cells[0] !== c.check || cells[1] !== result || cells[2] !== station ||
          Math.abs(Number(cells[5] || 0) - Number(ratio || 0)) > 0.0011) {
        faults.push(label + ': checks row ' + JSON.stringify(cells) + ' for ' + JSON.stringify(c));
      }
    });
    if (table && table.dataset.passes !== String(p.verdict.passes)) faults.push(label + ': checks table passes ' + table.dataset.passes);
    const gov = table ? table.querySelector('tr.governing') : null;
    if (p.verdict.governing && (!gov || gov.dataset.check !== p.verdict.governing.check)) faults.push(label + ': governing check not marked');
    if ((p.outcome === 'fails a check') === p.verdict.passes) faults.push(label + ': outcome ' + p.outcome + ' with verdict ' + p.verdict.passes);
    const reason = sec.querySelector('p.no-solution-reason');
    if (p.outcome === 'no solution' && (!p.no_solution_reason || !reason || !reason.textContent.includes(p.no_solution_reason))) {
      faults.push(label + ': no reason shown');
    }
  }
  function row(t, name) {
    return rows(t).find((r) => r.name === name);
  }

  for (const sec of document.querySelectorAll('section.problem')) {
    const p = await window.VorbeltPage.problem(sec.dataset.position);
    checkProblem(sec, p);
  }
  return { faults, counts };

  function checkProblem(sec, p) {
    const label = 'problem ' + sec.dataset.position;
    if (sec.querySelector('h2 .ptitle').textContent !== p.title) faults.push(label + ': title not shown as text');
    if (sec.querySelector('h2 *:not(span)')) faults.push(label + ': markup inside the heading');
    const completed = p.outcome === 'completed' || p.outcome === 'completed with warnings' ||
      p.outcome === 'fails a check';
    const svgs = sec.querySelectorAll('svg.vc-chart');
    checkVerdict(sec, p, label);
    if (!completed) {
      counts.rejected++;
      // Only the pages the run reached have data: a problem rejected while
      // its cards were read has none, so no charts.
      if (p.outcome === 'rejected' && !p.moments && svgs.length) faults.push(label + ': charts without data');
      const shown = Array.from(sec.querySelectorAll('ul.messages li')).map((li) => li.textContent);
      if (!p.messages.length || JSON.stringify(shown) !== JSON.stringify(p.messages)) faults.push(label + ': messages ' + JSON.stringify(shown));
      return;
    }
    counts.problems++;
    const chart = {};
    NAMES.forEach((n) => {
      chart[n] = sec.querySelector('svg.vc-chart[data-chart="' + n + '"]');
      if (!chart[n]) faults.push(label + ': no chart ' + n);
      else if (chart[n].getBoundingClientRect().width < 200) faults.push(label + ': chart ' + n + ' is not visible');
    });
    if (Object.values(chart).some((c) => !c)) return;
    const L = p.inputs.LENGTH.used;

    // Loads: every row of both tables.
    rows(p.moments).forEach((r) => stationSeries(chart.moments, r.name, r.values, L, label + ' moments'));
    rows(p.shears).forEach((r) => stationSeries(chart.shears, r.name, r.values, L, label + ' shears'));
    // Strength: the moments along the span, and shaded exactly the stations
    // where the furnished moment is below the required one.
    const res = p.results;
    ['MUREQ', 'MUFURN', 'MCR'].forEach((n) => stationSeries(chart.strength, n, row(res, n).values, L, label + ' strength'));
    const req = row(res, 'MUREQ').values, furn = row(res, 'MUFURN').values;
    const short = STATIONS.filter((s) => furn[s] < req[s]);
    const shaded = Array.from(chart.strength.querySelectorAll('[data-series="failing"] rect')).map((r) => r.dataset.station);
    if (JSON.stringify(shaded) !== JSON.stringify(short)) faults.push(label + ' strength: shaded ' + JSON.stringify(shaded) + ', short ' + JSON.stringify(short));
    const flexure = p.checks.find((c) => c.check === 'flexure');
    if (flexure && !flexure.passes && !shaded.includes(flexure.station)) faults.push(label + ' strength: failing station ' + flexure.station + ' not shaded');
    // Shear against the capacity, and the stirrup spacing in its own strip.
    ['VUTOT', 'VBCAP'].forEach((n) => stationSeries(chart['shear-capacity'], n, row(res, n).values, L, label + ' shear capacity'));
    const spacing = row(res, 'SSTRP');
    const strips = chart['shear-capacity'].querySelectorAll('g.vc-plot');
    if (spacing) {
      if (strips.length !== 2) faults.push(label + ' shear capacity: no spacing strip');
      else {
        const g2 = strips[1], sy2 = inverse(g2, 'y');
        const pl = g2.querySelector('[data-series="SSTRP"] polyline');
        if (!pl) faults.push(label + ' shear capacity: no SSTRP');
        else polylinePoints(pl).forEach((pt, k) => near(label + ' SSTRP at ' + STATIONS[k], sy2(pt[1]), spacing.values[STATIONS[k]], sy2.tol));
      }
    }
    // Stresses and their allowables.
    ['FITOP', 'FIBOT'].forEach((n) => stationSeries(chart['stresses-release'], n, row(res, n).values, L, label + ' release'));
    ['FFTOP', 'FFBOT'].forEach((n) => stationSeries(chart['stresses-service'], n, row(res, n).values, L, label + ' service'));
    [['stresses-release', 'SIB'], ['stresses-release', 'SIT'], ['stresses-service', 'SFT'], ['stresses-service', 'SFB']].forEach(([c, n]) => {
      const g = plot(chart[c]);
      const sy = inverse(g, 'y');
      const ln = g.querySelector('[data-series="' + n + '"] line');
      if (!ln) faults.push(label + ': no allowable ' + n);
      else near(label + ' allowable ' + n, sy(Number(ln.getAttribute('y1'))), res.allowables[n], sy.tol);
    });
    // Eccentricities.
    const ecc = p.eccentricities;
    stationSeries(chart.eccentricity, 'EMAX', ecc.envelope.EMAX, L, label + ' eccentricity');
    stationSeries(chart.eccentricity, 'EMIN', ecc.envelope.EMIN, L, label + ' eccentricity');
    stationSeries(chart.eccentricity, 'EINI', row(ecc, 'EINI').values, L, label + ' eccentricity');
    stationSeries(chart.eccentricity, 'EFIN', row(ecc, 'EFIN').values, L, label + ' eccentricity');
    // Nothing falls off the eccentricity chart.
    const eg = plot(chart.eccentricity);
    const [ey0, ey1] = eg.dataset.y.split(' ').map(Number);
    eg.querySelectorAll('circle').forEach((c) => {
      const v = inverse(eg, 'y')(Number(c.getAttribute('cy')));
      if (v < Math.min(ey0, ey1) - 1e-6 || v > Math.max(ey0, ey1) + 1e-6) faults.push(label + ': eccentricity point off the chart');
    });

    // Cross-sections: every strand of every row at its height, counted.
    const pat = p.pattern;
    [['section-midspan', false], ['section-end', true]].forEach(([c, atEnd]) => {
      const g = plot(chart[c]);
      const sy = inverse(g, 'y');
      pat.rows.forEach((r) => {
        const circles = Array.from(g.querySelectorAll('[data-series="row ' + r.row + '"] circle'));
        if (circles.length !== r.NSACT) faults.push(label + ' ' + c + ' row ' + r.row + ': ' + circles.length + ' strands, JSON ' + r.NSACT);
        const kinds = { straight: 0, debonded: 0, draped: 0 };
        circles.forEach((el) => {
          const kind = el.dataset.kind;
          kinds[kind]++;
          const want = kind === 'draped' ? (atEnd ? r.YDEND : r.YDRP['0.50']) : r.YSTR;
          near(label + ' ' + c + ' row ' + r.row + ' ' + kind, sy(Number(el.getAttribute('cy'))), want, sy.tol);
        });
        if (kinds.draped !== r.NDRAPE || kinds.debonded !== Math.min(r.debonded, r.straight)) {
          faults.push(label + ' ' + c + ' row ' + r.row + ': kinds ' + JSON.stringify(kinds));
        }
      });
    });

    // Elevation: the drape profile of each draped row at the stations, the
    // hold-down points, the debonded lengths.
    const g = plot(chart.elevation);
    const sx = inverse(g, 'x'), sy = inverse(g, 'y');
    pat.rows.forEach((r) => {
      if (r.NDRAPE > 0) {
        const pl = g.querySelector('[data-series="drape row ' + r.row + '"] polyline');
        if (!pl) {
          faults.push(label + ' elevation: no drape of row ' + r.row);
          return;
        }
        const pts = polylinePoints(pl);
        STATIONS.forEach((s) => {
          const x = parseFloat(s) * L;
          const pt = pts.find((q) => Math.abs(sx(q[0]) - x) <= sx.tol);
          if (!pt) faults.push(label + ' elevation row ' + r.row + ': no point at ' + s);
          else near(label + ' elevation drape row ' + r.row + ' at ' + s, sy(pt[1]), r.YDRP[s], sy.tol);
        });
      }
      [[r.NDEB1, r.DEBLEN1, 1], [r.NDEB2, r.DEBLEN2, 2]].forEach(([n, f, k]) => {
        const segs = g.querySelectorAll('[data-series="debond row ' + r.row + ' selection ' + k + '"]');
        if (n > 0 && f > 0) {
          if (segs.length !== 2) faults.push(label + ' elevation row ' + r.row + ': ' + segs.length + ' debond marks');
          segs.forEach((sg) => near(label + ' elevation debond row ' + r.row, Math.abs(sx(Number(sg.getAttribute('x2'))) - sx(Number(sg.getAttribute('x1')))), f * L, 2 * sx.tol));
        } else if (segs.length) {
          faults.push(label + ' elevation row ' + r.row + ': debond marks without debonding');
        }
      });
    });
    if (pat.rows.some((r) => r.NDRAPE > 0)) {
      const hd = Array.from(g.querySelectorAll('[data-series="hold-down"] line')).map((l) => sx(Number(l.getAttribute('x1'))));
      const want = pat.HDIST > 0 ? [L / 2 - pat.HDIST, L / 2 + pat.HDIST] : [L / 2];
      if (hd.length !== want.length) faults.push(label + ' elevation: ' + hd.length + ' hold-down points');
      else hd.forEach((x, k) => near(label + ' elevation hold-down', x, want[k], sx.tol));
    }
    checkRating(sec, p, L, label);
  }

  // The rating chart: drawn exactly for the problems with a rating, every
  // factor the scale holds at its station, RF = 1 at 1.
  function checkRating(sec, p, L, label) {
    const svg = sec.querySelector('svg.vc-chart[data-chart="rating"]');
    if (!p.rating) {
      if (svg) faults.push(label + ': a rating chart without a rating (' + p.rating_note + ')');
      return;
    }
    if (!svg) {
      faults.push(label + ': no rating chart');
      return;
    }
    const g = plot(svg);
    const sx = inverse(g, 'x'), sy = inverse(g, 'y');
    // Factors above twice the operating factor (at least 4) are left out.
    const cap = Math.max(4, 2 * p.rating.operating.factor);
    ['strength_inventory', 'strength_operating', 'service_tension', 'service_compression'].forEach((n) => {
      const circles = Array.from(g.querySelectorAll('[data-series="' + n + '"] circle'));
      const want = STATIONS.filter((s) => p.rating.stations[s][n] !== null && p.rating.stations[s][n] <= cap);
      if (circles.length !== want.length) faults.push(label + ' rating ' + n + ': ' + circles.length + ' points, ' + want.length + ' expected');
      circles.forEach((c, k) => {
        if (k >= want.length) return;
        near(label + ' rating ' + n + ' x at ' + want[k], sx(Number(c.getAttribute('cx'))), parseFloat(want[k]) * L, sx.tol);
        near(label + ' rating ' + n + ' at ' + want[k], sy(Number(c.getAttribute('cy'))), p.rating.stations[want[k]][n], sy.tol);
      });
    });
    const one = g.querySelector('[data-series="RF1"] line');
    if (!one) faults.push(label + ': no RF = 1 line');
    else near(label + ' rating RF = 1', sy(Number(one.getAttribute('y1'))), 1, sy.tol);
  }
}

// Runs in the page: the index sorted by a click on any heading (twice:
// reversed) and filtered by outcome.
function checkIndex() {
  const faults = [];
  const table = document.querySelector('#index table');
  const heads = Array.from(table.querySelectorAll('thead th'));
  const visible = () => Array.from(table.tBodies[0].rows).filter((r) => !r.hidden);
  const cell = (r, k) => r.cells[k].textContent.trim();
  heads.forEach((th, k) => {
    for (const dir of ['ascending', 'descending']) {
      th.click();
      if (th.getAttribute('aria-sort') !== dir) faults.push(th.textContent + ': aria-sort ' + th.getAttribute('aria-sort'));
      const keys = visible().map((r) => cell(r, k)).filter((v) => v !== '');
      const numeric = keys.every((v) => isFinite(Number(v)));
      for (let j = 1; j < keys.length; j++) {
        const c = numeric ? Number(keys[j - 1]) - Number(keys[j]) : keys[j - 1].localeCompare(keys[j]);
        if (dir === 'ascending' ? c > 0 : c < 0) {
          faults.push(th.textContent + ' ' + dir + ': ' + keys[j - 1] + ' before ' + keys[j]);
          break;
        }
      }
    }
  });
  // Back in deck order.
  heads[0].click();
  if (cell(table.tBodies[0].rows[0], 0) !== '1') faults.push('# ascending does not start with 1');
  const select = document.querySelector('#index label.outcome-filter select');
  if (!select) return faults.concat(['no outcome filter']);
  const all = Array.from(table.tBodies[0].rows);
  const outcomes = Array.from(select.options).map((o) => o.value).filter((v) => v !== '');
  if (!outcomes.includes('fails a check')) faults.push('no "fails a check" to filter by: ' + JSON.stringify(outcomes));
  for (const o of outcomes) {
    select.value = o;
    select.dispatchEvent(new Event('change'));
    const want = all.filter((r) => r.querySelector('td.outcome').textContent === o).length;
    const shown = visible();
    if (shown.length !== want || shown.some((r) => r.querySelector('td.outcome').textContent !== o)) {
      faults.push(o + ': ' + shown.length + ' rows shown, ' + want + ' have it');
    }
  }
  select.value = '';
  select.dispatchEvent(new Event('change'));
  if (visible().length !== all.length) faults.push('"all" does not show every row');
  return faults;
}

async function main() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorbelt-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1400, height: 1000 },
  });
  try {
    // The page must work from disk alone.
    await context.route('**/*', (route) => {
      const url = route.request().url();
      if (url.startsWith('file:')) return route.continue();
      fail('network request ' + url);
      return route.abort();
    });
    const page = await context.newPage();
    const errors = [];
    page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') errors.push(m.type() + ': ' + m.text()); });
    page.on('pageerror', (e) => errors.push('page error: ' + e.message));

    for (const deck of decks) {
      const { name, html } = page_of(deck);
      const url = 'file://' + html;
      errors.length = 0;
      await page.goto(url + '?all=1');
      await page.waitForSelector('body[data-drawn="all"]', { timeout: 10000 });
      const { faults, counts } = await page.evaluate(checkCharts);
      faults.forEach((f) => fail(name + ': ' + f));
      if (counts.problems + counts.rejected === 0) fail(name + ': no problems');
      console.log(name + ': ' + counts.problems + ' with results, ' + counts.rejected + ' without, ' +
        counts.points + ' plotted values and ' + (counts.checks || 0) + ' checks checked');
      // One screenshot per problem, as an engineer sees it: heading and charts.
      const n = await page.evaluate(() => document.querySelectorAll('section.problem').length);
      await page.goto(url);
      for (let k = 1; k <= n; k++) {
        await page.goto(url + '#problem=' + k);
        const sec = await page.waitForSelector('section.problem.shown[data-position="' + k + '"][data-drawn]');
        const box = await sec.boundingBox();
        const pages = await sec.$('.pages');
        const pagesBox = pages ? await pages.boundingBox() : null;
        const bottom = pagesBox ? pagesBox.y + Math.min(pagesBox.height, 260) : box.y + box.height;
        await page.screenshot({ path: path.join(out, name + '-problem' + k + '.png'), fullPage: true,
          clip: { x: box.x, y: box.y, width: box.width, height: bottom - box.y } });
      }
      errors.forEach((e) => fail(name + ': console ' + e));
    }

    // A 2,000-problem deck.
    const big = path.join(out, 'bench2000.dat');
    fs.writeFileSync(big, execFileSync(path.join(build, 'gen_deck'), [path.join(root, 'examples'), '2000'], { maxBuffer: 1 << 28 }));
    const bigHtml = path.join(out, 'bench2000.html');
    writePage(big, bigHtml);
    const mb = fs.statSync(bigHtml).size / 1e6;
    errors.length = 0;
    const t0 = Date.now();
    await page.goto('file://' + bigHtml, { waitUntil: 'commit' });
    await page.waitForSelector('section.problem.shown[data-position="1"] svg.vc-chart', { timeout: 120000 });
    await page.waitForSelector('#index tbody tr:nth-child(2000)', { state: 'attached' });
    const first = (Date.now() - t0) / 1000;
    const t1 = Date.now();
    await page.click('#index tr[data-position="1500"] td.title a');
    await page.waitForSelector('section.problem.shown[data-position="1500"] svg.vc-chart');
    const other = (Date.now() - t1) / 1000;
    console.log('bench2000: ' + mb.toFixed(1) + ' MB; index and first problem shown in ' + first.toFixed(2) +
      ' s; problem 1500 in ' + other.toFixed(2) + ' s');
    // The goals (3 s to the index and first problem, 1 s to another problem)
    // hold on a quiet machine: VORBELT_STRICT_TIMING=1 enforces them. A
    // shared or small machine (CI may have 2 cores) measures slower, so by
    // default only a tenfold miss, a real regression, fails; the load is printed.
    const slack = process.env.VORBELT_STRICT_TIMING === '1' ? 1 : 10;
    const load = os.loadavg()[0].toFixed(1) + ' load average over ' + os.cpus().length + ' cores';
    if (first > 3 * slack) fail('bench2000: index and first problem took ' + first + ' s (' + load + ')');
    if (other > 1 * slack) fail('bench2000: problem 1500 took ' + other + ' s (' + load + ')');
    await page.screenshot({ path: path.join(out, 'bench2000.png') });
    (await page.evaluate(checkIndex)).forEach((f) => fail('bench2000 index: ' + f));
    errors.forEach((e) => fail('bench2000: console ' + e));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (failures) {
    console.log(failures + ' failure(s)');
    process.exit(1);
  }
  console.log('browser tests passed; screenshots in ' + out);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
