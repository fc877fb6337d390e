// The command line through the real executable: options against exit
// status, standard error and report bytes; the summary and its outcomes;
// reproducible reports; the same report bytes as the dialogue.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

std::string p1() { return example_deck("p1_analysis_typeIV.dat"); }

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const char* const kBanner = "KESTRAN DEPARTMENT OF TRANSPORTATION";
// The governing check of the example analysis, from its eccentricity table:
// at midspan the service limit EMIN = max(14.774, 20.724) = 20.724 in. against
// EFIN = 20.859 in. gives 20.724 / 20.859 = 0.9935; the release ratio
// EINI / EMAX = 20.859 / min(24.038, 28.285) = 0.868 and every other
// station's ratio is lower (0.40 L: 20.859 / 23.605 = 0.884, 19.308 / 20.859 = 0.926).
// The example's rating is worked by hand in docs/rating.md.
const char* const kP1Rating = "; RF inv 1.01 (HS 20.2) op 2.21 (HS 44.3)";
const std::string kP1Summary = std::string("problem 1 (P1, line 1, analysis): completed: eccentricity at 0.50 L, 0.994") +
                               kP1Rating + "\n1 problem: 1 completed\n";

// Each problem of a deck, its first card's problem number replaced.
std::vector<std::string> cards_of(const std::string& deck, const std::string& id) {
  std::vector<std::string> c = lines_of(deck);
  c[0] = c[0].substr(0, 4) + id + c[0].substr(4 + id.size());
  return c;
}

std::string joined(const std::vector<std::string>& cards) {
  std::string s;
  for (const std::string& c : cards) s += c + "\n";
  return s;
}

}  // namespace

TEST(CommandLine, OptionsAgainstStatusMessagesAndReport) {
  struct Case {
    std::vector<std::string> args;
    std::string input;        // standard input
    bool old_report;          // deck.out exists beforehand, holding "old"
    int status;
    std::string err;          // standard error: exact, or a regular expression when it starts with "~"
    std::string report_name;  // the report expected to hold the run ("" none, "-" on stdout)
  };
  const std::string usage = "~vorbelt: [^\n]+\nUsage: vorbelt .*";
  const std::vector<Case> cases = {
      {{"deck.dat"}, "", false, 0, kP1Summary, "deck.out"},
      {{"deck.dat", "r.out"}, "", false, 0, kP1Summary, "r.out"},
      {{"-q", "deck.dat"}, "", false, 0, "", "deck.out"},
      {{"--quiet", "deck.dat", "r.out"}, "", false, 0, "", "r.out"},
      {{"deck"}, "", false, 0, kP1Summary, "deck.out"},  // no extension: ".out" appended
      {{"-", "r.out"}, p1(), false, 0, kP1Summary, "r.out"},
      {{"-q", "deck.dat", "-"}, "", false, 0, "", "-"},
      {{"-"}, p1(), false, 2, usage, ""},
      {{"--frobnicate", "deck.dat"}, "", false, 2, usage, ""},
      {{"-z", "deck.dat"}, "", false, 2, usage, ""},
      {{"-q"}, "", false, 2, usage, ""},
      {{"deck.dat", "a.out", "b.out"}, "", false, 2, usage, ""},
      {{"-q", "check"}, "", false, 2, "~vorbelt: \"check\" is a command; a deck of that name is given as \\./check\n.*", ""},
      {{"./check", "r.out"}, "", false, 0, kP1Summary, "r.out"},
      {{"nosuch.dat"}, "", false, 1,
       "vorbelt: cannot open the input deck \"nosuch.dat\": No such file or directory\n", ""},
      {{"deck.dat"}, "", true, 1,
       "vorbelt: \"deck.out\" already exists; give --replace (-f) to replace it\n", ""},
      {{"-f", "deck.dat"}, "", true, 0, kP1Summary, "deck.out"},
      {{"--replace", "-q", "deck.dat"}, "", true, 0, "", "deck.out"},
      {{"-fq", "deck.dat"}, "", true, 0, "", "deck.out"},
      {{"-f", "deck.dat", "deck.dat"}, "", false, 1,
       "vorbelt: the output file \"deck.dat\" is the input deck itself; choose another name\n", ""},
      {{"-f", "deck.dat", "./linked.dat"}, "", false, 1,
       "vorbelt: the output file \"./linked.dat\" is the input deck itself; choose another name\n", ""},
      {{"-f", "deck.dat", "sub"}, "", false, 1, "vorbelt: cannot write \"sub\": it is a directory\n", ""},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& a : c.args) label += " " + a;
    SCOPED_TRACE("vorbelt" + label);
    Folder dir;
    dir.write("deck.dat", p1());
    dir.write("deck", p1());
    dir.write("check", p1());
    fs::create_hard_link(dir.file("deck.dat"), dir.file("linked.dat"));
    fs::create_directory(dir.file("sub"));
    if (c.old_report) dir.write("deck.out", "old");
    Ran r = run_program(dir, c.args, c.input);
    EXPECT_EQ(r.status, c.status);
    if (!c.err.empty() && c.err[0] == '~') {
      EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err.substr(1), std::regex::extended)))
          << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(dir.read("deck.dat"), p1());
    if (c.report_name == "-") {
      EXPECT_EQ(count_of(r.out, kBanner), 1);
    } else {
      EXPECT_EQ(r.out, "");
    }
    if (!c.report_name.empty() && c.report_name != "-") {
      EXPECT_EQ(count_of(dir.read(c.report_name), kBanner), 1);
    }
    if (c.old_report && c.status != 0) {
      EXPECT_EQ(dir.read("deck.out"), "old");
    }
    if (c.status != 0) {
      EXPECT_FALSE(dir.has("r.out"));
    }
  }
}

TEST(CommandLine, HelpAndVersion) {
  Folder dir;
  for (const char* option : {"--help", "-h"}) {
    Ran r = run_program(dir, {option});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* part : {"Usage: vorbelt [options] DECK [REPORT]", "explain", "check",
                             "--replace", "--quiet", "--version", "Exit status:", "SOURCE_DATE_EPOCH"})
      EXPECT_NE(r.out.find(part), std::string::npos) << part;
    for (const char* status : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "})
      EXPECT_NE(r.out.find(status), std::string::npos) << status;
  }
  Ran v = run_program(dir, {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, std::string("vorbelt ") + VORBELT_VERSION + "\n");
}

// One problem of each outcome, stray cards, and a problem whose last card is
// missing so that the next problem's first card is read in its place.
TEST(CommandLine, SummaryNamesEveryProblemAndStrayCardWithStatusThree) {
  std::vector<std::string> deck;
  auto add = [&](std::vector<std::string> cards) { deck.insert(deck.end(), cards.begin(), cards.end()); };
  add(cards_of(p1(), "A1"));
  // 16 strands in row 1 of a type IV beam, where 12 fit: a warning only.
  std::vector<std::string> w = cards_of(p1(), "W2");
  w[3].replace(w[3].find("1212 6 2"), 8, "1612 6 2");
  add(w);
  std::vector<std::string> r = cards_of(p1(), "R3");
  r.erase(r.begin() + 2);  // card "2" missing: card "3" stands in its place
  add(r);
  deck.push_back("STRAY CARD");
  // One strand allowed per row: no strand count carries the load.
  add(lines_of(
      "*QZ7N4  TINY ROWS: ONE STRAND PER ROW ALLOWED\n"
      "1DHS20   90.000145514551.00.830.410    6.0004.500      0-.20-.465\n"
      "2                                   96.008.0001.00       5 060\n"
      "34 0.750 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1.153    .5002.02.02.0\n"
      "4.75270.0                        .1501\n"
      "50\n6\n70\n8\n"));
  // An initial transfer length of 99 ft on a 90 ft span: longer than half of it.
  std::vector<std::string> a = cards_of(p1(), "X5");
  a[4] = a[4] + std::string(38 - a[4].size(), ' ') + "9900";
  add(a);
  std::vector<std::string> c = cards_of(p1(), "C6");
  c.pop_back();  // card "8" missing
  add(c);
  add(cards_of(p1(), "G7"));  // read as C6's last card: never run

  Folder dir;
  dir.write("mixed.dat", joined(deck));
  Ran run = run_program(dir, {"mixed.dat"});
  EXPECT_EQ(run.status, 3);
  // The two problems with results carry their rating (tests/rating); the
  // lines without it:
  EXPECT_EQ(count_of(run.err, "; RF inv "), 2);
  EXPECT_EQ(std::regex_replace(run.err, std::regex("; RF inv [^\n]*"), ""),
            "problem 1 (A1, line 1, analysis): completed: eccentricity at 0.50 L, 0.994\n"
            // 16 strands in row 1 (its eccentricity table): at 0.40 L, EINI = 21.067 in.
            // against EMAX = min(22.363, 23.696): 0.942; at 0.45 L 21.067 / 22.655 = 0.930,
            // midspan 21.067 / 22.752 = 0.926, service at 0.40 L 16.727 / 21.067 = 0.794.
            "problem 2 (W2, line 10, analysis): completed with warnings: NUMBER OF STRANDS ALLOWED (12) "
            "AT ROW  1 IS EXCEEDED BY THAT INPUTTED BY USER; eccentricity at 0.40 L, 0.942\n"
            "problem 3 (R3, line 19, analysis): rejected: THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER\n"
            "lines 22-27: 6 cards skipped, none the first card of a problem\n"
            // Twenty rows of one strand hold 20 bottom strands; the count starts at
            // NSMIN, 32 here.
            "problem 4 (N4, line 28, design): no solution: NO SOLUTION POSSIBLE; the rows hold 20 "
            "bottom strands (NSROW), fewer than the 32 strands needed (NST = 0 top strands)\n"
            "problem 5 (X5, line 37, analysis): abandoned: INITIAL TRANSFER LENGTH TO LONG\n"
            "problem 6 (C6, line 46, analysis): rejected: NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER\n"
            "line 54: the first card of another problem was read as a card of problem 6; that problem "
            "was not run\n"
            "lines 55-62: 8 cards skipped, none the first card of a problem\n"
            "6 problems: 1 completed, 1 completed with warnings, 2 rejected, 1 no solution, 1 abandoned\n");
  EXPECT_EQ(count_of(dir.read("mixed.out"), kBanner), 6);

  // Quiet: the same status, nothing said.
  Ran quiet = run_program(dir, {"-qf", "mixed.dat"});
  EXPECT_EQ(quiet.status, 3);
  EXPECT_EQ(quiet.err, "");

  // Skipped cards alone leave the status at 0.
  dir.write("stray.dat", "\n" + p1() + "NOTES\nMORE NOTES\n\n");
  Ran stray = run_program(dir, {"stray.dat"});
  EXPECT_EQ(stray.status, 3);  // the blank first line is a problem without its "*"
  dir.write("stray2.dat", p1() + "NOTES\n\nMORE NOTES\n");
  Ran stray2 = run_program(dir, {"stray2.dat"});
  EXPECT_EQ(stray2.status, 0);
  EXPECT_EQ(stray2.err,
            "problem 1 (P1, line 1, analysis): completed: eccentricity at 0.50 L, 0.994" + std::string(kP1Rating) + "\n"
            "line 10: card skipped, not the first card of a problem\n"
            "line 12: card skipped, not the first card of a problem\n"
            "1 problem: 1 completed\n");
}

TEST(CommandLine, StoppedRunStatusOneWithTheReportKept) {
  Folder dir;
  std::string deck = p1();
  dir.write("short.dat", deck.substr(0, deck.find("\n50\n") + 1));
  Ran r = run_program(dir, {"short.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "0 problems:\nvorbelt: short.dat: the deck ends after line 5 where card \"5\" was expected\n");
  EXPECT_NE(dir.read("short.out").find("STRAND DATA"), std::string::npos);

  dir.write("empty.dat", "");
  Ran e = run_program(dir, {"-q", "empty.dat"});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err, "vorbelt: empty.dat: the deck is empty\n");
}

TEST(CommandLine, SourceDateEpochMakesRunsIdentical) {
  Folder dir;
  dir.write("deck.dat", p1());
  // 1,700,000,000 s after 1970-01-01 00:00 UTC is 2023-11-14 22:13:20 UTC
  // (19,675 days and 80,000 s).
  const std::vector<std::pair<std::string, std::string>> env = {{"SOURCE_DATE_EPOCH", "1700000000"},
                                                                {"TZ", "America/New_York"}};
  ASSERT_EQ(run_program(dir, {"-q", "deck.dat", "one.out"}, "", env).status, 0);
  ASSERT_EQ(run_program(dir, {"-q", "deck.dat", "two.out"}, "", env).status, 0);
  std::string one = dir.read("one.out");
  EXPECT_EQ(one, dir.read("two.out"));
  std::vector<std::string> lines = split_lines(one);
  EXPECT_EQ(lines[1].substr(0, 10), "14-NOV-23 ");
  EXPECT_EQ(lines[2].substr(0, 9), "22:13:20 ");

  for (const char* bad : {"", "12x", "-5", "1.5", " 17", "99999999999999999999"}) {
    Ran r = run_program(dir, {"-q", "deck.dat", "bad.out"}, "", {{"SOURCE_DATE_EPOCH", bad}});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("not a whole number of seconds"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.has("bad.out"));
  }
  // The dialogue takes it too.
  Ran d = run_program(dir, {}, "deck.dat\nthree.out\n", env);
  EXPECT_EQ(d.status, 0);
  EXPECT_EQ(dir.read("three.out"), one);
}

// Every example deck, and one deck of all outcomes, gives the same report
// bytes through the dialogue and through the command line.
TEST(CommandLine, SameReportBytesAsTheDialogue) {
  const std::vector<std::pair<std::string, std::string>> env = {{"SOURCE_DATE_EPOCH", "86399"}};
  std::string all;
  for (const char* name : {"p1_analysis_typeIV.dat", "p2_design_drape_typeV.dat", "p3_design_debond_typeIV.dat"})
    all += example_deck(name);
  std::vector<std::string> decks = {example_deck("p1_analysis_typeIV.dat"),
                                    example_deck("p2_design_drape_typeV.dat"),
                                    example_deck("p3_design_debond_typeIV.dat"), "\n" + all + "STRAY\n"};
  for (const std::string& deck : decks) {
    Folder dir;
    dir.write("deck.dat", deck);
    Ran dialogue = run_program(dir, {}, "deck.dat\ndialogue.out\n", env);
    Ran line = run_program(dir, {"deck.dat", "line.out"}, "", env);
    EXPECT_EQ(dialogue.status, 0);
    EXPECT_TRUE(line.status == 0 || line.status == 3);
    std::string report = dir.read("dialogue.out");
    EXPECT_GT(count_of(report, kBanner), 0);
    EXPECT_TRUE(same_text(dir.read("line.out"), report));
    EXPECT_NE(report.find("01-JAN-70"), std::string::npos);
    EXPECT_NE(report.find("23:59:59"), std::string::npos);
  }
}

// --jobs through the real executable: the same report file, summary and
// status with any number of workers, a stopped run included; bad counts are
// usage errors.
TEST(CommandLine, JobsGiveTheSameReportSummaryAndStatus) {
  const std::vector<std::pair<std::string, std::string>> env = {{"SOURCE_DATE_EPOCH", "86399"}};
  std::string all;
  for (const char* name : {"p1_analysis_typeIV.dat", "p2_design_drape_typeV.dat", "p3_design_debond_typeIV.dat"})
    all += example_deck(name);
  std::string longer;
  for (int k = 0; k < 12; ++k) longer += all;
  Folder dir;
  dir.write("long.dat", longer + "STRAY\n");
  dir.write("short.dat", longer.substr(0, longer.size() * 2 / 3));
  for (const char* deck : {"long.dat", "short.dat"}) {
    SCOPED_TRACE(deck);
    Ran one = run_program(dir, {"-f", deck, "one.out"}, "", env);
    EXPECT_TRUE(one.status == 0 || one.status == 1) << one.err;
    for (std::vector<std::string> args : {std::vector<std::string>{"-j", "4"}, {"--jobs", "3"},
                                          {"--jobs=2"}, {"-fj4"}, {"-j0"}}) {
      SCOPED_TRACE(args[0]);
      args.insert(args.begin(), "-f");
      args.push_back(deck);
      args.push_back("many.out");
      Ran many = run_program(dir, args, "", env);
      EXPECT_EQ(many.status, one.status);
      EXPECT_EQ(many.err, one.err);
      EXPECT_EQ(dir.read("many.out"), dir.read("one.out"));
    }
  }
  for (std::vector<std::string> bad : {std::vector<std::string>{"-j"}, {"-j", "x"}, {"--jobs", "-1"},
                                       {"--jobs=257"}, {"-j", ""}}) {
    bad.push_back("long.dat");
    Ran r = run_program(dir, bad, "", env);
    EXPECT_EQ(r.status, 2) << bad[0];
  }
}
