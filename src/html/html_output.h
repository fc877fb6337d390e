// The run as one self-contained HTML file beside the report: per problem its
// charts (drawn in the page from the problem's JSON by the embedded
// renderer) and its report pages as printed, both packed (html/pack.h) and
// unpacked by the page when the problem is shown; an index of the problems
// at the end of the file, which the page shows first. Streams: a problem is
// written when it finishes, and the index rows wait in memory, compressed
// (html/spool.h): a few bytes a problem, and no temporary folder involved.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "driver/outputs.h"
#include "html/spool.h"

// One problem's JSON object, as the run's JSON document holds it.
using ProblemJson = std::function<std::string(const FinishedProblem&)>;

class HtmlOutput : public FileOutput {
 public:
  // `out`: the open file, owned by the caller. `json`: the problem's entry of
  // the run's JSON document.
  HtmlOutput(std::FILE* out, ProblemJson json);
  ~HtmlOutput() override;

  void begin_run(const RunInfo& run) override;
  void problem(const FinishedProblem& finished) override;
  // The problem's section and its index row, formatted and packed apart
  // from the file (by the worker that computed it).
  std::optional<std::string> format(const FinishedProblem& finished) const override;
  void write_formatted(std::string_view text) override;
  void end_run(bool stopped) override;
  void interrupted(int problems) override { interrupted_after_ = problems; }

 private:
  // The section into `section` and the index row into `row`; false when
  // packing failed. `plain` and `scratch` are working space.
  bool format_parts(const FinishedProblem& finished, std::string& section, std::string& row,
                    std::string& plain, std::string& scratch) const;
  int interrupted_after_ = -1;  // the problems finished when an interrupt ended the run
  ProblemJson json_;
  Spool index_;                 // index rows, spooled until the end of the run
  std::string buf_;             // the markup of one problem, reused
  std::string plain_;           // its JSON or pages before packing, reused
  std::string scratch_;         // compressed bytes, reused
};
