// The results document: one JSON document per run, every problem of the
// deck with its inputs, outcome, messages and the tables of its report
// pages, written problem by problem as the run goes (docs/json.md).
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "driver/outputs.h"

class JsonOutput : public FileOutput {
 public:
  using FileOutput::FileOutput;

  void begin_run(const RunInfo& run) override;
  void problem(const FinishedProblem& finished) override;
  // The problem's object; write_formatted puts the separator before it.
  std::optional<std::string> format(const FinishedProblem& finished) const override;
  void write_formatted(std::string_view text) override;
  void end_run(bool stopped) override;
  void interrupted(int) override { interrupted_ = true; }

 private:
  bool interrupted_ = false;
  int written_ = 0;     // problems written so far
  std::string buffer_;  // one problem's text, reused
};

// The JSON object of one finished problem, compact, as the document holds
// it, appended to `out`.
void write_problem_json(std::string& out, const FinishedProblem& finished);
std::string problem_json(const FinishedProblem& finished);

// Deck text as UTF-8, as the document holds it: valid UTF-8 as it is, any
// other byte taken as Latin-1.
std::string utf8_text(std::string_view bytes);
