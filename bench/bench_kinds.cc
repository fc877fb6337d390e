// In-process timing of one problem kind at a time, so that a slow routine
// shows up by the kind of problem that runs it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "csv/csv_output.h"
#include "deck/sdata.h"
#include "driver/problem.h"
#include "driver/run.h"
#include "driver/setup.h"
#include "json/json_output.h"
#include "io/card.h"
#include "io/report.h"


namespace {

std::string example(const char* name) {
  std::ifstream in(std::string(VORBELT_SOURCE_DIR) + "/examples/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void run_problem(benchmark::State& state, const char* name) {
  const std::string deck = example(name);
  RunStamp stamp;
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = "14-DEC-26"[k - 1];
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = "12:00:00"[k - 1];
  size_t bytes = 0;
  for (auto _ : state) {
    DeckReader cards(deck, name);
    Report report;
    run_deck(cards, report, stamp);
    report.close();
    bytes += report.text().size();
    benchmark::DoNotOptimize(report.text().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The outputs beside the report alone: the JSON object and the CSV record of
// one finished problem.
void write_outputs(benchmark::State& state, const char* name) {
  const std::string deck = example(name);
  RunStamp stamp;
  auto p = std::make_unique<Problem>();
  start_problem(*p);
  DeckReader cards(deck, name);
  Report report;
  SDATA(stamp, cards, report, p->deck, p->STATUS, &p->read);
  if (SETUP(*p, report)) PASS(*p, report);
  FinishedProblem finished;
  finished.position = 1;
  finished.first_line = 1;
  finished.state = p.get();
  size_t bytes = 0;
  std::string json;  // reused, as the writer reuses its buffer
  for (auto _ : state) {
    json.clear();
    write_problem_json(json, finished);
    std::string csv = csv_row(finished);
    bytes += json.size() + csv.size();
    benchmark::DoNotOptimize(json.data());
    benchmark::DoNotOptimize(csv.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void Analysis(benchmark::State& s) { run_problem(s, "p1_analysis_typeIV.dat"); }
void AnalysisJsonCsv(benchmark::State& s) { write_outputs(s, "p1_analysis_typeIV.dat"); }
void DesignJsonCsv(benchmark::State& s) { write_outputs(s, "p2_design_drape_typeV.dat"); }
void DrapingDesign(benchmark::State& s) { run_problem(s, "p2_design_drape_typeV.dat"); }
void DebondingDesign(benchmark::State& s) { run_problem(s, "p3_design_debond_typeIV.dat"); }

}  // namespace

BENCHMARK(Analysis);
BENCHMARK(DrapingDesign);
BENCHMARK(DebondingDesign);
BENCHMARK(AnalysisJsonCsv);
BENCHMARK(DesignJsonCsv);
BENCHMARK_MAIN();
