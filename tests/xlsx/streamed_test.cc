// The study's workbook writer (src/xlsx/streamed.h), read back by a
// spreadsheet library (tests/xlsx/dump_cells.py, python3-openpyxl, which
// also verifies every part's check sum): what a spreadsheet shows of each
// kind of cell, the sheet's frame and widths, the properties, the limits.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

#ifdef VORBELT_HAVE_XLSX
#include "xlsx/streamed.h"

namespace {

using nlohmann::json;

const StreamedWorkbook::Properties kProperties{"vorbelt sweep", "", {2026, 12, 15, 5, 52, 50}};

std::string book_bytes(const std::vector<std::string>& head, const std::vector<XlsxRow>& rows,
                       const StreamedWorkbook::Properties& properties = kProperties) {
  StreamedWorkbook book("Variants", head);
  for (const XlsxRow& r : rows) EXPECT_TRUE(book.add(r));
  std::string bytes;
  book.finish(properties, [&](std::string_view piece) { bytes.append(piece); });
  return bytes;
}

// What the spreadsheet library reads of the bytes (null when it cannot).
json read_back(const std::string& python, const std::string& bytes) {
  Folder dir;
  dir.write("b.xlsx", bytes);
  const std::string cmd =
      python + " " + VORBELT_SOURCE_DIR + "/tests/xlsx/dump_cells.py " + dir.file("b.xlsx") + " 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  if (pclose(p) != 0) {
    ADD_FAILURE() << out;
    return nullptr;
  }
  return json::parse(out);
}

XlsxCell boolean(bool b) {
  XlsxCell c;
  c.kind = XlsxCell::boolean;
  c.x = b ? 1 : 0;
  return c;
}

}  // namespace

// Each kind of cell as a spreadsheet shows it: numbers with the decimals
// they were printed with ("General" where none are given or more than seven),
// text as it stands (markup characters, blanks at either end, a line feed),
// the control characters a sheet cannot hold in the spreadsheet's own
// "_xHHHH_" form, booleans, empty cells left out.
TEST(StreamedWorkbook, EachKindOfCellReadsBackAsASpreadsheetShowsIt) {
  const std::string python = openpyxl_python();
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  struct Case {
    XlsxCell cell;
    json value;
    const char* type;    // openpyxl's data type: n number, s text, b boolean
    const char* format;  // the number format shown
  };
  const std::vector<Case> cases = {
      {xlsx_printed_number("60"), 60, "n", "0"},
      {xlsx_printed_number("5.00"), 5, "n", "0.00"},
      {xlsx_printed_number("-1.398"), -1.398, "n", "0.000"},
      {xlsx_printed_number(".727"), 0.727, "n", "0.000"},
      {xlsx_printed_number("0.1234567"), 0.1234567, "n", "0.0000000"},
      {xlsx_printed_number("0.12345678"), 0.12345678, "n", "General"},
      {xlsx_number(4.02), 4.02, "n", "General"},
      {xlsx_printed_number("****"), "****", "s", "General"},
      {xlsx_text("12 10 6"), "12 10 6", "s", "General"},
      {xlsx_text("a & b < c > d \"q\""), "a & b < c > d \"q\"", "s", "General"},
      {xlsx_text("  blanks at both ends  "), "  blanks at both ends  ", "s", "General"},
      {xlsx_text("two\nlines"), "two\nlines", "s", "General"},
      {xlsx_text("bell\x07 and return\r"), "bell_x0007_ and return_x000D_", "s", "General"},
      // A "_xHHHH_" of the text itself is kept from being read as a character.
      {xlsx_text("_x0041_"), "_x005F_x0041_", "s", "General"},
      {xlsx_text("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9", "s", "General"},
      {boolean(true), true, "b", "General"},
      {boolean(false), false, "b", "General"},
  };
  std::vector<std::string> head;
  XlsxRow row;
  for (size_t k = 0; k < cases.size(); ++k) {
    std::string h = "c";
    h += std::to_string(k + 1);
    head.push_back(h);
    row.push_back(cases[k].cell);
  }
  // An empty cell between two others, and a row shorter than the header.
  head.push_back("after");
  XlsxRow second = {xlsx_text("first"), XlsxCell{}, xlsx_text("third")};
  const json book = read_back(python, book_bytes(head, {row, second}));
  ASSERT_FALSE(book.is_null());
  const json& rows = book["rows"];
  ASSERT_EQ(rows.size(), 3u);
  for (size_t k = 0; k < cases.size(); ++k) {
    const json& c = rows[1][k];
    SCOPED_TRACE("column " + std::to_string(k + 1));
    if (cases[k].value.is_number_float())
      EXPECT_DOUBLE_EQ(c["v"].get<double>(), cases[k].value.get<double>());
    else
      EXPECT_EQ(c["v"], cases[k].value);
    EXPECT_EQ(c["t"], cases[k].type);
    EXPECT_EQ(c["f"], cases[k].format);
  }
  EXPECT_EQ(rows[1][cases.size()]["v"], nullptr);
  EXPECT_EQ(rows[2][0]["v"], "first");
  EXPECT_EQ(rows[2][1]["v"], nullptr);
  EXPECT_EQ(rows[2][2]["v"], "third");
}

// The frame of the sheet: its name, the bold header frozen above the rows,
// columns past Z named AA, AB, ..., widths from what the columns hold (a
// number ten characters, text its length up to sixty, two more for the
// margin, stored as a spreadsheet stores them: 12 characters as
// 12.7109375), the extent, and the properties; a sheet of no rows.
TEST(StreamedWorkbook, HeaderWidthsExtentAndProperties) {
  const std::string python = openpyxl_python();
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  std::vector<std::string> head;
  for (int k = 1; k <= 28; ++k) {
    std::string h = "h";
    h += std::to_string(k);
    head.push_back(h);
  }
  head[1] = "a header of twenty-two";
  XlsxRow row(28);
  row[0] = xlsx_number(1, 0);
  row[2] = xlsx_text(std::string(80, 'x'));
  row[27] = xlsx_text("last");
  const json book = read_back(python, book_bytes(head, {row}, {"vorbelt sweep", "interrupted", {2023, 11, 14, 22, 13, 20}}));
  ASSERT_FALSE(book.is_null());
  EXPECT_EQ(book["sheets"], json::array({"Variants"}));
  EXPECT_EQ(book["freeze"], "A2");
  EXPECT_EQ(book["dimension"], "A1:AB2");
  EXPECT_EQ(book["rows"][0][27]["v"], "h28");
  EXPECT_EQ(book["rows"][0][0]["bold"], true);
  EXPECT_EQ(book["rows"][1][0]["bold"], false);
  EXPECT_EQ(book["rows"][1][27]["v"], "last");
  // (10 + 2) characters: (12 x 7 + 5) / 7 pixels in 256ths.
  EXPECT_EQ(book["widths"]["A"], 12.7109375);
  EXPECT_EQ(book["widths"]["B"], 24.7109375);  // the header's 22
  EXPECT_EQ(book["widths"]["C"], 62.7109375);  // 80 characters held to 60
  EXPECT_EQ(book["widths"]["D"], 8.7109375);   // at least 6
  EXPECT_EQ(book["title"], "vorbelt sweep");
  EXPECT_EQ(book["status"], "interrupted");
  EXPECT_EQ(book["created"], "2023-11-14T22:13:20");

  const json empty = read_back(python, book_bytes({"only", "header"}, {}));
  ASSERT_FALSE(empty.is_null());
  EXPECT_EQ(empty["rows"].size(), 1u);
  EXPECT_EQ(empty["dimension"], "A1:B1");
  EXPECT_EQ(empty["status"], nullptr);
}

// The same rows give the same bytes; a sheet takes 1,048,575 rows below its
// header and refuses the next.
TEST(StreamedWorkbook, SameRowsSameBytesAndTheSheetsLastRow) {
  const std::vector<XlsxRow> rows = {{xlsx_number(1.5, 1), xlsx_text("a")}, {xlsx_number(2, 0), XlsxCell{}}};
  EXPECT_EQ(book_bytes({"x", "y"}, rows), book_bytes({"x", "y"}, rows));

  StreamedWorkbook book("Variants", {"x"});
  const XlsxRow one = {xlsx_number(1, 0)};
  size_t added = 0;
  while (added < 1048575 && book.add(one)) ++added;
  EXPECT_EQ(added, 1048575u);
  EXPECT_FALSE(book.add(one));
}

#endif
