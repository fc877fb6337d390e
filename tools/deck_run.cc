/*
 * Runs a deck's problems one after another in process, building one report and handing each
 * finished problem to an optional ProblemOutput between begin_run and end_run; chart_json turns
 * one problem's state into the JSON entry the charts read. run_deck_text reuses a single Problem,
 * carrying the analysis flag and the head from each problem to the next. It cuts the report after
 * each problem so that problem sees only its own pages, from which its outcome and closing
 * messages are read. A RunStop ends the loop early but still closes the report and the output. The
 * Json writer places commas itself, so callers only pair each key with one value and each open
 * with a close.
 */
#include "tools/deck_run.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

#include "deck/initial.h"
#include "deck/sdata.h"
#include "driver/problem.h"
#include "driver/setup.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

namespace {

// The same time and date for every run, so that reports and outputs do not vary between runs;
// RUNTIME and RUNDATE are indexed from 1 and take 8 and 9 characters.
RunStamp fixed_stamp() {
  RunStamp stamp;
  const char* time = "12:00:00";
  const char* date = "14-DEC-26";
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = time[k - 1];
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = date[k - 1];
  return stamp;
}

bool contains(std::string_view text, std::string_view what) {
  return text.find(what) != std::string_view::npos;
}

// The outcome as read from the problem's pages: results printed, the
// no-solution message, or neither. Message records are not separated here.
Outcome outcome_of(std::string_view text) {
  // Checked in this order, so pages that hold results count as completed even if the no-solution
  // text also appears in them.
  if (contains(text, "DEFLECTIONS(INCHES)")) return Outcome::completed;
  if (contains(text, "NO SOLUTION POSSIBLE")) return Outcome::no_solution;
  return Outcome::rejected;
}

// The last non-blank line of a problem's pages before `end`: its closing
// message. Moves `end` to the start of that line.
std::string last_line(std::string_view text, size_t& end) {
  // Searching from end - 1 skips the blanks, line feeds and form feeds that close the pages.
  // Example: text "A\nB \n" with end 5 gives last 2 and start 2, returns "B" and sets end to 2; a
  // second call then returns "A" with end 0. Blank text or end 0 returns "" and leaves end at 0,
  // so further calls also return "".
  size_t last = text.find_last_not_of(" \n\f", end == 0 ? 0 : end - 1);
  if (last == std::string_view::npos || end == 0) {
    end = 0;
    return "";
  }
  size_t start = text.find_last_of("\n\f", last);
  start = start == std::string_view::npos ? 0 : start + 1;
  end = start;
  std::string s(text.substr(start, last + 1 - start));
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// The closing message, with the line before it when the last line is the
// driver's general no-solution note.
std::vector<std::string> closing_messages(std::string_view text) {
  size_t end = text.size();
  std::vector<std::string> out{last_line(text, end)};
  // When the last line is exactly the general note, the line above it is read as well and put
  // first: the specific reason, then the note.
  if (out.back() == "NO SOLUTION POSSIBLE") out.insert(out.begin(), last_line(text, end));
  return out;
}

}  // namespace

DeckRunResult run_deck_text(std::string_view deck_text, const std::string& deck_name,
                            ProblemOutput* output) {
  DeckRunResult result;
  RunStamp stamp = fixed_stamp();
  if (output != nullptr) output->begin_run(RunInfo{"vorbelt", "0.0.0", deck_name, stamp});
  DeckReader cards(deck_text, deck_name);
  Report report;
  auto p = std::make_unique<Problem>();
  // Starts blank; the first problem inherits this head like every later problem inherits the one
  // found by the card search below.
  p->deck.head.CARDID = Word(" ");
  int position = 0;
  long first_line = 1;
  // The length of the report text that earlier problems have already used.
  size_t done = 0;
  try {
    bool more = true;
    while (more) {
      // Problem{} clears everything of the last problem, so the analysis flag and the head are
      // copied out first and put back; the head then holds the first card found by the search at
      // the end of the previous pass.
      Deck carried = p->deck;
      *p = Problem{};
      p->deck.ANALYSIS = carried.ANALYSIS;
      p->deck.head = carried.head;
      p->PLOTLN.fill(' ');
      INITIAL(p->deck);
      SDATA(stamp, cards, report, p->deck, p->sec, p->STATUS);
      // A STATUS of 1 after reading makes the problem rejected whatever its pages say; SETUP
      // decides whether PASS runs at all.
      const bool read_fault = p->STATUS == 1;
      if (SETUP(*p, report)) PASS(*p, report);
      FinishedProblem f;
      f.position = ++position;
      f.first_line = first_line;
      // Points at the reused Problem, so it describes this problem only until the next pass resets
      // it; an output must take what it needs during its problem call.
      f.state = p.get();
      std::string_view text(report.text());
      // Only what this problem added: with 1200 characters before it and 2000 after, its pages are
      // characters 1200 to 1999.
      f.report_text = text.substr(done);
      f.outcome = read_fault ? Outcome::rejected : outcome_of(f.report_text);
      if (f.outcome != Outcome::completed) f.messages = closing_messages(f.report_text);
      done = text.size();
      if (output != nullptr) output->problem(f);
      more = false;
      // The rest of the cards are parsed as first cards until one has "*" in CARDID, which starts
      // the next problem at that card's line; running out of cards ends the run. Each parse
      // overwrites the head that the next problem carries.
      while (cards.next()) {
        cards.parse(first_card_layout(), "*", first_card_targets(p->deck.head));
        if (p->deck.head.CARDID == Word("*")) {
          more = true;
          first_line = cards.line_number();
          break;
        }
      }
    }
  } catch (const RunStop&) {
    // The report is still closed and end_run still called below, so a stopped run keeps the pages
    // written so far.
    result.stopped = true;
  }
  report.close();
  if (output != nullptr) output->end_run(result.stopped);
  result.report = report.text();
  return result;
}

namespace {

// Appends JSON to s. comma() writes the separators: first_ is set after open so the first member
// has no comma, and pending_, set by key, lets the value follow its colon directly.
class Json {
 public:
  std::string s;
  void key(const char* k) {
    comma();
    s += '"';
    s += k;
    s += "\":";
    pending_ = true;
  }
  void num(float x) {
    comma();
    // NaN fails x == x and an infinity gives x - x as NaN, not zero; JSON has no such numbers, so
    // both become null.
    if (x != x || x - x != 0.0f) {
      s += "null";
      return;
    }
    char buf[32];
    // Without a format, to_chars writes the shortest form that reads back as the same float, such
    // as "0.1" for 0.1f.
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    s.append(buf, r.ptr);
  }
  void num(int x) {
    comma();
    s += std::to_string(x);
  }
  void str(std::string_view x) {
    comma();
    s += '"';
    for (char c : x) {
      unsigned char u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        s += '\\';
        s += c;
      } else if (u < 0x20) {
        char b[8];
        std::snprintf(b, sizeof b, "\\u%04x", u);
        s += b;
      } else {
        s += c;
      }
    }
    s += '"';
  }
  void raw(const char* x) {
    comma();
    s += x;
  }
  void open(char c) {
    comma();
    s += c;
    first_ = true;
  }
  // Clearing first_ makes the next member of the enclosing container start with a comma.
  void close(char c) {
    s += c;
    first_ = false;
  }

 private:
  void comma() {
    if (pending_) {
      pending_ = false;
      return;
    }
    if (!first_) s += ',';
    first_ = false;
  }
  bool first_ = true;
  bool pending_ = false;
};

// The keys of a station object, in station order; station k, counted from 1, takes kStation[k -
// 1].
const char* const kStation[NSTATIONS] = {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                                         "0.30", "0.35", "0.40", "0.45", "0.50"};

template <class T>
void stations(Json& j, const Stations<T>& v) {
  j.open('{');
  for (int k = 1; k <= NSTATIONS; ++k) {
    j.key(kStation[k - 1]);
    j.num(v(k));
  }
  j.close('}');
}

// One table row as an object: name, fibre only when one is given, then the per-station values.
template <class T>
void row(Json& j, const char* name, const Stations<T>& v, const char* fibre = nullptr) {
  j.open('{');
  j.key("name");
  j.str(name);
  if (fibre != nullptr) {
    j.key("fibre");
    j.str(fibre);
  }
  j.key("values");
  stations(j, v);
  j.close('}');
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

}  // namespace

// Problems that did not complete get their identity, outcome and messages, with null for every
// table, so each entry has the same keys; only completed problems write the inputs and tables.
std::string chart_json(const FinishedProblem& f) {
  const Problem& p = *f.state;
  const Deck& d = p.deck;
  Json j;
  j.open('{');
  j.key("position");
  j.num(f.position);
  j.key("id");
  j.str(trimmed(d.head.PROBNO.str()));
  std::string title;
  // The title is the 18 words of the head joined, then trimmed.
  for (int k = 1; k <= 18; ++k) title += d.head.TITLE(k).str();
  j.key("title");
  j.str(trimmed(title));
  j.key("line");
  j.num(static_cast<int>(f.first_line));
  j.key("mode");
  j.str(d.ANALYSIS == 1 ? "analysis" : "design");
  j.key("outcome");
  j.str(outcome_name(f.outcome));
  j.key("messages");
  j.open('[');
  for (const auto& m : f.messages) j.str(m);
  j.close(']');
  if (f.outcome != Outcome::completed) {
    for (const char* k : {"section", "moments", "shears", "results", "eccentricities", "pattern",
                          "deflections"}) {
      j.key(k);
      j.raw("null");
    }
    j.close('}');
    return j.s;
  }
  j.key("inputs");
  j.open('{');
  const float ins[] = {d.LENGTH, d.DIAM, d.SPAC};
  const char* inames[] = {"LENGTH", "DIAM", "SPAC"};
  for (int k = 0; k < 3; ++k) {
    j.key(inames[k]);
    j.open('{');
    j.key("used");
    j.num(ins[k]);
    j.close('}');
  }
  j.close('}');
  j.key("section");
  j.open('{');
  j.key("dimensions");
  j.open('{');
  const float dims[] = {d.WT, d.HT, d.FT, d.WS, d.HB, d.WB, d.FB, d.DB,
                        d.WF * d.EBEAM / d.ESLAB, d.TF, d.DF};
  const char* dnames[] = {"WT", "HT", "FT", "WS", "HB", "WB", "FB", "DB", "WF", "TF", "DF"};
  for (int k = 0; k < 11; ++k) {
    j.key(dnames[k]);
    j.num(dims[k]);
  }
  j.close('}');
  j.key("beam");
  j.open('{');
  j.key("YB");
  j.num(p.sec.YB);
  j.key("YT");
  j.num(p.sec.YT);
  j.close('}');
  j.close('}');

  j.key("moments");
  j.open('[');
  row(j, "MBEAM", p.le.MBEAM);
  row(j, "MWDLNC", p.le.MWDLNC);
  // The point-load and WSWK rows appear only when the deck has point loads or a nonzero WSWK.
  if (d.NPL > 0) row(j, "MPLOAD", p.le.MPLOAD);
  row(j, "MWDLC", p.le.MWDLC);
  if (d.WSWK != 0.0f) row(j, "MWSWK", p.le.MWSWK);
  row(j, "MLL", p.le.MLL);
  row(j, "MTOTAL", p.le.MTOTAL);
  j.close(']');
  j.key("shears");
  j.open('[');
  row(j, "VBEAM", p.le.VBEAM);
  row(j, "VWDLNC", p.le.VWDLNC);
  if (d.NPL > 0) row(j, "VPLOAD", p.le.VPLOAD);
  row(j, "VWDLC", p.le.VWDLC);
  if (d.WSWK != 0.0f) row(j, "VWSWK", p.le.VWSWK);
  row(j, "VLL", p.le.VLL);
  row(j, "VTOTAL", p.le.VTOTAL);
  j.close(']');

  j.key("results");
  j.open('{');
  j.key("rows");
  j.open('[');
  row(j, "FITOP", p.res.FITOP, "top");
  row(j, "FIBOT", p.res.FIBOT, "bottom");
  row(j, "FFTOP", p.res.FFTOP, "top");
  row(j, "FFBOT", p.res.FFBOT, "bottom");
  j.close(']');
  j.key("allowables");
  j.open('{');
  j.key("SIT");
  j.num(p.ps.SIT);
  j.key("SIB");
  j.num(p.ps.SIB);
  j.key("SFT");
  j.num(p.ps.SFT);
  j.key("SFB");
  j.num(p.ps.SFB);
  j.close('}');
  j.close('}');

  j.key("eccentricities");
  j.open('{');
  j.key("rows");
  j.open('[');
  row(j, "EMXSIT", p.pat.LIM.EMXSIT);
  row(j, "EMXSIB", p.pat.LIM.EMXSIB);
  row(j, "EINI", p.pat.EINI);
  row(j, "EFIN", p.pat.EFIN);
  row(j, "EMNSFT", p.pat.LIM.EMNSFT);
  row(j, "EMNSFB", p.pat.LIM.EMNSFB);
  j.close(']');
  j.key("envelope");
  j.open('{');
  j.key("EMAX");
  stations(j, p.pat.LIM.EMAX);
  j.key("EMIN");
  stations(j, p.pat.LIM.EMIN);
  j.close('}');
  j.close('}');

  j.key("pattern");
  j.open('{');
  j.key("NROWS");
  j.num(p.pat.NROWS);
  j.key("NST");
  j.num(d.NST);
  j.key("YTOP");
  // Derived, not read: DB less TCL.
  j.num(d.DB - d.TCL);
  j.key("DRAPED");
  j.num(d.DRAPED);
  j.key("DEBOND");
  j.num(d.DEBOND);
  j.key("HDIST");
  j.num(p.pat.HDIST);
  j.key("XDIST");
  j.num(d.XDIST);
  j.key("LENGTH");
  j.num(d.LENGTH);
  j.key("rows");
  j.open('[');
  for (int r = 1; r <= p.pat.NROWS; ++r) {
    j.open('{');
    // Draped and debonded counts are zero unless their flags are 1, so "straight" subtracts draped
    // strands only when draping is on.
    int ndrape = d.DRAPED == 1 ? d.NDRAPE(r) : 0;
    int ndeb = d.DEBOND == 1 ? d.NDEB1(r) + d.NDEB2(r) : 0;
    j.key("row");
    j.num(r);
    j.key("YROW");
    j.num(d.YROW(r));
    j.key("NSACT");
    j.num(p.pat.NSACT(r));
    j.key("straight");
    j.num(p.pat.NSACT(r) - ndrape);
    j.key("NDRAPE");
    j.num(ndrape);
    j.key("debonded");
    j.num(ndeb);
    j.key("NDEB1");
    j.num(d.DEBOND == 1 ? d.NDEB1(r) : 0);
    j.key("DEBLEN1");
    j.num(d.DEBLEN1(r));
    j.key("NDEB2");
    j.num(d.DEBOND == 1 ? d.NDEB2(r) : 0);
    j.key("DEBLEN2");
    j.num(d.DEBLEN2(r));
    j.key("YSTR");
    j.num(p.pat.YSTR(r, 11));
    j.key("YDEND");
    j.num(p.pat.YDEND(r));
    Stations<float> ydrp;
    // YDRP is copied station by station into a Stations so that stations() can write it like the
    // other tables.
    for (int s = 1; s <= NSTATIONS; ++s) ydrp(s) = p.pat.YDRP(r, s);
    j.key("YDRP");
    stations(j, ydrp);
    j.close('}');
  }
  j.close(']');
  j.close('}');
  j.key("deflections");
  j.open('{');
  j.key("CAMBER");
  // CAMBER is always null here.
  j.raw("null");
  j.close('}');
  j.close('}');
  return j.s;
}
