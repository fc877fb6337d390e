// `vorbelt sweep`: values written into a card's columns as the reader reads
// them back, the value lists, and whole studies through the real executable
// checked against runs of the generated deck.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <thread>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"
#include "sweep/sweep.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kStamp = {{"SOURCE_DATE_EPOCH", "1700000000"}};

// The files of a study, the workbook among them where the build writes one.
#ifdef VORBELT_HAVE_XLSX
const std::vector<std::string> kFiles = {".dat", ".out", ".csv", ".html", ".xlsx"};
#else
const std::vector<std::string> kFiles = {".dat", ".out", ".csv", ".html"};
#endif

// `prefix` with each of the study's files, as the run names them: "s.dat".
std::vector<std::string> study_files(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& ext : kFiles) out.push_back(prefix + ext);
  return out;
}


// Each row as a map from its header's names.
std::vector<std::map<std::string, std::string>> csv_records(const std::string& text) {
  auto rows = csv_rows(text);
  std::vector<std::map<std::string, std::string>> out;
  for (size_t r = 1; r < rows.size(); ++r) {
    std::map<std::string, std::string> m;
    for (size_t c = 0; c < rows[0].size() && c < rows[r].size(); ++c) m[rows[0][c]] = rows[r][c];
    out.push_back(m);
  }
  return out;
}

}  // namespace

TEST(SweepColumns, ValuesAreWrittenAsTheReaderReadsThemBack) {
  struct Case {
    const char* field;  // layout descriptor in the comment
    const char* value;
    const char* columns;  // "" when refused
    const char* why;
  };
  const Case cases[] = {
      {"LENGTH", "90", "90.000", ""},           // F6.3: the field's decimals shown
      {"LENGTH", "112.5", " 112.5", ""},        // 112.500 needs 7: as typed
      {"LENGTH", "1000", " 1000.", ""},         // a whole number keeps its point
      {"DFM", "0.727", ".727", ""},             // F4.3: the leading zero goes
      {"DFM", "1.5", " 1.5", ""},
      {"DFM", "0.7275", "", "needs 5 columns, the field has 4"},
      {"DFM", "-0.25", "-.25", ""},
      {"WF", "96", "96.00", ""},                // F5.2
      {"HOLDDOWN", "0.45", "45", ""},           // F2.2: only the implied decimals fit
      {"HOLDDOWN", "0.455", "", "needs 4 columns, the field has 2"},  // ".455"
      {"TYPE", "4", "4", ""},                   // I1
      {"TYPE", "10", "", "needs 2 columns, the field has 1"},
      {"TYPE", "4.5", "", "not a whole number"},
      {"NSROW(3)", "8", " 8", ""},              // I2
      {"LENGTH", "ninety", "", "not a number"},
      {"LLCLASS", "HS", "HS", ""},              // A2
      {"LLCLASS", "HSX", "", "more than 2 characters"},
  };
  for (const Case& c : cases) {
    SweepField f;
    ASSERT_TRUE(find_sweep_field(c.field, f)) << c.field;
    std::string columns, why;
    bool ok = field_columns(f.place, c.value, columns, why);
    EXPECT_EQ(ok, *c.columns != '\0') << c.field << "=" << c.value << ": " << why;
    EXPECT_EQ(columns, c.columns) << c.field << "=" << c.value;
    EXPECT_EQ(why, c.why) << c.field << "=" << c.value;
  }
  SweepField none;
  EXPECT_FALSE(find_sweep_field("NSROW(21)", none));
  EXPECT_FALSE(find_sweep_field("CARDID", none));
}

TEST(SweepValues, RangesAreCountedInDecimalsAndListsKeptAsTyped) {
  struct Case {
    const char* text;
    std::vector<std::string> values;  // empty: refused
  };
  const Case cases[] = {
      {"90:130:10", {"90", "100", "110", "120", "130"}},
      {"0.5:1:0.25", {"0.50", "0.75", "1.00"}},
      {"0.1:0.3:0.1", {"0.1", "0.2", "0.3"}},  // no 0.30000000000000004 and no lost end
      {"1:2:0.4", {"1.0", "1.4", "1.8"}},
      {"4,5,6", {"4", "5", "6"}},
      {"-0.2", {"-0.2"}},
      {"2:1:1", {}},
      {"1:2:0", {}},
      {"1:2", {}},
      {"a,,b", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> values;
    std::string error;
    bool ok = sweep_values(c.text, values, error);
    EXPECT_EQ(ok, !c.values.empty()) << c.text << ": " << error;
    if (ok) {
      EXPECT_EQ(values, c.values) << c.text;
    }
  }
}

TEST(Sweep, RowsAgreeWithTheGeneratedDecksOwnRun) {
  Folder dir;
  dir.write("p2.dat", example_deck("p2_design_drape_typeV.dat"));
  Ran sweep = run_program(dir, {"sweep", "p2.dat", "--vary", "LENGTH=90:130:20", "--vary", "TYPE=4,5,6",
                                "--label", "beam type", "-q"}, "", kStamp);
  // Some long spans of the small beam find no strand pattern: status 3, as a run.
  ASSERT_EQ(sweep.status, 3) << sweep.err;
  Ran plain = run_program(dir, {"-q", "--csv", "plain.csv", "p2-sweep.dat", "plain.out"}, "", kStamp);
  ASSERT_EQ(plain.status, 3) << plain.err;
  // The sweep's report is the generated deck's report, byte for byte.
  EXPECT_EQ(dir.read("p2-sweep.out"), dir.read("plain.out"));

  auto rows = csv_records(dir.read("p2-sweep.csv"));
  auto runs = csv_records(dir.read("plain.csv"));
  ASSERT_EQ(rows.size(), 9u);  // 3 spans x 3 types, the first group slowest
  ASSERT_EQ(runs.size(), rows.size());
  const char* spans[] = {"90", "110", "130"};
  for (size_t k = 0; k < rows.size(); ++k) {
    auto& r = rows[k];
    auto& p = runs[k];
    EXPECT_EQ(r["variant"], std::to_string(k + 1));
    EXPECT_EQ(r["LENGTH"], spans[k / 3]);
    EXPECT_EQ(r["TYPE"], std::to_string(4 + k % 3));
    // The generated problem reads the values varied...
    EXPECT_EQ(std::stof(p["LENGTH (ft)"]), std::stof(r["LENGTH"])) << k;
    EXPECT_EQ(p["TYPE"], r["TYPE"]) << k;
    // ... its title leads with them ...
    std::string lead = "V";
    lead += std::to_string(k + 1);
    lead += " LENGTH=";
    lead += spans[k / 3];
    lead += " TYPE=";
    lead += std::to_string(4 + k % 3);
    lead += ' ';
    EXPECT_EQ(p["title"].rfind(lead, 0), 0u) << p["title"];
    // ... and the row holds what its run gives.
    EXPECT_EQ(r["outcome"], p["outcome"]) << k;
    EXPECT_EQ(r["strands"], p["ACT # STRDS"]) << k;
    EXPECT_EQ(r["camber (in)"], p["CAMBER (in)"]) << k;
    EXPECT_EQ(r["governing check"].substr(0, p["governing check"].size()), p["governing check"]) << k;
    if (!p["governing station"].empty()) {
      EXPECT_EQ(r["governing check"], p["governing check"] + " at " + p["governing station"] + " L") << k;
    }
    EXPECT_EQ(r["ratio"], p["governing ratio"]) << k;
    EXPECT_EQ(r["RF inventory"], p["RF INVENTORY"]) << k;
    EXPECT_EQ(r["RF operating"], p["RF OPERATING"]) << k;
  }
  // A longer span needs at least as many strands in the same beam.
  for (size_t k = 0; k + 3 < rows.size(); ++k)
    if (rows[k + 3]["outcome"] == "completed") {
      EXPECT_GE(std::stoi(rows[k + 3]["strands"]), std::stoi(rows[k]["strands"])) << k;
    }

  // Any row runs again alone: the fifth variant's problem cut from the deck.
  std::vector<std::string> lines = split_lines(dir.read("p2-sweep.dat"));
  std::string alone;
  int problem = 0;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '*') ++problem;
    if (problem == 5) alone += line + "\n";
  }
  dir.write("alone.dat", alone);
  Ran one = run_program(dir, {"-q", "--csv", "alone.csv", "alone.dat", "alone.out"}, "", kStamp);
  auto single = csv_records(dir.read("alone.csv"));
  ASSERT_EQ(single.size(), 1u);
  EXPECT_EQ(single[0]["ACT # STRDS"], rows[4]["strands"]);
  EXPECT_EQ(single[0]["CAMBER (in)"], rows[4]["camber (in)"]);
}

// A deck as some editors save it, with a byte-order mark before its first
// card, is studied as the run reads it: the mark is not part of the first
// card (it was taken for a line before the first problem, and the study
// refused the deck as having none).
TEST(Sweep, ADeckWithAByteOrderMarkIsStudiedAsWithout) {
  Folder dir;
  const std::string deck = example_deck("p1_analysis_typeIV.dat");
  dir.write("plain.dat", deck);
  dir.write("marked.dat", "\xEF\xBB\xBF" + deck);
  for (const char* name : {"plain", "marked"}) {
    Ran r = run_program(dir, {"sweep", std::string(name) + ".dat", "--vary", "LENGTH=60,80", "-q"}, "", kStamp);
    EXPECT_LE(r.status, 3) << name << ": " << r.err;
  }
  EXPECT_EQ(csv_records(dir.read("marked-sweep.csv")).size(), 2u);
  EXPECT_EQ(dir.read("marked-sweep.csv"), dir.read("plain-sweep.csv"));
  EXPECT_EQ(dir.read("marked-sweep.dat"), dir.read("plain-sweep.dat"));
}

TEST(Sweep, RefusesValuesThatDoNotFitAndWithListsOfTheWrongLength) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--vary", "DFM=0.7275"},
       "vorbelt sweep: field DFM (card 1, columns 16-19): \"0.7275\" cannot be written: needs 5 "
       "columns, the field has 4\n"},
      {{"--vary", "TYPE=4,10"},
       "vorbelt sweep: field TYPE (card 3, columns 2-2): \"10\" cannot be written: needs 2 columns, the "
       "field has 1\n"},
      {{"--vary", "WF=84,96,108", "--with", "DFM=1.273,1.455"},
       "vorbelt sweep: --with DFM has 2 values, --vary WF has 3\n"},
      {{"--vary", "NSROW(21)=4"}, "vorbelt sweep: --vary \"NSROW(21)=4\": no card field NSROW(21)\n"},
      // The example's card 8 holds no load: there is no continuation card for the sixth.
      {{"--vary", "XP(6)=10"}, "vorbelt sweep: field XP(6): problem 1 has no card 8 continuation to write it in\n"},
      // Workers as a run counts them.
      {{"--vary", "LENGTH=60", "-j", "9999"},
       "vorbelt sweep: the number of jobs \"9999\" is not a whole number from 0 to 256\n"},
      {{"--vary", "LENGTH=60", "-jx"}, "vorbelt sweep: the number of jobs \"x\" is not a whole number from 0 to 256\n"},
  };
  for (const Case& c : cases) {
    Folder dir;
    dir.write("p1.dat", example_deck("p1_analysis_typeIV.dat"));
    std::vector<std::string> args = {"sweep", "p1.dat"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Ran r = run_program(dir, args, "", kStamp);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_EQ(r.err.substr(0, r.err.find("usage:")), c.message);
    // Nothing was run or written.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"err.txt", "in.txt", "out.txt", "p1.dat"}));
  }
}

TEST(Sweep, OneAndFourWorkersWriteTheSameBytes) {
  Folder dir;
  dir.write("p3.dat", example_deck("p3_design_debond_typeIV.dat"));
  const std::vector<std::string> study = {"sweep", "p3.dat", "--vary", "LENGTH=70:100:5", "--vary",
                                          "FC=5,6,7", "--with", "FCI=4,4.5,5.5", "-q"};
  std::vector<std::string> one = study, four = study, glued = study;
  one.insert(one.end(), {"-o", "one", "-j", "1"});
  four.insert(four.end(), {"-o", "four", "-j", "4"});
  glued.insert(glued.end(), {"-o", "glued", "-j4"});  // as a run takes it: -j4, --jobs=4
  Ran a = run_program(dir, one, "", kStamp);
  Ran b = run_program(dir, four, "", kStamp);
  Ran c = run_program(dir, glued, "", kStamp);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.status, c.status) << c.err;
  EXPECT_LE(a.status, 3) << a.err;
  for (const std::string& ext : kFiles) {
    EXPECT_FALSE(dir.read("one" + ext).empty()) << ext;
    EXPECT_TRUE(dir.read("one" + ext) == dir.read("four" + ext)) << ext << " differs";
    EXPECT_TRUE(dir.read("one" + ext) == dir.read("glued" + ext)) << ext << " differs with -j4";
  }
  // The charts name what the CSV holds: a line per concrete strength.
  const std::string html = dir.read("one.html");
  for (const char* text : {"strands against LENGTH", "FC 5", "FC 6", "FC 7"})
    EXPECT_NE(html.find(text), std::string::npos) << text;
}

// A dense study (over 1,000 variants) draws its lines without dots and
// marks where variants fail with red crosses on the axis: one cross for each
// span at which any line fails, whatever the number of lines failing there,
// as the CSV's rows give them.
TEST(Sweep, ADenseChartMarksEachFailingSpanOnce) {
  Folder dir;
  dir.write("p1.dat", example_deck("p1_analysis_typeIV.dat"));
  Ran r = run_program(dir, {"sweep", "p1.dat", "--vary", "LENGTH=60:159:1", "--vary", "FC=5:7:0.2", "-o", "d",
                            "-q"}, "", kStamp);
  ASSERT_LE(r.status, 3) << r.err;
  std::set<std::string> failing;  // spans where the strands chart has no working value
  size_t rows = 0;
  for (auto& row : csv_records(dir.read("d.csv"))) {
    ++rows;
    if (row["outcome"].rfind("completed", 0) != 0 || row["strands"].empty()) failing.insert(row["LENGTH"]);
  }
  ASSERT_EQ(rows, 1100u);
  ASSERT_GT(failing.size(), 1u);
  ASSERT_LT(failing.size(), 100u);
  const std::string html = dir.read("d.html");
  const size_t begin = html.find("strands against LENGTH");
  ASSERT_NE(begin, std::string::npos);
  const std::string chart = html.substr(begin, html.find("</svg>", begin) - begin);
  EXPECT_EQ(chart.find("<circle"), std::string::npos);  // too many to show one by one
  std::set<std::string> places;
  size_t crosses = 0;
  const std::regex cross("M([-0-9.e]+),[-0-9.e]+l8,8m-8,0l8,-8");
  for (auto m = std::sregex_iterator(chart.begin(), chart.end(), cross); m != std::sregex_iterator(); ++m) {
    ++crosses;
    places.insert((*m)[1]);
  }
  EXPECT_EQ(crosses, failing.size());
  EXPECT_EQ(places.size(), crosses);
}

#ifdef VORBELT_HAVE_XLSX
// Whether PREFIX.xlsx reads back equal to PREFIX.csv, cell by cell, its text
// columns named (tests/sweep/workbook_read_back.py), created at kStamp,
// 1,700,000,000 s after 1970: 14 November 2023, 22:13:20 UTC.
namespace {
bool workbook_reads_back(const std::string& python, const Folder& dir, const std::string& prefix,
                         const std::string& text_columns) {
  const std::string cmd = python + " " + VORBELT_SOURCE_DIR + "/tests/sweep/workbook_read_back.py " +
                          dir.file(prefix + ".xlsx") + " " + dir.file(prefix + ".csv") + " 2023-11-14T22:13:20 " +
                          text_columns;
  return std::system(cmd.c_str()) == 0;
}
}  // namespace
#endif

// PREFIX.xlsx holds the CSV's rows: read back with python3-openpyxl, every
// cell equals its CSV field (tests/sweep/workbook_read_back.py), numbers as
// number cells and text as text. The grid has a value with decimals (DFM,
// varied with WF), a character field (LLCLASS) and spans without a
// solution (empty cells, a reason); the report is a plain run's of the
// generated deck.
#ifdef VORBELT_HAVE_XLSX
TEST(SweepWorkbook, ReadsBackEqualToTheCsv) {
  Folder dir;
  dir.write("p2.dat", example_deck("p2_design_drape_typeV.dat"));
  Ran sweep = run_program(dir, {"sweep", "p2.dat", "--vary", "LENGTH=90,130", "--vary", "WF=84,96", "--with",
                                "DFM=1.273,1.455", "--vary", "LLCLASS=HS,H", "-o", "c", "-q"}, "", kStamp);
  // The Type V beam has no strand pattern at 130 ft: status 3, as a run.
  ASSERT_EQ(sweep.status, 3) << sweep.err;
  Ran plain = run_program(dir, {"-q", "c.dat", "plain.out"}, "", kStamp);
  ASSERT_EQ(plain.status, 3) << plain.err;
  EXPECT_EQ(dir.read("c.out"), dir.read("plain.out"));
  // The five files and no scratch file of the workbook beside them.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"c.csv", "c.dat", "c.html", "c.out", "c.xlsx", "err.txt",
                                                    "in.txt", "out.txt", "p2.dat", "plain.out"}));

  // The varied values in the CSV as typed, the first group slowest.
  auto rows = csv_records(dir.read("c.csv"));
  ASSERT_EQ(rows.size(), 8u);  // 2 spans x 2 spacings x 2 classes
  for (size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k]["LENGTH"], k < 4 ? "90" : "130") << k;
    EXPECT_EQ(rows[k]["WF"], k % 4 < 2 ? "84" : "96") << k;
    EXPECT_EQ(rows[k]["DFM"], k % 4 < 2 ? "1.273" : "1.455") << k;
    EXPECT_EQ(rows[k]["LLCLASS"], k % 2 == 0 ? "HS" : "H") << k;
  }
  Ran help = run_program(dir, {"sweep", "--help"});
  EXPECT_NE(help.out.find("PREFIX.xlsx (the CSV's rows as a workbook)"), std::string::npos) << help.out;

  // The workbook cell by cell, created at the run's stamp.
  const std::string python = openpyxl_python();
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  EXPECT_TRUE(workbook_reads_back(python, dir, "c", "LLCLASS outcome reason pattern 'governing check'"))
      << "the differences are printed above";
}

// A study whose run stops keeps in its workbook the rows before the stop,
// as its CSV does, and says so: the deck's second problem is cut short
// after its first cards, so the run stops in variant 1's second problem,
// with variant 1's first problem written.
TEST(SweepWorkbook, AStoppedRunKeepsTheRowsBeforeTheStop) {
  Folder dir;
  std::string second = example_deck("p2_design_drape_typeV.dat");
  size_t cut = 0;
  for (int line = 0; line < 3; ++line) cut = second.find('\n', cut) + 1;
  dir.write("cut.dat", example_deck("p1_analysis_typeIV.dat") + second.substr(0, cut));
  Ran sweep = run_program(dir, {"sweep", "cut.dat", "--vary", "LENGTH=60,70,80", "-o", "t", "-q"}, "", kStamp);
  ASSERT_EQ(sweep.status, 1) << sweep.err;
  auto rows = csv_records(dir.read("t.csv"));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["variant"], "1");
  EXPECT_EQ(rows[0]["problem"], "1");

  const std::string python = openpyxl_python();
  if (python.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
  EXPECT_TRUE(workbook_reads_back(python, dir, "t", "outcome reason pattern 'governing check'"))
      << "the differences are printed above";
  const std::string status = python +
                             " -c \"import sys, zipfile; sys.exit(b'>stopped<' not in "
                             "zipfile.ZipFile(sys.argv[1]).read('docProps/core.xml'))\" " +
                             dir.file("t.xlsx");
  EXPECT_EQ(std::system(status.c_str()), 0) << "the workbook does not say the run stopped";
}
#else
TEST(SweepWorkbook, NoneWhereTheBuildHasNoLibrary) {
  Folder dir;
  dir.write("p1.dat", example_deck("p1_analysis_typeIV.dat"));
  Ran r = run_program(dir, {"sweep", "p1.dat", "--vary", "LENGTH=80,90", "-o", "s"}, "", kStamp);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(dir.has("s.xlsx"));
  EXPECT_EQ(r.err.find("xlsx"), std::string::npos) << r.err;
  Ran help = run_program(dir, {"sweep", "--help"});
  EXPECT_EQ(help.out.find("xlsx"), std::string::npos) << help.out;
}
#endif


// The four files are outputs of the run: none may be the deck or another
// output in any spelling (a usage error, status 2), an existing one needs
// -f (status 1), and a refusal writes nothing and leaves older files.
TEST(Sweep, OutputsAreCheckedApartAndExistingOnesNeedReplace) {
  struct Case {
    std::vector<std::string> args;
    const char* older;  // a file there before, "" for none
    int status;
    const char* err;
    const char* link = "";  // a symbolic link to `older`
  };
  const Case cases[] = {
      // "-o p1" makes PREFIX.dat the deck itself.
      {{"-o", "p1"}, "", 2,
       "vorbelt: the output file \"p1.dat\" (PREFIX.dat) is the input deck itself; choose another name\n"},
      // The same, spelled through the folder.
      {{"-o", "./p1", "-f"}, "", 2,
       "vorbelt: the output file \"./p1.dat\" (PREFIX.dat) is the input deck itself; choose another name\n"},
      // link.html is a symbolic link to link.csv: one file.
      {{"-o", "link", "-f"}, "link.csv", 2,
       "vorbelt: PREFIX.csv \"link.csv\" and PREFIX.html \"link.html\" are one file; give each output its own\n",
       "link.html"},
      {{}, "p1-sweep.csv", 1,
       "vorbelt: \"p1-sweep.csv\" already exists; give --replace (-f) to replace it\n"},
#ifdef VORBELT_HAVE_XLSX
      // The workbook is one of the files: the same checks.
      {{"-o", "link", "-f"}, "link.out", 2,
       "vorbelt: PREFIX.out \"link.out\" and PREFIX.xlsx \"link.xlsx\" are one file; give each output its own\n",
       "link.xlsx"},
      {{}, "p1-sweep.xlsx", 1,
       "vorbelt: \"p1-sweep.xlsx\" already exists; give --replace (-f) to replace it\n"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    Folder dir;
    dir.write("p1.dat", example_deck("p1_analysis_typeIV.dat"));
    if (*c.older != 0) dir.write(c.older, "older");
    if (*c.link != 0) fs::create_symlink(c.older, dir.file(c.link));
    std::vector<std::string> args = {"sweep", "p1.dat", "--vary", "LENGTH=80,90"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::vector<std::string> before = dir.names();
    Ran r = run_program(dir, args, "", kStamp);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    std::vector<std::string> after = dir.names();
    for (const char* n : {"err.txt", "in.txt", "out.txt"}) std::erase(after, std::string(n));
    EXPECT_EQ(after, before);
    if (*c.older != 0) {
      EXPECT_EQ(dir.read(c.older), "older");
    }
    EXPECT_EQ(dir.read("p1.dat"), example_deck("p1_analysis_typeIV.dat"));
  }
}

// One file that cannot be written (the charts, or the workbook, on a full
// disk) and none is put in place: the older files stay, no temporary is left.
TEST(Sweep, AFileThatCannotBeWrittenPutsNoneInPlace) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const std::string full : {".html", ".xlsx"}) {
    if (std::find(kFiles.begin(), kFiles.end(), full) == kFiles.end()) continue;  // no workbook in this build
    SCOPED_TRACE(full);
    Folder dir;
    dir.write("p1.dat", example_deck("p1_analysis_typeIV.dat"));
    std::vector<std::string> older = study_files("s");
    std::erase(older, "s" + full);
    for (const std::string& n : older) dir.write(n, "older");
    fs::create_symlink("/dev/full", dir.file("s" + full));
    Ran r = run_program(dir, {"sweep", "p1.dat", "--vary", "LENGTH=80,90", "-o", "s", "-f", "-q"}, "", kStamp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vorbelt: cannot write \"s" + full + "\" (PREFIX" + full + "): No space left on device\n");
    for (const std::string& n : older) EXPECT_EQ(dir.read(n), "older") << n;
    EXPECT_TRUE(hidden_files(dir).empty());
  }
}

// An interrupt during the run keeps every older file as it was and leaves
// no temporary file; new files are put in place holding the problems
// finished (the report saying so, a row per problem, the deck whole). The
// command ends with the signal's status.
TEST(Sweep, AnInterruptKeepsOlderFiles) {
  // The files the message names as kept: the report first, then the others
  // in the order the run writes them.
#ifdef VORBELT_HAVE_XLSX
  const std::string kept = "i.out, i.dat, i.csv, i.html and i.xlsx";
#else
  const std::string kept = "i.out, i.dat, i.csv and i.html";
#endif
  for (int sig : {SIGINT, SIGTERM}) {
    for (bool older : {true, false}) {
      SCOPED_TRACE(std::to_string(sig) + (older ? ", older files" : ", new files"));
      Folder dir;
      dir.write("p1.dat", example_deck("p1_analysis_typeIV.dat"));
      if (older)
        for (const std::string& n : study_files("i")) dir.write(n, "older");
      // 7,001 spans, one worker: far longer than the signal takes to arrive.
      pid_t pid = start_program(
          dir, {"sweep", "p1.dat", "--vary", "LENGTH=60:130:0.01", "-o", "i", "-f", "-j", "1"}, "", kStamp);
      ASSERT_GT(pid, 0);
      auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (dir.read("err.txt").find("problem 100 (") == std::string::npos &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      kill(pid, sig);
      EXPECT_EQ(wait_program(pid, 20), 128 + sig);
      const std::string err = dir.read("err.txt");
      std::smatch m;
      ASSERT_TRUE(std::regex_search(
          err, m,
          std::regex(older ? "\nvorbelt: interrupted after problem ([0-9]+); " + kept + " were left as they were\n$"
                           : "\nvorbelt: interrupted after problem ([0-9]+)\n$")))
          << err.substr(err.size() > 300 ? err.size() - 300 : 0);
      const int n = std::stoi(m[1]);
      EXPECT_GE(n, 100);
      EXPECT_LT(n, 7001);
      if (older) {
        for (const std::string& n : study_files("i")) EXPECT_EQ(dir.read(n), "older") << n;
      } else {
        const std::string report = dir.read("i.out");
        const std::string last = "RUN INTERRUPTED AFTER PROBLEM " + std::to_string(n) + "\n";
        EXPECT_TRUE(report.size() > last.size() && report.compare(report.size() - last.size(), last.size(), last) == 0);
        EXPECT_EQ(csv_records(dir.read("i.csv")).size(), static_cast<size_t>(n));
        EXPECT_NE(dir.read("i.dat").find("V7001 LENGTH=130.00 "), std::string::npos);
        for (const std::string& n : study_files("i")) EXPECT_FALSE(dir.read(n).empty()) << n;
      }
      EXPECT_TRUE(hidden_files(dir).empty());
    }
  }
}

// The run summary as for a run: a line per problem, then the totals naming
// the files; --brief keeps only the problems that did not complete; -q
// prints nothing. The files are the same bytes whichever is given.
TEST(Sweep, TheSummaryEndsWithTheFilesWritten) {
  // Type IV (TYPE=4) with 90 and 150 ft spans: the 150 ft span is beyond
  // what a 54 in. beam carries (span/depth 33), so it finds no strands.
#ifdef VORBELT_HAVE_XLSX
  const std::string totals_end = "; report s.out, deck s.dat, CSV s.csv, HTML s.html, workbook s.xlsx\n";
#else
  const std::string totals_end = "; report s.out, deck s.dat, CSV s.csv, HTML s.html\n";
#endif
  std::map<std::string, std::string> bytes;
  for (const char* mode : {"", "--brief", "-q"}) {
    SCOPED_TRACE(mode);
    Folder dir;
    dir.write("p2.dat", example_deck("p2_design_drape_typeV.dat"));
    std::vector<std::string> args = {"sweep", "p2.dat", "--vary", "LENGTH=90,150", "--vary", "TYPE=4", "-o", "s"};
    if (*mode != 0) args.push_back(mode);
    Ran r = run_program(dir, args, "", kStamp);
    EXPECT_EQ(r.status, 3) << r.err;
    const std::vector<std::string> lines = split_lines(r.err);
    if (std::string(mode) == "-q") {
      EXPECT_EQ(r.err, "");
    } else {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(r.err.find("problem 1 ("), std::string(mode) == "--brief" ? std::string::npos : 0u);
      EXPECT_NE(r.err.find("problem 2 ("), std::string::npos);
      EXPECT_TRUE(r.err.size() > totals_end.size() &&
                  r.err.compare(r.err.size() - totals_end.size(), totals_end.size(), totals_end) == 0)
          << r.err;
      EXPECT_NE(r.err.find("\n2 problems: "), std::string::npos) << r.err;
    }
    std::string all;
    for (const std::string& n : study_files("s")) all += dir.read(n) + '\x01';
    bytes[mode] = all;
    EXPECT_TRUE(hidden_files(dir).empty());
  }
  EXPECT_EQ(bytes["--brief"], bytes[""]);
  EXPECT_EQ(bytes["-q"], bytes[""]);
}

// The table's text cells go through the CSV formula guard: a reason that a
// spreadsheet would run as a formula gets a leading apostrophe; the values
// varied (numbers, a minus sign included) are written as typed.
TEST(SweepTable, TextCellsAreGuardedAgainstFormulas) {
  SweepGroup group;
  SweepField field;
  field.name = "DFM";
  field.values = {"-0.25"};
  group.fields = {field};
  const std::vector<SweepVariant> variants = {{{0}}};
  struct Case {
    const char* reason;
    const char* cell;
  };
  const Case cases[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"+1", "'+1"}, {"-1", "'-1"}, {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "\"'\tx\""},  // (a control byte: quoted too)
      {"NO SOLUTION POSSIBLE", "NO SOLUTION POSSIBLE"},
  };
  for (const Case& c : cases) {
    SweepRow row;
    row.variant = 1;
    row.problem = 1;
    row.outcome = "no solution";
    row.reason = c.reason;
    const std::string text = sweep_csv({group}, variants, {row});
    const std::string line = split_lines(text)[1];
    EXPECT_EQ(line.rfind(std::string("1,1,-0.25,no solution,") + c.cell + ",", 0), 0u) << line;
  }
}
