// The load rating against hand values: the worked example of docs/rating.md,
// the inventory factor at 1 where the capacity meets the required moment,
// the ratio of the two levels, scaling with the live load, the problems
// without a rating, and the same outputs whatever the number of jobs.
#include "rating/rating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cli/process.h"
#include "cli/summary.h"
#include "json/run_with_outputs.h"
#include "support.h"

namespace {

// Each finished problem's rating with a copy of its state.
struct Rated {
  Problem state;
  Outcome outcome;
  Rating rating;
  std::string summary;
};

class KeepRatings : public ProblemOutput {
 public:
  explicit KeepRatings(std::vector<Rated>& out) : out_(out) {}
  void problem(const FinishedProblem& f) override {
    out_.push_back({*f.state, f.outcome, rate_problem(f), summary_line(f)});
  }

 private:
  std::vector<Rated>& out_;
};

std::vector<Rated> rate_deck(const std::string& deck) {
  std::vector<Rated> out;
  KeepRatings keep(out);
  run_with_outputs(deck, "rating.dat", {&keep});
  return out;
}

std::string p1() { return example_deck("p1_analysis_typeIV.dat"); }

// The example with columns [first, first + text.size()) of its span card
// (the deck's second line) replaced.
std::string p1_span(int first, const std::string& text) {
  std::vector<std::string> c = lines_of(p1());
  c[1].replace(static_cast<size_t>(first - 1), text.size(), text);
  return deck_of(c);
}

}  // namespace

// docs/rating.md works the example deck by hand from its printed rows:
// MNCTOT = MBEAM + MWDLNC, MWDLC, MLL, MUFURN from the moment and results
// pages, FFTOP and FFBOT from "FINAL STRESSES", SBC = 16570.2 and
// STC = 41926.3 from the composite properties, SFB = -0.465, SFT = 0.4 x 6.
TEST(Rating, WorkedExampleAgainstHandValues) {
  const std::vector<Rated> r = rate_deck(p1());
  ASSERT_EQ(r.size(), 1u);
  const Rating& rt = r[0].rating;
  ASSERT_TRUE(rt.rated);
  struct Row {
    int station;
    float strength_inventory, strength_operating, service_tension, service_compression;
  };
  // Hand values (docs/rating.md). Strength from moments printed to 0.001
  // kip-ft: within 0.0001. Service from stresses printed to 0.001 ksi: the
  // live-load stress at midspan is 0.870 ksi bottom, 0.344 ksi top, so a
  // half digit moves the factors by 0.0006 and 0.0015.
  const Row rows[] = {
      {6, 1.835817f, 3.059743f, 1.691284f, 4.300969f},   // 0.25 L
      {10, 1.338800f, 2.231417f, 1.036759f, 2.671220f},  // 0.45 L
      {11, 1.329010f, 2.215050f, 1.011492f, 2.602180f},  // 0.50 L
  };
  for (const Row& row : rows) {
    const StationRating& s = rt.stations(row.station);
    SCOPED_TRACE(row.station);
    ASSERT_TRUE(s.rated);
    EXPECT_NEAR(s.strength_inventory, row.strength_inventory, 1e-4f);
    EXPECT_NEAR(s.strength_operating, row.strength_operating, 1e-4f);
    EXPECT_NEAR(s.service_tension, row.service_tension, 7e-4f);
    EXPECT_NEAR(s.service_compression, row.service_compression, 2e-3f);
  }
  // The bearing carries no live-load moment: no factor.
  EXPECT_FALSE(rt.stations(1).rated);
  // Inventory: the bottom fibre at midspan; operating: strength at midspan.
  EXPECT_EQ(rt.inventory.check, RatingCheck::service_tension);
  EXPECT_EQ(rt.inventory.station, 11);
  EXPECT_NEAR(rt.inventory.tons, 1.011492f * 36.0f, 0.03f);
  EXPECT_EQ(rt.operating.check, RatingCheck::strength);
  EXPECT_EQ(rt.operating.station, 11);
  EXPECT_NEAR(rt.operating.tons, 2.215050f * 36.0f, 0.01f);
  // 1.0115 x 20 = 20.23; 2.2150 x 20 = 44.30.
  EXPECT_EQ(r[0].summary, "problem 1 (P1, line 1, analysis): completed: eccentricity at 0.50 L, 0.994; RF inv 1.01 (HS 20.2) op 2.21 (HS 44.3)");
}

// Where the capacity MUFURN meets the required moment MUREQ within 0.1
// percent the inventory factor is 1 within 0.1 percent, and it is below 1
// exactly where the engine found the capacity short. The beams are the
// example with the gap at midspan, MUFURN - MUREQ = 6173.908 - 5317.361 =
// 856.547 kip-ft, closed by hand: a sidewalk load of 856.547 / (2.1667 x
// 1012.5) = 0.3904 k/ft (1012.5 = 90 x 90 / 8), or 0.6508 k/ft more
// composite dead load (1.3 x 1012.5 per k/ft).
TEST(Rating, InventoryFactorIsOneWhereTheCapacityMeetsTheRequiredMoment) {
  struct Beam {
    const char* name;
    int column;  // first column of the field on the span card
    const char* value;
    bool short_expected;  // the engine finds MUFURN < MUREQ
    bool close_expected;  // MUREQ within 0.1 percent of MUFURN at midspan
  };
  const Beam beams[] = {
      {"sidewalk 0.390", 36, ".390", false, true},  // MUREQ 6172.92: 0.016 percent under
      {"sidewalk 0.391", 36, ".391", true, true},   // MUREQ 6175.11: 0.020 percent over
      {"WDLC 1.06", 32, "1.06", false, true},       // MUREQ 6172.93
      {"WDLC 1.07", 32, "1.07", true, false},       // MUREQ 6186.09: 0.2 percent over
  };
  for (const Beam& b : beams) {
    SCOPED_TRACE(b.name);
    const std::vector<Rated> r = rate_deck(p1_span(b.column, b.value));
    ASSERT_EQ(r.size(), 1u);
    const Problem& p = r[0].state;
    const Rating& rt = r[0].rating;
    ASSERT_TRUE(rt.rated);
    EXPECT_EQ(p.res.MUSHORT == 1, b.short_expected);
    int close = 0;
    bool any_below = false;
    for (int s = 1; s <= NSTATIONS; ++s) {
      const StationRating& st = rt.stations(s);
      if (!st.rated) continue;
      const float furn = p.res.MUFURN(s), reqd = p.res.MUREQ(s);
      EXPECT_EQ(st.strength_inventory < 1.0f, furn < reqd) << "station " << s;
      any_below = any_below || st.strength_inventory < 1.0f;
      if (std::fabs(reqd - furn) <= 0.001f * furn) {
        ++close;
        EXPECT_NEAR(st.strength_inventory, 1.0f, 0.001f) << "station " << s;
      }
    }
    EXPECT_EQ(close >= 1, b.close_expected);
    EXPECT_EQ(any_below, p.res.MUSHORT == 1);
  }
}

// Without sidewalk load both strength levels leave the same capacity for
// the live load, so operating / inventory = 2.1667 / 1.3 at every station.
TEST(Rating, OperatingOverInventoryIsTheRatioOfTheLiveLoadFactors) {
  const std::string decks[] = {p1(), example_deck("p2_design_drape_typeV.dat"),
                               example_deck("p3_design_debond_typeIV.dat"), p1_span(32, "1.06"),
                               p1_span(3, "H ")};
  for (const std::string& deck : decks) {
    for (const Rated& r : rate_deck(deck)) {
      ASSERT_TRUE(r.rating.rated);
      ASSERT_EQ(r.state.deck.WSWK, 0.0f);
      for (int s = 2; s <= NSTATIONS; ++s) {
        const StationRating& st = r.rating.stations(s);
        ASSERT_TRUE(st.rated);
        EXPECT_NEAR(st.strength_operating / st.strength_inventory, 2.1667f / 1.3f, 2e-6f) << s;
      }
      EXPECT_EQ(r.rating.operating.check, RatingCheck::strength);
    }
  }
}

// The live load of HS 10 is half that of HS 20 (every axle and the lane
// load scale with the class number) and nothing else changes in an
// analysis without sidewalk load: every factor doubles and the rating in
// tons stays (twice the factor of a vehicle half as heavy). The H class
// rates the two-axle truck of N tons.
TEST(Rating, FactorsScaleInverselyWithTheLiveLoad) {
  const std::vector<Rated> hs20 = rate_deck(p1());
  const std::vector<Rated> hs10 = rate_deck(p1_span(5, "10"));
  ASSERT_EQ(hs20.size(), 1u);
  ASSERT_EQ(hs10.size(), 1u);
  const Rating& a = hs20[0].rating;
  const Rating& b = hs10[0].rating;
  ASSERT_TRUE(b.rated);
  for (int s = 2; s <= NSTATIONS; ++s) {
    SCOPED_TRACE(s);
    const StationRating& x = a.stations(s);
    const StationRating& y = b.stations(s);
    EXPECT_NEAR(y.strength_inventory / x.strength_inventory, 2.0f, 1e-5f);
    EXPECT_NEAR(y.strength_operating / x.strength_operating, 2.0f, 1e-5f);
    EXPECT_NEAR(y.service_tension / x.service_tension, 2.0f, 1e-4f);
    EXPECT_NEAR(y.service_compression / x.service_compression, 2.0f, 1e-4f);
  }
  EXPECT_EQ(b.inventory.station, a.inventory.station);
  EXPECT_EQ(b.inventory.check, a.inventory.check);
  EXPECT_NEAR(b.inventory.tons, a.inventory.tons, 1e-4f * a.inventory.tons);
  EXPECT_NEAR(b.operating.tons, a.operating.tons, 1e-4f * a.operating.tons);

  // H 20: a 20-ton two-axle truck; the class is the factor times 20.
  const std::vector<Rated> h20 = rate_deck(p1_span(3, "H "));
  ASSERT_EQ(h20.size(), 1u);
  const Rating& h = h20[0].rating;
  ASSERT_TRUE(h.rated);
  EXPECT_EQ(h.vehicle, "H");
  EXPECT_FLOAT_EQ(h.inventory.tons, h.inventory.factor * 20.0f);
  EXPECT_FLOAT_EQ(h.inventory.class_number, h.inventory.factor * 20.0f);
  EXPECT_EQ(rating_class(h, h.inventory).substr(0, 2), "H ");
}

TEST(Rating, ProblemsWithoutARatingSayWhy) {
  // Railroad loading; a problem without its span card; all three highway
  // loadings skipped (no live-load moment anywhere).
  const std::string railroad = p1_span(3, "RR80");
  std::string rejected = "*QZ7R1  NO SPAN CARD\n" + p1().substr(p1().find("\n2") + 1);
  const std::string unloaded = p1_span(7, "111");
  struct Case {
    std::string deck;
    const char* note;
  };
  for (const Case& c : {Case{railroad, "railroad loading"}, Case{rejected, "no results"},
                        Case{unloaded, "no live load"}}) {
    SCOPED_TRACE(c.note);
    const std::vector<Rated> r = rate_deck(c.deck);
    ASSERT_GE(r.size(), 1u);
    EXPECT_FALSE(r[0].rating.rated);
    EXPECT_STREQ(r[0].rating.note, c.note);
    EXPECT_EQ(r[0].summary.find("RF"), std::string::npos);
    std::string fields[11];
    rating_csv_fields(r[0].rating, fields);
    EXPECT_EQ(fields[0], "");
    EXPECT_EQ(fields[10], c.note);
  }
}

// Printed factors are cut, never rounded up past a limit.
TEST(Rating, CutDecimals) {
  struct Case {
    float x;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{0.99999f, 2, "0.99"}, {1.0f, 2, "1.00"},   {1.129f, 2, "1.12"},
                        {22.46f, 1, "22.4"},   {-0.004f, 2, "0.00"}, {-1.257f, 2, "-1.25"},
                        {36.0f, 1, "36.0"},    {2.2150483f, 3, "2.215"}};
  for (const Case& c : cases) EXPECT_EQ(cut_decimal(c.x, c.decimals), c.text) << c.x;
}

// The rating is in the outputs whatever the number of jobs, and the report
// is the same byte for byte with and without the outputs that carry it.
TEST(Rating, SameOutputsWithOneAndFourJobs) {
  Folder dir;
  dir.write("deck.dat", p1() + example_deck("p2_design_drape_typeV.dat") +
                            example_deck("p3_design_debond_typeIV.dat") + p1_span(36, ".391") +
                            p1_span(3, "RR80") + p1_span(5, "10"));
  const std::vector<std::pair<std::string, std::string>> stamp = {{"SOURCE_DATE_EPOCH", "1700000000"}};
  Ran plain = run_program(dir, {"-q", "deck.dat", "plain.out"}, "", stamp);
  Ran one = run_program(dir, {"-j", "1", "--json", "1.json", "--csv", "1.csv", "deck.dat", "1.out"}, "", stamp);
  Ran four = run_program(dir, {"-j", "4", "--json", "4.json", "--csv", "4.csv", "deck.dat", "4.out"}, "", stamp);
  ASSERT_EQ(one.status, four.status);
  EXPECT_EQ(one.err, four.err);
  EXPECT_NE(one.err.find("; RF inv "), std::string::npos);
  EXPECT_EQ(dir.read("1.json"), dir.read("4.json"));
  EXPECT_EQ(dir.read("1.csv"), dir.read("4.csv"));
  EXPECT_NE(dir.read("1.json").find("\"rating_note\":\"railroad loading\""), std::string::npos);
  EXPECT_EQ(dir.read("plain.out"), dir.read("1.out"));
  EXPECT_EQ(dir.read("plain.out"), dir.read("4.out"));
}
