// Draping search: its steps with hand values and whole searches on the
// small problem of design_fixture.h.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "design/design_state.h"
#include "design_fixture.h"

namespace {

TEST(DrapeProfile, StraightFromTheEndToTheHoldDownPoint) {
  // L = 80 ft, XDIST = 0.75 ft, hold-down at 0.40 L, rise 6 in.:
  // SLOPE = 6 / ((0.4 x 80 + 0.75) x 12) = 6 / 393 in. per in.
  Rows<int> NDRAPE;
  NDRAPE(1) = 2;
  Rows<float> YROW, YDEND, RISE, SLOPE;
  YROW(1) = 2.0f, YROW(2) = 4.0f;
  YDEND(1) = 8.0f, YDEND(2) = 4.0f;
  const float HOLDDOWN = static_cast<float>(9 - 1) * 0.05f;
  float RAISE = 0.0f;
  RowsByStations<float> YDRP;
  DRAPE_PROFILE(2, NDRAPE, YROW, YDEND, HOLDDOWN, 80.0f, 0.75f, RISE, SLOPE, RAISE, YDRP);
  EXPECT_FLOAT_EQ(RAISE, 6.0f);
  EXPECT_FLOAT_EQ(SLOPE(1), 6.0f / 393.0f);
  EXPECT_NEAR(YDRP(1, 1) - 2.0f, 5.863f, 5e-4f);
  EXPECT_NEAR(YDRP(1, 5) - 2.0f, 2.931f, 5e-4f);
  EXPECT_NEAR(YDRP(1, 8) - 2.0f, 0.733f, 5e-4f);
  // At the hold-down point and beyond: the row height itself.
  for (int t = 9; t <= NSTATIONS; ++t) EXPECT_EQ(YDRP(1, t), 2.0f) << t;
  for (int t = 1; t <= NSTATIONS; ++t) EXPECT_EQ(YDRP(2, t), 4.0f) << t;
  EXPECT_EQ(RISE(2), 0.0f);
}

TEST(DrapeProfile, HoldDownStationAlwaysAtRowHeight) {
  Rows<int> NDRAPE;
  NDRAPE(1) = 2;
  Rows<float> YROW, YDEND, RISE, SLOPE;
  YROW(1) = 2.0f;
  YDEND(1) = 20.0f;
  for (int ihd = 2; ihd <= NSTATIONS; ++ihd) {
    const float HOLDDOWN = static_cast<float>(ihd - 1) * 0.05f;
    float RAISE = 0.0f;
    RowsByStations<float> YDRP;
    DRAPE_PROFILE(1, NDRAPE, YROW, YDEND, HOLDDOWN, 100.0f, 1.0f, RISE, SLOPE, RAISE, YDRP);
    EXPECT_EQ(YDRP(1, ihd), 2.0f) << ihd;
    EXPECT_GT(YDRP(1, ihd - 1), 2.0f) << ihd;
  }
}

TEST(DrapeEnds, RowsBelowAGapStayStraight) {
  Rows<int> NDRAPE;
  NDRAPE(1) = 2, NDRAPE(2) = 0, NDRAPE(3) = 2, NDRAPE(4) = 2;
  Rows<float> YROW, YDEND;
  for (int r = 1; r <= 5; ++r) YROW(r) = 2.0f * static_cast<float>(r);
  DRAPE_ENDS(4, 5, 54.0f, 40.0f, 2.0f, NDRAPE, YROW, YDEND);
  EXPECT_EQ(YDEND(5), 10.0f);  // above the top draped row
  EXPECT_EQ(YDEND(4), 14.0f);  // 54 - 40
  EXPECT_EQ(YDEND(3), 12.0f);
  EXPECT_EQ(YDEND(2), 4.0f);   // nothing draped
  EXPECT_EQ(YDEND(1), 2.0f);   // below the gap: not raised
}

TEST(DrapeFailure, TopGapSequence) {
  // DB 54, TCL 2, top draped row at 13 in., no top strands: TOPGAP 41,
  // raised 2 in. per failure while 4 < TOPGAP.
  Rows<int> NDRAPE;
  NDRAPE(3) = 2;
  for (bool einiOver : {false, true}) {
    std::vector<float> gaps;
    float TOPGAP = 54.0f - 13.0f;
    DrapeFail f;
    while ((f = DRAPE_FAIL(3, NDRAPE, 0, 2.0f, 2.0f, TOPGAP, einiOver)) == DrapeFail::Raise) {
      gaps.push_back(TOPGAP);
      TOPGAP = TOPGAP - 2.0f;
    }
    ASSERT_EQ(gaps.size(), 19u);
    EXPECT_EQ(gaps.front(), 41.0f);
    EXPECT_EQ(gaps.back(), 5.0f);
    EXPECT_EQ(TOPGAP, 3.0f);
    EXPECT_EQ(f, einiOver ? DrapeFail::MoreStrands : DrapeFail::MoveHoldDown);
  }
}

TEST(DrapeFailure, Cases) {
  Rows<int> none;
  Rows<int> row2;
  row2(2) = 2;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    int T;
    const Rows<int>& NDRAPE;
    int NST;
    float TOPGAP;
    bool einiOver;
    DrapeFail f;
  } cases[] = {
      {1, none, 0, 40.0f, false, DrapeFail::MoreStrands},  // nothing to drape
      {2, row2, 0, 5.0f, true, DrapeFail::Raise},
      {2, row2, 4, 5.0f, true, DrapeFail::MoreStrands},    // top strands: limit 2 + TCL + SPAC
      {2, row2, 4, 5.0f, false, DrapeFail::Raise},
      {2, row2, 0, 4.0f, true, DrapeFail::MoveHoldDown},   // at 2 + TCL exactly
      {2, row2, 0, 4.0f, false, DrapeFail::MoveHoldDown},
      {2, row2, 0, inf, false, DrapeFail::MoveHoldDown},   // raising could never end
      {2, row2, 0, 1e9f, false, DrapeFail::MoveHoldDown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DRAPE_FAIL(c.T, c.NDRAPE, c.NST, 2.0f, 2.0f, c.TOPGAP, c.einiOver), c.f)
        << c.T << " " << c.NST << " " << c.TOPGAP << " " << c.einiOver;
}

TEST(DrapeSearch, NothingToDrapeAndAFailingStation) {
  DesignProblem p;
  p.setX(3, 0.41f);
  p.run();
  EXPECT_EQ(p.PSTATUS, 4);
  EXPECT_EQ(p.report.text(), "");
}

TEST(DrapeSearch, RaisesUntilTheBearingPasses) {
  // Two of the six strands of row 2 draped; only the bearing fails, with
  // EMAX = (0.42624 - 0.16) x 62.5 = 16.64. With the hold-down at midspan
  // (SLOPE = R / 612) the bearing's EINI is 17.25 - 0.12255 R: a rise of 4
  // in. gives 16.760 (fails), 6 in. gives 16.515 (passes).
  DesignProblem p;
  p.deck.NDRAPE(2) = 2;
  p.setX(1, 0.42624f);
  p.run();
  EXPECT_EQ(p.PSTATUS, 1);
  EXPECT_EQ(p.report.text(), "");
  EXPECT_EQ(p.pat.IHD, 11);
  EXPECT_FLOAT_EQ(p.deck.HOLDDOWN, 0.5f);
  EXPECT_EQ(p.pat.IDRTOP, 2);
  EXPECT_FLOAT_EQ(p.pat.RAISE, 6.0f);
  EXPECT_FLOAT_EQ(p.pat.YDEND(2), 10.0f);
  EXPECT_FLOAT_EQ(p.pat.YDEND(1), 2.0f);
  // 4 + 6 - 6 / 612 x 1 x 12
  EXPECT_NEAR(p.pat.YDRP(2, 1), 9.882353f, 1e-5f);
  EXPECT_NEAR(p.pat.EINI(1), 16.514706f, 1e-4f);
  EXPECT_EQ(p.pat.YDRP(2, 11), 4.0f);
  EXPECT_EQ(p.pat.YDRP(1, 1), 2.0f);
}

TEST(DrapeSearch, NoStationLeftBeforeTheBearing) {
  // Midspan fails in service (EMIN 72.5 > EFIN 17.25) before any hold-down
  // point was fixed: raising would evaluate station 0, moving the hold-down
  // point (no room to raise under TCL 50) station -1. Both end the search.
  for (float TCL : {2.0f, 50.0f}) {
    DesignProblem p;
    p.deck.TCL = TCL;
    p.deck.NDRAPE(2) = 2;
    p.le.FTTOTAL(11) = 101.0f;
    p.run();
    EXPECT_EQ(p.PSTATUS, 2) << TCL;
    EXPECT_EQ(p.report.text(), "NOT ENOUGH STRANDS DRAPED-NO DESIGN POSSIBLE") << TCL;
  }
}

}  // namespace
