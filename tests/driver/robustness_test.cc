// Whole runs on damaged decks: seeded mutations of the example decks and the
// regression decks kept from fuzzing. Every run must end (normally or with a
// stopped run) without a fault; the sanitizer build checks memory and
// undefined behaviour on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "deck/sdata.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "support.h"

namespace {

// Runs a deck in memory; returns the seconds it took.
double run_text(const std::string& text) {
  auto start = std::chrono::steady_clock::now();
  DeckReader cards(text, "mutant.dat");
  Report report;
  try {
    run_deck(cards, report, fixed_stamp("14-DEC-26", "12:00:00"));
  } catch (const RunStop&) {
  }
  report.close();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(Robustness, SeededMutationsOfTheExampleDecksAllEnd) {
  const std::vector<std::vector<std::string>> decks = example_deck_lines();
  std::mt19937 rng(20261214);
  double slowest = 0.0;
  for (int k = 0; k < 3000; ++k) {
    std::string text = mutate_deck(decks[k % 3], rng);
    double seconds = run_text(text);
    if (seconds > slowest) slowest = seconds;
    ASSERT_LT(seconds, 5.0) << "mutant " << k << " took " << seconds << " s:\n" << text;
  }
  RecordProperty("slowest_seconds", std::to_string(slowest));
}

TEST(Robustness, RegressionDecksAllEnd) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(VORBELT_SOURCE_DIR) / "tests" / "decks" / "regress";
  int n = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".dat") continue;
    ++n;
    double seconds = run_text(read_file(entry.path().string()));
    EXPECT_LT(seconds, 5.0) << entry.path();
  }
  EXPECT_GT(n, 0);
}

// A design asking for two more strands when the strand count can only fall
// back to the most the stresses allow (losses given, so the count is never
// taken past that): the pass would repeat itself for ever; it ends instead.
TEST(Robustness, DesignRedoThatCannotAddStrandsEnds) {
  std::string text = read_file(std::string(VORBELT_SOURCE_DIR) +
                               "/tests/decks/regress/design_redo_without_more_strands.dat");
  DeckReader cards(text, "redo.dat");
  Report report;
  run_deck(cards, report, fixed_stamp("14-DEC-26", "12:00:00"));
  report.close();
  std::vector<std::string> lines = split_lines(report.text());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "NO SOLUTION POSSIBLE");
}
