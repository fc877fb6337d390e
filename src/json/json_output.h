// The results document: one JSON document per run, every problem of the
// deck with its inputs, outcome, messages and the tables of its report
// pages, written problem by problem as the run goes (docs/json.md).
#pragma once

#include <cstdio>
#include <string>

#include "driver/outputs.h"

class JsonOutput : public ProblemOutput {
 public:
  // Writes to `file`, which the caller opens and closes.
  explicit JsonOutput(std::FILE* file) : file_(file) {}

  void begin_run(const RunInfo& run) override;
  void problem(const FinishedProblem& finished) override;
  void end_run(bool stopped) override;

  // False once a write to the file failed.
  bool ok() const { return ok_; }

 private:
  void put(const std::string& text);

  std::FILE* file_;
  bool ok_ = true;
  int written_ = 0;     // problems written so far
  std::string buffer_;  // one problem's text, reused
};

// The JSON object of one finished problem, compact, as the document holds
// it, appended to `out`.
void write_problem_json(std::string& out, const FinishedProblem& finished);
std::string problem_json(const FinishedProblem& finished);
