// The run's HTML page: shows the index and one problem at a time; a problem's
// data (its JSON and its printed pages, packed by vorbelt) is unpacked and
// its charts drawn only when it is first shown. The address chooses:
//   #problem=N  the problem at position N of the deck (ids may repeat)
//   ?all=1      every problem with every chart (for printing and tests)
// Printing prints the problem chosen by the address alone, the index alone
// when none is chosen, everything with ?all=1; each sheet headed from the
// run's header (program, version, deck, stamp, names) and numbered.
// For scripts and tests: VorbeltPage.problem(N) gives a promise of problem
// N's JSON object; body[data-drawn="all"] marks ?all=1 finished.
(function () {
  'use strict';
  var body = document.body;
  var main = document.getElementById('problems');
  var index = document.getElementById('index');
  body.classList.add('js');
  if (index && main) main.parentNode.insertBefore(index, main);

  function section(pos) {
    return document.getElementById('problem=' + pos);
  }

  // Base64 of zlib-compressed UTF-8 -> a promise of the text.
  function unpack(el) {
    var bin = atob(el.textContent);
    var bytes = new Uint8Array(bin.length);
    for (var k = 0; k < bin.length; k++) bytes[k] = bin.charCodeAt(k);
    var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
    return new Response(stream).text();
  }

  function unpackJson(pos) {
    var sec = section(pos);
    var el = sec && sec.querySelector('script.problem-json');
    return el ? unpack(el).then(JSON.parse) : Promise.resolve(null);
  }

  // Problems shown keep their data; the index's camber only peeks.
  var cache = {};
  function problem(pos) {
    if (!cache[pos]) cache[pos] = unpackJson(pos);
    return cache[pos];
  }

  // The printed pages: markup written by vorbelt, its deck text escaped.
  function showPages(sec) {
    var src = sec.querySelector('script.problem-pages');
    var holder = sec.querySelector('.pages');
    if (!src || !holder || holder.dataset.filled) return Promise.resolve();
    holder.dataset.filled = '1';
    return unpack(src).then(function (html) { holder.innerHTML = html; });
  }

  var busy = 0;  // problems being unpacked and drawn for the reader

  function drawCharts(sec) {
    if (sec.drawing) return sec.drawing;
    busy++;
    sec.drawing = Promise.all([problem(sec.dataset.position), showPages(sec)]).then(function (r) {
      var holder = sec.querySelector('.charts');
      var n = r[0] ? window.VorbeltCharts.draw(holder, r[0]) : 0;
      sec.dataset.charts = String(n);
      if (n === 0) holder.classList.add('empty');
      sec.dataset.drawn = '1';
    }).finally(function () { busy--; });
    return sec.drawing;
  }

  var shown = null;

  // The run as its header states it, for the sheets' margins.
  function runInfo() {
    var head = document.getElementById('run');
    function pick(sel) {
      var e = head && head.querySelector(sel);
      return e ? e.textContent : '';
    }
    var h1 = head && head.querySelector('h1');
    return {
      program: h1 && h1.firstChild ? h1.firstChild.textContent.trim() : 'vorbelt',
      version: pick('.version'), deck: pick('.deck'), stamp: pick('.stamp'),
      project: pick('.project'), designer: pick('.designer'), checker: pick('.checker'),
    };
  }
  function sheetOf(sec) {
    var pick = function (sel) { var e = sec.querySelector(sel); return e ? e.textContent : ''; };
    sec.dataset.sheet = sec.dataset.position;
    return { pos: sec.dataset.position, id: pick('h2 .pid'), title: pick('h2 .ptitle') };
  }
  function headSheets(secs) {
    if (window.VorbeltSheets) window.VorbeltSheets.apply(document, runInfo(), secs.map(sheetOf), 'Index of problems');
  }

  function navBar(sec) {
    if (sec.querySelector('.problem-nav')) return;
    var pos = parseInt(sec.dataset.position, 10);
    var nav = document.createElement('nav');
    nav.className = 'problem-nav';
    [[pos - 1, '\u2190 previous'], [null, 'index'], [pos + 1, 'next \u2192']].forEach(function (it) {
      if (it[0] !== null && !section(it[0])) return;
      var a = document.createElement('a');
      a.href = it[0] === null ? '#index' : '#problem=' + it[0];
      a.textContent = it[1];
      nav.appendChild(a);
    });
    sec.insertBefore(nav, sec.firstChild);
  }

  function show(pos, scroll) {
    var sec = section(pos) || main.querySelector('section.problem');
    if (!sec) return;
    if (shown && shown !== sec) shown.classList.remove('shown');
    sec.classList.add('shown');
    shown = sec;
    if (!all) headSheets([sec]);
    navBar(sec);
    drawCharts(sec);
    var rows = index ? index.querySelectorAll('tr.current') : [];
    for (var k = 0; k < rows.length; k++) rows[k].classList.remove('current');
    var row = index && index.querySelector('tr[data-position="' + sec.dataset.position + '"]');
    if (row) row.classList.add('current');
    if (scroll) sec.scrollIntoView();
  }

  function fromHash() {
    var m = /^#problem=(\d+)$/.exec(location.hash);
    return m ? parseInt(m[1], 10) : null;
  }

  // Camber in the index, read from each problem's data one at a time while
  // the page is idle and nothing is being shown.
  function idle(fn) {
    if (window.requestIdleCallback) window.requestIdleCallback(fn, { timeout: 1000 });
    else setTimeout(fn, 20);
  }
  function fillCamber() {
    var rows = index ? index.querySelectorAll('tbody tr') : [];
    var k = 0;
    function next() {
      if (busy) {
        setTimeout(next, 100);
        return;
      }
      if (k >= rows.length) {
        body.dataset.camber = 'done';
        return;
      }
      var row = rows[k++];
      var pos = row.dataset.position;
      (cache[pos] || unpackJson(pos)).then(function (p) {
        var c = p && p.deflections ? p.deflections.CAMBER : null;
        if (typeof c === 'number') {
          var td = row.querySelector('td.camber');
          td.textContent = window.VorbeltSheets ? window.VorbeltSheets.camberWords(c) : c.toFixed(3);
          td.title = 'CAMBER ' + c.toFixed(3) + ' in';
        }
      }, function () {}).then(function () { idle(next); });
    }
    idle(next);
  }

  // The index sorted by any column: a click on a heading sorts by it, a
  // second click reverses; numbers as numbers, text as text, empty cells last.
  function sortableIndex() {
    var table = index && index.querySelector('table');
    if (!table || !table.tBodies.length) return;
    var tbody = table.tBodies[0];
    var heads = table.querySelectorAll('thead th');
    Array.prototype.forEach.call(heads, function (th, col) {
      th.classList.add('sortable');
      th.tabIndex = 0;
      th.setAttribute('aria-sort', 'none');
      function sort() {
        var up = th.getAttribute('aria-sort') !== 'ascending';
        Array.prototype.forEach.call(heads, function (h) { h.setAttribute('aria-sort', 'none'); });
        th.setAttribute('aria-sort', up ? 'ascending' : 'descending');
        var rows = Array.prototype.slice.call(tbody.rows);
        var keys = rows.map(function (r) { return r.cells[col] ? r.cells[col].textContent.trim() : ''; });
        var numeric = keys.every(function (k) { return k === '' || isFinite(Number(k)); });
        var order = rows.map(function (r, k) { return k; });
        order.sort(function (a, b) {
          var x = keys[a], y = keys[b];
          if (x === '' || y === '') return x === y ? a - b : x === '' ? 1 : -1;
          var c = numeric ? Number(x) - Number(y) : x.localeCompare(y);
          return (up ? c : -c) || a - b;
        });
        order.forEach(function (k) { tbody.appendChild(rows[k]); });
      }
      th.addEventListener('click', sort);
      th.addEventListener('keydown', function (e) {
        if (e.key === 'Enter' || e.key === ' ') {
          e.preventDefault();
          sort();
        }
      });
    });
  }

  // The index filtered by outcome: a choice of the outcomes the run has.
  function outcomeFilter() {
    var table = index && index.querySelector('table');
    if (!table || !table.tBodies.length) return;
    var rows = table.tBodies[0].rows;
    var seen = [];
    Array.prototype.forEach.call(rows, function (r) {
      var c = r.querySelector('td.outcome');
      var o = c ? c.textContent : '';
      if (seen.indexOf(o) < 0) seen.push(o);
    });
    var label = document.createElement('label');
    label.className = 'outcome-filter';
    label.appendChild(document.createTextNode('Outcome '));
    var select = document.createElement('select');
    [['', 'all'] ].concat(seen.map(function (o) { return [o, o]; })).forEach(function (it) {
      var opt = document.createElement('option');
      opt.value = it[0];
      opt.textContent = it[1];
      select.appendChild(opt);
    });
    select.addEventListener('change', function () {
      var want = select.value;
      Array.prototype.forEach.call(rows, function (r) {
        var c = r.querySelector('td.outcome');
        r.hidden = want !== '' && (c ? c.textContent : '') !== want;
      });
    });
    label.appendChild(select);
    table.parentNode.insertBefore(label, table);
  }

  sortableIndex();
  outcomeFilter();

  var all = /(^|[?&])all=1(&|$)/.test(location.search);
  window.VorbeltPage = { problem: problem, show: show };
  if (all) {
    body.classList.add('all');
    var secs = Array.prototype.slice.call(main.querySelectorAll('section.problem'));
    headSheets(secs);
    secs.reduce(function (done, sec) {
      return done.then(function () { return drawCharts(sec); });
    }, Promise.resolve()).then(function () {
      body.dataset.drawn = 'all';
      var h = fromHash();
      if (h !== null && section(h)) section(h).scrollIntoView();
      fillCamber();
    });
  } else {
    var first = fromHash();
    // A problem chosen by the address prints alone; none chosen, the index.
    body.classList.toggle('chosen', first !== null);
    show(first === null ? 1 : first, first !== null);
    window.addEventListener('hashchange', function () {
      var p = fromHash();
      body.classList.toggle('chosen', p !== null);
      if (p !== null) show(p, true);
    });
    if (shown) shown.drawing.then(fillCamber);
  }
  body.dataset.ready = '1';
})();
