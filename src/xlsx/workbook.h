// A workbook of plain sheets, written with libxlsxwriter: each sheet a bold,
// frozen header row and rows of typed cells (the run's workbook, --xlsx,
// xlsx_output.h). The cells, the column widths and the creation time are
// shared with the study's one-sheet workbook (streamed.h). The creation time
// is the run's stamp, so the same run gives the same bytes whatever the
// workers.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "driver/outputs.h"

// One cell as the workbook holds it: empty, text, a number (shown with
// `decimals` digits, or as it is when negative) or true/false.
struct XlsxCell {
  enum Kind : unsigned char { empty, text, number, boolean } kind = empty;
  signed char decimals = -1;
  double x = 0;
  std::string s;
};
using XlsxRow = std::vector<XlsxCell>;

// A text cell; a "_xHHHH_" in the text is written so that it reads back as
// it stands (a spreadsheet reads it as the character HHHH).
XlsxCell xlsx_text(const std::string& s);
XlsxCell xlsx_number(double x, int decimals = -1);
// A number as printed ("12.345", "-3", ".727"): the number, shown with as
// many decimals; empty for ""; a field that is not a number (a field of
// asterisks) stays text.
XlsxCell xlsx_printed_number(const std::string& field);

// The time a run's stamp prints ("15-DEC-26", "05:52:50"), taken as a UTC
// time: a workbook's creation time, the same whatever the machine's zone.
struct XlsxTime {
  int year, month, day, hour, minute, second;
};
XlsxTime xlsx_time(const RunStamp& stamp);

// The width of each column of a sheet: wide enough for what it holds
// (within reason), a number taking ten characters.
class XlsxWidths {
 public:
  explicit XlsxWidths(const std::vector<std::string>& head);
  void cell(size_t column, const XlsxCell& x);
  // In characters, as given to the sheet.
  double width(size_t column) const;

 private:
  std::vector<size_t> widest_;
};

// One sheet: its name, the header row and the `rows` rows below it
// (`fill(k, row)` gives row k, 0-based).
struct XlsxSheet {
  const char* name;
  std::vector<std::string> head;
  size_t rows;
  std::function<void(size_t, XlsxRow&)> fill;
};

// A workbook written into an output's file once the run has ended.
class WorkbookFile : public FileOutput {
 public:
  // `folder`: the output's own folder, where libxlsxwriter's scratch files
  // go while the workbook is put together (never the system's temporary
  // folder); the finished bytes are copied into `file`.
  WorkbookFile(std::FILE* file, std::string folder);

  void begin_run(const RunInfo& run) override;
  void interrupted(int) override { interrupted_ = true; }

 protected:
  // Puts `sheets` together under the title `title` (its status "stopped" or
  // "interrupted" when the run was) and writes the bytes into the file. A
  // sheet of more rows than a sheet holds, or a workbook that cannot be put
  // together, fails the output rather than cutting it short.
  void write_workbook(const char* title, bool stopped, const std::vector<XlsxSheet>& sheets);

 private:
  std::string folder_;
  XlsxTime created_{};  // the run's stamp
  bool interrupted_ = false;
};
