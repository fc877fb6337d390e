// The workbook for spreadsheet users (--xlsx): three sheets written with
// libxlsxwriter from the same values as the CSV and the JSON document
// (docs/xlsx.md).
//   Problems  one row per problem, the CSV's columns;
//   Checks    one row per problem and check (the JSON's `checks`);
//   Stations  one row per problem and station, every station quantity the
//             JSON holds (moments, shears, stresses, eccentricities and their
//             limits, the strength rows, the strand rows, the rating).
// Ids, titles and labels are text cells, values are number cells.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "driver/outputs.h"

class XlsxOutput : public FileOutput {
 public:
  // `folder`: the output's own folder, where libxlsxwriter's scratch files
  // go while the workbook is put together (never the system's temporary
  // folder); the finished bytes are copied into `file`.
  XlsxOutput(std::FILE* file, std::string folder);

  void begin_run(const RunInfo& run) override;
  void problem(const FinishedProblem& finished) override;
  void end_run(bool stopped) override;
  void interrupted(int) override { interrupted_ = true; }

  // One cell as the workbook holds it: empty, text, a number (shown with
  // `decimals` digits, or as it is when negative) or true/false.
  struct Cell {
    enum Kind : unsigned char { empty, text, number, boolean } kind = empty;
    signed char decimals = -1;
    double x = 0;
    std::string s;
  };
  using Row = std::vector<Cell>;

 private:
  std::string folder_;
  long long created_ = 0;  // the run's stamp, seconds since 1970 as a UTC time
  bool interrupted_ = false;
  std::vector<Row> problems_, checks_;
  // The station quantities seen so far (header with its unit), numbered as
  // first seen; `order_` lists them as the sheet's columns do, each new one
  // placed after the quantity before it in the problem that brought it.
  std::vector<std::string> quantities_;
  std::vector<int> order_;
  struct StationRow {
    Row key;                     // position, id, station
    std::vector<double> values;  // by quantity number; not a number: no value
  };
  std::vector<StationRow> stations_;
};
