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
      for (const card of problem.cards) {
        if (card.line - 1 < r[0] || card.line - 1 >= r[1]) continue;
        shownLines.add(card.line);
        holder.appendChild(cardForm(card));
      }
    }
    // Lines the reader did not take as cards of this problem: shown whole.
    for (let k = r[0]; k < r[1]; k++) if (!shownLines.has(k + 1)) holder.appendChild(rawLine(k, !!problem));
    showFindings();
  }

  function cardForm(card) {
    const box = document.createElement('fieldset');
    box.className = 'card';
    box.dataset.line = card.line;
    const legend = document.createElement('legend');
    legend.textContent = `line ${card.line}: card ${card.id}${card.continuation ? ' (continued)' : ''}` +
      (card.title ? ` \u2014 ${card.title}` : '');
    box.appendChild(legend);
    for (const f of card.fields) box.appendChild(fieldInput(card, f));
    const note = document.createElement('div');
    note.className = 'card-findings';
    box.appendChild(note);
    return box;
  }

  function fieldInput(card, f) {
    const wrap = document.createElement('label');
    wrap.className = 'field';
    wrap.dataset.line = card.line;
    wrap.dataset.first = f.first;
    wrap.dataset.last = f.last;
    wrap.dataset.name = f.name;
    wrap.title = `${f.name}: ${f.meaning}${f.unit ? ', ' + f.unit : ''} \u2014 columns ${f.first}-${f.last}` +
      ` (${f.kind}${f.width}${f.kind === 'F' ? '.' + f.decimals : ''})` + (f.blank ? `; blank: ${f.blank}` : '');
    const name = document.createElement('span');
    name.className = 'name';
    name.textContent = f.name;
    const input = document.createElement('input');
    input.type = 'text';
    input.name = f.name;
    input.spellcheck = false;
    input.value = f.text.trim();
    input.size = Math.max(4, f.width + 1);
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
    wrap.append(name, input, unit, read, problem);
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

  $('add-problem').onclick = () => {
    const rs = ranges();
    const at = rs.length ? rs[rs.length - 1][1] : state.deck.lines.length;
    // The deck code of the deck's first problem, a new problem number, a title.
    const code = rs.length ? state.deck.lines[rs[0][0]].slice(1, 4).padEnd(3) : '   ';
    const number = `P${rs.length + 1}`.slice(0, 3).padEnd(3);
    spliceLines(at, 0, [`*${code}${number} NEW PROBLEM`, '1', '2', '3', '4', '5', '6', '7', '8']);
    state.selected = rs.length;
    refreshView(true);
  };
  $('copy-problem').onclick = () => {
    const r = ranges()[state.selected];
    if (!r) return;
    spliceLines(r[1], 0, state.deck.lines.slice(r[0], r[1]));
    state.selected += 1;
    refreshView(true);
  };
  $('delete-problem').onclick = () => {
    const r = ranges()[state.selected];
    if (!r) return;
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
    if (!state.deck) return;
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
    if (reply.status === 2) setStatus(results.stop, 'error');  // the page's memory ran out
    else setStatus(`Ran in ${Math.round(performance.now() - t0)} ms` + (results.stop ? ': the run was stopped' : ''),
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
    for (const h of ['#', 'id', 'title', 'mode', 'outcome', 'strands', 'camber, in.', 'messages']) {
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
      cell(row, typeof camber === 'number' ? camber.toFixed(3) : null, 'num');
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
  $('download-deck').onclick = () => state.deck && download(cards.deckBytes(state.deck), state.name, 'text/plain');
  $('download-report').onclick = () => state.results && download(state.results.report, base() + '.out', 'text/plain');
  $('download-json').onclick = () => state.results && download(state.results.json, base() + '.json', 'application/json');
  $('download-csv').onclick = () => state.results && download(state.results.csv, base() + '.csv', 'text/csv');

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
