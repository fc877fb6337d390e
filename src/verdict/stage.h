// Hands each finished problem on to the outputs with its outcome counting
// the failed checks ("fails a check"), so that every output beside the
// report, and the run's status, reads the same outcome.
#pragma once

#include <vector>

#include "driver/outputs.h"

class JudgedOutputs : public ProblemOutput {
 public:
  explicit JudgedOutputs(std::vector<ProblemOutput*> next) : next_(std::move(next)) {}
  void begin_run(const RunInfo& info) override;
  void problem(const FinishedProblem& finished) override;
  void end_run(bool stopped) override;

 private:
  std::vector<ProblemOutput*> next_;
};
