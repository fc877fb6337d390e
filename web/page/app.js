// The vorbelt page: a deck opened from a file, a drop or the bundled
// examples, shown as forms of named fields, edited in place and run by the
// engine (WebAssembly) in a Web Worker. The address drives it for sharing
// and tests: index.html?deck=examples/p1_analysis_typeIV.dat&stamp=SECONDS
// opens that deck and runs it; body[data-state] is "ran" once the report of
// the run is in #report.
/* global VorbeltCards, VorbeltCharts */
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);
  const cards = VorbeltCards;

  // --- The engine's thread ------------------------------------------------
  const worker = new Worker('worker.js');
  const pending = new Map();
  let nextId = 1;
  worker.onmessage = (e) => {
    const done = pending.get(e.data.id);
    pending.delete(e.data.id);
    if (done) done(e.data);
  };
  function ask(request) {
    const id = nextId++;
    return new Promise((resolve, reject) => {
      pending.set(id, (reply) => (reply.error ? reject(new Error(reply.error)) : resolve(reply)));
      const transfer = request.deck ? [request.deck.buffer] : [];
      worker.postMessage(Object.assign({ id }, request), transfer);
    });
  }
  const utf8 = new TextDecoder('utf-8');
  const text = (bytes) => utf8.decode(bytes);

  // --- State ----------------------------------------------------------------
  const state = {
    name: 'deck.dat',   // the deck's file name
    deck: null,         // {lines, eols}: the card images being edited
    view: null,         // the deck as the input stage read it (fields, findings)
    selected: 0,        // index of the problem shown in the forms
    results: null,      // the last run: {report, json, csv, stop, document}
    charted: 0,         // index of the problem whose charts are shown
    table: null,        // the field table of every card (for cards the reader did not reach)
    stamp: null,        // banner stamp from the address, seconds since 1970 UTC
  };

  function setStatus(message, kind) {
    const el = $('status');
    el.textContent = message;
    el.className = kind || '';
  }

  // --- Opening a deck ---------------------------------------------------------
  async function openDeck(bytes, name) {
    state.name = name.replace(/^.*[\\/]/, '') || 'deck.dat';
    state.deck = cards.parseDeck(bytes);
    state.selected = 0;
    state.results = null;
    clearResults();
    setStatus('');
    $('deck-name').textContent = state.name;
    await refreshView(true);
  }

  async function openUrl(url) {
    // A deck on this same site only: the address must not fetch elsewhere.
    if (new URL(url, location.href).origin !== location.origin) throw new Error(`${url} is not on this site`);
    const response = await fetch(url);
    if (!response.ok) throw new Error(`cannot fetch ${url}: ${response.status} ${response.statusText}`);
    await openDeck(new Uint8Array(await response.arrayBuffer()), url);
    const select = $('examples');
    select.value = [...select.options].some((o) => o.value === url) ? url : '';
  }

  // The deck as the input stage reads it: fields by name, the check's
  // findings. `rebuild` draws the forms anew; otherwise only the values read
  // and the findings beside the fields change (typing keeps its place).
  async function refreshView(rebuild) {
    let view = null;
    try {
      const reply = await ask({ kind: 'deck', deck: cards.deckBytes(state.deck), name: state.name });
      if (reply.deck) view = JSON.parse(text(reply.deck));
    } catch (e) {
      setStatus(`The deck could not be read: ${e.message}`, 'error');
    }
    const shape = (v) => (v ? v.problems.map((p) => p.cards.map((c) => c.line + ':' + c.fields.length).join()).join('|') : '');
    if (!rebuild && shape(view) !== shape(state.view)) rebuild = true;
    state.view = view;
    if (rebuild) drawProblems();
    else showFindings();
  }

  // --- Forms ------------------------------------------------------------------
  const ranges = () => cards.problemRanges(state.deck);

  function drawProblems() {
    const list = $('problem-list');
    list.textContent = '';
    const rs = ranges();
    if (state.selected >= rs.length) state.selected = Math.max(0, rs.length - 1);
    rs.forEach((r, k) => {
      const b = document.createElement('button');
      b.type = 'button';
      const head = state.deck.lines[r[0]];
      b.textContent = `${k + 1}  ${head.slice(1, 7).trim()}`;
      b.title = head.slice(7).trim();
      if (k === state.selected) b.className = 'selected';
      b.onclick = () => { state.selected = k; drawProblems(); };
      list.appendChild(b);
    });
    drawForms();
  }

  function findingsFor(problem) {
    return problem && problem.findings ? problem.findings : [];
  }

  function drawForms() {
    const holder = $('forms');
    holder.textContent = '';
    const rs = ranges();
    const r = rs[state.selected];
    if (!r) {
      holder.textContent = 'No problem in this deck: a problem starts with a card with "*" in column 1.';
      return;
    }
    const problem = state.view && state.view.problems.find((p) => p.line === r[0] + 1);
    const shownLines = new Set();
    if (problem) {
      const cardsHere = problem.cards.filter((card) => card.line - 1 >= r[0] && card.line - 1 < r[1]);
      for (const card of cardsHere) shownLines.add(card.line);
      // Cards the reader did not reach (the problem ends before them, as a
      // new one does until its span is given): shown as the card their
      // column 1 names, from the field table, so they can be filled in.
      const read = new Set(cardsHere.map((c) => c.id));
      for (let k = r[0]; k < r[1]; k++) {
        const id = state.deck.lines[k][0];
        if (shownLines.has(k + 1) || read.has(id) || !state.table) continue;
        const card = unreadCard(k, id);
        if (!card) continue;
        read.add(id);
        shownLines.add(k + 1);
        cardsHere.push(card);
      }
      beamForm(holder, cardsHere);
    }
    // Lines the reader did not take as cards of this problem: shown whole.
    const rest = [];
    for (let k = r[0]; k < r[1]; k++) if (!shownLines.has(k + 1)) rest.push(rawLine(k, !!problem));
    if (rest.length) {
      const box = group(problem ? 'Lines not read as cards of this problem' : 'Card images');
      rest.forEach((el) => box.appendChild(el));
      holder.appendChild(box);
    }
    showFindings();
  }

  // --- The form as the beam: its fields grouped by what they describe -------
  // Each field by its name (without a row index) in one section; fields of a
  // strand row (NAME(k)) in the strand table instead.
  const SECTIONS = [
    ['Problem', ['DECKCODE', 'PROBNO', 'TITLE', 'DA']],
    ['Span and loads', ['LENGTH', 'LLCLASS', 'LLNUM', 'LLSK1', 'LLSK2', 'LLSK3', 'DFM', 'DFV', 'DFD',
      'WDLNC', 'WDLC', 'WSWK', 'NPL', 'XP', 'P']],
    ['Section', ['TYPE', 'WT', 'HT', 'FT', 'WS', 'HB', 'WB', 'FB', 'DB', 'WF', 'TF', 'DF', 'STRPSIZE',
      'PANEL', 'FSY']],
    ['Concrete and stresses', ['FC', 'FCI', 'EBEAM', 'ESLAB', 'WTC', 'SIT', 'SFB', 'SFTE']],
    ['Strands', ['NST', 'XDIST', 'ASB', 'AST', 'DIAM', 'TCL', 'BCL', 'SPAC', 'RBFPU', 'BFPU', 'RTFPU',
      'TFPU', 'LOWLAX', 'ITLENGTH', 'FTLENGTH', 'DLENGTH']],
    ['Losses', ['IBLOSS', 'FBLOSS', 'ITLOSS', 'FTLOSS']],
    ['Debonding', ['DEBOND']],
    ['Draping', ['DRAPED', 'MAXRAISE', 'HOLDDOWN']],
  ];
  // The strand rows' columns: name, heading.
  const ROW_FIELDS = [['NSROW', 'strands'], ['NDRAPE', 'draped'], ['NDEB1', 'debonded'],
    ['DEBLEN1', 'length'], ['NDEB2', 'debonded, 2nd'], ['DEBLEN2', 'length']];
  // Choices where a field takes one of a set: [columns as written, words].
  const TYPE_NAMES = ['0: the dimensions of the section below', '1: Type I (28 in deep)', '2: Type II (36 in)',
    '3: Type III (45 in)', '4: Type IV (54 in)', '5: Type V (63 in)', '6: Type VI (72 in)',
    '7: built-in I shape, 28 in deep', '8: built-in 48 in wide shape, 17 in deep', '9: built-in 48 in wide shape, 27 in deep'];
  const CHOICES = {
    DA: [['A', 'analysis (A)'], ['D', 'design (D)'], ['', 'blank: as the previous problem, design for the first']],
    LLCLASS: [['HS', 'HS truck'], ['H', 'H truck'], ['RR', 'RR railroad'], ['', 'blank']],
    TYPE: TYPE_NAMES.map((t, k) => [String(k), t]).concat([['', 'blank: 0']]),
  };

  // A line not read as a card, as the card `id` of the field table: each
  // field's text from its columns and the value the program would read.
  function unreadCard(k, id) {
    const spec = state.table.find((c) => c.id === id);
    if (!spec || id === '*') return null;
    const line = state.deck.lines[k];
    const fields = spec.fields.filter((f) => f.card === 0).map((f) => {
      const t = line.padEnd(f.last).slice(f.first - 1, f.last);
      const v = cards.readColumns(t, f.kind, f.decimals);
      return Object.assign({}, f, { text: t, value: f.kind === 'A' ? t : String(Number.isFinite(v) ? Math.fround(v) : 'unreadable'),
        default: f.kind === 'A' || t.trim() !== '' ? null : f.blank });
    });
    return { line: k + 1, id, continuation: false, title: spec.title, fields, unread: true };
  }

  function baseName(name) {
    const m = /^([A-Z0-9]+)\((\d+)\)$/.exec(name);
    return m ? { base: m[1], row: +m[2] } : { base: name, row: 0 };
  }

  function group(title) {
    const box = document.createElement('fieldset');
    box.className = 'group';
    const legend = document.createElement('legend');
    legend.textContent = title;
    box.appendChild(legend);
    return box;
  }

  function beamForm(holder, cardsHere) {
    const boxes = new Map(SECTIONS.map(([title]) => [title, null]));
    const where = new Map();
    SECTIONS.forEach(([title, names]) => names.forEach((n) => where.set(n, title)));
    const rows = new Map();   // row -> base name -> {card, f}
    const other = [];
    const read = {};
    for (const card of cardsHere) {
      for (const f of card.fields) {
        const { base, row } = baseName(f.name);
        if (base === 'CARDID') continue;
        read[f.name] = f;
        if (row && ROW_FIELDS.some(([n]) => n === base)) {
          if (!rows.has(row)) rows.set(row, {});
          rows.get(row)[base] = { card, f };
          continue;
        }
        const title = where.get(base);
        if (!title) { other.push({ card, f }); continue; }
        if (!boxes.get(title)) boxes.set(title, group(title));
        boxes.get(title).appendChild(fieldInput(card, f));
      }
    }
    // The strand rows as one table, after the strands' own fields.
    if (rows.size) {
      if (!boxes.get('Strands')) boxes.set('Strands', group('Strands'));
      const scroll = document.createElement('div');
      scroll.className = 'strand-scroll';
      scroll.appendChild(strandTable(rows, read));
      boxes.get('Strands').appendChild(scroll);
    }
    for (const [, box] of boxes) if (box) holder.appendChild(box);
    if (other.length) {
      const box = group('Other fields');
      other.forEach(({ card, f }) => box.appendChild(fieldInput(card, f)));
      holder.appendChild(box);
    }
  }

  // A number read from a field, or its blank default, or `fallback`.
  function readNumber(f, fallback) {
    if (!f) return fallback;
    const v = Number(f.text.trim() === '' ? f.default : f.value);
    return Number.isFinite(v) && f.text.trim() !== '' ? v : fallback;
  }

  function strandTable(rows, read) {
    const table = document.createElement('table');
    table.className = 'strand-rows';
    const head = table.createTHead().insertRow();
    // Headings in words, each field's name (card, columns) in small print.
    for (const [h, small] of [['row', ''], ['height', 'in']].concat(ROW_FIELDS.map(([n, h]) =>
      [h, n + (n.startsWith('DEBLEN') ? ', of span' : '')]))) {
      const th = document.createElement('th');
      th.textContent = h;
      if (small) {
        const s = document.createElement('small');
        s.textContent = small;
        th.appendChild(s);
      }
      head.appendChild(th);
    }
    // Row k sits BCL + (k - 1) SPAC above the beam's bottom (3 and 2 in when blank).
    const bcl = readNumber(read.BCL, 3), spac = readNumber(read.SPAC, 2);
    const body = table.createTBody();
    for (const row of [...rows.keys()].sort((a, b) => a - b)) {
      const tr = body.insertRow();
      tr.insertCell().textContent = String(row);
      const h = tr.insertCell();
      h.className = 'num';
      h.textContent = String(Math.round((bcl + (row - 1) * spac) * 100) / 100);
      for (const [n] of ROW_FIELDS) {
        const td = tr.insertCell();
        const at = rows.get(row)[n];
        if (at) td.appendChild(fieldInput(at.card, at.f, true));
      }
    }
    return table;
  }

  function fieldInput(card, f, compact) {
    const wrap = document.createElement('label');
    wrap.className = 'field' + (compact ? ' compact' : '') + (card.unread ? ' unread' : '');
    // A card the program did not read as it stands (the problem ends before it).
    if (card.unread) wrap.dataset.unread = '1';
    wrap.dataset.line = card.line;
    wrap.dataset.first = f.first;
    wrap.dataset.last = f.last;
    wrap.dataset.name = f.name;
    wrap.title = `${f.name}: ${f.meaning}${f.unit ? ', ' + f.unit : ''} \u2014 columns ${f.first}-${f.last}` +
      ` (${f.kind}${f.width}${f.kind === 'F' ? '.' + f.decimals : ''})` + (f.blank ? `; blank: ${f.blank}` : '');
    const meaning = document.createElement('span');
    meaning.className = 'meaning';
    meaning.textContent = f.meaning || f.name;
    // The card and columns in small print.
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = `${f.name} \u00b7 card ${card.id}, col. ${f.first === f.last ? f.first : f.first + '-' + f.last}`;
    const choices = CHOICES[baseName(f.name).base];
    const input = document.createElement(choices ? 'select' : 'input');
    if (choices) {
      const written = f.text.trim();
      const list = choices.some(([v]) => v === written) ? choices : [[written, `as written: "${written}"`]].concat(choices);
      for (const [v, words] of list) {
        const o = document.createElement('option');
        o.value = v;
        o.textContent = words;
        input.appendChild(o);
      }
      input.value = written;
    } else {
      input.type = 'text';
      input.spellcheck = false;
      input.value = f.text.trim();
      input.size = Math.max(4, f.width + 1);
    }
    input.name = f.name;
    input.setAttribute('aria-label', `${f.name}, ${f.meaning}`);
    const unit = document.createElement('span');
    unit.className = 'unit';
    unit.textContent = f.unit || '';
    const read = document.createElement('span');
    read.className = 'read';
    read.textContent = readAs(f);
    const problem = document.createElement('span');
    problem.className = 'problem-note';
    input.oninput = () => {
      const put = cards.fieldColumns(input.value, f.kind, f.width, f.decimals);
      if (!put.ok) {
        wrap.classList.add('bad');
        problem.textContent = `cannot fit: ${put.why}`;
        return;
      }
      wrap.classList.remove('bad');
      problem.textContent = '';
      const k = card.line - 1;
      state.deck.lines[k] = cards.putColumns(state.deck.lines[k], f.first, f.last, put.columns);
      read.textContent = `read as ${formatRead(cards.readColumns(put.columns, f.kind, f.decimals), f)}`;
      deckEdited();
    };
    if (compact) wrap.append(input, problem);
    else wrap.append(meaning, input, unit, read, name, problem);
    return wrap;
  }

  function formatRead(v, f) {
    if (f.kind === 'A') return JSON.stringify(String(v).trimEnd());
    if (f.kind === 'I') return String(v);
    return Number.isFinite(v) ? String(Math.fround(v)) : 'unreadable';
  }

  function readAs(f) {
    if (f.text.trim() === '') return f.default !== null && f.default !== undefined ? `blank: ${f.default}` : 'blank';
    return f.kind === 'A' ? '' : `read as ${f.value}`;
  }

  function rawLine(k, known) {
    const wrap = document.createElement('label');
    wrap.className = 'raw-line';
    wrap.dataset.line = k + 1;
    const tag = document.createElement('span');
    tag.className = 'name';
    tag.textContent = `line ${k + 1}` + (known ? ' (not read as a card of this problem)' : '');
    const input = document.createElement('input');
    input.type = 'text';
    input.className = 'card-image';
    input.spellcheck = false;
    input.maxLength = 82;
    input.value = state.deck.lines[k];
    input.oninput = () => { state.deck.lines[k] = input.value; deckEdited(); };
    wrap.append(tag, input);
    return wrap;
  }

  function showFindings() {
    const holder = $('forms');
    for (const el of holder.querySelectorAll('.finding')) el.remove();
    for (const el of holder.querySelectorAll('.field')) el.classList.remove('has-error', 'has-warning');
    const r = ranges()[state.selected];
    const problem = r && state.view && state.view.problems.find((p) => p.line === r[0] + 1);
    const general = $('problem-findings');
    general.textContent = '';
    for (const f of findingsFor(problem)) {
      const note = document.createElement('div');
      note.className = 'finding ' + (f.error ? 'error' : 'warning');
      note.textContent = `${f.error ? 'error' : 'warning'}: line ${f.line}, column ${f.column}: ${f.text}`;
      let at = null;
      for (const el of holder.querySelectorAll(`.field[data-line="${f.line}"]`))
        if (+el.dataset.first <= f.column && f.column <= +el.dataset.last) at = el;
      if (at) {
        at.classList.add(f.error ? 'has-error' : 'has-warning');
        at.appendChild(note);
      } else {
        const card = holder.querySelector(`.card[data-line="${f.line}"] .card-findings`) ||
          holder.querySelector(`.raw-line[data-line="${f.line}"]`);
        (card || general).appendChild(note);
      }
    }
    if (state.view && state.view.stop) {
      const note = document.createElement('div');
      note.className = 'finding error';
      note.textContent = state.view.stop;
      general.appendChild(note);
    }
  }

  let recheck = null;
  function deckEdited() {
    $('downloads').classList.add('stale');
    clearTimeout(recheck);
    recheck = setTimeout(() => refreshView(false), 250);
  }

  // --- Problems: add, copy, delete ------------------------------------------
  function spliceLines(at, remove, lines) {
    state.deck.lines.splice(at, remove, ...lines);
    state.deck.eols.splice(at, remove, ...lines.map(() => '\n'));
    const n = state.deck.eols.length;
    for (let k = 0; k < n - 1; k++) if (state.deck.eols[k] === '') state.deck.eols[k] = '\n';
  }

  // The first example's problem (examples/p1_analysis_typeIV.dat): a Type IV
  // beam of 90 ft under HS 20, analysed with 32 strands, 8 of them draped;
  // complete, so that it runs at once.
  const FIRST_EXAMPLE = [
    '*QZ7P1  AASHTO TYPE IV  90 FT  8 FT SPACING  HS20  ANALYSIS  32 STRANDS 8 DRAPED',
    '1AHS20   90.000145514551.00.830.410    6.0004.500      0-.20-465',
    '2                                   96.008.0001.00       5 060',
    '34 0.7501212 6 2                                .153    .5002.02.02.0',
    '4.75270.0                        .1501',
    '50',
    '6',
    '7148.0.4 2 2 2 2',
    '8',
  ];

  // An empty deck to start from, for a page with none open.
  function ensureDeck() {
    if (state.deck) return;
    state.deck = { lines: [], eols: [] };
    state.name = 'new.dat';
    state.results = null;
    clearResults();
    setStatus('');
    $('deck-name').textContent = state.name;
  }

  function newProblem() {
    ensureDeck();
    const rs = ranges();
    const at = rs.length ? rs[rs.length - 1][1] : state.deck.lines.length;
    const lines = FIRST_EXAMPLE.slice();
    lines[0] = lines[0].slice(0, 4) + `P${rs.length + 1}`.slice(0, 4).padEnd(4) + lines[0].slice(8);
    spliceLines(at, 0, lines);
    state.selected = rs.length;
    refreshView(true);
  }
  $('new-problem').onclick = newProblem;
  $('start-new').onclick = newProblem;

  $('add-problem').onclick = () => {
    ensureDeck();
    const rs = ranges();
    const at = rs.length ? rs[rs.length - 1][1] : state.deck.lines.length;
    // The deck code of the deck's first problem, a new problem number, a title.
    const code = rs.length ? state.deck.lines[rs[0][0]].slice(1, 4).padEnd(3) : 'QZ7';
    const number = `P${rs.length + 1}`.slice(0, 3).padEnd(3);
    spliceLines(at, 0, [`*${code}${number} NEW PROBLEM`, '1', '2', '3', '4', '5', '6', '7', '8']);
    state.selected = rs.length;
    refreshView(true);
  };
  // What a button needs when it cannot act, said in the status line.
  function needs(what) {
    setStatus(what, 'error');
  }
  const NO_DECK = 'Open a deck, choose an example or press \u201cNew problem\u201d first.';
  const noProblem = () => (state.deck ? 'This deck has no problem yet: press \u201cNew problem\u201d.' : NO_DECK);

  $('copy-problem').onclick = () => {
    const r = state.deck && ranges()[state.selected];
    if (!r) return needs(noProblem());
    spliceLines(r[1], 0, state.deck.lines.slice(r[0], r[1]));
    state.selected += 1;
    refreshView(true);
  };
  $('delete-problem').onclick = () => {
    const r = state.deck && ranges()[state.selected];
    if (!r) return needs(noProblem());
    spliceLines(r[0], r[1] - r[0], []);
    refreshView(true);
  };

  // --- Running ----------------------------------------------------------------
  function clearResults() {
    $('report').textContent = '';
    $('summary').textContent = '';
    $('charts').textContent = '';
    $('stop').textContent = '';
    document.body.dataset.state = 'open';
  }

  function stampNow() {
    if (state.stamp !== null) return state.stamp;
    // The clock's local time, as the command line's banners print it.
    const now = new Date();
    return Math.floor(now.getTime() / 1000) - now.getTimezoneOffset() * 60;
  }

  async function run() {
    if (!state.deck) return needs(NO_DECK);
    document.body.dataset.state = 'running';
    setStatus('Running\u2026');
    const t0 = performance.now();
    const reply = await ask({ kind: 'run', deck: cards.deckBytes(state.deck), stamp: stampNow(), name: state.name });
    const results = { report: reply.report, json: reply.json, csv: reply.csv, stop: text(reply.stop), document: null };
    if (reply.json.length) {
      try { results.document = JSON.parse(text(reply.json)); } catch (e) { results.document = null; }
    }
    state.results = results;
    $('report').textContent = text(reply.report);
    $('stop').textContent = results.stop;
    drawSummary(results.document);
    $('downloads').classList.remove('stale');
    for (const kind of ['json', 'csv']) $(`download-${kind}`).disabled = !reply[kind].length;
    setStatus(`Ran in ${Math.round(performance.now() - t0)} ms` + (results.stop ? ': the run was stopped' : ''),
      results.stop ? 'error' : '');
    document.body.dataset.state = 'ran';
  }

  function cell(row, value, cls) {
    const td = document.createElement('td');
    td.textContent = value === null || value === undefined ? '' : String(value);
    if (cls) td.className = cls;
    row.appendChild(td);
    return td;
  }

  function drawSummary(doc) {
    const table = $('summary');
    table.textContent = '';
    $('charts').textContent = '';
    if (!doc || !Array.isArray(doc.problems)) return;
    const head = table.createTHead().insertRow();
    for (const h of ['#', 'id', 'title', 'mode', 'outcome', 'strands', 'camber', 'messages']) {
      const th = document.createElement('th');
      th.textContent = h;
      head.appendChild(th);
    }
    const body = table.createTBody();
    doc.problems.forEach((p, k) => {
      const row = body.insertRow();
      row.className = 'outcome-' + String(p.outcome).replace(/ /g, '-');
      cell(row, p.position, 'num');
      cell(row, p.id);
      cell(row, p.title);
      cell(row, p.mode);
      cell(row, p.outcome);
      cell(row, strandCount(p), 'num');
      const camber = p.deflections ? p.deflections.CAMBER : null;
      const words = typeof VorbeltSheets !== 'undefined' ? VorbeltSheets.camberWords(camber) : null;
      const c = cell(row, typeof camber === 'number' ? words || camber.toFixed(3) : null, 'num');
      if (typeof camber === 'number') c.title = `CAMBER ${camber.toFixed(3)} in (the report's sign: up negative)`;
      cell(row, (p.messages || []).join('\n'), 'messages');
      row.onclick = () => drawCharts(doc, k);
    });
    drawCharts(doc, Math.min(state.selected, doc.problems.length - 1));
  }

  function strandCount(p) {
    const s = p.strands;
    if (!s) return null;
    if (typeof s.NSUSED === 'number') return s.NSUSED;
    return null;
  }

  function drawCharts(doc, k) {
    const holder = $('charts');
    holder.textContent = '';
    const p = doc.problems[k];
    if (!p) return;
    state.charted = k;
    const title = document.createElement('h3');
    title.textContent = `Charts: problem ${p.position} ${p.id} ${p.title}`;
    holder.appendChild(title);
    if (typeof VorbeltCharts === 'undefined') return;
    const n = VorbeltCharts.draw(holder, p);
    holder.dataset.charts = String(n);
    if (!n) holder.appendChild(document.createTextNode('No charts: the problem has no results.'));
  }

  // --- Downloads --------------------------------------------------------------
  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 1000);
  }
  const base = () => state.name.replace(/\.[^.]*$/, '');
  const NOT_RUN = 'Press \u201cRun\u201d first: the downloads are the results of a run.';
  $('download-deck').onclick = () => (state.deck ? download(cards.deckBytes(state.deck), state.name, 'text/plain') : needs(NO_DECK));
  $('download-report').onclick = () => (state.results ? download(state.results.report, base() + '.out', 'text/plain')
    : needs(state.deck ? NOT_RUN : NO_DECK));
  $('download-json').onclick = () => (state.results ? download(state.results.json, base() + '.json', 'application/json')
    : needs(state.deck ? NOT_RUN : NO_DECK));
  $('download-csv').onclick = () => (state.results ? download(state.results.csv, base() + '.csv', 'text/csv')
    : needs(state.deck ? NOT_RUN : NO_DECK));

  // --- Printing: the results, every sheet headed and numbered ----------------
  function headSheets() {
    if (typeof VorbeltSheets === 'undefined') return;
    const doc = state.results && state.results.document;
    const shown = doc && doc.problems ? doc.problems[state.charted] : null;
    const info = {
      program: doc ? doc.program : 'vorbelt', version: doc ? doc.version : '',
      deck: state.name, stamp: doc && doc.run ? `${doc.run.date} ${doc.run.time}` : '',
      project: $('project').value.trim(), designer: $('designer').value.trim(), checker: $('checker').value.trim(),
    };
    const heading = shown ? ['Problem ' + shown.position, shown.id, shown.title].filter(Boolean).join('  ') : '';
    VorbeltSheets.apply(document, info, [], heading);
  }
  window.addEventListener('beforeprint', headSheets);
  $('print').onclick = () => {
    if (!state.results) return needs(state.deck ? 'Press \u201cRun\u201d first: the print is of the results.' : NO_DECK);
    headSheets();
    window.print();
  };

  // --- Opening: file picker, drop, examples, address --------------------------
  async function guarded(fn) {
    try {
      await fn();
    } catch (e) {
      setStatus(e.message, 'error');
      document.body.dataset.state = 'error';
    }
  }
  $('file').onchange = () => {
    const file = $('file').files[0];
    if (file) guarded(async () => openDeck(new Uint8Array(await file.arrayBuffer()), file.name));
  };
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dropping'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dropping');
    const file = e.dataTransfer.files[0];
    if (file) guarded(async () => openDeck(new Uint8Array(await file.arrayBuffer()), file.name));
  });
  $('run').onclick = () => guarded(run);

  async function listExamples() {
    const select = $('examples');
    try {
      const response = await fetch('examples/index.txt');
      if (!response.ok) return;
      for (const name of (await response.text()).split('\n').filter(Boolean)) {
        const option = document.createElement('option');
        option.value = 'examples/' + name;
        option.textContent = name;
        select.appendChild(option);
      }
    } catch (e) { /* no list: the picker stays empty */ }
    select.onchange = () => select.value && guarded(() => openUrl(select.value));
  }

  const params = new URLSearchParams(location.search);
  if (params.has('stamp')) {
    const s = Number(params.get('stamp'));
    if (Number.isInteger(s) && s >= 0) state.stamp = s;
    else setStatus(`stamp=${params.get('stamp')} is not a whole number of seconds since 1970`, 'error');
  }
  const listed = listExamples();
  ask({ kind: 'cards' }).then((reply) => {
    if (reply.cards) state.table = JSON.parse(text(reply.cards));
    if (state.deck) drawForms();
  }, () => {});
  if (params.get('deck')) {
    guarded(async () => {
      await listed;
      await openUrl(params.get('deck'));
      await run();
    });
  } else {
    document.body.dataset.state = 'empty';
  }
})();
