// The summary's ends: the totals line naming the files written, --brief,
// and the last line of a stopped run; the report's bytes stay the same.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

std::string p1() { return example_deck("p1_analysis_typeIV.dat"); }

// p1 three times: A1 clean, W2 with 16 strands in row 1 where 12 fit (a
// warning), R3 with card "2" missing (rejected).
std::string three_problems() {
  std::vector<std::string> a = lines_of(p1()), w = a, r = a;
  a[0].replace(4, 2, "A1");
  w[0].replace(4, 2, "W2");
  w[3].replace(w[3].find("1212 6 2"), 8, "1612 6 2");
  r[0].replace(4, 2, "R3");
  r.erase(r.begin() + 2);
  std::string deck;
  for (const auto* p : {&a, &w, &r})
    for (const std::string& line : *p) deck += line + "\n";
  return deck;
}

// The summary lines without the governing check and the load rating that
// follow a problem with results (their own tests pin them): what is left is
// what these tests are about.
std::string plain(const std::string& err) {
  return std::regex_replace(std::regex_replace(err, std::regex("; RF inv [^\n]*"), ""),
                            std::regex("(: |; )[a-z_]+ at 0\\.[0-9][0-9] L, [0-9]+\\.[0-9]+"), "");
}

}  // namespace

TEST(Summary, TotalsNameTheFilesWrittenAndBriefListsOnlyTheUnclean) {
  const std::vector<std::pair<std::string, std::string>> env = {{"SOURCE_DATE_EPOCH", "1767225600"}};
  Folder dir;
  dir.write("beam.dat", three_problems());
  const std::string warned =
      "problem 2 (W2, line 10, analysis): completed with warnings: NUMBER OF STRANDS ALLOWED (12) "
      "AT ROW  1 IS EXCEEDED BY THAT INPUTTED BY USER\n";
  // Card "3" read where card "2" belongs rejects R3; its cards "4" to "8"
  // (lines 22-26) are then passed over.
  const std::string rejected =
      "problem 3 (R3, line 19, analysis): rejected: THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER\n"
      "lines 22-26: 5 cards skipped, none the first card of a problem\n";
  const std::string totals = "3 problems: 1 completed, 1 completed with warnings, 1 rejected";

  Ran full = run_program(dir, {"beam.dat", "full.out"}, "", env);
  EXPECT_EQ(full.status, 3);
  EXPECT_EQ(plain(full.err), "problem 1 (A1, line 1, analysis): completed\n" + warned + rejected + totals +
                          "; report full.out\n");

  Ran brief = run_program(dir, {"--brief", "beam.dat", "brief.out", "--json", "b.json", "--csv", "b.csv",
                                "--html", "b.html"},
                          "", env);
  EXPECT_EQ(brief.status, 3);
  EXPECT_EQ(plain(brief.err), warned + rejected + totals + "; report brief.out, JSON b.json, CSV b.csv, HTML b.html\n");
  EXPECT_EQ(dir.read("brief.out"), dir.read("full.out"));  // --brief changes no report byte

  // The same lines with several workers, each problem's made by the worker
  // that computed it and written in deck order.
  for (const char* brief_or_not : {"--brief", "-f"}) {
    SCOPED_TRACE(brief_or_not);
    const bool brief_run = std::string(brief_or_not) == "--brief";
    Ran one = run_program(dir, {brief_or_not, "-f", "beam.dat", "one.out"}, "", env);
    Ran many = run_program(dir, {brief_or_not, "-f", "-j", "3", "beam.dat", "one.out"}, "", env);
    EXPECT_EQ(many.status, 3);
    EXPECT_EQ(many.err, one.err);
    EXPECT_EQ(plain(many.err), (brief_run ? "" : "problem 1 (A1, line 1, analysis): completed\n") + warned +
                                   rejected + totals + "; report one.out\n");
  }

  // The report on standard output is named so.
  Ran piped = run_program(dir, {"--brief", "beam.dat", "-"}, "", env);
  EXPECT_EQ(plain(piped.err), warned + rejected + totals + "; report on standard output\n");
  EXPECT_EQ(piped.out, dir.read("full.out"));

  // A clean deck under --brief: the totals alone.
  dir.write("clean.dat", p1());
  Ran clean = run_program(dir, {"--brief", "clean.dat"}, "", env);
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.err, "1 problem: 1 completed; report clean.out\n");
}

TEST(Summary, StoppedRunEndsWithWhereWhyAndWhatCameBefore) {
  Folder dir;
  std::string second = p1();
  second.replace(4, 2, "T2");
  second.replace(second.find("90.000"), 6, "6O.000");  // a letter O for a zero in LENGTH
  dir.write("beam.dat", p1() + second);
  const std::vector<std::string> lines = lines_of(p1());
  const std::string line = std::to_string(lines.size() + 2);  // card "1" of the second problem

  Ran r = run_program(dir, {"beam.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(plain(r.err), "problem 1 (P1, line 1, analysis): completed\n"
                   "run stopped at beam.dat:" + line + ", columns 10-15 (card \"1\", LENGTH): "
                   "\"6O.000\" is not a number; 1 problem before it: 1 completed\n");
  EXPECT_NE(dir.read("beam.out").find("PROB. NO. P1"), std::string::npos);  // what came before is kept

  // Quiet: the reason alone, as one line.
  Ran q = run_program(dir, {"-qf", "beam.dat"});
  EXPECT_EQ(q.status, 1);
  EXPECT_EQ(q.err, "vorbelt: beam.dat, line " + line + " (card \"1\", columns 10-15, LENGTH): "
                   "\"6O.000\" is not a number\n");
}
