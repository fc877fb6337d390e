// `vorbelt diff`: a run against itself and against its own JSON document,
// single edits of an example deck against exactly the fields and results
// they must name, problems added and removed, the tolerance and statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out, err;
};

// A fresh folder with the given files, in which `vorbelt ARGS` runs.
class Folder {
 public:
  Folder() {
    static int counter = 0;
    dir_ = fs::temp_directory_path() /
           ("vorbelt-diff-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
  }
  ~Folder() { fs::remove_all(dir_); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string read(const std::string& name) const { return read_file((dir_ / name).string()); }
  bool has(const std::string& name) const { return fs::exists(dir_ / name); }
  Result run(const std::string& args) const {
    const std::string cmd = "cd '" + dir_.string() + "' && '" + VORBELT_BINARY + "' " + args +
                            " > stdout.txt 2> stderr.txt < /dev/null";
    const int raw = std::system(cmd.c_str());
    Result r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read("stdout.txt");
    r.err = read("stderr.txt");
    return r;
  }

 private:
  fs::path dir_;
};

const std::string kP1 = example_deck("p1_analysis_typeIV.dat");
const std::string kP2 = example_deck("p2_design_drape_typeV.dat");
const std::string kP3 = example_deck("p3_design_debond_typeIV.dat");

// The deck with line `line` (1-based) holding `text` at column `column`.
std::string edited(const std::string& deck, int line, int column, const std::string& text) {
  std::vector<std::string> lines = split_lines(deck);
  std::string& l = lines.at(static_cast<size_t>(line - 1));
  if (l.size() < static_cast<size_t>(column - 1 + static_cast<int>(text.size())))
    l.resize(static_cast<size_t>(column - 1) + text.size(), ' ');
  l.replace(static_cast<size_t>(column - 1), text.size(), text);
  return deck_of(lines);
}

std::string f3(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", x);
  return buf;
}

bool has_line_starting(const std::string& text, const std::string& start) {
  for (const std::string& l : split_lines(text))
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

// The lines that name a deck field: "  NAME (card ...".
std::vector<std::string> field_lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : split_lines(text))
    if (l.find(" (card \"") != std::string::npos) out.push_back(l);
  return out;
}

}  // namespace

TEST(Diff, ARunAgainstItselfSaysNothing) {
  Folder f;
  f.write("a.dat", kP1 + kP2 + kP3);
  const Result r = f.run("diff a.dat a.dat --json same.json");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(f.read("same.json").find("\"same\": true"), std::string::npos);
  EXPECT_NE(f.read("same.json").find("\"unchanged\": 3"), std::string::npos);
}

TEST(Diff, ADeckAgainstItsOwnDocumentIsTheSameRun) {
  Folder f;
  f.write("a.dat", kP1 + kP2 + kP3);
  f.write("b.dat", edited(kP1, 2, 10, "95.000") + kP2 + kP3);
  ASSERT_EQ(f.run("-q a.dat a.out --json a.json").status, 0);
  // The longer span fails its eccentricity check: status 3.
  ASSERT_EQ(f.run("-q b.dat b.out --json b.json").status, 3);
  for (const char* args : {"diff a.dat a.json", "diff a.json a.dat", "diff a.json a.json"}) {
    const Result r = f.run(args);
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.status, 0) << args;
  }
  // Decks and documents go down one path: the same differences either way.
  const Result decks = f.run("diff a.dat b.dat");
  EXPECT_EQ(decks.status, 1);
  for (const char* args : {"diff a.json b.dat", "diff a.dat b.json", "diff a.json b.json"}) {
    const Result r = f.run(args);
    EXPECT_EQ(r.out, decks.out) << args;
    EXPECT_EQ(r.status, 1) << args;
  }
}

TEST(Diff, ComparingDecksWritesNoReport) {
  Folder f;
  f.write("a.dat", kP1);
  f.write("b.dat", edited(kP1, 2, 10, "95.000"));
  EXPECT_EQ(f.run("diff a.dat b.dat").status, 1);
  EXPECT_FALSE(f.has("a.out"));
  EXPECT_FALSE(f.has("b.out"));
  EXPECT_EQ(f.read("a.dat"), kP1);
}

// One edit of the analysis example (TYPE IV, 90 ft, rows of 12, 12, 6 and
// 2 strands, f'c 6 ksi, bottom strands pulled to 0.75 x 270 ksi): the one
// field it names, lines it must print (worked out by hand) and groups of
// results it must leave alone.
struct Edit {
  const char* what;
  int line, column;
  const char* text;
  const char* field;                 // the whole field line
  std::vector<std::string> must;     // lines (or their starts) that must be printed
  std::vector<std::string> must_not; // starts of lines that must not be
};

TEST(Diff, SingleEditsNameTheirFieldAndTheResultsTheyMove) {
  // The beam's own weight: A = 789 sq in of 0.150 kcf concrete.
  const double w = 789.0 / 144.0 * 0.150;  // k/ft
  const std::vector<Edit> edits = {
      {"span 90 -> 95 ft", 2, 10, "95.000",
       "  LENGTH (card \"1\", line 2, columns 10-15): 90.000 -> 95.000",
       // Midspan moment w L^2/8 and bearing shear w L/2 of the beam alone.
       {"  moments MBEAM: at 0.50 " + f3(w * 90 * 90 / 8) + " -> " + f3(w * 95 * 95 / 8),
        "  shears VBEAM: at 0.00 " + f3(w * 90 / 2) + " -> " + f3(w * 95 / 2),
        "  pattern: HDIST 9.0 -> 9.5"},  // the hold-down at 0.10 L
       // The rows keep their strands (their draped heights along the span move).
       {"  section", "  strands: NSUSED", "  pattern row 1:", "  pattern row 4:"}},
      {"row 3: 6 -> 8 strands", 4, 13, " 8",
       "  NSROW(3) (card \"3\", line 4, columns 13-14): 6 -> 8",
       {"  strands: NSUSED 32 -> 34",  // 12 + 12 + 8 + 2
        "  pattern row 3: NSACT 6 -> 8, straight 4 -> 6",  // two of row 3 draped
        "  pattern row 3 NBOND: at 0.00 6 -> 8 (11 stations)"},
       {"  moments", "  shears", "  stresses", "  section", "  pattern row 1", "  pattern row 2",
        "  results MUREQ"}},
      {"f'c 6 -> 7 ksi", 2, 40, "7.000",
       "  FC (card \"1\", line 2, columns 40-44): 6.000 -> 7.000",
       // The allowable compression under final loads, 0.4 f'c, in ksi and
       // as the eccentricity table's limit in psi.
       {"  results allowables: SFT 2.4 -> 2.8", "  eccentricities EMNSFT: limit 2400 -> 2800"},
       {"  moments", "  shears", "  section beam", "  results MUREQ", "  pattern row"}},
      {"final loss of the bottom strands 20 %", 5, 14, "20.0",
       "  FBLOSS (card \"4\", line 5, columns 14-17): 0.00 -> 20.00",
       // 20 % of the initial pull 0.75 x 270 = 202.5 ksi.
       {"  end_arrangement: ", "INILB 13.934 -> 0.000, ADDLB 23.713 -> 40.500, FINLB 37.647 -> 40.500"},
       {"  moments", "  shears", "  stresses", "  section", "  pattern", "  results MUREQ"}},
  };
  for (const Edit& e : edits) {
    Folder f;
    f.write("a.dat", kP1);
    f.write("b.dat", edited(kP1, e.line, e.column, e.text));
    const Result r = f.run("diff a.dat b.dat");
    EXPECT_EQ(r.status, 1) << e.what;
    EXPECT_EQ(r.err, "") << e.what;
    EXPECT_EQ(field_lines(r.out), std::vector<std::string>{e.field}) << e.what << "\n" << r.out;
    for (const std::string& m : e.must)
      EXPECT_NE(r.out.find(m), std::string::npos) << e.what << ": no \"" << m << "\"\n" << r.out;
    for (const std::string& m : e.must_not)
      EXPECT_FALSE(has_line_starting(r.out, m)) << e.what << ": \"" << m << "\"\n" << r.out;
    EXPECT_TRUE(r.out.rfind("problem \"P1\" AASHTO TYPE IV", 0) == 0) << e.what;
    EXPECT_TRUE(r.out.size() > 20 && r.out.substr(r.out.size() - 21) == "0 problems unchanged\n")
        << e.what;
  }
}

TEST(Diff, TheToleranceDecidesWhichNumbersDiffer) {
  Folder f;
  f.write("a.dat", kP1);
  f.write("b.dat", edited(kP1, 2, 10, "95.000"));
  // The span adds 11 % to the beam's midspan moment ((95/90)^2 = 1.114) and
  // under 1 % to the initial deflection (-1.090 -> -1.094 in).
  const Result exact = f.run("diff a.dat b.dat");
  const Result one = f.run("diff a.dat b.dat --tolerance 0.01");
  EXPECT_NE(exact.out.find("INITIAL -1.090 -> -1.094"), std::string::npos) << exact.out;
  EXPECT_EQ(one.out.find("INITIAL"), std::string::npos) << one.out;
  EXPECT_NE(one.out.find("  moments MBEAM: at 0.50"), std::string::npos) << one.out;
  EXPECT_EQ(one.status, 1);
  // No result moves by a billion times: only the field is left.
  const Result none = f.run("diff a.dat b.dat --tolerance 1e9");
  EXPECT_TRUE(same_text(none.out,
                        "problem \"P1\" AASHTO TYPE IV  90 FT  8 FT SPACING  HS20  ANALYSIS  32 STRANDS 8 DRAPED"
                        " (position 1, line 1)\n"
                        "  LENGTH (card \"1\", line 2, columns 10-15): 90.000 -> 95.000\n"
                        "  outcome: completed -> fails a check\n"
                        "  + message: *****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT .50L"
                        " WERE NOT MET\n"
                        // What is not a number changes whatever the tolerance: the verdict's
                        // pass or fail, a governing station, a note.
                        "  checks eccentricity: passes true -> false\n"
                        "  checks stress_release_bottom: station \"0.40\" -> \"0.05\"\n"
                        "  checks stress_service_bottom: note false -> true\n"
                        "  verdict: passes true -> false\n"
                        "0 problems unchanged\n"));
  EXPECT_EQ(none.status, 1);
}

TEST(Diff, ProblemsArePairedByNumberThenOrder) {
  Folder f;
  // A: P1, P2, P1 again. B: P2, P3, P1 (its lines all moved).
  f.write("a.dat", kP1 + kP2 + kP1);
  f.write("b.dat", kP2 + kP3 + kP1);
  const Result r = f.run("diff a.dat b.dat --json d.json");
  EXPECT_TRUE(same_text(r.out,
                        "removed: problem \"P1\" (position 3, line 19)\n"
                        "added: problem \"P3\" (position 2, line 10)\n"
                        "2 problems unchanged\n"));
  EXPECT_EQ(r.status, 1);
  const std::string doc = f.read("d.json");
  EXPECT_NE(doc.find("\"removed\": [\n  {\n   \"id\": \"P1\",\n   \"position\": 3,\n   \"line\": 19"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("\"added\": [\n  {\n   \"id\": \"P3\",\n   \"position\": 2,\n   \"line\": 10"),
            std::string::npos)
      << doc;
  // A field edit of the second P1 names its lines in each deck.
  f.write("c.dat", kP2 + kP3 + edited(kP1, 2, 40, "7.000"));
  const Result moved = f.run("diff b.dat c.dat");
  EXPECT_EQ(field_lines(moved.out),
            std::vector<std::string>{"  FC (card \"1\", line 20, columns 40-44): 6.000 -> 7.000"});
  f.write("d.dat", kP3 + kP2 + edited(kP1, 2, 40, "7.000"));
  const Result swapped = f.run("diff a.dat d.dat");
  EXPECT_NE(swapped.out.find("  FC (card \"1\", lines 2 -> 20, columns 40-44): 6.000 -> 7.000"),
            std::string::npos)
      << swapped.out;
}

TEST(Diff, StatusesAndReasons) {
  Folder f;
  f.write("a.dat", kP1);
  // The deck ends inside its problem, after card "4".
  std::vector<std::string> cut = split_lines(kP1);
  cut.resize(5);
  f.write("cut.dat", deck_of(cut));
  f.write("stopped.json", "{\"program\":\"vorbelt\",\"problems\":[],\"stopped\":true}\n");
  f.write("old.json", "kept");
  f.write("broken.json", "{\"program\":\"vorbelt\",\"problems\":[{\"position\":1\n");
  struct Case {
    const char* args;
    int status;
    const char* err;  // the start of standard error
  };
  const Case cases[] = {
      {"diff", 2, "vorbelt diff: two runs to compare are needed, A and B\n"},
      {"diff a.dat", 2, "vorbelt diff: two runs to compare are needed, A and B\n"},
      {"diff a.dat a.dat a.dat", 2, "vorbelt diff: two runs to compare are needed"},
      {"diff a.dat a.dat --fast", 2, "vorbelt diff: unknown option --fast\n"},
      {"diff a.dat a.dat --tolerance", 2, "vorbelt diff: --tolerance needs a value\n"},
      {"diff a.dat a.dat --tolerance x", 2, "vorbelt diff: --tolerance needs a number not below zero"},
      {"diff a.dat a.dat --tolerance -1", 2, "vorbelt diff: --tolerance needs a number not below zero"},
      {"diff a.dat a.dat -j 0", 2, "vorbelt diff: -j needs a whole number from 1 to 64"},
      {"diff a.dat a.dat --json a.dat", 2,
       "vorbelt: the output file \"a.dat\" is the input deck itself; choose another name\n"},
      {"diff a.dat a.dat --json old.json", 2,
       "vorbelt: \"old.json\" already exists; give --replace (-f) to replace it\n"},
      {"diff a.dat none.dat", 2, "vorbelt diff: cannot open \"none.dat\""},
      {"diff a.dat cut.dat", 2,
       "vorbelt diff: cut.dat: the deck ends after line 5 where card \"5\" was expected\n"},
      {"diff stopped.json a.dat", 2,
       "vorbelt diff: stopped.json: the run it holds was stopped before the deck's end\n"},
      {"diff a.dat broken.json", 2, "vorbelt diff: broken.json: not a JSON document written by --json"},
  };
  for (const Case& c : cases) {
    const Result r = f.run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << "\n" << r.err;
  }
  const Result help = f.run("diff --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: vorbelt diff A B", 0), 0u);
  EXPECT_NE(help.out.find("  2  a usage error"), std::string::npos);
  // The deck and the old document are left as they were; --replace
  // replaces the document.
  EXPECT_EQ(f.read("a.dat"), kP1);
  EXPECT_EQ(f.read("old.json"), "kept");
  EXPECT_EQ(f.run("diff a.dat a.dat --json old.json -f").status, 0);
  EXPECT_NE(f.read("old.json").find("\"same\": true"), std::string::npos);
}

TEST(Diff, DocumentTextReachesTheTerminalEscaped) {
  // Two hand-written documents: the title and a member's name hold an
  // escape sequence that must not reach the terminal as it is. The title
  // is the first card's columns 9-80 (A1, A3, then 19 A4: the number, 18 words).
  Folder f;
  auto doc = [](const char* title, const char* value) {
    return std::string("{\"problems\":[{\"position\":1,\"id\":\"X1\",\"title\":\"") + title +
           "\",\"line\":1,\"mode\":\"design\",\"outcome\":\"completed\",\"messages\":[],"
           "\"inputs\":{},\"extra\":{\"k\\u001b[2J\":" + value + "}}],\"stopped\":false}\n";
  };
  f.write("a.json", doc("T\\u001b[31m", "1.0"));
  f.write("b.json", doc("T", "2.0"));
  const Result r = f.run("diff a.json b.json");
  EXPECT_TRUE(same_text(r.out,
                        "problem \"X1\" T\\x1B[31m (position 1, line 1)\n"
                        "  TITLE (card \"*\", line 1, columns 9-80): \"T\\x1B[31m\" -> \"T\"\n"
                        "  extra: k\\x1B[2J 1.0 -> 2.0\n"
                        "0 problems unchanged\n"));
  EXPECT_EQ(r.status, 1);
}
