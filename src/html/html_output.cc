#include "html/html_output.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "html/assets.h"
#include "html/escape.h"
#include "html/pack.h"
#include "rating/rating.h"
#include "verdict/verdict.h"

namespace {

// A deck word or title as printed, without its trailing blanks.
template <class Chars>
std::string trimmed(const Chars& chars, int n) {
  std::string s;
  for (int k = 1; k <= n; ++k) s += chars(k);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string title_of(const Problem& p) {
  std::string s;
  for (int k = 1; k <= p.deck.head.TITLE.size(); ++k) s += p.deck.head.TITLE(k).str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string id_of(const Problem& p) {
  std::string s = p.deck.head.PROBNO.str();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}


// "completed with warnings" -> "completed-with-warnings", for class names.
std::string outcome_class(Outcome outcome) {
  std::string s = outcome_name(outcome);
  for (char& c : s)
    if (c == ' ') c = '-';
  return s;
}

void text(std::string& out, std::string_view s) { append_html_text(out, s); }

// The index's rating cell: inventory / operating factor cut to two decimals,
// the classes in its title; empty, with the note as its title, when there is
// no rating. The class letters are deck text.
std::string rating_cell(const Rating& r) {
  std::string s = "<td class=\"num rating\" title=\"";
  if (!r.rated) return s + r.note + "\"></td>";
  s += "inventory ";
  text(s, rating_class(r, r.inventory));
  s += ", operating ";
  text(s, rating_class(r, r.operating));
  return s + "\">" + cut_decimal(r.inventory.factor, 2) + " / " + cut_decimal(r.operating.factor, 2) + "</td>";
}

std::string number(float x, const char* format) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, static_cast<double>(x));
  return buf;
}

// The verdict at the top of a problem: each check, passed or failed, its
// station, demand, capacity and ratio (docs/verdicts.md); the reason of a
// problem without a solution.
void append_checks_table(std::string& s, const FinishedProblem& finished) {
  const Verdict v = judge(finished);
  if (!v.no_solution_reason.empty()) {
    s += "<p class=\"no-solution-reason\">No solution: ";
    text(s, v.no_solution_reason);
    s += "</p>\n";
  }
  if (v.checks.empty()) return;
  s += std::string("<table class=\"checks\" data-passes=\"") + (v.passes ? "true" : "false") +
       "\"><thead><tr><th>Check</th><th>Result</th><th>Station</th><th>Demand</th><th>Capacity</th>"
       "<th>Ratio</th></tr></thead><tbody>";
  for (size_t k = 0; k < v.checks.size(); ++k) {
    const CheckResult& c = v.checks[k];
    const char* result = !c.passes ? "fails" : c.note ? "note" : "passes";
    s += std::string("<tr class=\"check-") + result + (static_cast<int>(k) == v.governing ? " governing" : "") +
         "\" data-check=\"" + c.check + "\"><td>" + c.check + "</td><td class=\"result\">" + result +
         "</td><td>" + (c.station != 0 ? station_label(c.station) : "") + "</td><td class=\"num\">" +
         (c.demand ? number(*c.demand, "%.3f") + " " + c.unit : "") + "</td><td class=\"num\">" +
         (c.capacity ? number(*c.capacity, "%.3f") + " " + c.unit : "") + "</td><td class=\"num ratio\">" +
         (c.ratio ? number(*c.ratio, "%.3f") : "") + "</td></tr>";
  }
  s += "</tbody></table>\n";
}

}  // namespace

HtmlOutput::HtmlOutput(std::FILE* out, ProblemJson json) : FileOutput(out), json_(std::move(json)) {}

HtmlOutput::~HtmlOutput() = default;

void HtmlOutput::begin_run(const RunInfo& run) {
  std::string date = trimmed(run.stamp.RUNDATE, 9);
  std::string time = trimmed(run.stamp.RUNTIME, 8);
  std::string s;
  s += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  s += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  text(s, run.program);
  s += " \xE2\x80\x94 ";
  text(s, run.deck_name);
  s += "</title>\n<style>\n";
  s += kPageStyle;
  s += "</style>\n</head>\n<body>\n<header id=\"run\"><h1>";
  text(s, run.program);
  s += " <span class=\"version\">";
  text(s, run.version);
  s += "</span></h1><p>Deck <b class=\"deck\">";
  text(s, run.deck_name);
  s += "</b> \xC2\xB7 run <span class=\"stamp\">";
  text(s, date);
  s += ' ';
  text(s, time);
  s += "</span></p>";
  // Who and what the calculation is for: blank lines to sign when not
  // given. The page repeats this block and the lines above on every
  // printed sheet.
  s += "<dl class=\"names\"><dt>Project</dt><dd class=\"project\">";
  text(s, run.names.project);
  s += "</dd><dt>Designed by</dt><dd class=\"designer\">";
  text(s, run.names.designer);
  s += "</dd><dt>Checked by</dt><dd class=\"checker\">";
  text(s, run.names.checker);
  s += "</dd></dl></header>\n<noscript><p class=\"noscript\">This page draws its charts and unpacks "
       "its report pages with JavaScript; the report file written beside it holds the same pages."
       "</p></noscript>\n<main id=\"problems\">\n";
  put(s);
}

bool HtmlOutput::format_parts(const FinishedProblem& finished, std::string& s, std::string& row,
                              std::string& plain, std::string& scratch) const {
  bool ok = true;
  const Problem* p = finished.state;
  const std::string pos = std::to_string(finished.position);
  const std::string id = p != nullptr ? id_of(*p) : "";
  const std::string title = p != nullptr ? title_of(*p) : "";
  const char* mode = p == nullptr ? "" : p->deck.ANALYSIS == 1 ? "analysis" : "design";
  const char* outcome = outcome_name(finished.outcome);
  const std::string strands =
      p != nullptr && has_results(finished.outcome) ? std::to_string(p->ps.NSUSED) : "";

  s.clear();
  s += "<section class=\"problem o-" + outcome_class(finished.outcome) + "\" id=\"problem=" + pos +
       "\" data-position=\"" + pos + "\">\n<h2><span class=\"pos\">" + pos +
       "</span> <span class=\"pid\">";
  text(s, id);
  s += "</span> <span class=\"ptitle\">";
  text(s, title);
  s += "</span></h2>\n<p class=\"facts\"><span class=\"mode\">";
  s += mode;
  s += "</span> <span class=\"outcome\">";
  s += outcome;
  s += "</span> <span class=\"line\">deck line " + std::to_string(finished.first_line) + "</span>";
  if (!strands.empty()) s += " <span class=\"strands\">" + strands + " strands</span>";
  s += "</p>\n";
  append_checks_table(s, finished);
  if (!finished.messages.empty()) {
    s += "<ul class=\"messages\">";
    for (const std::string& m : finished.messages) {
      s += "<li>";
      text(s, m);
      s += "</li>";
    }
    s += "</ul>\n";
  }
  s += "<div class=\"charts\"></div>\n";
  // The problem's JSON and its printed pages (one <pre> per form feed, text
  // escaped), packed: the page unpacks them when the problem is shown. The
  // JSON's "<" are escaped too, so the unpacked text may stand in a script
  // element as it is.
  plain.clear();
  append_script_json(plain, json_ ? json_(finished) : std::string("null"));
  s += "<script type=\"application/x-vorbelt-packed\" class=\"problem-json\">";
  if (!append_packed(s, plain, scratch)) ok = false;
  s += "</script>\n";
  plain.clear();
  std::string_view rest = finished.report_text;
  while (!rest.empty()) {
    size_t ff = rest.find('\f');
    std::string_view page = rest.substr(0, ff);
    if (!page.empty() && page.front() == '\n') page.remove_prefix(1);
    if (!page.empty()) {
      plain += "<pre class=\"page\">";
      text(plain, page);
      plain += "</pre>";
    }
    if (ff == std::string_view::npos) break;
    rest.remove_prefix(ff + 1);
  }
  s += "<script type=\"application/x-vorbelt-packed\" class=\"problem-pages\">";
  if (!append_packed(s, plain, scratch)) ok = false;
  s += "</script>\n<div class=\"pages\"></div>\n";
  s += "</section>\n";

  // Its row of the index, kept aside until the end of the run.
  std::string& r = row;
  r.clear();
  r += "<tr class=\"o-" + outcome_class(finished.outcome) + "\" data-position=\"" + pos +
       "\"><td class=\"num\"><a href=\"#problem=" + pos + "\">" + pos + "</a></td><td>";
  text(r, id);
  r += "</td><td class=\"title\"><a href=\"#problem=" + pos + "\">";
  text(r, title);
  r += "</a></td><td>";
  r += mode;
  r += "</td><td class=\"outcome\">";
  r += outcome;
  r += "</td><td class=\"num\">" + strands + "</td><td class=\"num camber\"></td><td class=\"msgs\">";
  for (const std::string& m : finished.messages) {
    r += "<div>";
    text(r, m);
    r += "</div>";
  }
  r += "</td>" + rating_cell(rate_problem(finished)) + "</tr>\n";
  return ok;
}

void HtmlOutput::problem(const FinishedProblem& finished) {
  std::string row;
  if (!format_parts(finished, buf_, row, plain_, scratch_)) failed();
  put(buf_);
  if (!index_.add(row)) failed();
}

// The section, then the index row: the section's markup ends with its only
// "</section>\n" (deck text in it is escaped, the packed parts are base64).
// Empty when packing failed.
std::optional<std::string> HtmlOutput::format(const FinishedProblem& finished) const {
  // Working space kept by each worker from one problem to the next.
  thread_local std::string plain, scratch;
  std::string section, row;
  if (!format_parts(finished, section, row, plain, scratch)) return std::string();
  section += row;
  return section;
}

void HtmlOutput::write_formatted(std::string_view text) {
  const std::string_view end = "</section>\n";
  const size_t split = text.find(end);
  if (split == std::string_view::npos) return failed();
  put(text.substr(0, split + end.size()));
  if (!index_.add(text.substr(split + end.size()))) failed();
}

void HtmlOutput::end_run(bool stopped) {
  std::string s = "</main>\n<nav id=\"index\"><h2>Problems</h2>";
  if (interrupted_after_ >= 0)
    s += "<p class=\"stopped\">RUN INTERRUPTED AFTER PROBLEM " + std::to_string(interrupted_after_) + "</p>";
  else if (stopped)
    s += "<p class=\"stopped\">The run was stopped before the end of the deck.</p>";
  s += "<table><colgroup><col class=\"c-num\"><col class=\"c-id\"><col class=\"c-title\">"
       "<col class=\"c-mode\"><col class=\"c-outcome\"><col class=\"c-strands\"><col class=\"c-camber\">"
       "<col class=\"c-msgs\">" + std::string(kRatingIndexColumn) +
       "</colgroup><thead><tr><th>#</th><th>Id</th><th>Title</th><th>Mode</th><th>Outcome</th>"
       "<th>Strands</th><th>Camber at midspan</th><th>Messages</th>" + kRatingIndexHeading +
       "</tr></thead><tbody>\n";
  put(s);
  if (!index_.read([this](std::string_view rows) { put(rows); })) failed();
  s = "</tbody></table></nav>\n<script>\n";
  s += kRenderScript;
  s += "</script>\n<script>\n";
  s += kPageScript;
  s += "</script>\n</body>\n</html>\n";
  put(s);
}
