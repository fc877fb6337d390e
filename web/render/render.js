// vorbelt's chart renderer. Draws the charts of one problem as SVG from the
// problem's entry of the run's JSON document (see docs/json.md): loads,
// ultimate moment required and furnished (failing stations shaded), shear
// against the concrete's capacity with the stirrup spacing, fibre stresses
// against their allowables, the eccentricity envelope, the
// cross-sections at midspan and at the end, and the elevation with the drape
// profile, hold-down points and debonded lengths.
//
// Plain script, no dependencies; it defines one global, VorbeltCharts:
//   VorbeltCharts.draw(container, problem)  appends every chart the problem
//                                           has data for; returns their count
//   VorbeltCharts.chart(name, problem)      one chart: an <svg> element, or
//                                           null when the problem lacks its data
//   VorbeltCharts.names                     the chart names, in drawing order
//   VorbeltCharts.stations                  the station keys "0.00" ... "0.50"
// Every chart is <svg class="vc-chart" data-chart="NAME">. Each plotting area
// is <g class="vc-plot" data-x="D0 D1 R0 R1" data-y="D0 D1 R0 R1">: the value
// D0 is drawn at R0 and D1 at R1 (SVG user units, linear), so a reader can
// turn drawn coordinates back into values. Each drawn series is an element
// with data-series="NAME" (a JSON name such as MTOTAL) and points in that area.
(function (global) {
  'use strict';

  var SVGNS = 'http://www.w3.org/2000/svg';
  var STATIONS = ['0.00', '0.05', '0.10', '0.15', '0.20', '0.25', '0.30', '0.35', '0.40', '0.45', '0.50'];
  var NAMES = ['moments', 'shears', 'strength', 'shear-capacity', 'stresses-release', 'stresses-service',
    'eccentricity', 'section-midspan', 'section-end', 'elevation'];

  // Colours: dead loads in blues and greens, live load in orange, totals black.
  var INK = '#1b1f24';
  var GRID = '#d9dee4';
  var COLOR = {
    MBEAM: '#4e79a7', VBEAM: '#4e79a7', MWDLNC: '#76b7b2', VWDLNC: '#76b7b2',
    MPLOAD: '#b07aa1', VPLOAD: '#b07aa1', MWDLC: '#59a14f', VWDLC: '#59a14f',
    MWSWK: '#9c755f', VWSWK: '#9c755f', MLL: '#f28e2b', VLL: '#f28e2b',
    MTOTAL: INK, VTOTAL: INK
  };
  var LABEL = {
    MBEAM: 'beam self-weight', VBEAM: 'beam self-weight',
    MWDLNC: 'dead load, non-composite', VWDLNC: 'dead load, non-composite',
    MPLOAD: 'concentrated loads', VPLOAD: 'concentrated loads',
    MWDLC: 'dead load, composite', VWDLC: 'dead load, composite',
    MWSWK: 'sidewalk live load', VWSWK: 'sidewalk live load',
    MLL: 'live load with impact', VLL: 'live load with impact',
    MTOTAL: 'total', VTOTAL: 'total'
  };

  // ---- reading the problem's JSON ----------------------------------------

  function num(v) {
    return typeof v === 'number' && isFinite(v) ? v : null;
  }

  // A station table {"0.00": v, ...} as an array in station order.
  function byStation(values) {
    var out = [];
    for (var k = 0; k < STATIONS.length; k++) out.push(values ? num(values[STATIONS[k]]) : null);
    return out;
  }

  // The rows of a table given either as an array or as {rows: [...]}.
  function rowsOf(table) {
    if (!table) return [];
    if (Array.isArray(table)) return table;
    return Array.isArray(table.rows) ? table.rows : [];
  }

  function findRow(table, name) {
    var rows = rowsOf(table);
    for (var k = 0; k < rows.length; k++) if (rows[k] && rows[k].name === name) return rows[k];
    return null;
  }

  // An input by its name: its value as used (or the bare value).
  function input(problem, name) {
    var v = problem.inputs ? problem.inputs[name] : undefined;
    if (v && typeof v === 'object' && 'used' in v) return v.used;
    return v;
  }

  function span(problem) {
    var p = problem.pattern || {};
    var L = num(p.LENGTH);
    if (L === null) L = num(input(problem, 'LENGTH'));
    return L;
  }

  // Distances of the stations from the bearing, ft.
  function stationFeet(L) {
    return STATIONS.map(function (s) { return parseFloat(s) * L; });
  }

  // ---- SVG helpers --------------------------------------------------------

  function el(name, attrs, parent, text) {
    var e = document.createElementNS(SVGNS, name);
    for (var a in attrs) if (attrs[a] !== undefined && attrs[a] !== null) e.setAttribute(a, attrs[a]);
    if (text !== undefined) e.textContent = text;
    if (parent) parent.appendChild(e);
    return e;
  }

  function r2(v) {
    return Math.round(v * 100) / 100;
  }

  function fmt(v, digits) {
    if (v === null) return '—';
    var d = digits === undefined ? 3 : digits;
    return v.toFixed(d);
  }

  function scale(d0, d1, r0, r1) {
    var f = function (v) { return r0 + (v - d0) * (r1 - r0) / (d1 - d0); };
    f.attr = [d0, d1, r0, r1].join(' ');
    return f;
  }

  // Round axis limits and a tick step of 1, 2 or 5 times a power of ten.
  function ticks(lo, hi, count) {
    if (!(hi > lo)) {
      var pad = Math.abs(lo) > 0 ? Math.abs(lo) * 0.1 : 1;
      lo -= pad;
      hi += pad;
    }
    var raw = (hi - lo) / (count || 6);
    var p10 = Math.pow(10, Math.floor(Math.log(raw) / Math.LN10));
    var step = p10;
    [1, 2, 2.5, 5, 10].some(function (m) {
      step = m * p10;
      return step >= raw;
    });
    var t0 = Math.floor(lo / step + 1e-9) * step;
    var t1 = Math.ceil(hi / step - 1e-9) * step;
    var list = [];
    for (var t = t0; t <= t1 + step * 1e-6; t += step) list.push(Math.abs(t) < step * 1e-9 ? 0 : t);
    return { lo: t0, hi: t1, step: step, list: list };
  }

  function tickText(v, step) {
    var d = step >= 1 ? 0 : Math.min(4, Math.ceil(-Math.log(step) / Math.LN10 - 1e-9));
    return v.toFixed(d);
  }

  function extent(arrays) {
    var lo = Infinity, hi = -Infinity;
    arrays.forEach(function (a) {
      a.forEach(function (v) {
        if (v !== null) {
          if (v < lo) lo = v;
          if (v > hi) hi = v;
        }
      });
    });
    return lo <= hi ? [lo, hi] : [0, 1];
  }

  function svgRoot(name, width, height, title) {
    var svg = el('svg', {
      xmlns: SVGNS, 'class': 'vc-chart', 'data-chart': name, viewBox: '0 0 ' + width + ' ' + height,
      width: width, height: height, role: 'img', 'aria-label': title,
      'font-family': 'system-ui, -apple-system, "Segoe UI", Roboto, Helvetica, Arial, sans-serif',
      'font-size': 12
    });
    el('title', {}, svg, title);
    el('text', { x: 12, y: 20, 'font-size': 14, 'font-weight': 600, fill: INK }, svg, title);
    return svg;
  }

  // A plotting area with axes, grid and tick labels. `yDown`: values grow
  // downwards (eccentricities below the centroid).
  function axes(svg, box, xr, yr, xLabel, yLabel, yDown) {
    var xt = ticks(xr[0], xr[1], 8);
    // A half span's axis ends at midspan, not at the next round number.
    if (box.exactX) xt = { lo: xr[0], hi: xr[1], step: xt.step, list: xt.list.filter(function (t) { return t <= xr[1] + 1e-6; }) };
    var yt = ticks(yr[0], yr[1], 6);
    var sx = scale(xt.lo, xt.hi, box.x, box.x + box.w);
    var sy = yDown ? scale(yt.lo, yt.hi, box.y, box.y + box.h) : scale(yt.lo, yt.hi, box.y + box.h, box.y);
    var g = el('g', { 'class': 'vc-plot', 'data-x': sx.attr, 'data-y': sy.attr }, svg);
    var grid = el('g', { stroke: GRID, 'stroke-width': 1 }, g);
    var labels = el('g', { fill: '#555d66', 'font-size': 11 }, g);
    xt.list.forEach(function (t) {
      var x = r2(sx(t));
      el('line', { x1: x, x2: x, y1: box.y, y2: box.y + box.h }, grid);
      el('text', { x: x, y: box.y + box.h + 15, 'text-anchor': 'middle' }, labels, tickText(t, xt.step));
    });
    yt.list.forEach(function (t) {
      var y = r2(sy(t));
      el('line', { x1: box.x, x2: box.x + box.w, y1: y, y2: y }, grid);
      el('text', { x: box.x - 6, y: y + 4, 'text-anchor': 'end' }, labels, tickText(t, yt.step));
    });
    if (yt.lo < 0 && yt.hi > 0) {
      var y0 = r2(sy(0));
      el('line', { x1: box.x, x2: box.x + box.w, y1: y0, y2: y0, stroke: '#8a939c', 'stroke-width': 1 }, g);
    }
    el('rect', { x: box.x, y: box.y, width: box.w, height: box.h, fill: 'none', stroke: '#8a939c' }, g);
    el('text', { x: box.x + box.w / 2, y: box.y + box.h + 34, 'text-anchor': 'middle', fill: INK }, svg, xLabel);
    el('text', {
      x: 0, y: 0, 'text-anchor': 'middle', fill: INK,
      transform: 'translate(' + (box.x - 52) + ',' + (box.y + box.h / 2) + ') rotate(-90)'
    }, svg, yLabel);
    return { g: g, sx: sx, sy: sy };
  }

  // A line through the points that have values, with a marker at each
  // station carrying its value as a tooltip.
  function line(plot, name, xs, ys, style, unit) {
    var pts = [];
    for (var k = 0; k < xs.length; k++) if (ys[k] !== null) pts.push(r2(plot.sx(xs[k])) + ',' + r2(plot.sy(ys[k])));
    var g = el('g', { 'data-series': name }, plot.g);
    el('polyline', {
      points: pts.join(' '), fill: 'none', stroke: style.color, 'stroke-width': style.width || 2,
      'stroke-dasharray': style.dash, 'stroke-linejoin': 'round'
    }, g);
    if (style.markers !== false) {
      for (var j = 0; j < xs.length; j++) {
        if (ys[j] === null) continue;
        var c = el('circle', { cx: r2(plot.sx(xs[j])), cy: r2(plot.sy(ys[j])), r: 2.6, fill: style.color }, g);
        el('title', {}, c, (style.label || name) + ' at ' + fmt(xs[j], 2) + ' ft: ' + fmt(ys[j]) + ' ' + (unit || ''));
      }
    }
    return g;
  }

  // A horizontal line across the plot for an allowable value.
  function level(plot, box, name, value, color, text) {
    if (value === null) return;
    var y = r2(plot.sy(value));
    var g = el('g', { 'data-series': name }, plot.g);
    el('line', { x1: box.x, x2: box.x + box.w, y1: y, y2: y, stroke: color, 'stroke-width': 1.5, 'stroke-dasharray': '6 4' }, g);
    // The label above its line, or below it when the line runs along the top.
    var ty = y - 4 < box.y + 12 ? y + 13 : y - 4;
    el('text', { x: box.x + box.w - 4, y: ty, 'text-anchor': 'end', fill: color, 'font-size': 11 }, g, text);
  }

  // Legend entries in rows under the title.
  function legend(svg, x, y, width, items) {
    var g = el('g', { 'class': 'vc-legend', 'font-size': 11.5 }, svg);
    var cx = x, cy = y;
    items.forEach(function (it) {
      var w = 34 + it.label.length * 6.4;
      if (cx + w > x + width) {
        cx = x;
        cy += 17;
      }
      if (it.swatch === 'box') {
        el('rect', { x: cx, y: cy - 8, width: 22, height: 10, fill: it.color, 'fill-opacity': 0.25, stroke: it.color }, g);
      } else if (it.swatch === 'dot' || it.swatch === 'ring') {
        el('circle', {
          cx: cx + 11, cy: cy - 3, r: 4.5, fill: it.swatch === 'ring' ? '#fff' : it.color,
          stroke: it.color, 'stroke-width': it.swatch === 'ring' ? 2 : 1
        }, g);
      } else {
        el('line', { x1: cx, x2: cx + 22, y1: cy - 3, y2: cy - 3, stroke: it.color, 'stroke-width': it.width || 2, 'stroke-dasharray': it.dash }, g);
      }
      el('text', { x: cx + 27, y: cy + 1, fill: INK }, g, it.label);
      cx += w;
    });
    return cy;
  }

  // ---- charts along the span -----------------------------------------------

  var W = 720;

  function loadChart(name, problem, table, title, unit, yLabel) {
    var rows = rowsOf(table);
    var L = span(problem);
    if (!rows.length || L === null) return null;
    var xs = stationFeet(L);
    var series = rows.map(function (r) { return { name: r.name, ys: byStation(r.values) }; });
    var svg = svgRoot(name, W, 340, title);
    var items = series.map(function (s) {
      return { label: LABEL[s.name] || s.name, color: COLOR[s.name] || '#777', width: /TOTAL$/.test(s.name) ? 3 : 2 };
    });
    var bottom = legend(svg, 70, 42, W - 90, items);
    var box = { x: 70, y: bottom + 12, w: W - 90, h: 340 - bottom - 12 - 44, exactX: true };
    var yr = extent(series.map(function (s) { return s.ys; }).concat([[0]]));
    var plot = axes(svg, box, [0, L / 2], yr, 'distance from the bearing, ft (midspan at ' + fmt(L / 2, 1) + ')', yLabel);
    series.forEach(function (s, k) {
      line(plot, s.name, xs, s.ys, items[k], unit);
    });
    return svg;
  }

  function stressChart(name, problem, when) {
    var res = problem.results;
    var L = span(problem);
    if (!res || L === null) return null;
    var top = findRow(res, when === 'release' ? 'FITOP' : 'FFTOP');
    var bot = findRow(res, when === 'release' ? 'FIBOT' : 'FFBOT');
    if (!top || !bot) return null;
    var al = res.allowables || {};
    var comp = num(when === 'release' ? al.SIB : al.SFT);
    var tens = num(when === 'release' ? al.SIT : al.SFB);
    var xs = stationFeet(L);
    var yTop = byStation(top.values), yBot = byStation(bot.values);
    var title = when === 'release'
      ? 'Fibre stresses at release (prestress and self-weight), ksi'
      : 'Fibre stresses in service (all loads), ksi';
    var svg = svgRoot(name, W, 320, title);
    var cName = when === 'release' ? 'SIB' : 'SFT';
    var tName = when === 'release' ? 'SIT' : 'SFB';
    var items = [
      { label: 'top fibre', color: '#e15759', width: 2.5 },
      { label: 'bottom fibre', color: '#4e79a7', width: 2.5 }
    ];
    // Each allowable stress drawn is its own entry, by its name.
    if (comp !== null) items.push({ label: cName + ', allowable compression', color: '#6b6b6b', dash: '6 4', width: 1.5 });
    if (tens !== null) items.push({ label: tName + ', allowable tension', color: '#b6992d', dash: '6 4', width: 1.5 });
    var bottom = legend(svg, 70, 42, W - 90, items);
    var box = { x: 70, y: bottom + 12, w: W - 90, h: 320 - bottom - 12 - 44, exactX: true };
    var extra = [0];
    if (comp !== null) extra.push(comp);
    if (tens !== null) extra.push(tens);
    var yr = extent([yTop, yBot, extra]);
    var plot = axes(svg, box, [0, L / 2], yr, 'distance from the bearing, ft (compression positive)', 'stress, ksi');
    level(plot, box, cName, comp, '#6b6b6b', cName + ' = ' + fmt(comp) + ' ksi');
    level(plot, box, tName, tens, '#b6992d', tName + ' = ' + fmt(tens) + ' ksi');
    line(plot, top.name, xs, yTop, { color: '#e15759', width: 2.5, label: 'top fibre' }, 'ksi');
    line(plot, bot.name, xs, yBot, { color: '#4e79a7', width: 2.5, label: 'bottom fibre' }, 'ksi');
    return svg;
  }

  // Ultimate moment required and furnished and 1.2 times the cracking
  // moment along the span; the stations where the furnished moment is below
  // the required one are shaded. The JSON's reals read back as the engine's
  // floats, so this is the comparison by which the program sets MUSHORT.
  function strengthChart(problem) {
    var res = problem.results;
    var L = span(problem);
    if (!res || L === null) return null;
    var req = findRow(res, 'MUREQ'), furn = findRow(res, 'MUFURN'), mcr = findRow(res, 'MCR');
    if (!req || !furn || !mcr) return null;
    var xs = stationFeet(L);
    var yReq = byStation(req.values), yFurn = byStation(furn.values), yMcr = byStation(mcr.values);
    var svg = svgRoot('strength', W, 340, 'Ultimate moment along the span, kip-ft');
    var items = [
      { label: 'required (MUREQ)', color: '#e15759', width: 2.5 },
      { label: 'furnished (MUFURN)', color: '#4e79a7', width: 2.5 },
      { label: '1.2 cracking moment', color: '#6b6b6b', dash: '6 4', width: 1.5 },
      { label: 'furnished < required', color: '#e15759', swatch: 'box' }
    ];
    var bottom = legend(svg, 70, 42, W - 90, items);
    var box = { x: 70, y: bottom + 12, w: W - 90, h: 340 - bottom - 12 - 44 };
    var yr = extent([yReq, yFurn, yMcr, [0]]);
    var plot = axes(svg, box, [0, L / 2], yr, 'distance from the bearing, ft (midspan at ' + fmt(L / 2, 1) + ')', 'moment, kip-ft');
    var shade = el('g', { 'data-series': 'failing' }, plot.g);
    var half = L / 40;  // half the distance between stations
    for (var k = 0; k < xs.length; k++) {
      if (yReq[k] === null || yFurn[k] === null || !(yFurn[k] < yReq[k])) continue;
      var x0 = plot.sx(Math.max(0, xs[k] - half)), x1 = plot.sx(Math.min(L / 2, xs[k] + half));
      var r = el('rect', {
        x: r2(x0), y: box.y, width: r2(x1 - x0), height: box.h, fill: '#e15759', 'fill-opacity': 0.15,
        'data-station': STATIONS[k]
      }, shade);
      el('title', {}, r, 'furnished ' + fmt(yFurn[k]) + ' < required ' + fmt(yReq[k]) + ' kip-ft at ' + STATIONS[k] + ' L');
    }
    line(plot, 'MCR', xs, yMcr, { color: '#6b6b6b', width: 1.5, dash: '6 4', label: '1.2 cracking moment' }, 'kip-ft');
    line(plot, 'MUREQ', xs, yReq, { color: '#e15759', width: 2.5, label: 'required' }, 'kip-ft');
    line(plot, 'MUFURN', xs, yFurn, { color: '#4e79a7', width: 2.5, label: 'furnished' }, 'kip-ft');
    return svg;
  }

  // Factored shear against the shear capacity of the concrete, and under it
  // the stirrup spacing the results page prints (none for size-6 bars).
  function shearCapacityChart(problem) {
    var res = problem.results;
    var L = span(problem);
    if (!res || L === null) return null;
    var vu = findRow(res, 'VUTOT'), vc = findRow(res, 'VBCAP'), sp = findRow(res, 'SSTRP');
    if (!vu || !vc) return null;
    var xs = stationFeet(L);
    var yVu = byStation(vu.values), yVc = byStation(vc.values);
    var height = sp ? 440 : 320;
    var svg = svgRoot('shear-capacity', W, height, 'Shear and shear capacity along the span, kips');
    var items = [
      { label: 'ultimate total shear (VUTOT)', color: '#e15759', width: 2.5 },
      { label: 'concrete capacity (VBCAP)', color: '#4e79a7', width: 2.5 }
    ];
    if (sp) items.push({ label: 'stirrup spacing, in', color: '#59a14f', width: 2 });
    var bottom = legend(svg, 70, 42, W - 90, items);
    var box = { x: 70, y: bottom + 12, w: W - 90, h: 320 - bottom - 12 - 44 };
    var plot = axes(svg, box, [0, L / 2], extent([yVu, yVc, [0]]), 'distance from the bearing, ft', 'shear, kips');
    line(plot, 'VUTOT', xs, yVu, { color: '#e15759', width: 2.5, label: 'ultimate total shear' }, 'kips');
    line(plot, 'VBCAP', xs, yVc, { color: '#4e79a7', width: 2.5, label: 'concrete capacity' }, 'kips');
    if (sp) {
      var ySp = byStation(sp.values);
      var strip = { x: 70, y: 320 + 6, w: W - 90, h: height - 320 - 6 - 44 };
      var lower = axes(svg, strip, [0, L / 2], extent([ySp, [0]]), 'distance from the bearing, ft', 'spacing, in');
      line(lower, 'SSTRP', xs, ySp, { color: '#59a14f', width: 2, label: 'stirrup spacing' }, 'in');
    }
    return svg;
  }

  // Height of the centroid of all strands at each station (in above the
  // bottom), bonded or not: straight rows at their height, draped strands on
  // their profile, top strands at YTOP.
  function strandCentroid(pattern) {
    var out = [];
    var rows = pattern.rows || [];
    for (var k = 0; k < STATIONS.length; k++) {
      var n = 0, m = 0;
      rows.forEach(function (r) {
        var straight = num(r.straight) || 0;
        var draped = num(r.NDRAPE) || 0;
        var ys = num(r.YSTR) !== null ? r.YSTR : r.YROW;
        n += straight;
        m += straight * ys;
        if (draped > 0) {
          var yd = r.YDRP ? num(r.YDRP[STATIONS[k]]) : null;
          if (!yd) yd = ys;
          n += draped;
          m += draped * yd;
        }
      });
      var nst = num(pattern.NST) || 0;
      if (nst > 0 && num(pattern.YTOP) !== null) {
        n += nst;
        m += nst * pattern.YTOP;
      }
      out.push(n > 0 ? m / n : null);
    }
    return out;
  }

  function eccentricityChart(problem) {
    var ecc = problem.eccentricities;
    var L = span(problem);
    if (!ecc || L === null) return null;
    var env = ecc.envelope || {};
    var emax = byStation(env.EMAX), emin = byStation(env.EMIN);
    var eini = findRow(ecc, 'EINI'), efin = findRow(ecc, 'EFIN');
    var yIni = eini ? byStation(eini.values) : [], yFin = efin ? byStation(efin.values) : [];
    var yb = problem.section && problem.section.beam ? num(problem.section.beam.YB) : null;
    var cen = [];
    if (problem.pattern && yb !== null) {
      cen = strandCentroid(problem.pattern).map(function (h) { return h === null ? null : yb - h; });
    }
    var xs = stationFeet(L);
    var svg = svgRoot('eccentricity', W, 360, 'Eccentricity of the prestress below the beam centroid, in');
    var items = [
      { label: 'allowed band (min to max)', color: '#59a14f', swatch: 'box' },
      { label: 'largest allowed', color: '#2f7d32', width: 1.5 },
      { label: 'smallest allowed', color: '#8cc084', width: 1.5, dash: '5 3' },
      { label: 'actual at release', color: '#e15759', width: 2, dash: '7 4' },
      { label: 'actual, final', color: '#4e79a7', width: 3 },
      { label: 'strand centroid (all strands)', color: INK, width: 1.5, dash: '2 3' }
    ];
    if (yb !== null) items.push({ label: 'beam bottom (e = YB)', color: '#8a939c', width: 1.5, dash: '8 3' });
    ECC_LIMITS.forEach(function (lim) {
      if (findRow(ecc, lim[0])) items.push({ label: lim[0] + ', from ' + lim[1], color: lim[2], width: 1.2, dash: '2 2' });
    });
    var bottom = legend(svg, 70, 42, W - 90, items);
    var box = { x: 70, y: bottom + 12, w: W - 90, h: 360 - bottom - 12 - 44, exactX: true };
    var all = [emax, emin, yIni, yFin, cen, [0]];
    if (yb !== null) all.push([yb]);
    var plot = axes(svg, box, [0, L / 2], extent(all), 'distance from the bearing, ft (eccentricity positive downward)', 'eccentricity, in', true);
    // The band where both limits are known.
    var upper = [], lower = [];
    for (var k = 0; k < xs.length; k++) {
      if (emax[k] !== null && emin[k] !== null) {
        upper.push(r2(plot.sx(xs[k])) + ',' + r2(plot.sy(emax[k])));
        lower.unshift(r2(plot.sx(xs[k])) + ',' + r2(plot.sy(emin[k])));
      }
    }
    if (upper.length) el('polygon', { points: upper.concat(lower).join(' '), fill: '#59a14f', 'fill-opacity': 0.16 }, plot.g);
    if (yb !== null) level(plot, box, 'YB', yb, '#8a939c', 'beam bottom');
    line(plot, 'EMAX', xs, emax, { color: '#2f7d32', width: 1.5, label: 'largest allowed' }, 'in');
    line(plot, 'EMIN', xs, emin, { color: '#8cc084', width: 1.5, dash: '5 3', label: 'smallest allowed' }, 'in');
    if (cen.length) line(plot, 'centroid', xs, cen, { color: INK, width: 1.5, dash: '2 3', markers: false }, 'in');
    // Release dashed over final: where they coincide both stay visible.
    if (efin) line(plot, 'EFIN', xs, yFin, { color: '#4e79a7', width: 3, label: 'actual, final' }, 'in');
    if (eini) line(plot, 'EINI', xs, yIni, { color: '#e15759', width: 2, dash: '7 4', label: 'actual at release' }, 'in');
    limitLines(svg, plot, box, ecc, xs);
    return svg;
  }

  // The eccentricity each allowable stress permits, its own line: the
  // largest from the release limits SIT and SIB, the smallest from the
  // service limits SFT and SFB; the band above is bounded by whichever
  // governs. Lines beyond the frame are clipped; each is named at midspan.
  var ECC_LIMITS = [['EMXSIT', 'SIT', '#c23b8a'], ['EMXSIB', 'SIB', '#7b4fa0'], ['EMNSFT', 'SFT', '#1f8a8a'], ['EMNSFB', 'SFB', '#b8860b']];
  var clipCount = 0;
  function limitLines(svg, plot, box, ecc, xs) {
    var id = 'vc-clip-' + (++clipCount) + '-' + Math.floor(Math.random() * 1e9);
    var defs = el('defs', {}, svg);
    var cp = el('clipPath', { id: id }, defs);
    el('rect', { x: box.x, y: box.y, width: box.w, height: box.h }, cp);
    var g = el('g', { 'clip-path': 'url(#' + id + ')', 'class': 'vc-limits' }, plot.g);
    var clipped = { g: g, sx: plot.sx, sy: plot.sy };
    var labels = [];
    ECC_LIMITS.forEach(function (lim) {
      var row = findRow(ecc, lim[0]);
      if (!row) return;
      var ys = byStation(row.values);
      line(clipped, lim[0], xs, ys, { color: lim[2], width: 1.2, dash: '2 2', markers: false, label: lim[0] }, 'in');
      var v = ys[ys.length - 1];
      if (v === null) return;
      var y = plot.sy(v);
      if (y >= box.y + 8 && y <= box.y + box.h - 2) labels.push({ y: y, text: lim[1], color: lim[2] });
    });
    // Names at the right edge, pushed apart so none covers another.
    labels.sort(function (a, b) { return a.y - b.y; });
    var last = -Infinity;
    labels.forEach(function (l) {
      var y = Math.max(l.y - 3, last + 11);
      last = y;
      el('text', { x: box.x + box.w - 4, y: r2(y), 'text-anchor': 'end', fill: l.color, 'font-size': 10 }, g.parentNode, l.text);
    });
  }

  // ---- the beam: cross-sections and elevation ------------------------------

  function dims(problem) {
    var s = problem.section && problem.section.dimensions;
    if (!s) return null;
    var d = {};
    ['WT', 'HT', 'FT', 'WS', 'HB', 'WB', 'FB', 'DB', 'WF', 'TF', 'DF'].forEach(function (k) { d[k] = num(s[k]) || 0; });
    return d.DB > 0 ? d : null;
  }

  // The strands of each row as they sit in a section: draped strands in the
  // middle of the row (they rise through the web), debonded strands at the
  // outer places, the other straight strands between.
  function rowPlaces(row, spacing, atEnd) {
    var n = num(row.NSACT) || 0;
    var draped = num(row.NDRAPE) || 0;
    var debonded = num(row.debonded) || 0;
    var straight = n - draped;
    var y = num(row.YSTR) !== null ? row.YSTR : row.YROW;
    var out = [];
    var firstDraped = Math.floor((straight) / 2);
    // Straight strands: the outer `debonded` places (alternating sides) are debonded.
    var order = [];
    for (var k = 0; k < straight; k++) order.push(k);
    order.sort(function (a, b) { return Math.abs(b - (straight - 1) / 2) - Math.abs(a - (straight - 1) / 2); });
    var deb = {};
    for (var j = 0; j < Math.min(debonded, straight); j++) deb[order[j]] = true;
    for (var s = 0; s < straight; s++) {
      var slot = s < firstDraped ? s : s + draped;
      out.push({ x: (slot - (n - 1) / 2) * spacing, y: y, kind: deb[s] ? 'debonded' : 'straight' });
    }
    var yd = atEnd ? num(row.YDEND) : (row.YDRP ? num(row.YDRP['0.50']) : null);
    if (!yd) yd = y;
    for (var t = 0; t < draped; t++) {
      var pos = atEnd ? (t - (draped - 1) / 2) * spacing : (firstDraped + t - (n - 1) / 2) * spacing;
      out.push({ x: pos, y: yd, kind: 'draped' });
    }
    return out;
  }

  var STRAND_COLOR = { straight: INK, debonded: '#e15759', draped: '#f28e2b', top: '#4e79a7' };

  function sectionChart(name, problem, atEnd) {
    var d = dims(problem);
    var pat = problem.pattern;
    if (!d || !pat) return null;
    var diam = num(input(problem, 'DIAM')) || 0.5;
    var spacing = num(input(problem, 'SPAC')) || 2;
    var slabW = Math.max(d.WF, d.WT, d.WB);
    var totalH = d.DB + d.DF + d.TF;
    var title = atEnd ? 'Cross-section at the beam end' : 'Cross-section at midspan';
    var Wc = 350, Hc = 430;
    var svg = svgRoot(name, Wc, Hc, title);
    // Legend entries only for the kinds of strand drawn.
    var kinds = {};
    (pat.rows || []).forEach(function (row) {
      rowPlaces(row, spacing, atEnd).forEach(function (s) { kinds[s.kind] = true; });
    });
    var items = [
      { label: 'straight', color: STRAND_COLOR.straight, swatch: 'dot' },
      { label: 'debonded', color: STRAND_COLOR.debonded, swatch: 'ring' },
      { label: 'draped', color: STRAND_COLOR.draped, swatch: 'dot' }
    ].filter(function (it) { return kinds[it.label]; });
    if ((num(pat.NST) || 0) > 0) items.push({ label: 'top', color: STRAND_COLOR.top, swatch: 'dot' });
    var bottom = legend(svg, 14, 42, Wc - 20, items);
    var box = { x: 50, y: bottom + 16, w: Wc - 70, h: Hc - bottom - 16 - 30 };
    // One scale for both directions, inches.
    var k = Math.min(box.w / slabW, box.h / totalH);
    var cx = box.x + box.w / 2;
    var sx = scale(0, slabW / 2, cx, cx + k * slabW / 2);
    // The drawing stands in the middle of the frame's height (a wide slab
    // sets the scale and would leave the top empty).
    var yBase = box.y + box.h - (box.h - k * totalH) / 2;
    var sy = scale(0, totalH, yBase, yBase - k * totalH);
    var g = el('g', { 'class': 'vc-plot', 'data-x': sx.attr, 'data-y': sy.attr }, svg);
    function P(x, y) { return r2(sx(x)) + ',' + r2(sy(y)); }
    // Slab and haunch.
    if (d.TF > 0) {
      el('rect', {
        'data-part': 'slab', x: r2(sx(-d.WF / 2)), y: r2(sy(d.DB + d.DF + d.TF)), width: r2(k * d.WF), height: r2(k * d.TF),
        fill: '#e4e7eb', stroke: '#8a939c'
      }, g);
    }
    if (d.DF > 0) {
      el('rect', {
        'data-part': 'haunch', x: r2(sx(-d.WT / 2)), y: r2(sy(d.DB + d.DF)), width: r2(k * d.WT), height: r2(k * d.DF),
        fill: '#eef0f3', stroke: '#8a939c'
      }, g);
    }
    var outline = [
      [-d.WB / 2, 0], [d.WB / 2, 0], [d.WB / 2, d.HB], [d.WS / 2, d.HB + d.FB], [d.WS / 2, d.DB - d.HT - d.FT],
      [d.WT / 2, d.DB - d.HT], [d.WT / 2, d.DB], [-d.WT / 2, d.DB], [-d.WT / 2, d.DB - d.HT],
      [-d.WS / 2, d.DB - d.HT - d.FT], [-d.WS / 2, d.HB + d.FB], [-d.WB / 2, d.HB]
    ];
    el('polygon', {
      'data-part': 'beam', points: outline.map(function (p) { return P(p[0], p[1]); }).join(' '),
      fill: '#cfd6de', stroke: '#4a5560', 'stroke-width': 1.5
    }, g);
    // Strands.
    var rad = Math.max(2.2, k * diam / 2);
    (pat.rows || []).forEach(function (row) {
      var sg = el('g', { 'data-series': 'row ' + row.row }, g);
      rowPlaces(row, spacing, atEnd).forEach(function (s) {
        var c = el('circle', {
          cx: r2(sx(s.x)), cy: r2(sy(s.y)), r: r2(rad), 'data-kind': s.kind, 'data-height': s.y,
          fill: s.kind === 'debonded' ? '#fff' : STRAND_COLOR[s.kind], stroke: STRAND_COLOR[s.kind],
          'stroke-width': s.kind === 'debonded' ? 1.8 : 0.6
        }, sg);
        el('title', {}, c, 'row ' + row.row + ', ' + s.kind + ', ' + fmt(s.y, 2) + ' in above the bottom');
      });
    });
    var nst = num(pat.NST) || 0;
    if (nst > 0 && num(pat.YTOP) !== null) {
      var tg = el('g', { 'data-series': 'top' }, g);
      for (var t = 0; t < nst; t++) {
        el('circle', { cx: r2(sx((t - (nst - 1) / 2) * spacing * 2)), cy: r2(sy(pat.YTOP)), r: r2(rad), 'data-kind': 'top', 'data-height': pat.YTOP, fill: STRAND_COLOR.top }, tg);
      }
    }
    // Depth dimension on the left.
    var xl = box.x - 22;
    el('line', { x1: xl, x2: xl, y1: r2(sy(0)), y2: r2(sy(d.DB)), stroke: '#555d66' }, svg);
    el('line', { x1: xl - 4, x2: xl + 4, y1: r2(sy(0)), y2: r2(sy(0)), stroke: '#555d66' }, svg);
    el('line', { x1: xl - 4, x2: xl + 4, y1: r2(sy(d.DB)), y2: r2(sy(d.DB)), stroke: '#555d66' }, svg);
    el('text', {
      x: 0, y: 0, 'text-anchor': 'middle', fill: '#555d66', 'font-size': 11,
      transform: 'translate(' + (xl - 6) + ',' + r2(sy(d.DB / 2)) + ') rotate(-90)'
    }, svg, 'DB = ' + fmt(d.DB, 2) + ' in');
    el('text', { x: Wc / 2, y: Hc - 10, 'text-anchor': 'middle', fill: '#555d66', 'font-size': 11 }, svg,
      'bottom flange ' + fmt(d.WB, 2) + ' in, web ' + fmt(d.WS, 2) + ' in, top flange ' + fmt(d.WT, 2) + ' in');
    sectionDimensions(svg, problem, d, pat, atEnd, spacing, sx, sy);
    return svg;
  }

  // The section dimensioned as a strand-pattern sheet: beside each height
  // holding strands, how many sit there and the height above the bottom;
  // the centroid of the beam (YB), the centroid of the strands drawn (c.g.s.)
  // and the eccentricity e = YB - c.g.s. between them, inches.
  function sectionDimensions(svg, problem, d, pat, atEnd, spacing, sx, sy) {
    var count = {};
    var n = 0, m = 0;
    function add(y, k) {
      var key = fmt(y, 2);
      count[key] = { y: y, n: (count[key] ? count[key].n : 0) + k };
      n += k;
      m += k * y;
    }
    (pat.rows || []).forEach(function (row) {
      rowPlaces(row, spacing, atEnd).forEach(function (s) { add(s.y, 1); });
    });
    var nst = num(pat.NST) || 0;
    if (nst > 0 && num(pat.YTOP) !== null) add(pat.YTOP, nst);
    if (n === 0) return;
    var cgs = m / n;
    var yb = problem.section && problem.section.beam ? num(problem.section.beam.YB) : null;
    var g = el('g', { 'class': 'vc-dimensions', 'data-cgs': cgs, 'data-strands': n, 'font-size': 9, fill: '#555d66' }, svg);
    if (yb !== null) g.setAttribute('data-e', yb - cgs);
    // Strands per height, right of the widest part at that height.
    var xr = r2(sx(Math.max(d.WB, d.WT) / 2) + 6);
    var lastY = Infinity;
    Object.keys(count).map(function (k) { return count[k]; }).sort(function (a, b) { return a.y - b.y; }).forEach(function (c) {
      var y = r2(sy(c.y) + 3);
      if (lastY - y < 9) y = lastY - 9;  // heights closer than a line of text stack upwards
      lastY = y;
      el('text', { x: xr, y: y, 'data-height': c.y, 'data-count': c.n }, g, c.n + ' at ' + fmt(c.y, 2) + ' in');
    });
    var xl = r2(sx(-d.WB / 2) - 10);
    var xw = r2(sx(d.WB / 2));
    var ycg = r2(sy(cgs));
    el('line', { x1: xl, x2: xw, y1: ycg, y2: ycg, stroke: '#b07aa1', 'stroke-width': 1.2 }, g);
    if (yb !== null) {
      var yyb = r2(sy(yb));
      el('line', { x1: xl, x2: xw, y1: yyb, y2: yyb, stroke: '#555d66', 'stroke-width': 1, 'stroke-dasharray': '5 3' }, g);
      el('line', { x1: xl, x2: xl, y1: yyb, y2: ycg, stroke: '#b07aa1', 'stroke-width': 1 }, g);
      el('text', { x: xl + 3, y: yyb - 3 }, g, 'YB = ' + fmt(yb, 2) + ' in');
      el('text', { x: 0, y: 0, 'text-anchor': 'middle', fill: '#b07aa1',
        transform: 'translate(' + (xl - 3) + ',' + r2((yyb + ycg) / 2) + ') rotate(-90)' }, g, 'e = ' + fmt(yb - cgs, 2) + ' in');
    }
    el('text', { x: xl - 14, y: ycg + 3, 'text-anchor': 'end', fill: '#b07aa1' }, g, 'c.g.s. ' + fmt(cgs, 2) + ' in');
  }

  function elevationChart(problem) {
    var d = dims(problem);
    var pat = problem.pattern;
    var L = span(problem);
    if (!d || !pat || L === null) return null;
    var xd = num(pat.XDIST);
    if (xd === null || xd < 0.001) xd = 0;
    var Wc = 960, Hc = 410;
    var svg = svgRoot('elevation', Wc, Hc, 'Elevation: strand profile, hold-down points and debonded lengths (heights exaggerated)');
    // Legend entries only for what this pattern has.
    var prows = pat.rows || [];
    var hasDrape = prows.some(function (r) { return (num(r.NDRAPE) || 0) > 0; });
    var hasDebond = prows.some(function (r) { return (num(r.debonded) || 0) > 0 || (num(r.NDEB1) || 0) > 0 || (num(r.NDEB2) || 0) > 0; });
    var items = [
      { label: 'straight row', color: '#8a939c', width: 1.5 },
      { label: 'draped strands', color: STRAND_COLOR.draped, width: 2.5, when: hasDrape },
      { label: 'debonded length', color: STRAND_COLOR.debonded, width: 6, when: hasDebond },
      { label: 'hold-down point', color: INK, width: 1.5, dash: '3 3', when: hasDrape && num(pat.HDIST) !== null }
    ].filter(function (it) { return it.when !== false; });
    var bottom = legend(svg, 70, 42, Wc - 90, items);
    var box = { x: 70, y: bottom + 44, w: Wc - 90, h: Hc - bottom - 44 - 92 };
    var top = d.DB + d.DF + d.TF;
    var sx = scale(-xd, L + xd, box.x, box.x + box.w);
    var sy = scale(0, top, box.y + box.h, box.y);
    var g = el('g', { 'class': 'vc-plot', 'data-x': sx.attr, 'data-y': sy.attr }, svg);
    // Beam, haunch and slab.
    el('rect', { 'data-part': 'beam', x: r2(sx(-xd)), y: r2(sy(d.DB)), width: r2(sx(L + xd) - sx(-xd)), height: r2(sy(0) - sy(d.DB)), fill: '#e9edf1', stroke: '#4a5560', 'stroke-width': 1.5 }, g);
    if (d.TF + d.DF > 0) {
      el('rect', { 'data-part': 'slab', x: r2(sx(-xd)), y: r2(sy(top)), width: r2(sx(L + xd) - sx(-xd)), height: r2(sy(d.DB) - sy(top)), fill: '#d5dae0', stroke: '#8a939c' }, g);
    }
    // Bearings.
    [0, L].forEach(function (x) {
      var px = r2(sx(x)), py = r2(sy(0));
      el('polygon', { points: px + ',' + py + ' ' + (px - 7) + ',' + (py + 11) + ' ' + (px + 7) + ',' + (py + 11), fill: '#555d66' }, svg);
    });
    var feet = ticks(0, L, 10);
    var lab = el('g', { fill: '#555d66', 'font-size': 11 }, svg);
    feet.list.forEach(function (t) {
      if (t > L + 1e-6) return;
      el('line', { x1: r2(sx(t)), x2: r2(sx(t)), y1: r2(sy(0)) + 12, y2: r2(sy(0)) + 16, stroke: '#8a939c' }, lab);
      el('text', { x: r2(sx(t)), y: r2(sy(0)) + 28, 'text-anchor': 'middle' }, lab, tickText(t, feet.step));
    });
    el('text', { x: box.x + box.w / 2, y: r2(sy(0)) + 46, 'text-anchor': 'middle', fill: INK }, svg,
      'distance from the left bearing, ft (span ' + fmt(L, 2) + ' ft' + (xd > 0 ? ', bearing ' + fmt(xd, 3) + ' ft from the beam end' : '') + ')');
    el('text', {
      x: 0, y: 0, 'text-anchor': 'middle', fill: INK,
      transform: 'translate(' + (box.x - 46) + ',' + (box.y + box.h / 2) + ') rotate(-90)'
    }, svg, 'height, in');
    [0, d.DB].forEach(function (h) {
      el('text', { x: box.x - 6, y: r2(sy(h)) + 4, 'text-anchor': 'end', fill: '#555d66', 'font-size': 11 }, svg, fmt(h, 1));
    });
    var xs = stationFeet(L);
    var rows = pat.rows || [];
    var notes = [], debNotes = [];
    rows.forEach(function (row) {
      var y = num(row.YSTR) !== null ? row.YSTR : row.YROW;
      var straight = num(row.straight);
      if (straight === null) straight = (num(row.NSACT) || 0) - (num(row.NDRAPE) || 0);
      if (straight > 0) {
        el('line', { 'data-series': 'row ' + row.row, x1: r2(sx(-xd)), x2: r2(sx(L + xd)), y1: r2(sy(y)), y2: r2(sy(y)), stroke: '#8a939c', 'stroke-width': 1.2 }, g);
      }
      // Debonded lengths from each end of the beam.
      [[row.NDEB1, row.DEBLEN1, 1], [row.NDEB2, row.DEBLEN2, 2]].forEach(function (sel) {
        var n = num(sel[0]) || 0, f = num(sel[1]) || 0;
        if (n <= 0 || f <= 0) return;
        var len = f * L;
        var dy = sel[2] === 2 ? 3 : 0;
        [[-xd, -xd + len], [L + xd - len, L + xd]].forEach(function (seg, side) {
          var ln = el('line', {
            'data-series': 'debond row ' + row.row + ' selection ' + sel[2], 'data-length': len,
            x1: r2(sx(seg[0])), x2: r2(sx(seg[1])), y1: r2(sy(y) - dy), y2: r2(sy(y) - dy),
            stroke: STRAND_COLOR.debonded, 'stroke-width': 5, 'stroke-opacity': sel[2] === 2 ? 0.6 : 0.9
          }, g);
          el('title', {}, ln, 'row ' + row.row + ': ' + n + ' strand' + (n > 1 ? 's' : '') + ' debonded ' + fmt(len, 2) + ' ft');
          if (side === 0) debNotes.push('row ' + row.row + ': ' + n + ' × ' + fmt(len, 2) + ' ft');
        });
      });
      var draped = num(row.NDRAPE) || 0;
      if (draped > 0 && row.YDRP) {
        var ys = byStation(row.YDRP);
        var pts = [];
        var yEnd = num(row.YDEND);
        if (xd > 0 && yEnd !== null) pts.push([-xd, yEnd]);
        for (var k = 0; k < xs.length; k++) if (ys[k] !== null) pts.push([xs[k], ys[k]]);
        for (var j = xs.length - 2; j >= 0; j--) if (ys[j] !== null) pts.push([L - xs[j], ys[j]]);
        if (xd > 0 && yEnd !== null) pts.push([L + xd, yEnd]);
        var pg = el('g', { 'data-series': 'drape row ' + row.row }, g);
        el('polyline', {
          points: pts.map(function (p) { return r2(sx(p[0])) + ',' + r2(sy(p[1])); }).join(' '),
          fill: 'none', stroke: STRAND_COLOR.draped, 'stroke-width': 2.2, 'stroke-linejoin': 'round'
        }, pg);
        for (var m = 0; m < xs.length; m++) {
          if (ys[m] === null) continue;
          var c = el('circle', { cx: r2(sx(xs[m])), cy: r2(sy(ys[m])), r: 2.2, fill: STRAND_COLOR.draped }, pg);
          el('title', {}, c, 'row ' + row.row + ' draped (' + draped + ') at ' + fmt(xs[m], 2) + ' ft: ' + fmt(ys[m], 2) + ' in');
        }
        notes.push('row ' + row.row + ': ' + draped + ' draped, ' + (yEnd !== null ? fmt(yEnd, 2) + ' in at the end' : '') );
      }
    });
    var nst = num(pat.NST) || 0;
    if (nst > 0 && num(pat.YTOP) !== null) {
      el('line', { 'data-series': 'top', x1: r2(sx(-xd)), x2: r2(sx(L + xd)), y1: r2(sy(pat.YTOP)), y2: r2(sy(pat.YTOP)), stroke: STRAND_COLOR.top, 'stroke-width': 1.5 }, g);
    }
    var cap = el('g', { 'font-size': 11.5, fill: INK }, svg);
    if (notes.length) el('text', { x: box.x, y: Hc - 26 }, cap, 'Draped strands, ' + notes.join('; '));
    if (debNotes.length) el('text', { x: box.x, y: Hc - 9 }, cap, 'Debonded from each end, ' + debNotes.join('; '));
    var anyDrape = rows.some(function (r) { return (num(r.NDRAPE) || 0) > 0; });
    var hd = num(pat.HDIST);
    if (anyDrape && hd !== null) {
      var hg = el('g', { 'data-series': 'hold-down' }, g);
      var points = hd > 0 ? [L / 2 - hd, L / 2 + hd] : [L / 2];
      points.forEach(function (x) {
        var px = r2(sx(x));
        el('line', { 'data-at': x, x1: px, x2: px, y1: r2(sy(top)) - 14, y2: r2(sy(0)), stroke: INK, 'stroke-width': 1.2, 'stroke-dasharray': '3 3' }, hg);
        // A diamond under the beam: the hold-down's own mark (a triangle is a bearing).
        var cy = r2(sy(0) + 7);
        el('polygon', { 'class': 'vc-hold-down', points: px + ',' + (cy - 5) + ' ' + (px + 5) + ',' + cy + ' ' + px + ',' + (cy + 5) + ' ' + (px - 5) + ',' + cy, fill: '#fff', stroke: INK, 'stroke-width': 1.5 }, hg);
      });
      el('text', { x: r2(sx(L / 2)), y: r2(sy(top)) - 18, 'text-anchor': 'middle', fill: INK, 'font-size': 11 }, hg,
        hd > 0 ? 'hold-down points ' + fmt(hd, 2) + ' ft each side of midspan' : 'hold-down point at midspan');
    }
    // The camber at midspan, with its direction in words.
    var camber = problem.deflections ? num(problem.deflections.CAMBER) : null;
    if (camber !== null && global.VorbeltSheets) {
      el('text', { 'class': 'vc-camber', x: box.x + box.w, y: box.y - 26, 'text-anchor': 'end', fill: INK, 'font-size': 11.5 }, svg,
        'camber at midspan ' + global.VorbeltSheets.camberWords(camber));
    }
    return svg;
  }

  // ---- load rating ---------------------------------------------------------

  // The rating factors along the span (docs/rating.md): strength inventory
  // and operating, service tension and compression, with RF = 1. Factors far
  // above the operating level (near the bearing) would flatten the rest:
  // the scale stops at twice the operating factor (at least 4) and the
  // points above it are left out, as the caption says.
  var RATING_SERIES = [
    ['strength_inventory', 'strength, inventory', '#e15759', undefined],
    ['strength_operating', 'strength, operating', '#4e79a7', undefined],
    ['service_tension', 'service, bottom tension', '#b6992d', '6 3'],
    ['service_compression', 'service, top compression', '#59a14f', '2 3']
  ];
  function ratingChart(problem) {
    var r = problem.rating;
    var L = span(problem);
    if (!r || !r.stations || L === null) return null;
    var xs = stationFeet(L);
    var op = num(r.operating && r.operating.factor);
    var cap = Math.max(4, op !== null ? 2 * op : 4);
    var left = 0;
    var series = RATING_SERIES.map(function (d) {
      var ys = STATIONS.map(function (k) { return r.stations[k] ? num(r.stations[k][d[0]]) : null; });
      ys = ys.map(function (v) {
        if (v !== null && v > cap) { left++; return null; }
        return v;
      });
      return { name: d[0], ys: ys, style: { color: d[2], dash: d[3], width: 2.2, label: d[1] } };
    });
    var svg = svgRoot('rating', W, 340, 'Load rating factors along the span (' +
      (r.inventory ? 'inventory ' + r.inventory.class + ', operating ' + r.operating.class : '') + ')');
    var items = series.map(function (s) { return { label: s.style.label, color: s.style.color, dash: s.style.dash, width: 2 }; });
    items.push({ label: 'RF = 1', color: '#6b6b6b', dash: '6 4', width: 1.5 });
    var bottom = legend(svg, 70, 42, W - 90, items);
    var box = { x: 70, y: bottom + 12, w: W - 90, h: 340 - bottom - 12 - 60 };
    var yr = extent(series.map(function (s) { return s.ys; }).concat([[0, 1]]));
    var plot = axes(svg, box, [0, L / 2], yr, 'distance from the bearing, ft (midspan at ' + fmt(L / 2, 1) + ')', 'rating factor');
    level(plot, box, 'RF1', 1, '#6b6b6b', 'RF = 1');
    series.forEach(function (s) { line(plot, s.name, xs, s.ys, s.style, ''); });
    if (left) {
      el('text', { x: box.x, y: 340 - 8, 'font-size': 11, fill: INK }, svg,
        left + ' factor' + (left === 1 ? '' : 's') + ' above ' + fmt(cap, 2) + ' near the bearing not drawn');
    }
    return svg;
  }

  // The rating chart after the others, for a problem that has a rating.
  function drawRating(container, problem) {
    var svg = problem ? ratingChart(problem) : null;
    if (!svg) return 0;
    var fig = document.createElement('figure');
    fig.className = 'vc-figure vc-rating';
    fig.appendChild(svg);
    container.appendChild(fig);
    return 1;
  }

  // ---- public -------------------------------------------------------------

  function chart(name, problem) {
    if (!problem) return null;
    switch (name) {
      case 'moments': return loadChart(name, problem, problem.moments, 'Moments along the span, kip-ft', 'kip-ft', 'moment, kip-ft');
      case 'shears': return loadChart(name, problem, problem.shears, 'Shears along the span, kips', 'kips', 'shear, kips');
      case 'strength': return strengthChart(problem);
      case 'shear-capacity': return shearCapacityChart(problem);
      case 'stresses-release': return stressChart(name, problem, 'release');
      case 'stresses-service': return stressChart(name, problem, 'service');
      case 'eccentricity': return eccentricityChart(problem);
      case 'section-midspan': return sectionChart(name, problem, false);
      case 'section-end': return sectionChart(name, problem, true);
      case 'elevation': return elevationChart(problem);
      case 'rating': return ratingChart(problem);
    }
    return null;
  }

  function draw(container, problem) {
    var n = 0;
    NAMES.forEach(function (name) {
      var svg = chart(name, problem);
      if (!svg) return;
      var fig = document.createElement('figure');
      fig.className = 'vc-figure vc-' + name;
      fig.appendChild(svg);
      container.appendChild(fig);
      n++;
    });
    return n + drawRating(container, problem);
  }

  global.VorbeltCharts = { draw: draw, chart: chart, names: NAMES.slice(), stations: STATIONS.slice() };
})(typeof window !== 'undefined' ? window : this);

// The printed sheets' margins, shared by the run's HTML page and the
// browser page: every sheet headed with the program and its version, the
// deck and the run's stamp, the problem printed, the project, designer and
// checker, and "sheet N of M". Margin text is a CSS string, never markup.
(function (global) {
  'use strict';

  // Any text as a CSS string literal: quotes, backslashes and control
  // characters written as escapes, so a title cannot end the string.
  function cssString(text) {
    return '"' + String(text).replace(/[\\"\u0000-\u001f\u007f]/g, function (c) {
      return '\\' + c.charCodeAt(0).toString(16) + ' ';
    }) + '"';
  }

  // The text of the names line: "Project: X   Designed by: Y   Checked by: Z",
  // with a line to sign on for a name not given.
  function namesLine(info) {
    var blank = '________________';
    return 'Project: ' + (info.project || blank) + '   Designed by: ' + (info.designer || blank) +
      '   Checked by: ' + (info.checker || blank);
  }

  // The heading of a problem's sheets: "Problem 3  P12  TITLE".
  function problemLine(pos, id, title) {
    return ['Problem ' + pos, id, title].filter(function (s) { return s; }).join('  ');
  }

  var BOX = 'font: 7.5pt system-ui, sans-serif; color: #333;';

  function boxes(info, problemText) {
    return '@top-left { ' + BOX + ' content: ' + cssString(info.program + ' ' + info.version) + '; }\n' +
      '@top-center { ' + BOX + ' content: ' + cssString('Deck ' + info.deck + '  \u00b7  run ' + info.stamp) + '; }\n' +
      '@top-right { ' + BOX + ' content: ' + cssString(problemText) + '; }\n' +
      '@bottom-left { ' + BOX + ' content: ' + cssString(namesLine(info)) + '; }\n' +
      '@bottom-right { ' + BOX + ' content: "sheet " counter(page) " of " counter(pages); }\n';
  }

  // The style sheet of the sheets. info: {program, version, deck, stamp,
  // project, designer, checker}; problems: [{pos, id, title}] each printed on
  // sheets of its own (a named page per problem), or none; heading: the
  // right-hand text of sheets not belonging to a problem (the index).
  function style(info, problems, heading) {
    var css = '@page { size: letter; margin: 0.75in 0.5in 0.6in;\n' + boxes(info, heading || '') + '}\n';
    (problems || []).forEach(function (p) {
      var name = 'vorbelt-problem-' + String(p.pos).replace(/[^0-9A-Za-z]/g, '');
      css += '@page ' + name + ' {\n' + boxes(info, problemLine(p.pos, p.id, p.title)) + '}\n';
      css += '[data-sheet="' + String(p.pos).replace(/[^0-9A-Za-z]/g, '') + '"] { page: ' + name + '; }\n';
    });
    return css;
  }

  // Puts the sheets' style sheet in the document (one element, replaced).
  function apply(doc, info, problems, heading) {
    var el = doc.getElementById('vorbelt-sheets');
    if (!el) {
      el = doc.createElement('style');
      el.id = 'vorbelt-sheets';
      el.media = 'print';
      doc.head.appendChild(el);
    }
    el.textContent = style(info, problems, heading);
  }

  // Camber at midspan in words: the report's CAMBER counts downward
  // deflection positive, so a prestressed beam's upward camber is negative
  // there; -1.918 reads "1.92 in up".
  function camberWords(c) {
    if (typeof c !== 'number' || !isFinite(c)) return '';
    var size = Math.abs(c).toFixed(2);
    if (size === '0.00') return '0.00 in';
    return size + ' in ' + (c < 0 ? 'up' : 'down');
  }

  global.VorbeltSheets = { style: style, apply: apply, cssString: cssString, namesLine: namesLine,
    camberWords: camberWords };
})(typeof window !== 'undefined' ? window : this);
