#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "html/escape.h"
#include "sweep/sweep.h"

namespace {

std::string esc(std::string_view text) {
  std::string out;
  append_html_text(out, text);
  return out;
}

// A coordinate or an axis value: four significant digits, as %.4g writes it.
void put_num(std::string& out, double x) {
  char b[32];
  auto end = std::to_chars(b, b + sizeof b, x, std::chars_format::general, 4).ptr;
  out.append(b, end);
}
std::string num(double x) {
  std::string s;
  put_num(s, x);
  return s;
}

// A point of a chart line, or a variant marked on the axis.
struct Point {
  double x, y;
  bool ok;
};
// A line of a chart. The points' tooltips (a variant and its reason) are
// kept only where the chart shows its points one by one: a dense study's
// chart would hold thousands of texts it never writes.
struct Series {
  std::string name;
  std::vector<Point> points;
  std::vector<std::string> notes;  // one per point, or none
  const std::string& note(size_t k) const {
    static const std::string none;
    return k < notes.size() ? notes[k] : none;
  }
};

const char* const kColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#9467bd",
                                "#8c564b", "#e377c2", "#17becf", "#7f7f7f"};

// A step of 1, 2 or 5 times a power of ten giving about five intervals over `range`.
double nice_step(double range) {
  double p = std::pow(10.0, std::floor(std::log10(range / 5)));
  double f = range / 5 / p;
  return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * p;
}

// One chart as inline SVG in a figure of the page: lines through the points
// that have a value, failing variants as red crosses on the horizontal axis
// (their reason in the tooltip).
std::string svg_figure(const std::string& title, const std::string& xlabel, const std::string& ylabel,
                       const std::vector<Series>& series) {
  const double W = 640, H = 360, L = 60, R = 150, T = 30, B = 50;
  double x0 = 1e300, x1 = -1e300, y0 = 0, y1 = -1e300;
  for (const Series& s : series)
    for (const Point& p : s.points) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      if (p.ok) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
  if (x0 > x1) x0 = 0, x1 = 1;
  if (x0 == x1) x0 -= 1, x1 += 1;
  y1 = std::max(y1, 0.0);
  if (y1 <= y0) y1 = y0 + 1;
  const double xs = nice_step(x1 - x0), ys = nice_step(y1 - y0);
  x0 = std::floor(x0 / xs + 1e-9) * xs, x1 = std::ceil(x1 / xs - 1e-9) * xs;
  y0 = std::floor(y0 / ys + 1e-9) * ys, y1 = std::ceil(y1 / ys - 1e-9) * ys;
  auto sx = [&](double x) { return L + (x - x0) / (x1 - x0) * (W - L - R); };
  auto sy = [&](double y) { return H - B - (y - y0) / (y1 - y0) * (H - T - B); };
  size_t points = 0;
  for (const Series& s : series) points += s.points.size();
  const bool dots = points <= 1000;
  // A dense chart's text is mostly its lines' paths: room made for them at
  // once (about 16 characters a point) instead of grown by copies.
  std::string o, path;
  std::vector<double> crossed;  // a dense chart's failing variants, where on the axis
  if (!dots) o.reserve(4096 + 16 * points + 64 * series.size());
  o += "<figure><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"360\" "
       "font-family=\"sans-serif\" font-size=\"11\">";
  o += "<text x=\"" + num(W / 2 - R / 2) + "\" y=\"18\" text-anchor=\"middle\" font-size=\"13\">" +
       esc(title) + "</text>";
  o += "<rect x=\"" + num(L) + "\" y=\"" + num(T) + "\" width=\"" + num(W - L - R) + "\" height=\"" +
       num(H - T - B) + "\" fill=\"none\" stroke=\"#999\"/>";
  for (int k = 0; x0 + xs * k <= x1 + xs * 1e-6; ++k) {
    double x = x0 + xs * k;
    o += "<text x=\"" + num(sx(x)) + "\" y=\"" + num(H - B + 14) + "\" text-anchor=\"middle\">" +
         num(x) + "</text>";
  }
  for (int k = 0; y0 + ys * k <= y1 + ys * 1e-6; ++k) {
    double y = y0 + ys * k;
    o += "<text x=\"" + num(L - 4) + "\" y=\"" + num(sy(y) + 4) + "\" text-anchor=\"end\">" + num(y) +
         "</text>";
    o += "<line x1=\"" + num(L) + "\" x2=\"" + num(W - R) + "\" y1=\"" + num(sy(y)) + "\" y2=\"" +
         num(sy(y)) + "\" stroke=\"#eee\"/>";
  }
  o += "<text x=\"" + num((L + W - R) / 2) + "\" y=\"" + num(H - 12) + "\" text-anchor=\"middle\">" +
       esc(xlabel) + "</text>";
  o += "<text transform=\"translate(14," + num((T + H - B) / 2) + ") rotate(-90)\" text-anchor=\"middle\">" +
       esc(ylabel) + "</text>";
  // Dots with their tooltips while they can be told apart; a dense study
  // shows its lines alone (the CSV holds every value).
  const size_t legend = std::min<size_t>(series.size(), 20);
  for (size_t k = 0; k < series.size(); ++k) {
    const char* c = kColours[k % 8];
    path.clear();
    for (size_t n = 0; n < series[k].points.size(); ++n) {
      const Point& p = series[k].points[n];
      if (!p.ok) {
        double x = sx(p.x), y = H - B;
        if (!dots) {
          crossed.push_back(x);  // a cross only; the list under the charts gives the reasons
          continue;
        }
        o += "<g stroke=\"#d00\"><title>" + esc(series[k].note(n)) + "</title><line x1=\"" + num(x - 4) +
             "\" x2=\"" + num(x + 4) + "\" y1=\"" + num(y - 4) + "\" y2=\"" + num(y + 4) + "\"/><line x1=\"" +
             num(x - 4) + "\" x2=\"" + num(x + 4) + "\" y1=\"" + num(y + 4) + "\" y2=\"" + num(y - 4) +
             "\"/></g>";
        continue;
      }
      path += path.empty() ? "M" : " L";
      put_num(path, sx(p.x));
      path += ',';
      put_num(path, sy(p.y));
      if (dots)
        o += "<circle cx=\"" + num(sx(p.x)) + "\" cy=\"" + num(sy(p.y)) + "\" r=\"2.5\" fill=\"" + c +
           "\"><title>" + esc(series[k].note(n)) + "</title></circle>";
    }
    if (!path.empty()) {
      o += "<path d=\"";
      o += path;
      o += "\" fill=\"none\" stroke=\"";
      o += c;
      o += "\"/>";
    }
    if (k == legend && k < series.size()) {
      o += "<text x=\"" + num(W - R + 10) + "\" y=\"" + num(T + 12 + 14 * static_cast<double>(k)) +
           "\">and " + std::to_string(series.size() - legend) + " more</text>";
    }
    if (k < legend && (series.size() > 1 || !series[k].name.empty())) {
      double y = T + 12 + 14 * static_cast<double>(k);
      o += "<line x1=\"" + num(W - R + 10) + "\" x2=\"" + num(W - R + 28) + "\" y1=\"" + num(y - 4) +
           "\" y2=\"" + num(y - 4) + "\" stroke=\"" + c + "\" stroke-width=\"2\"/><text x=\"" +
           num(W - R + 32) + "\" y=\"" + num(y) + "\">" + esc(series[k].name) + "</text>";
    }
  }
  // One cross for each place on the axis where variants failed: in a
  // dense study many lines fail at the same value.
  std::sort(crossed.begin(), crossed.end());
  crossed.erase(std::unique(crossed.begin(), crossed.end()), crossed.end());
  if (!crossed.empty()) {
    o += "<path d=\"";
    for (double x : crossed) {
      o += 'M';
      put_num(o, x - 4);
      o += ',';
      put_num(o, H - B - 4);
      o += "l8,8m-8,0l8,-8";
    }
    o += "\" stroke=\"#d00\" fill=\"none\"/>";
  }
  o += "</svg>\n</figure>\n";
  return o;
}

// A group's value as a position on an axis: the number typed, or its place in the list.
double position(const SweepGroup& g, size_t k) {
  const std::string& v = g.fields.front().values[k];
  char* end = nullptr;
  double x = std::strtod(v.c_str(), &end);
  return end != nullptr && *end == '\0' && !v.empty() ? x : static_cast<double>(k + 1);
}

std::string values_text(const std::vector<SweepGroup>& groups, const SweepVariant& v,
                        const std::vector<size_t>& which) {
  std::string t;
  for (size_t g : which)
    t += (t.empty() ? "" : ", ") + groups[g].fields.front().name + " " + groups[g].fields.front().values[v.index[g]];
  return t;
}

// The parts of a page made by `parts`, up to `threads` at once, handed to
// `put` in order on the calling thread, each as soon as it and the parts
// before it are made: the page is written while its later charts are drawn,
// and no part is held longer than that.
void put_in_order(const std::vector<std::function<std::string()>>& parts, int threads,
                  const std::function<void(std::string_view)>& put) {
  std::vector<std::string> made(parts.size());
  std::vector<char> done(parts.size(), 0);
  size_t written = 0;
  std::exception_ptr failure;  // the first part's that failed, raised again on this thread
  std::mutex lock;
  std::atomic<size_t> next{0};
  auto put_ready = [&] {
    for (;;) {
      std::string text;
      {
        std::lock_guard<std::mutex> held(lock);
        if (written == parts.size() || !done[written]) return;
        text = std::move(made[written++]);
      }
      put(text);
    }
  };
  // Each thread makes the next part not yet taken; the calling thread also
  // writes what is ready after each of its own.
  auto work = [&](bool writes) {
    try {
      for (size_t k = next++; k < parts.size(); k = next++) {
        std::string text = parts[k]();
        {
          std::lock_guard<std::mutex> held(lock);
          made[k] = std::move(text);
          done[k] = 1;
        }
        if (writes) put_ready();
      }
    } catch (...) {
      std::lock_guard<std::mutex> held(lock);
      if (!failure) failure = std::current_exception();
      next = parts.size();
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads && static_cast<size_t>(t) < parts.size(); ++t) helpers.emplace_back(work, false);
  work(true);
  for (std::thread& h : helpers) h.join();
  if (failure) std::rethrow_exception(failure);
  put_ready();
}

struct Metric {
  const char* title;
  double (*value)(const SweepRow&, bool&);
};
const Metric kMetrics[] = {
    {"strands", [](const SweepRow& r, bool& ok) { ok = r.has_results; return double(r.strands); }},
    {"camber, in", [](const SweepRow& r, bool& ok) { ok = r.has_results; return double(r.camber); }},
    {"governing ratio",
     [](const SweepRow& r, bool& ok) { ok = !r.ratio.empty(); return ok ? std::atof(r.ratio.c_str()) : 0.0; }},
    {"inventory rating factor",
     [](const SweepRow& r, bool& ok) {
       ok = !r.rf_inventory.empty();
       return ok ? std::atof(r.rf_inventory.c_str()) : 0.0;
     }},
};

}  // namespace

void sweep_html(const std::string& deck, const std::vector<SweepGroup>& groups,
                const std::vector<SweepVariant>& variants, const std::vector<SweepRow>& rows,
                const std::function<void(std::string_view)>& put, int threads) {
  std::string o = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>";
  o += esc("sweep of " + deck) + "</title><style>body{font-family:sans-serif;margin:1em}"
       "figure{display:inline-block;margin:4px;vertical-align:top}table{border-collapse:collapse;font-size:12px}"
       "td,th{border:1px solid #ccc;padding:2px 6px}</style></head><body>\n<h1>" +
       esc("Sweep of " + deck) + "</h1>\n";
  // The horizontal axis: the span when it is varied, else the first group.
  size_t xg = 0, length = groups.size();
  for (size_t g = 0; g < groups.size(); ++g)
    if (groups[g].fields.front().name == "LENGTH") xg = length = g;
  std::vector<size_t> others, all;
  for (size_t g = 0; g < groups.size(); ++g) {
    all.push_back(g);
    if (g != xg) others.push_back(g);
  }
  // Each line of a chart is a combination of the other groups' values,
  // numbered as a mixed-radix number in the order the deck runs them.
  size_t nlines = 1;
  for (size_t g : others) nlines *= groups[g].size();
  std::vector<double> xs(groups[xg].size());
  for (size_t k = 0; k < xs.size(); ++k) xs[k] = position(groups[xg], k);
  int problems = 0;
  for (const SweepRow& r : rows) problems = std::max(problems, r.problem);
  // The page's parts in order: each chart is drawn from the rows alone, so
  // that several may be drawn at once.
  std::vector<std::function<std::string()>> parts;
  for (int problem = 1; problem <= problems; ++problem) {
    if (problems > 1)
      parts.push_back([problem] { return "<h2>Problem " + std::to_string(problem) + " of the deck</h2>\n"; });
    // The preliminary-design chart: the longest span that works against
    // another group's value, one line per value of the rest.
    if (length < groups.size() && others.size() >= 1) {
      parts.push_back([&, problem] {
        size_t along = others.front();
        std::vector<size_t> rest(others.begin() + 1, others.end());
        // A line for each combination of the rest's values (numbered as a
        // mixed-radix number, first group first, so in the order of the
        // values), its longest span for each value along the axis (-1: none works).
        std::map<size_t, std::map<size_t, double>> best;
        std::map<size_t, std::string> names;
        for (const SweepRow& r : rows) {
          if (r.problem != problem || r.variant > static_cast<int>(variants.size())) continue;
          const SweepVariant& v = variants[static_cast<size_t>(r.variant - 1)];
          size_t key = 0;
          for (size_t g : rest) key = key * groups[g].size() + v.index[g];
          auto [line, first] = best.try_emplace(key);
          if (first) names[key] = values_text(groups, v, rest);
          double& b = line->second.try_emplace(v.index[along], -1).first->second;
          if (r.works) b = std::max(b, position(groups[length], v.index[length]));
        }
        std::vector<Series> list;
        for (auto& [key, b] : best) {
          Series s{names[key], {}, {}};
          for (auto& [k, span] : b) {
            s.points.push_back({position(groups[along], k), span, span >= 0});
            s.notes.push_back(span >= 0 ? groups[along].fields.front().name + " " +
                                              groups[along].fields.front().values[k] + ": " + num(span)
                                        : "no span of the study works");
          }
          list.push_back(std::move(s));
        }
        return svg_figure("largest span that works against " + groups[along].label, groups[along].label,
                          groups[length].label, list);
      });
    }
    int dense = 0;  // more variants than the charts show dots for
    for (const SweepRow& r : rows) dense += r.problem == problem;
    dense = dense > 1000;
    for (const Metric& m : kMetrics) {
      parts.push_back([&, problem, dense] {
        std::vector<Series> list(nlines);
        bool any = false;
        for (const SweepRow& r : rows) {
          if (r.problem != problem || r.variant > static_cast<int>(variants.size())) continue;
          const SweepVariant& v = variants[static_cast<size_t>(r.variant - 1)];
          size_t line = 0;
          for (size_t g : others) line = line * groups[g].size() + v.index[g];
          Series& s = list[line];
          if (s.points.empty()) {
            s.name = values_text(groups, v, others);
            s.points.reserve(xs.size());
          }
          bool ok = false;
          double y = m.value(r, ok);
          any = any || ok;
          s.points.push_back({xs[v.index[xg]], y, ok && r.works});
          // The tooltip, wherever the chart shows one.
          if (dense == 0) {
            std::string& note = s.notes.emplace_back();
            note += 'V';
            note += std::to_string(r.variant);
            note += ' ';
            note += values_text(groups, v, all);
            note += ": ";
            note += r.outcome;
            if (!r.reason.empty()) {
              note += ": ";
              note += r.reason;
            }
          }
        }
        if (!any) return std::string();
        return svg_figure(std::string(m.title) + " against " + groups[xg].label, groups[xg].label, m.title,
                          list);
      });
    }
    // The variants that did not work, with their reason.
    parts.push_back([&, problem] {
      std::string failing;
      int count = 0;
      for (const SweepRow& r : rows) {
        if (r.problem != problem || r.works || r.variant > static_cast<int>(variants.size())) continue;
        if (++count > 500) continue;
        failing += "<tr><td>V" + std::to_string(r.variant) + "</td><td>" +
                   esc(values_text(groups, variants[static_cast<size_t>(r.variant - 1)], all)) + "</td><td>" +
                   esc(r.outcome) + "</td><td>" + esc(r.reason) + "</td></tr>\n";
      }
      std::string o;
      if (count > 0) {
        o += "<h3>" + std::to_string(count) + " variants without a working beam</h3>\n<table><tr><th>variant</th>"
             "<th>values</th><th>outcome</th><th>reason</th></tr>\n" + failing + "</table>\n";
        if (count > 500) o += "<p>(the first 500 are listed; the CSV holds every row)</p>\n";
      }
      return o;
    });
  }
  put(o);
  put_in_order(parts, threads, put);
  put("</body></html>\n");
}
