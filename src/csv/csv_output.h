// The CSV summary: a header naming each column with its unit, then one row
// per problem with the values its report prints (docs/json.md). RFC 4180
// quoting, LF line ends.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/outputs.h"

class CsvOutput : public FileOutput {
 public:
  using FileOutput::FileOutput;

  void begin_run(const RunInfo& run) override;
  void problem(const FinishedProblem& finished) override;
  // The problem's row, written as it is.
  std::optional<std::string> format(const FinishedProblem& finished) const override;
  void end_run(bool stopped) override;
};

// The header record and the record of one problem, each ending with LF.
std::string csv_header();
std::string csv_row(const FinishedProblem& finished);

// The columns in order, each with its header (the unit in brackets) and
// whether it holds text; and one problem's fields, unquoted, one per column
// (empty where the problem has no value). The workbook's Problems sheet
// reads the same columns (src/xlsx).
struct CsvColumn {
  const char* header;
  bool text;  // names, labels and notes; the others hold numbers as the report prints them
};
std::vector<CsvColumn> csv_columns();
std::vector<std::string> csv_fields(const FinishedProblem& finished);

// A field as RFC 4180 writes it: quoted, with quotes doubled, when it holds a
// comma, a quote, a control byte or a blank at either end.
std::string csv_field(std::string_view text);

// A real as the report's F field w.d prints it, blanks trimmed.
std::string csv_real(int w, int d, float x);

// A field of text from the deck: as csv_field, with an apostrophe put before
// a text that begins with "=", "+", "-", "@", a tab or a carriage return, so
// that a spreadsheet shows it as text and never evaluates it as a formula.
std::string csv_text(std::string_view text);
