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
#include "xlsx/workbook.h"

class XlsxOutput : public WorkbookFile {
 public:
  using WorkbookFile::WorkbookFile;  // (file, the output's own folder)

  void problem(const FinishedProblem& finished) override;
  void end_run(bool stopped) override;

  using Cell = XlsxCell;
  using Row = XlsxRow;

 private:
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
