// In-process timing of one problem kind at a time, so that a slow routine
// shows up by the kind of problem that runs it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "deck/sdata.h"
#include "driver/run.h"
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

void Analysis(benchmark::State& s) { run_problem(s, "p1_analysis_typeIV.dat"); }
void DrapingDesign(benchmark::State& s) { run_problem(s, "p2_design_drape_typeV.dat"); }
void DebondingDesign(benchmark::State& s) { run_problem(s, "p3_design_debond_typeIV.dat"); }

}  // namespace

BENCHMARK(Analysis);
BENCHMARK(DrapingDesign);
BENCHMARK(DebondingDesign);
BENCHMARK_MAIN();
