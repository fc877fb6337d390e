// Whole reports: each deck of the pinned set is run in memory with a fixed
// run stamp and its whole report compared byte for byte with the report
// pinned beside it in tests/decks/pinned (NAME.out for NAME.dat). The decks
// are the examples, the regression decks and the small decks of the pinned
// folder itself; the figures checked by hand are listed in its README.
//
// Beside each report the same run's JSON document and CSV file are pinned
// (NAME.json, NAME.csv), so that a value written under the wrong key or with
// the wrong unit is caught; the key values of those were checked by hand too.
//
// VORBELT_GOLDEN=write rewrites the pinned files instead of comparing
// (`make golden`); a changed pinned file must be explained in its commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "csv/csv_output.h"
#include "deck/sdata.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "json/json_output.h"
#include "json/run_with_outputs.h"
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

// The JSON document and the CSV file of a whole deck, from one run with a
// fixed stamp; the deck is named by its file name alone.
struct Data {
  std::string json, csv;
};
Data data_of(const std::string& path) {
  std::FILE* jf = std::tmpfile();
  std::FILE* cf = std::tmpfile();
  JsonOutput json(jf);
  CsvOutput csv(cf);
  run_with_outputs(read_file(path), fs::path(path).filename().string(), {&json, &csv});
  Data d{file_text(jf), file_text(cf)};
  std::fclose(jf);
  std::fclose(cf);
  return d;
}

bool writing_golden() {
  const char* mode = std::getenv("VORBELT_GOLDEN");
  return mode != nullptr && std::string(mode) == "write";
}


class Pinned : public ::testing::TestWithParam<std::string> {};

TEST_P(Pinned, WholeReportIsThePinnedOne) {
  const fs::path deck = GetParam();
  const std::string pinned = kPinned + "/" + deck.stem().string() + ".out";
  const std::string actual = report_of(deck.string());
  if (writing_golden()) {
    std::ofstream(pinned, std::ios::binary) << actual;
    return;
  }
  ASSERT_TRUE(fs::exists(pinned)) << "no pinned report " << pinned << " (make golden)";
  EXPECT_TRUE(same_text(actual, read_file(pinned))) << deck.filename().string();
}

TEST_P(Pinned, JsonAndCsvAreThePinnedOnes) {
  const fs::path deck = GetParam();
  const std::string stem = kPinned + "/" + deck.stem().string();
  const Data actual = data_of(deck.string());
  if (writing_golden()) {
    std::ofstream(stem + ".json", std::ios::binary) << actual.json;
    std::ofstream(stem + ".csv", std::ios::binary) << actual.csv;
    return;
  }
  for (const auto& [ext, text] : {std::pair{".json", &actual.json}, std::pair{".csv", &actual.csv}}) {
    const std::string pinned = stem + ext;
    ASSERT_TRUE(fs::exists(pinned)) << "nothing pinned at " << pinned << " (make golden)";
    EXPECT_TRUE(*text == read_file(pinned)) << pinned << " differs (make golden shows how)";
  }
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Decks, Pinned, ::testing::ValuesIn(test_decks()), test_name);

// The key values of the pinned JSON and CSV, worked out by hand (the pinned
// folder's README gives the arithmetic): each under its key, with its unit.
using Json = nlohmann::json;

const Json& moment_row(const Json& problem, const std::string& name) {
  for (const Json& row : problem.at("moments"))
    if (row.at("name") == name) return row;
  throw std::runtime_error("no moment row " + name);
}

TEST(PinnedData, KeyValuesAreTheHandValues) {
  struct Moment {
    const char* deck;
    const char* name;  // the moment row at midspan, kip-ft
    double hand;
  };
  const Moment moments[] = {
      {"p1_analysis_typeIV", "MBEAM", 789.0 / 144 * 0.15 * 90 * 90 / 8},  // w L^2/8 = 832.148
      {"p1_analysis_typeIV", "MWDLNC", 0.83 * 90 * 90 / 8},               // 840.375
      {"p_loads", "MPLOAD", 50 + 100 + 125 + 100 + 50 + 31.25 + 31.25},   // sum P a/2 = 487.5
      {"p_loads", "MBEAM", 559.5 / 144 * 0.15 * 50 * 50 / 8},             // 182.129
      {"railroad_e80", "MLL", 2588.0},     // Cooper E80, 60 ft, per rail
      {"shallow_type_i", "MLL", (12 * 7.5 + 12 * 11.0 / 2) * 1.3},  // military, 202.8
      {"user_section", "MBEAM", 610.0 / 144 * 0.15 * 70 * 70 / 8},  // 389.193
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::string(m.deck) + " " + m.name);
    const Json doc = Json::parse(read_file(kPinned + "/" + m.deck + ".json"));
    const Json& row = moment_row(doc.at("problems").at(0), m.name);
    EXPECT_EQ(row.at("unit"), "kip-ft");
    EXPECT_NEAR(row.at("values").at("0.50").get<double>(), m.hand, 0.01);
  }

  const Json p1 = Json::parse(read_file(kPinned + "/p1_analysis_typeIV.json")).at("problems").at(0);
  const Json& beam = p1.at("section").at("beam");
  EXPECT_NEAR(beam.at("W").get<double>(), 789.0 / 144 * 0.15, 1e-6);  // self-weight
  EXPECT_EQ(beam.at("units").at("W"), "kip/ft");
  const Json& strands = p1.at("strands");
  EXPECT_EQ(strands.at("NSUSED"), 32);
  EXPECT_EQ(strands.at("units").at("NSUSED"), "strands");
  // Strand centroid 124/32 in above the bottom, beam centroid 24.7338 in.
  EXPECT_NEAR(strands.at("ECL").get<double>(), 24.7338 - 124.0 / 32, 1e-4);
  EXPECT_EQ(strands.at("units").at("ECL"), "in");
  const Json user = Json::parse(read_file(kPinned + "/user_section.json")).at("problems").at(0);
  EXPECT_EQ(user.at("section").at("beam").at("A"), 360 + 128 + 72 + 32 + 18);
  EXPECT_EQ(user.at("section").at("beam").at("units").at("A"), "sq in");

  struct Cell {
    const char* deck;
    const char* column;  // header, unit included
    const char* hand;    // as the report prints it
  };
  const Cell cells[] = {
      {"p1_analysis_typeIV", "LENGTH (ft)", "90.000"},
      {"p1_analysis_typeIV", "ACT # STRDS", "32"},
      {"p1_analysis_typeIV", "E @ C.L. (in)", "20.859"},     // 24.734 - 124/32
      {"p1_analysis_typeIV", "DRAPED STRDS", "8"},
      {"p_loads", "ACT # STRDS", "28"},
      {"p_loads", "E @ C.L. (in)", "15.416"},                 // 20.273 - 136/28
      {"user_section", "E @ C.L. (in)", "16.994"},            // 20.686 - 96/26
  };
  for (const Cell& c : cells) {
    SCOPED_TRACE(std::string(c.deck) + " " + c.column);
    const auto records = csv_rows(read_file(kPinned + "/" + c.deck + ".csv"));
    ASSERT_GE(records.size(), 2u);
    const auto& head = records[0];
    const auto at = std::find(head.begin(), head.end(), c.column);
    ASSERT_NE(at, head.end()) << "no column " << c.column;
    EXPECT_EQ(records[1].at(static_cast<size_t>(at - head.begin())), c.hand);
  }
}

// Every pinned report belongs to a deck that is still run.
TEST(PinnedSet, NoReportWithoutItsDeck) {
  std::vector<std::string> stems;
  for (const std::string& d : test_decks()) stems.push_back(fs::path(d).stem().string());
  for (const auto& e : fs::directory_iterator(kPinned))
    if (e.path().extension() == ".out" || e.path().extension() == ".json" ||
        e.path().extension() == ".csv") {
      EXPECT_NE(std::find(stems.begin(), stems.end(), e.path().stem().string()), stems.end())
          << e.path().filename().string();
    }
}

}  // namespace
