// The run summary on standard error: one line per problem, the cards the
// scan passed over, and a totals line. It also decides the exit status.
#pragma once

#include <cstdio>
#include <string>

#include "driver/outputs.h"

class RunSummary : public ProblemOutput {
 public:
  // `out` receives the lines (nullptr: count only, for --quiet).
  explicit RunSummary(std::FILE* out) : out_(out) {}

  void begin_run(const RunInfo& info) override;
  void problem(const FinishedProblem& finished) override;
  void end_run(bool stopped) override;

  int problems() const { return problems_; }
  // Some problem was rejected, had no solution, was abandoned or failed a check.
  bool any_failed() const;

 private:
  std::FILE* out_;
  std::string deck_;
  int problems_ = 0;
  int counts_[kOutcomes] = {};
};

// The line of one problem, without the line end:
// "problem 2 (T2, line 12, design): rejected: SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER";
// a problem with results names its governing check:
// "problem 7 (0161, line 1456, analysis): fails a check: flexure at 0.45 L, 1.089".
std::string summary_line(const FinishedProblem& finished);
// "56 problems: 27 completed, 2 completed with warnings, 27 rejected"
std::string totals_line(int problems, const int counts[kOutcomes]);
