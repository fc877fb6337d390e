// Test-only driver: runs a deck in-process problem by problem, as the run
// loop does, and hands each finished problem to the outputs beside the
// report, the way the command line calls them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "deck/initial.h"
#include "deck/sdata.h"
#include "driver/outputs.h"
#include "driver/problem.h"
#include "driver/setup.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

struct OutputsRun {
  std::string report;                   // the whole report
  std::vector<std::string> reports;     // each problem's report text
  std::vector<FinishedProblem> finished;  // state and report text cleared once handed on
  bool stopped = false;                   // the run stopped inside a problem
};

inline RunStamp test_stamp() {
  RunStamp s;
  const char date[] = "14-DEC-26", time[] = "17:58:55";
  for (int k = 1; k <= 9; ++k) s.RUNDATE(k) = date[k - 1];
  for (int k = 1; k <= 8; ++k) s.RUNTIME(k) = time[k - 1];
  return s;
}

// How the problem ended, judged from its state and report the way an
// engineer would (the command line has the authoritative rule).
inline Outcome test_outcome(const Problem& p, const std::string& text, bool has_messages) {
  if (p.PAGES >= 2) return has_messages ? Outcome::completed_with_warnings : Outcome::completed;
  if (text.find("NO SOLUTION POSSIBLE") != std::string::npos) return Outcome::no_solution;
  if (p.STATUS == 1 || p.STATUS == 2) return Outcome::rejected;
  return Outcome::abandoned;
}

// Message records: the lines of the problem's report that are neither page
// content nor blank, recognised by the texts the tests use.
inline std::vector<std::string> test_messages(const std::string& text) {
  static const char* const kKnown[] = {"NO SOLUTION POSSIBLE", "MISSING OR OUT OF ORDER", "EQUALS ZERO",
                                       "ADD MORE STRANDS", "IS LESS THAN", "IS EXCEEDED BY",
                                       "NOT A MULTIPLE", "DID NOT WORK", "IS MORE THAN"};
  std::vector<std::string> out;
  size_t a = 0;
  while (a < text.size()) {
    size_t b = text.find('\n', a);
    if (b == std::string::npos) b = text.size();
    std::string line = text.substr(a, b - a);
    for (const char* k : kKnown)
      if (line.find(k) != std::string::npos) {
        out.push_back(line);
        break;
      }
    a = b + 1;
  }
  return out;
}

inline OutputsRun run_with_outputs(const std::string& deck_text, const std::string& deck_name,
                                   std::vector<ProblemOutput*> outputs = {}) {
  OutputsRun run;
  DeckReader cards(deck_text, deck_name);
  Report report;
  const RunStamp stamp = test_stamp();
  const RunInfo info{"vorbelt", "0.0.0", deck_name, stamp};
  for (ProblemOutput* o : outputs) o->begin_run(info);
  auto p = std::make_unique<Problem>();
  p->deck.head.CARDID = Word(" ");
  int position = 0;
  long first_line = 1;
  bool more = true;
  while (more) {
    Deck carried = p->deck;
    *p = Problem{};
    p->deck.ANALYSIS = carried.ANALYSIS;
    p->deck.head = carried.head;
    p->PLOTLN.fill(' ');
    INITIAL(p->deck);
    const size_t begin = report.text().size();
    try {
      SDATA(stamp, cards, report, p->deck, p->sec, p->STATUS, &p->read);
      if (SETUP(*p, report)) PASS(*p, report);
    } catch (const RunStop&) {
      // A stopped run: the problem in progress is not handed on.
      run.stopped = true;
      break;
    }
    // The forward scan to the next first card, then the outputs.
    more = false;
    std::vector<long> skipped;
    while (cards.next()) {
      cards.parse(first_card_layout(), "*", first_card_targets(p->deck.head));
      if (p->deck.head.CARDID == Word("*")) {
        more = true;
        break;
      }
      skipped.push_back(cards.line_number());
    }
    const std::string text = report.text().substr(begin);
    FinishedProblem fp;
    fp.position = ++position;
    fp.first_line = first_line;
    fp.state = p.get();
    fp.messages = test_messages(text);
    fp.outcome = test_outcome(*p, text, !fp.messages.empty());
    fp.report_text = text;
    fp.skipped_lines = skipped;
    for (ProblemOutput* o : outputs) o->problem(fp);
    first_line = cards.line_number();
    fp.state = nullptr;
    fp.report_text = {};
    run.reports.push_back(text);
    run.finished.push_back(fp);
  }
  for (ProblemOutput* o : outputs) o->end_run(run.stopped);
  report.close();
  run.report = report.text();
  return run;
}
