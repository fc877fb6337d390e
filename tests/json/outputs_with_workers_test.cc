// Several workers format the outputs beside the report (JSON, CSV, HTML),
// each problem on the thread that computed it, and judge each problem's
// outcome there: every output's bytes, and what an output that formats on
// the writing thread is handed, are the same with 1 and 4 workers, on the
// example and pinned decks, on all of them in one long deck, on a deck
// generated from mutated examples, and on decks cut short (a stopped run).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "csv/csv_output.h"
#include "driver/outputs.h"
#include "driver/run.h"
#include "html/html_output.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "json/json_output.h"
#include "support.h"
#include "verdict/stage.h"

namespace fs = std::filesystem;

namespace {

// Takes each problem on the writing thread (offers no format()): what it is
// handed, outcome included, must not depend on the workers.
class Handed : public ProblemOutput {
 public:
  void problem(const FinishedProblem& f) override {
    seen += std::to_string(f.position) + " " + outcome_name(f.outcome) + " " +
            std::to_string(f.deciding_message) + "\n";
  }
  std::string seen;
};

// A scratch file's text; the file closed.
std::string contents(std::FILE* f) {
  std::string s = file_text(f);
  std::fclose(f);
  return s;
}

struct Outputs {
  std::string report, json, csv, html, handed;
};

Outputs run_with(const std::string& text, int workers) {
  std::FILE* jf = std::tmpfile();
  std::FILE* cf = std::tmpfile();
  std::FILE* hf = std::tmpfile();
  Outputs out;
  {
    JsonOutput json(jf);
    CsvOutput csv(cf);
    HtmlOutput html(hf, problem_json);
    Handed handed;
    const std::vector<ProblemOutput*> outputs{&json, &csv, &html, &handed};
    DeckReader cards(text, "deck.dat");
    Report report;
    const RunStamp stamp = fixed_stamp("14-DEC-26", "12:00:00");
    const RunInfo info{"vorbelt", "0.0.0", "deck.dat", stamp, {}};
    for (ProblemOutput* o : outputs) o->begin_run(info);
    int finished = 0;
    bool stopped = false;
    try {
      run_deck(cards, report, stamp, outputs, finished, workers, judge_outcome);
    } catch (const RunStop&) {
      stopped = true;
    }
    for (ProblemOutput* o : outputs) o->end_run(stopped);
    report.close();
    out.report = report.text();
    out.handed = handed.seen;
  }
  out.json = contents(jf);
  out.csv = contents(cf);
  out.html = contents(hf);
  return out;
}

::testing::AssertionResult same_with_four_workers(const std::string& text) {
  const Outputs one = run_with(text, 1);
  const Outputs four = run_with(text, 4);
  const struct {
    const char* name;
    const std::string& a;
    const std::string& b;
  } files[] = {{"report", one.report, four.report}, {"JSON", one.json, four.json},
               {"CSV", one.csv, four.csv},          {"HTML", one.html, four.html},
               {"handed", one.handed, four.handed}};
  for (const auto& f : files)
    if (f.a != f.b) return ::testing::AssertionFailure() << "the " << f.name << " differs";
  if (one.json.empty() || one.csv.empty() || one.html.empty())
    return ::testing::AssertionFailure() << "an output is empty";
  return ::testing::AssertionSuccess();
}


}  // namespace

TEST(OutputsWithWorkers, EveryTestDeckAloneAndAllInOneLongDeck) {
  std::string all;
  for (const std::string& path : test_decks()) {
    const std::string text = read_file(path);
    EXPECT_TRUE(same_with_four_workers(text)) << path;
    all += text;
  }
  // More problems than the workers are handed at once.
  EXPECT_TRUE(same_with_four_workers(all + all + all));
}

// A generated deck: 150 test decks drawn in a seeded order into one deck
// (problems rejected, without a solution, failing a check and completed side
// by side), whole and cut short at a few places (a stopped run's outputs).
TEST(OutputsWithWorkers, GeneratedDeckWholeAndCutShort) {
  std::vector<std::string> decks;
  for (const std::string& path : test_decks()) decks.push_back(read_file(path));
  std::mt19937 rng(31);
  std::string deck;
  for (int k = 0; k < 150; ++k) deck += decks[rng() % decks.size()];
  EXPECT_TRUE(same_with_four_workers(deck));
  const std::vector<std::string> lines = lines_of(deck);
  for (size_t cut = lines.size() / 7; cut < lines.size(); cut += lines.size() / 5) {
    std::string shorter;
    for (size_t k = 0; k < cut; ++k) shorter += lines[k] + "\n";
    EXPECT_TRUE(same_with_four_workers(shorter)) << "cut after line " << cut;
  }
}
