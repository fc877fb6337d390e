// The files written beside the report (--json, --csv, --html) through the
// real executable: the report's bytes do not change with them, they follow
// the report's rules for existing files, and a name given twice is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kStamp = {{"SOURCE_DATE_EPOCH", "1700000000"}};

std::string all_examples() {
  return example_deck("p1_analysis_typeIV.dat") +
         example_deck("p2_design_drape_typeV.dat") +
         example_deck("p3_design_debond_typeIV.dat");
}

}  // namespace

TEST(SideOutputs, ReportBytesAreTheSameWithAndWithoutThem) {
  Folder dir;
  dir.write("deck.dat", all_examples());
  Ran plain = run_program(dir, {"-q", "deck.dat", "plain.out"}, "", kStamp);
  ASSERT_EQ(plain.status, 0) << plain.err;
  Ran with = run_program(
      dir, {"-q", "--json", "r.json", "--csv=r.csv", "--html", "r.html", "deck.dat", "with.out"}, "",
      kStamp);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(dir.read("plain.out"), dir.read("with.out"));
  // Each side file is whole: the document closes, one CSV row per problem
  // after the header, the page ends.
  const std::string json = dir.read("r.json");
  EXPECT_EQ(json.substr(0, 22), "{\"program\":\"vorbelt\",\"");
  EXPECT_NE(json.find("\"stopped\":false"), std::string::npos);
  EXPECT_EQ(split_lines(dir.read("r.csv")).size(), 1u + 3u + 1u);  // header, rows, final ""
  const std::string html = dir.read("r.html");
  EXPECT_NE(html.rfind("</html>"), std::string::npos);
  // Only the files asked for, no temporary file left behind.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"deck.dat", "err.txt", "in.txt", "out.txt",
                                                    "plain.out", "r.csv", "r.html", "r.json",
                                                    "with.out"}));
}

TEST(SideOutputs, FollowTheReportsRules) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"-q", "--json", "old.json", "deck.dat", "r.out"}, 1,
       "vorbelt: \"old.json\" already exists; give --replace (-f) to replace it\n"},
      {{"-q", "--csv", "deck.dat", "deck.dat", "r.out"}, 2,
       "vorbelt: the output file \"deck.dat\" (--csv) is the input deck itself; choose another name\n"},
      {{"-q", "--json", "x", "--csv", "x", "deck.dat", "r.out"}, 2,
       "vorbelt: --json \"x\" and --csv \"x\" are one file; give each output its own\n"},
      {{"-q", "--json", "-", "deck.dat", "-"}, 2,
       "vorbelt: REPORT \"-\" and --json \"-\" are one file; give each output its own\n"},
      {{"-q", "deck.dat", "r.out", "--html"}, 2, "vorbelt: \"--html\" needs a file name\n"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
    dir.write("old.json", "old");
    Ran r = run_program(dir, c.args, "", kStamp);
    std::string args;
    for (const std::string& a : c.args) args += a + " ";
    EXPECT_EQ(r.status, c.status) << args;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << args;
    EXPECT_EQ(dir.read("old.json"), "old") << args;
    EXPECT_FALSE(dir.has("r.out")) << args;  // refused before anything is written
  }
  // With --replace the old file is replaced by a whole document.
  Folder dir;
  dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
  dir.write("old.json", "old");
  Ran r = run_program(dir, {"-q", "-f", "--json", "old.json", "deck.dat", "r.out"}, "", kStamp);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(dir.read("old.json").find("\"problems\":["), std::string::npos);
}

TEST(SideOutputs, JsonOnStandardOutputBesideAReportFile) {
  Folder dir;
  dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
  Ran r = run_program(dir, {"-q", "--json", "-", "deck.dat", "r.out"}, "", kStamp);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 1), "{");
  EXPECT_NE(r.out.find("\"id\":\"P1\""), std::string::npos);
  EXPECT_TRUE(dir.has("r.out"));
}

// Titles and problem numbers that a spreadsheet would take for a formula
// reach the CSV as text: an apostrophe before them, quoted as any field;
// the program's own numbers, negative ones too, stay as printed.
TEST(SideOutputs, CsvTextCellsNeverStartAFormula) {
  struct Case {
    std::string probno, title;  // card columns 5-8 and 9 on
    std::string cells;          // the id and title fields as the CSV holds them
  };
  const std::vector<Case> cases = {
      {"=A1 ", "=HYPERLINK(\"http://x.example/\",\"open\")",
       "'=A1,\"'=HYPERLINK(\"\"http://x.example/\"\",\"\"open\"\")\""},
      {"+1  ", "+cmd|' /C calc'!A0", "'+1,'+cmd|' /C calc'!A0"},
      {"-2  ", "@SUM(A1:A9)", "'-2,'@SUM(A1:A9)"},
      {"@3  ", "-2+3", "'@3,'-2+3"},
      {"T5  ", "\tTAB FIRST", "T5,\"'\tTAB FIRST\""},
      {"C6  ", "\rRETURN FIRST", "C6,\"'\rRETURN FIRST\""},
      {"P7  ", "PLAIN - TITLE = 1 + 2 @ 3", "P7,PLAIN - TITLE = 1 + 2 @ 3"},
  };
  const std::string p1 = example_deck("p1_analysis_typeIV.dat");
  const std::string rest = p1.substr(p1.find('\n'));
  const size_t lines = lines_of(p1).size();
  std::string deck;
  for (const Case& c : cases) deck += "*QZ7" + c.probno + c.title + rest;
  Folder dir;
  dir.write("deck.dat", deck);
  Ran r = run_program(dir, {"-q", "--csv", "r.csv", "deck.dat", "r.out"}, "", kStamp);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string csv = dir.read("r.csv");
  size_t at = csv.find('\n') + 1;  // after the header
  for (size_t k = 0; k < cases.size(); ++k) {
    const std::string start = std::to_string(k + 1) + "," + cases[k].cells + "," +
                              std::to_string(1 + k * lines) + ",analysis,completed,";
    EXPECT_EQ(csv.substr(at, start.size()), start) << cases[k].title;
    // The example's stresses of opposite sign, read off its results page:
    // the final bottom stress, the allowable tensions (200 and 465 psi) in ksi.
    const size_t end = csv.find('\n', at + start.size());
    const std::string row = csv.substr(at, end - at);
    for (const char* number : {",-0.455,", ",-0.200,", ",-0.465,"})
      EXPECT_NE(row.find(number), std::string::npos) << number << " in " << row;
    at = end + 1;
  }
  EXPECT_EQ(at, csv.size());
}
