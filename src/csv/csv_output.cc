#include "csv/csv_output.h"

#include <vector>

#include "io/format.h"
#include "rating/rating.h"
#include "report/taplot.h"
#include "verdict/verdict.h"

std::string csv_real(int w, int d, float x) {
  std::string s;
  format_real(s, w, d, x);
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

namespace {

// An integer as the report's I field w prints it, blanks trimmed.
std::string integer(int w, int x) {
  std::string s;
  format_int(s, w, x);
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const char* const kHeader[] = {
    "position", "id", "title", "line", "mode", "outcome",
    "message", "governing check", "governing station", "governing ratio",
    "LENGTH (ft)", "TYPE",
    "MAX # STRDS", "ACT # STRDS", "MIN # STRDS", "DEBONDED STRDS", "DRAPED STRDS",
    "E @ C.L. (in)", "E @ END (in)",
    "INITIAL STRESS TOP 0.50 L (ksi)", "INITIAL STRESS BOT 0.50 L (ksi)", "SIT (ksi)", "SIB (ksi)",
    "FINAL STRESS TOP 0.50 L (ksi)", "FINAL STRESS BOT 0.50 L (ksi)", "SFT (ksi)", "SFB (ksi)",
    "ULT. MOMENT REQD. 0.50 L (kip-ft)", "ULT. MOMENT FURN. 0.50 L (kip-ft)",
    "INITIAL DEFLECTION (in)", "FINAL DEFLECTION (in)", "CAMBER (in)"};
constexpr int kColumns = sizeof kHeader / sizeof kHeader[0];
// The columns of text: the id and title from the deck, the deciding message.
constexpr int kId = 1, kTitle = 2, kMessage = 6;

// The columns that hold text (names, labels, notes); every other column
// holds a number or is empty.
const char* const kTextColumns[] = {
    "id", "title", "mode", "outcome", "message", "governing check", "governing station",
    "INVENTORY CLASS", "INVENTORY CHECK", "INVENTORY STATION",
    "OPERATING CLASS", "OPERATING CHECK", "OPERATING STATION", "RATING NOTE"};

// The message that decided the outcome, and the governing check of the
// verdict: its name, station ("0.45") and ratio (three decimals).
void verdict_fields(const FinishedProblem& fp, std::vector<std::string>& f) {
  f.push_back(fp.deciding_message >= 0 ? fp.messages[static_cast<size_t>(fp.deciding_message)] : "");
  const Verdict v = judge(fp);
  if (v.governing < 0) {
    f.insert(f.end(), {"", "", ""});
    return;
  }
  const CheckResult& g = v.checks[static_cast<size_t>(v.governing)];
  f.push_back(g.check);
  f.push_back(g.station != 0 ? station_key(g.station) : "");
  f.push_back(g.ratio ? csv_real(12, 3, *g.ratio) : "");
}

}  // namespace

std::string csv_field(std::string_view text) {
  bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ');
  for (char c : text) quote = quote || c == ',' || c == '"' || static_cast<unsigned char>(c) < 0x20;
  if (!quote) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string csv_text(std::string_view text) {
  bool formula = !text.empty() && (text.front() == '=' || text.front() == '+' ||
                                   text.front() == '-' || text.front() == '@' ||
                                   text.front() == '\t' || text.front() == '\r');
  if (!formula) return csv_field(text);
  std::string guarded(1, '\'');
  guarded.append(text);
  return csv_field(guarded);
}

std::vector<CsvColumn> csv_columns() {
  std::vector<CsvColumn> columns;
  auto add = [&](const char* h) {
    bool text = false;
    for (const char* t : kTextColumns) text = text || std::string_view(h) == t;
    columns.push_back({h, text});
  };
  for (const char* h : kHeader) add(h);
  for (const char* h : kRatingCsvHeader) add(h);
  return columns;
}

std::string csv_header() {
  std::string out;
  for (const CsvColumn& c : csv_columns()) {
    if (!out.empty()) out += ',';
    out += csv_field(c.header);
  }
  return out + "\n";
}

std::string csv_row(const FinishedProblem& fp) {
  // The deck's own text (id, title) and the deciding message may begin like
  // a formula; the program's numbers and words never need the guard.
  std::string out;
  const std::vector<std::string> fields = csv_fields(fp);
  for (int k = 0; k < static_cast<int>(fields.size()); ++k) {
    if (k != 0) out += ',';
    const std::string& f = fields[static_cast<size_t>(k)];
    out += k == kId || k == kTitle || k == kMessage ? csv_text(f) : csv_field(f);
  }
  return out + "\n";
}

std::vector<std::string> csv_fields(const FinishedProblem& fp) {
  const Problem& p = *fp.state;
  const Deck& d = p.deck;
  std::vector<std::string> f;
  f.reserve(kColumns);
  f.push_back(std::to_string(fp.position));
  const FirstCard& head = p.read.values.head;
  std::string id = trim_right(head.PROBNO.str());
  id.erase(0, id.find_first_not_of(' ') == std::string::npos ? id.size() : id.find_first_not_of(' '));
  f.push_back(id);
  std::string title;
  for (const Word& w : head.TITLE.v) title.append(w.c, 4);
  f.push_back(trim_right(title));
  f.push_back(std::to_string(fp.first_line));
  f.push_back(d.ANALYSIS == 1 ? "analysis" : "design");
  f.push_back(outcome_name(fp.outcome));
  verdict_fields(fp, f);
  // The span from its echo (F9.3), the beam type from the strand data (I2),
  // once their cards were read.
  f.push_back(p.read.cards >= 2 ? csv_real(9, 3, d.LENGTH) : "");
  f.push_back(p.read.cards >= 4 ? integer(2, d.TYPE) : "");
  if (p.PAGES >= 2) {
    const Prestress& ps = p.ps;
    const Pattern& pat = p.pat;
    const Results& res = p.res;
    int debonded = 0, draped = 0;
    for (int r = 1; r <= pat.NROWS && r <= NROWMAX; ++r) {
      debonded += d.NDEB1(r) + d.NDEB2(r);
      draped += d.NDRAPE(r);
    }
    // The strand line (I2, F7.3), the results page (F10.3), the allowable
    // stresses in ksi like the stresses beside them, the deflection page (F10.3).
    f.push_back(integer(2, ps.NSMAX));
    f.push_back(integer(2, ps.NSUSED));
    f.push_back(integer(2, ps.NSMIN));
    f.push_back(integer(2, debonded));
    f.push_back(integer(2, draped));
    f.push_back(csv_real(7, 3, ps.ECL));
    f.push_back(csv_real(7, 3, pat.EBOND(1)));
    f.push_back(csv_real(10, 3, res.FITOP(11)));
    f.push_back(csv_real(10, 3, res.FIBOT(11)));
    f.push_back(csv_real(10, 3, ps.SIT));
    f.push_back(csv_real(10, 3, ps.SIB));
    f.push_back(csv_real(10, 3, res.FFTOP(11)));
    f.push_back(csv_real(10, 3, res.FFBOT(11)));
    f.push_back(csv_real(10, 3, ps.SFT));
    f.push_back(csv_real(10, 3, ps.SFB));
    f.push_back(csv_real(10, 3, res.MUREQ(11)));
    f.push_back(csv_real(10, 3, res.MUFURN(11)));
    f.push_back(csv_real(10, 3, res.INITIAL));
    f.push_back(csv_real(10, 3, res.FINAL));
    f.push_back(csv_real(10, 3, res.CAMBER));
  }
  // The columns of pages not reached stay empty; the load rating's follow.
  f.resize(kColumns);
  std::string rating[11];
  rating_csv_fields(rate_problem(fp), rating);
  f.insert(f.end(), std::begin(rating), std::end(rating));
  return f;
}

void CsvOutput::begin_run(const RunInfo&) { put(csv_header()); }

void CsvOutput::problem(const FinishedProblem& finished) { put(csv_row(finished)); }

std::optional<std::string> CsvOutput::format(const FinishedProblem& finished) const {
  return csv_row(finished);
}

void CsvOutput::end_run(bool) { flush(); }
