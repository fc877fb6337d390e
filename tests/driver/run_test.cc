// The program as the engineer runs it: the dialogue piped on standard input,
// the deck and the report as files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support.h"

namespace fs = std::filesystem;

namespace {

// Carries what one run of the program leaves behind; status stays -1 unless the shell ended
// normally, and report stays empty when the named report file was never created.
struct Outcome {
  int status = -1;
  std::string out, err, report;
};

// Each instance owns a fresh folder under the system temp directory, named by the process id and a
// per-process counter so that two folders made in one test never collide; the destructor deletes
// the whole tree.
class Workdir {
 public:
  Workdir() {
    path_ = fs::temp_directory_path() /
            ("vorbelt-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~Workdir() { fs::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  // Runs the program in this folder with `dialogue` on standard input.
  Outcome run(const std::string& dialogue, const std::string& report_name = "deck.out") const {
    write("dialogue.txt", dialogue);
    std::string cmd = "cd '" + path_.string() + "' && '" + VORBELT_BINARY +
                      "' < dialogue.txt > stdout.txt 2> stderr.txt";
    int raw = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(file("stdout.txt"));
    r.err = read_file(file("stderr.txt"));
    if (fs::exists(file(report_name))) r.report = read_file(file(report_name));
    return r;
  }

 private:
  fs::path path_;
  // Shared by every Workdir in the process and bumped on each construction, so folder names differ
  // even within one test.
  static inline int counter_ = 0;
};

// The run date and time differ from run to run: mask them in the banners.
std::string masked(const std::string& report) {
  // Matches a date at the very start, after a newline or after a form feed; the captured character
  // is put back, so "\f14-DEC-26" becomes "\fDD-MMM-YY" and page breaks survive the masking.
  static const std::regex date("(^|\n|\f)[0-9]{2}-[A-Z]{3}-[0-9]{2}");
  // Only a time that opens a line is masked, which is where the second banner line puts it.
  static const std::regex time("\n[0-9]{2}:[0-9]{2}:[0-9]{2}");
  std::string s = std::regex_replace(report, date, "$1DD-MMM-YY");
  return std::regex_replace(s, time, "\nHH:MM:SS");
}

// Replies from a pipe are written after their prompts, each on its own line.
const char* const kPrompts = " ENTER INPUT FILE NAME:deck.dat\n ENTER OUTPUT FILE NAME:deck.out\n";

// Problem T1 of the deck tests: a short design on a built-in shape.
std::string problem(const std::string& number = "T1") {
  return "*QZ7" + number +
         "  SMALL TEST BEAM\n"
         "1DHS20   60.000100010001.00.500.200    5.0004.000      0-.20-.42\n"
         "2                                   72.007.5001.00       5 060\n"
         "33 0.500                                        .153    .5002.02.02.0\n"
         "4.75270.0                        .1501\n"
         "50\n"
         "6\n"
         "70\n"
         "8\n";
}

// Counts occurrences that may overlap, because the search restarts one character past each hit:
// "aa" is found twice in "aaa".
int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(Run, AnalysisExampleGivesItsEchoPageFirst) {
  Workdir w;
  w.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
  Outcome r = w.run("deck.dat\ndeck.out\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPrompts);
  EXPECT_EQ(r.err, "");
  std::string report = masked(r.report);
  ASSERT_FALSE(report.empty());
  // The first page (up to the moments page) is the echo of the cards.
  size_t page = report.find('\f');
  ASSERT_NE(page, std::string::npos);
  // Only the first page is split, so lines.back() is the last line before the first form feed.
  std::vector<std::string> lines = split_lines(report.substr(0, page));
  EXPECT_EQ(lines[1],
            "DD-MMM-YY                                 KESTRAN DEPARTMENT OF TRANSPORTATION"
            "                                 PROB. NO. P1  ");
  EXPECT_EQ(lines[2], "HH:MM:SS                     VORBELT" + std::string(55, ' '));
  EXPECT_EQ(lines.back(), "");  // the empty line after the P-LOADS heading
  EXPECT_EQ(report.back(), '\n');
  EXPECT_EQ(report.find('\r'), std::string::npos);
}

TEST(Run, EveryProblemOfADeckInTurnWithStrayCardsSkipped) {
  Workdir w;
  // The stray card and the NOTES line come between T1's last card and T2's first, so the scan must
  // skip them to reach T2.
  w.write("deck.dat", std::string("\n") + problem("T1") + "8 STRAY P-LOAD CARD\nNOTES\n" + problem("T2") + "\n");
  Outcome r = w.run("deck.dat\ndeck.out\n");
  EXPECT_EQ(r.status, 0) << r.err;
  std::string report = masked(r.report);
  // The blank first line is not a problem card: the first problem is
  // rejected with its banner, then the scan finds T1 and T2.
  EXPECT_EQ(count_of(report, "KESTRAN DEPARTMENT OF TRANSPORTATION"), 3);
  EXPECT_EQ(count_of(report, "FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN ONE"), 1);
  EXPECT_NE(report.find("PROB. NO. T1  "), std::string::npos);
  EXPECT_NE(report.find("\fDD-MMM-YY"), std::string::npos);  // later banners start a page
  EXPECT_EQ(count_of(report, "REVISED:  DECEMBER 13, 2007"), 2);
}

TEST(Run, DeckEndingInsideAProblemStopsWithTheReportKept) {
  Workdir w;
  std::string deck = problem();
  // The first "50\n" in the deck is card 5 itself, so the header and cards 1 to 4 remain: five
  // lines, which is where the error message says the deck ends.
  deck = deck.substr(0, deck.find("50\n"));
  w.write("deck.dat", deck);
  Outcome r = w.run("deck.dat\ndeck.out\n");
  // The stop gives exit status 1, yet the report already written must be closed with a final
  // newline rather than lost.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vorbelt: deck.dat: the deck ends after line 5 where card \"5\" was expected\n");
  EXPECT_NE(r.report.find("STRAND DATA"), std::string::npos);
  EXPECT_EQ(r.report.back(), '\n');
}

TEST(Run, FieldWithALetterStopsTheRun) {
  Workdir w;
  std::string deck = problem();
  deck.replace(deck.find("60.000"), 6, "6O.000");
  w.write("deck.dat", deck);
  Outcome r = w.run("deck.dat\ndeck.out\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "vorbelt: deck.dat, line 2 (card \"1\", columns 10-15, LENGTH): \"6O.000\" is not a number\n");
  EXPECT_NE(r.report.find("PROB. NO. T1"), std::string::npos);
}

TEST(Run, ExistingReportIsReplacedOnlyOnYes) {
  // Anything but an answer starting with y, an empty line included, keeps the old report, and the
  // program still exits with status 0.
  for (const char* answer : {"n", "N", "x", ""}) {
    Workdir w;
    w.write("deck.dat", problem());
    w.write("deck.out", "keep me");
    Outcome r = w.run(std::string("deck.dat\ndeck.out\n") + answer + "\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string(kPrompts) +
                         " OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) \n"
                         " EXITING PROGRAM\n");
    EXPECT_EQ(r.report, "keep me");
  }
  {
    Workdir w;
    w.write("deck.dat", problem());
    w.write("deck.out", "keep me");
    Outcome r = w.run("deck.dat\ndeck.out\n");  // input ends before the answer: no
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.report, "keep me");
  }
  for (const char* answer : {"y", "Yes"}) {
    Workdir w;
    w.write("deck.dat", problem());
    w.write("deck.out", "old report");
    Outcome r = w.run(std::string("deck.dat\ndeck.out\n") + answer + "\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.report.find("old report"), std::string::npos);
    EXPECT_NE(r.report.find("PROB. NO. T1"), std::string::npos);
  }
}

TEST(Run, ReportNamingTheDeckItselfIsRefused) {
  Workdir w;
  w.write("deck.dat", problem());
  for (const char* name : {"deck.dat", "./deck.dat"}) {
    // The Y answer is given, yet the refusal comes first. Reading "deck.dat" back as the report
    // proves the deck is unchanged, including when it is named as "./deck.dat".
    Outcome r = w.run(std::string("deck.dat\n") + name + "\ny\n", "deck.dat");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is the input deck itself"), std::string::npos) << r.err;
    EXPECT_EQ(r.report, problem());
  }
}

TEST(Run, MissingDeckOrNamesStopTheRun) {
  Workdir w;
  Outcome r = w.run("nosuch.dat\ndeck.out\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "vorbelt: cannot open the input deck \"nosuch.dat\": No such file or directory\n");
  // A missing deck must stop the run before the report file is created.
  EXPECT_FALSE(fs::exists(w.file("deck.out")));

  // With no dialogue at all, standard input ends before the first name is read.
  Outcome e = w.run("");
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("no input file name"), std::string::npos);
}

TEST(Run, LongFileNamesAreUsedWhole) {
  Workdir w;
  std::string name = "a-deck-name-longer-than-twenty-four-characters.dat";
  w.write(name, problem());
  // The spaces after the deck name are trailing blanks and are dropped; both names are longer than
  // 24 characters and must be used in full.
  Outcome r = w.run(name + "   \nreport-with-a-long-name-as-well.out\n", "report-with-a-long-name-as-well.out");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.report.find("PROB. NO. T1"), std::string::npos);
}

TEST(Run, OnlyTrailingBlanksAreDroppedFromAName) {
  // A tab is a character of the name, not a blank.
  Workdir w;
  // The file's name really ends in a tab, so the run finds it only if the tab is kept and just the
  // spaces after it are dropped.
  w.write("deck.dat\t", problem());
  Outcome r = w.run("deck.dat\t  \ndeck.out \n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.report.find("PROB. NO. T1"), std::string::npos);
}
