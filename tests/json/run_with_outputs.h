// Runs a deck in-process through the program's own run loop with a fixed
// stamp, handing each finished problem to the outputs beside the in-memory
// report, and keeps a copy of what each problem handed on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/outputs.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

struct OutputsRun {
  std::string report;                     // the whole report
  std::vector<std::string> reports;       // each problem's report text
  std::vector<FinishedProblem> finished;  // state and report text cleared once handed on
  bool stopped = false;                   // the run was stopped
};

inline RunStamp test_stamp() {
  RunStamp s;
  const char date[] = "14-DEC-26", time[] = "17:58:55";
  for (int k = 1; k <= 9; ++k) s.RUNDATE(k) = date[k - 1];
  for (int k = 1; k <= 8; ++k) s.RUNTIME(k) = time[k - 1];
  return s;
}

// Keeps a copy of every finished problem, its state pointer and report
// text cleared (they live only during the call).
class KeepFinished : public ProblemOutput {
 public:
  explicit KeepFinished(OutputsRun& run) : run_(run) {}
  void problem(const FinishedProblem& f) override {
    run_.reports.emplace_back(f.report_text);
    FinishedProblem copy = f;
    copy.state = nullptr;
    copy.report_text = {};
    run_.finished.push_back(std::move(copy));
  }

 private:
  OutputsRun& run_;
};

inline OutputsRun run_with_outputs(const std::string& deck_text, const std::string& deck_name,
                                   std::vector<ProblemOutput*> outputs = {}) {
  OutputsRun run;
  KeepFinished keep(run);
  outputs.push_back(&keep);
  DeckReader cards(deck_text, deck_name);
  Report report;
  const RunStamp stamp = test_stamp();
  const RunInfo info{"vorbelt", "0.0.0", deck_name, stamp, {}};
  for (ProblemOutput* o : outputs) o->begin_run(info);
  int finished = 0;
  try {
    run_deck(cards, report, stamp, outputs, finished);
  } catch (const RunStop&) {
    run.stopped = true;
  }
  for (ProblemOutput* o : outputs) o->end_run(run.stopped);
  report.close();
  run.report = report.text();
  return run;
}
