// A workbook of one sheet that the program puts together itself, row by
// row: each row becomes the sheet's XML and is compressed as it is added
// (on whatever thread adds it), so that what is left once the last row is in
// is the sheet's head (its extent and column widths, known only then), the
// package's few small parts and the zip's directory: a millisecond, where
// libxlsxwriter compresses the whole sheet when it is closed. The study
// (`vorbelt sweep`) writes its PREFIX.xlsx so while its run goes on; the
// run's workbook of several sheets (--xlsx) is libxlsxwriter's (workbook.h).
//
// The parts are those a spreadsheet writes for a plain sheet: a bold, frozen
// header row, number cells shown with a given number of decimals, text as
// inline strings. The compressed sheet is held in memory until the end (a
// tenth of the text it holds, or less).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/workbook.h"

class StreamedWorkbook {
 public:
  StreamedWorkbook(std::string sheet_name, std::vector<std::string> head);
  ~StreamedWorkbook();
  StreamedWorkbook(const StreamedWorkbook&) = delete;
  StreamedWorkbook& operator=(const StreamedWorkbook&) = delete;

  // The next row below the header (cells beyond the header's are left
  // out). False, the row not added, once the sheet holds all the rows a sheet
  // can (1,048,576 with the header) or its text would outgrow a zip entry
  // without 64-bit sizes (4 GB).
  bool add(const XlsxRow& row);

  // The workbook's properties: its title, its status ("" when the run ended
  // as it should, "stopped", "interrupted") and its creation time.
  struct Properties {
    std::string title;
    std::string status;
    XlsxTime created;
  };
  // The finished file's bytes, handed to `put` in pieces.
  void finish(const Properties& properties, const std::function<void(std::string_view)>& put);

 private:
  struct Sheet;
  std::unique_ptr<Sheet> sheet_;
};
