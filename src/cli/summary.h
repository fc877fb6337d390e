// The run summary on standard error: one line per problem, the cards the
// scan passed over, and a totals line. It also decides the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "driver/outputs.h"

class RunSummary : public ProblemOutput {
 public:
  // `out` receives the lines (nullptr: count only, for --quiet).
  explicit RunSummary(std::FILE* out) : out_(out) {}

  void begin_run(const RunInfo& info) override;
  void problem(const FinishedProblem& finished) override;
  // With several workers each problem's lines are made where it was
  // computed (out_ and brief_ are set before the run and only read).
  std::optional<std::string> format(const FinishedProblem& finished) const override;
  void write_formatted(std::string_view text) override;
  void end_run(bool stopped) override;

  // --brief: only the problems that did not complete cleanly, then the totals.
  void set_brief(bool brief) { brief_ = brief; }
  // After the run and its files: the last line. At the deck's end the totals
  // naming the files written; for a stopped run where and why it stopped and
  // what came before. (An interrupted run printed its totals at end_run.)
  struct Written {
    std::string kind;  // "report", "JSON", "CSV", "HTML"
    std::string name;  // as given; "-" is standard output
  };
  void finish(const std::vector<Written>& written, const std::string& stop_message,
              const std::string& stop_where, const std::string& stop_reason);

  int problems() const { return problems_; }
  // Some problem was rejected, had no solution, was abandoned or failed a check.
  bool any_failed() const;

 private:
  std::string lines(const FinishedProblem& f) const;
  void count(Outcome outcome);

  std::FILE* out_;
  std::string deck_;
  int problems_ = 0;
  int counts_[kOutcomes] = {};
  bool brief_ = false;
  bool finished_ = false;  // the last line is out
};

// The line of one problem, without the line end:
// "problem 2 (T2, line 12, design): rejected: SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER";
// a problem with results names its governing check:
// "problem 7 (0161, line 1456, analysis): fails a check: flexure at 0.45 L, 1.089".
std::string summary_line(const FinishedProblem& finished);
// "56 problems: 27 completed, 2 completed with warnings, 27 rejected"
std::string totals_line(int problems, const int counts[kOutcomes]);
// The totals followed by the files written:
// "2 problems: 2 completed; report beam.out, HTML beam.html"
std::string written_totals_line(const std::string& totals,
                                const std::vector<RunSummary::Written>& written);
// The last line of a stopped run: where and why, then the totals of what came before:
// "run stopped at beam.dat:11, columns 10-15 (card "1", LENGTH): "6O.000" is not a number;
//  1 problem before it: 1 completed"
std::string stopped_line(const std::string& totals, const std::string& message,
                         const std::string& where, const std::string& reason);
