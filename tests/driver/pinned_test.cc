// Whole reports: each deck of the pinned set is run in memory with a fixed
// run stamp and its whole report compared byte for byte with the report
// pinned beside it in tests/decks/pinned (NAME.out for NAME.dat). The decks
// are the examples, the regression decks and the small decks of the pinned
// folder itself; the figures checked by hand are listed in its README.
//
// VORBELT_GOLDEN=write rewrites the pinned reports instead of comparing
// (`make golden`); a changed pinned report must be explained in its commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "deck/sdata.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "support.h"

namespace fs = std::filesystem;

namespace {

const std::string kSource = VORBELT_SOURCE_DIR;
const std::string kPinned = kSource + "/tests/decks/pinned";

// The report of a whole deck; a stopped run ends the text with one line
// naming the reason, so that stops are pinned too.
std::string report_of(const std::string& path) {
  std::string text = read_file(path);
  DeckReader cards(text, fs::path(path).filename().string());
  Report report;
  std::string stop;
  try {
    run_deck(cards, report, fixed_stamp());
  } catch (const RunStop& e) {
    stop = e.what();
  }
  report.close();
  std::string out = report.text();
  if (!stop.empty()) out += "*** run stopped: " + stop + "\n";
  return out;
}

std::vector<std::string> pinned_decks() {
  std::vector<std::string> decks;
  for (const char* dir : {"/examples", "/tests/decks/regress", "/tests/decks/pinned"})
    for (const auto& e : fs::directory_iterator(kSource + dir))
      if (e.path().extension() == ".dat") decks.push_back(e.path().string());
  std::sort(decks.begin(), decks.end());
  return decks;
}

class Pinned : public ::testing::TestWithParam<std::string> {};

TEST_P(Pinned, WholeReportIsThePinnedOne) {
  const fs::path deck = GetParam();
  const std::string pinned = kPinned + "/" + deck.stem().string() + ".out";
  const std::string actual = report_of(deck.string());
  const char* mode = std::getenv("VORBELT_GOLDEN");
  if (mode != nullptr && std::string(mode) == "write") {
    std::ofstream(pinned, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(pinned)) << "no pinned report " << pinned << " (make golden)";
  EXPECT_TRUE(same_text(actual, read_file(pinned))) << deck.filename().string();
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Decks, Pinned, ::testing::ValuesIn(pinned_decks()), test_name);

// Every pinned report belongs to a deck that is still run.
TEST(PinnedSet, NoReportWithoutItsDeck) {
  std::vector<std::string> stems;
  for (const std::string& d : pinned_decks()) stems.push_back(fs::path(d).stem().string());
  for (const auto& e : fs::directory_iterator(kPinned))
    if (e.path().extension() == ".out") {
      EXPECT_NE(std::find(stems.begin(), stems.end(), e.path().stem().string()), stems.end())
          << e.path().filename().string();
    }
}

}  // namespace
