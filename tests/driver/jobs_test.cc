// Several workers: every deck gives the same report bytes, the same stop and
// the same problems handed to the outputs, in the same order, with 1 and 4
// workers. Long decks (more problems than are handed on at once) and stops
// at many places in them show that order and the stop rule hold across the
// hand-overs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "deck/sdata.h"
#include "driver/outputs.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

std::string joined(const std::vector<long>& v) {
  std::string s;
  for (long x : v) {
    s += ' ';
    s += std::to_string(x);
  }
  return s;
}

// Everything an output is handed, written out as one text per problem.
class Recorder : public ProblemOutput {
 public:
  void problem(const FinishedProblem& f) override {
    std::string s = std::to_string(f.position) + " line " + std::to_string(f.first_line) + " [" +
                    std::string(f.state->deck.head.PROBNO.c, 4) + "] mode " +
                    std::to_string(f.state->deck.ANALYSIS) + " " + outcome_name(f.outcome) +
                    " deciding " + std::to_string(f.deciding_message) + " skipped" +
                    joined(f.skipped_lines) + " consumed" + joined(f.consumed_first_cards) + "\n";
    for (const std::string& m : f.messages) s += "  " + m + "\n";
    s += f.report_text;
    seen.push_back(s);
  }
  std::vector<std::string> seen;
};

// An output that has its workers format each problem (its place in the
// run, where it starts, its mode and outcome) and only writes the bytes.
class Formatted : public ProblemOutput {
 public:
  void problem(const FinishedProblem& f) override { write_formatted(*format(f)); }
  std::optional<std::string> format(const FinishedProblem& f) const override {
    return std::to_string(f.position) + " line " + std::to_string(f.first_line) + " mode " +
           std::to_string(f.state->deck.ANALYSIS) + " " + outcome_name(f.outcome) + "\n";
  }
  void write_formatted(std::string_view text) override { written.append(text); }
  std::string written;
};

struct RunResult {
  std::string report;  // the whole report
  std::string stop;    // what stopped the run, "" when it reached the deck's end
  int finished = 0;
  std::vector<std::string> seen;
  std::string formatted;
};

RunResult run_with(const std::string& text, int workers) {
  DeckReader cards(text, "deck.dat");
  Report report;
  Recorder recorder;
  Formatted formatted;
  RunResult r;
  try {
    run_deck(cards, report, fixed_stamp("14-DEC-26", "12:00:00"), {&recorder, &formatted}, r.finished,
             workers);
  } catch (const RunStop& e) {
    r.stop = e.what();
  }
  report.close();
  r.report = report.text();
  r.seen = std::move(recorder.seen);
  r.formatted = std::move(formatted.written);
  return r;
}

// Passes when 1 and 4 workers run the deck alike.
::testing::AssertionResult same_with_four_workers(const std::string& text) {
  const RunResult one = run_with(text, 1);
  const RunResult four = run_with(text, 4);
  if (one.report != four.report)
    return ::testing::AssertionFailure() << "reports differ: " << same_text(four.report, one.report).message();
  if (one.stop != four.stop)
    return ::testing::AssertionFailure() << "stops differ: [" << one.stop << "] [" << four.stop << "]";
  if (one.finished != four.finished || one.seen != four.seen || one.formatted != four.formatted)
    return ::testing::AssertionFailure() << "outputs differ: " << one.finished << " against "
                                         << four.finished << " problems finished";
  return ::testing::AssertionSuccess();
}


}  // namespace

TEST(Jobs, EveryPinnedDeckAloneAndAllInOneLongDeck) {
  std::string all;
  for (const std::string& path : test_decks()) {
    const std::string text = read_file(path);
    EXPECT_TRUE(same_with_four_workers(text)) << path;
    all += text;
  }
  // Three times over: more problems than the workers are handed at once.
  const std::string longer = all + all + all;
  const RunResult one = run_with(longer, 1);
  EXPECT_GT(one.finished, 40);
  EXPECT_EQ(one.stop, "");
  EXPECT_TRUE(same_with_four_workers(longer));
}

// The workers read each problem from the lines before the next line with
// "*" in column 1, with the mode switch the problem before it left; the
// writer reads again whatever was read on a wrong guess. Long decks of the
// examples where most problems leave the mode switch blank (column 2 of
// card "1": the previous problem's) and a few set it, and where problems
// short of a card take the next problem's first card as it: every problem
// in the same mode, at the same place, as with one worker.
TEST(Jobs, ProblemsReadOnAWrongGuessAreReadAgain) {
  const std::vector<std::vector<std::string>> examples = example_deck_lines();
  std::mt19937 rng(20261215);
  for (const bool short_of_cards : {false, true}) {
    std::string deck;
    int set = 0;
    for (int k = 0; k < 300; ++k) {
      std::vector<std::string> lines = examples[static_cast<size_t>(k % 3)];
      for (std::string& line : lines)
        if (line.size() > 1 && line[0] == '1') line[1] = rng() % 9 == 0 ? "AD"[set++ % 2] : ' ';
      // Card "8" left out: the next problem's first card is read in its place.
      if (short_of_cards && k % 11 == 5) lines.pop_back();
      for (const std::string& line : lines) deck += line + "\n";
    }
    const RunResult one = run_with(deck, 1);
    EXPECT_EQ(one.stop, "");
    EXPECT_GT(set, 20);
    // Both modes were run, some problems in a mode they did not set.
    EXPECT_NE(one.formatted.find(" mode 0 "), std::string::npos);
    EXPECT_NE(one.formatted.find(" mode 1 "), std::string::npos);
    if (short_of_cards) {
      EXPECT_LT(one.finished, 300);
    }
    EXPECT_TRUE(same_with_four_workers(deck)) << (short_of_cards ? "short of cards" : "modes");
  }
}

// The long deck cut short at many places (the deck ends inside a problem),
// and with a field that cannot be read put into one problem at many places:
// every problem before the stop is written and handed on, none after it.
TEST(Jobs, StopsAnywhereInALongDeck) {
  std::string all;
  for (const std::string& path : test_decks()) all += read_file(path);
  const std::vector<std::string> lines = lines_of(all + all);
  int stops = 0;
  for (size_t cut = 3; cut < lines.size(); cut += 41) {
    std::string shorter;
    for (size_t k = 0; k < cut; ++k) shorter += lines[k] + "\n";
    EXPECT_TRUE(same_with_four_workers(shorter)) << "cut after line " << cut;
    if (!run_with(shorter, 1).stop.empty()) ++stops;
  }
  for (size_t at = 1; at < lines.size(); at += 37) {
    if (lines[at].empty() || lines[at][0] == '*') continue;
    std::vector<std::string> changed = lines;
    changed[at].resize(std::max<size_t>(changed[at].size(), 12), ' ');
    changed[at].replace(6, 3, "x.y");  // inside a number on every card but the first
    std::string text;
    for (const std::string& l : changed) text += l + "\n";
    EXPECT_TRUE(same_with_four_workers(text)) << "field spoilt on line " << at + 1;
    if (!run_with(text, 1).stop.empty()) ++stops;
  }
  EXPECT_GT(stops, 20);  // the cases above are stops indeed, most of them
}

// The seeded mutations of the robustness test, each alone and in long decks
// of fifty: 3,000 mutants drawn in one seeded sequence, run in ten parts of
// 300 (six long decks each) that ctest can spread over cores.
constexpr int kMutants = 3000;
constexpr int kMutantParts = 10;

const std::vector<std::string>& seeded_mutants() {
  static const std::vector<std::string> mutants = [] {
    const std::vector<std::vector<std::string>> decks = example_deck_lines();
    std::mt19937 rng(20261214);
    std::vector<std::string> out;
    out.reserve(kMutants);
    for (int k = 0; k < kMutants; ++k) out.push_back(mutate_deck(decks[k % 3], rng));
    return out;
  }();
  return mutants;
}

class SeededMutations : public ::testing::TestWithParam<int> {};

TEST_P(SeededMutations, AloneAndInLongDecks) {
  const std::vector<std::string>& mutants = seeded_mutants();
  constexpr int per_part = kMutants / kMutantParts;
  static_assert(per_part % 50 == 0, "a part holds whole long decks");
  std::string group;
  for (int k = GetParam() * per_part; k < (GetParam() + 1) * per_part; ++k) {
    const std::string& text = mutants[static_cast<size_t>(k)];
    ASSERT_TRUE(same_with_four_workers(text)) << "mutant " << k << ":\n" << text;
    group += text;
    if (k % 50 == 49) {
      ASSERT_TRUE(same_with_four_workers(group)) << "mutants " << k - 49 << " to " << k;
      group.clear();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Jobs, SeededMutations, ::testing::Range(0, kMutantParts));
