// Hands each finished problem on to the outputs with its outcome counting
// the failed checks ("fails a check"), so that every output beside the
// report, and the run's status, reads the same outcome.
#pragma once

#include <vector>

#include "driver/outputs.h"

// Sets the problem's outcome and deciding message from its verdict (the run
// driver's judge, called where the problem was computed).
void judge_outcome(FinishedProblem& finished);

class JudgedOutputs : public ProblemOutput {
 public:
  explicit JudgedOutputs(std::vector<ProblemOutput*> next) : next_(std::move(next)) {}
  void begin_run(const RunInfo& info) override;
  void problem(const FinishedProblem& finished) override;
  void end_run(bool stopped) override;
  void interrupted(int problems) override;

 private:
  std::vector<ProblemOutput*> next_;
};
