// The run's HTML page: shows the index and one problem at a time, drawing a
// problem's charts only when it is first shown. The address chooses:
//   #problem=N  the problem at position N of the deck (ids may repeat)
//   ?all=1      every problem with every chart (for printing and tests)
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

  function data(sec) {
    var s = sec.querySelector('script.problem-json');
    if (!s) return null;
    try {
      return JSON.parse(s.textContent);
    } catch (e) {
      return null;
    }
  }

  function drawCharts(sec) {
    if (sec.dataset.drawn) return;
    sec.dataset.drawn = '1';
    var holder = sec.querySelector('.charts');
    var problem = data(sec);
    var n = problem ? window.VorbeltCharts.draw(holder, problem) : 0;
    sec.dataset.charts = String(n);
    if (n === 0) holder.classList.add('empty');
  }

  var shown = null;

  function navBar(sec) {
    if (sec.querySelector('.problem-nav')) return;
    var pos = parseInt(sec.dataset.position, 10);
    var nav = document.createElement('nav');
    nav.className = 'problem-nav';
    [[pos - 1, '\u2190 previous'], [null, 'index'], [pos + 1, 'next \u2192']].forEach(function (it) {
      var target = it[0] === null ? null : section(it[0]);
      if (it[0] !== null && !target) return;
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

  // Camber in the index, read from each problem's data while the page is idle.
  function fillCamber() {
    var cells = index ? index.querySelectorAll('tbody tr') : [];
    var k = 0;
    function step() {
      var stop = Date.now() + 12;
      for (; k < cells.length && Date.now() < stop; k++) {
        var sec = section(cells[k].dataset.position);
        var p = sec && data(sec);
        var c = p && p.deflections ? p.deflections.CAMBER : null;
        if (typeof c === 'number') cells[k].querySelector('td.camber').textContent = c.toFixed(3);
      }
      if (k < cells.length) setTimeout(step, 0);
      else body.dataset.camber = 'done';
    }
    setTimeout(step, 0);
  }

  var all = /(^|[?&])all=1(&|$)/.test(location.search);
  if (all) {
    body.classList.add('all');
    var secs = main.querySelectorAll('section.problem');
    for (var k = 0; k < secs.length; k++) drawCharts(secs[k]);
    body.dataset.drawn = 'all';
    var h = fromHash();
    if (h !== null && section(h)) section(h).scrollIntoView();
  } else {
    var first = fromHash();
    show(first === null ? 1 : first, first !== null);
    window.addEventListener('hashchange', function () {
      var p = fromHash();
      if (p !== null) show(p, true);
    });
  }
  fillCamber();
  body.dataset.ready = '1';
})();
