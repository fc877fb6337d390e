// The workbook (--xlsx) through the real executable: read back with
// python3-openpyxl, every cell equals the CSV's field or the JSON document's
// value of the same run (tests/xlsx/read_back.py); the bytes do not depend on
// the workers; the report does not change with it; a build without
// libxlsxwriter refuses the option.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

// A fixed SOURCE_DATE_EPOCH for every run, so the stamps written into the outputs do not change
// between runs; the worker test checks the workbook's creation time against it.
const std::vector<std::pair<std::string, std::string>> kStamp = {{"SOURCE_DATE_EPOCH", "1700000000"}};

// Every .dat under the two folders, at any depth; sorting fixes the order, and so the d0, d1, ...
// names below, whatever order the directory listing returns.
std::vector<std::string> decks() {
  std::vector<std::string> out;
  const std::string src = VORBELT_SOURCE_DIR;
  for (const std::string& dir : {src + "/examples", src + "/tests/decks"})
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.path().extension() == ".dat") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

#ifdef VORBELT_HAVE_XLSX

TEST(XlsxOutput, ReadsBackEqualToTheCsvAndJsonOfTheSameRun) {
  const std::string python = openpyxl_python();
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  Folder dir;
  std::string cmd = python + " " + VORBELT_SOURCE_DIR + "/tests/xlsx/read_back.py";
  int n = 0;
  for (const std::string& deck : decks()) {
    std::string b = "d";
    b += std::to_string(n++);
    dir.write(b + ".dat", read_file(deck));
    Ran r = run_program(dir, {"-q", "--json", b + ".json", "--csv", b + ".csv", "--xlsx", b + ".xlsx",
                              b + ".dat", b + ".out"}, "", kStamp);
    // A run may end with status 3 as well as 0; any other status stops the test with the deck and
    // its error output.
    ASSERT_TRUE(r.status == 0 || r.status == 3) << deck << ": " << r.err;
    for (const char* ext : {".xlsx", ".json", ".csv"}) {
      cmd += ' ';
      cmd += dir.file(b + ext);
    }
  }
  // The script prints the differences itself; only its exit status is checked here.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the differences are printed above";
}

// Four decks joined into one are run without a workbook, then with one and with four workers;
// statuses and reports must match across all three and the two workbooks byte for byte.
TEST(XlsxOutput, SameBytesWithOneAndFourWorkersAndTheReportUnchanged) {
  Folder dir;
  dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat") + example_deck("p2_design_drape_typeV.dat") +
                            example_deck("p3_design_debond_typeIV.dat") +
                            read_file(std::string(VORBELT_SOURCE_DIR) + "/tests/decks/pinned/rejected.dat"));
  Ran plain = run_program(dir, {"-q", "deck.dat", "plain.out"}, "", kStamp);
  Ran one = run_program(dir, {"-q", "-j", "1", "--xlsx", "one.xlsx", "deck.dat", "one.out"}, "", kStamp);
  // The joined "--xlsx=FILE" spelling, beside the separate one above.
  Ran four = run_program(dir, {"-q", "-j", "4", "--xlsx=four.xlsx", "deck.dat", "four.out"}, "", kStamp);
  ASSERT_EQ(one.status, plain.status) << one.err;
  ASSERT_EQ(four.status, plain.status) << four.err;
  EXPECT_EQ(dir.read("plain.out"), dir.read("one.out"));
  EXPECT_EQ(dir.read("plain.out"), dir.read("four.out"));
  const std::string xlsx = dir.read("one.xlsx");
  EXPECT_EQ(xlsx.substr(0, 2), "PK");  // a zip package
  // EXPECT_TRUE rather than EXPECT_EQ keeps the binary workbooks out of the failure message.
  EXPECT_TRUE(xlsx == dir.read("four.xlsx")) << "the workbooks differ";
  // No scratch file of the workbook is left beside it.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"deck.dat", "err.txt", "four.out", "four.xlsx", "in.txt",
                                                    "one.out", "one.xlsx", "out.txt", "plain.out"}));
  // Its creation time is the run's stamp: 1,700,000,000 s after 1970 is
  // 14 November 2023, 22:13:20 UTC (19,675 days and 80,000 s).
  const std::string python = openpyxl_python();
  // Only the creation-time check needs openpyxl; the checks above have already run when it is
  // missing.
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  // An inline program loads the workbook and exits 0 only when its created property is that ISO
  // time.
  const std::string cmd = python + " -c 'import openpyxl, sys\n"
                                   "c = openpyxl.load_workbook(sys.argv[1]).properties.created\n"
                                   "sys.exit(0 if c.isoformat() == \"2023-11-14T22:13:20\" else 1)' " +
                          dir.file("one.xlsx");
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST(XlsxOutput, HelpListsIt) {
  Folder dir;
  Ran r = run_program(dir, {"--help"});
  EXPECT_NE(r.out.find("--xlsx FILE  also write a workbook of problems, checks and stations"), std::string::npos)
      << r.out;
}

#else

// Without the library the option fails with status 2 and neither the workbook nor the report is
// written; the same deck with --json still exits 0, and the help marks the option unavailable.
TEST(XlsxOutput, RefusedWhereTheBuildHasNoLibrary) {
  Folder dir;
  dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
  Ran r = run_program(dir, {"-q", "--xlsx", "r.xlsx", "deck.dat", "r.out"}, "", kStamp);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("\"--xlsx\" is not available in this build"), std::string::npos) << r.err;
  EXPECT_FALSE(dir.has("r.xlsx"));
  EXPECT_FALSE(dir.has("r.out"));
  // The other outputs are unaffected.
  Ran json = run_program(dir, {"-q", "--json", "r.json", "deck.dat", "r.out"}, "", kStamp);
  EXPECT_EQ(json.status, 0) << json.err;
  Ran help = run_program(dir, {"--help"});
  EXPECT_NE(help.out.find("--xlsx FILE  also write a workbook (not available in this build)"),
            std::string::npos)
      << help.out;
}

#endif
