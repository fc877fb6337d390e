// Debonding search: its steps with hand values and whole searches on the
// small problem of design_fixture.h.
#include <gtest/gtest.h>

#include "design/design_state.h"
#include "design_fixture.h"

namespace {

TEST(DebondChoice, DebondEndAndRestartStation) {
  struct Case {
    int s, KFT, KIT, DBEND, DBRESTART;
  } cases[] = {
      {4, 2, 1, 4, 6},    // KMIN 1: debonded to the failing station
      {6, 3, 3, 5, 9},    // s - KMIN + 2
      {4, 3, 3, 2, 5},    // 3 + 1 is not less than 4: to 0.05 L, restart KFT + 2
      {10, 2, 1, 10, 12}, // restart beyond midspan
      {3, 1, 2, 3, 4},
  };
  for (const Case& c : cases) {
    int DBEND = 0, DBRESTART = 0;
    CHOOSE_DBEND(c.s, c.KFT, c.KIT, DBEND, DBRESTART);
    EXPECT_EQ(DBEND, c.DBEND) << c.s << " " << c.KFT << " " << c.KIT;
    EXPECT_EQ(DBRESTART, c.DBRESTART) << c.s << " " << c.KFT << " " << c.KIT;
  }
}

TEST(DebondRamps, LinearTakeUpPastTheDebondEnd) {
  // L = 80 ft, FTLEN = 10 ft (KFT 3), four strands debonded to station 3:
  // 4 - 4 x 0.05 x 80 / 10 = 2.4 and 4 - 4 x 0.10 x 80 / 10 = 0.8.
  // Twice DLENGTH = 20 ft (KDL2 2): 4 - 4 x 0.05 x 80 / 20 = 3.2.
  // ITLEN = 8 ft (KIT 2): 4 - 4 x 0.05 x 80 / 8 = 2.
  RowsByStations<float> RF, RD, RI;
  RF(1, 6) = 9.0f;  // beyond the ramp: kept
  DEBOND_RAMPS(1, 3, 4, RampLengths{80.0f, 10.0f, 10.0f, 8.0f, 3, 2, 2, true}, Ramps{RF, RD, RI});
  EXPECT_FLOAT_EQ(RF(1, 4), 2.4f);
  EXPECT_FLOAT_EQ(RF(1, 5), 0.8f);
  EXPECT_EQ(RF(1, 6), 9.0f);
  EXPECT_EQ(RF(1, 3), 0.0f);
  EXPECT_FLOAT_EQ(RD(1, 4), 3.2f);
  EXPECT_EQ(RD(1, 5), 0.0f);
  EXPECT_FLOAT_EQ(RI(1, 4), 2.0f);
  EXPECT_EQ(RI(1, 5), 0.0f);
}

TEST(DebondRamps, NothingStoredBeyondMidspan) {
  // Debonded to 0.45 L with KFT 5: only midspan gets a ramp value,
  // 2 - 2 x 0.05 x 100 / 20 = 1.5.
  RowsByStations<float> RF, RD, RI;
  DEBOND_RAMPS(2, 10, 2, RampLengths{100.0f, 20.0f, 10.0f, 20.0f, 5, 5, 5, true}, Ramps{RF, RD, RI});
  EXPECT_FLOAT_EQ(RF(2, 11), 1.5f);
  EXPECT_FLOAT_EQ(RI(2, 11), 1.5f);
  EXPECT_FLOAT_EQ(RD(2, 11), 1.5f);
}

TEST(DebondPrepare, MaximaCapsAndCandidateOrder) {
  DesignProblem p;
  p.pat.NROWS = 4;
  p.pat.NSACT(3) = 4;
  p.pat.NSACT(4) = 2;
  p.deck.DEBOND = 1;
  p.deck.NDEB1(1) = 4, p.deck.DEBLEN1(1) = 0.10f;   // station 3
  p.deck.NDEB1(2) = 4, p.deck.DEBLEN1(2) = 0.20f;   // station 5
  p.deck.NDEB2(2) = 4, p.deck.DEBLEN2(2) = 0.10f;   // 4 + 4 > 6: capped at 2 everywhere
  p.deck.NDEB1(3) = 10, p.deck.DEBLEN1(3) = 0.20f;  // 10 > 4: capped at 4 everywhere
  p.deck.NDEB1(4) = 2, p.deck.DEBLEN1(4) = 0.15f;
  p.deck.NDRAPE(7) = 3;
  DesignCall d{p.deck, p.sec, p.le, p.ps, p.pat, p.report, {}};
  PREPARE_DEBOND(d);
  const DesignWork& w = d.w;

  EXPECT_EQ(w.IDEBPCT1(1), 10);
  EXPECT_EQ(w.IDEBPCT1(4), 15);
  EXPECT_EQ(w.NEND1(1, 3), 4);
  EXPECT_EQ(w.NEND1(1, 4), 0);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(w.MAXDB1(1, k), 4) << k;
  EXPECT_EQ(w.MAXDB1(1, 4), 0);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(w.MAXDB1(2, k), 4) << k;
  EXPECT_EQ(w.MAXDB1(2, 6), 0);
  // Capped rows may be debonded up to midspan.
  for (int k = 1; k <= NSTATIONS; ++k) {
    EXPECT_EQ(w.MAXDB1(3, k), 4) << k;
    EXPECT_EQ(w.MAXDB2(2, k), 2) << k;
  }
  // Longest length first, bottom row first within a length.
  ASSERT_EQ(w.NORDER1, 4);
  EXPECT_EQ(w.DBORDER1(1), 2);
  EXPECT_EQ(w.DBORDER1(2), 3);
  EXPECT_EQ(w.DBORDER1(3), 4);
  EXPECT_EQ(w.DBORDER1(4), 1);
  ASSERT_EQ(w.NORDER2, 1);
  EXPECT_EQ(w.DBORDER2(1), 2);
  EXPECT_EQ(p.deck.NDRAPE(7), 0);
}

TEST(DebondRebuild, BondedMinusRampsMinusEndReduction) {
  DesignProblem p;
  p.ps.FTLEN = 2.0f;  // the bearing, 1 ft from the end, is half developed
  DesignCall d{p.deck, p.sec, p.le, p.ps, p.pat, p.report, {}};
  d.w.KFT = d.w.KIT = d.w.KDL = 1;
  for (int k = 1; k <= 3; ++k) d.w.NDB1ST(1, k) = 4;
  for (int k = 1; k <= 2; ++k) d.w.NDB2ST(2, k) = 2;
  d.w.RF1(1, 4) = 2.4f;
  d.w.RI1(1, 4) = 3.0f;
  d.w.RF2(2, 3) = 1.0f;
  REBUILD_DEBOND(d);
  EXPECT_EQ(p.pat.NDBST(1, 3), 4);
  EXPECT_EQ(p.pat.NDBST(1, 4), 0);
  EXPECT_EQ(p.pat.NDBST(2, 1), 2);
  // Station 1: 6 bonded, half of them not yet effective at the bearing.
  EXPECT_FLOAT_EQ(p.pat.NTOTF(1, 1), 3.0f);
  EXPECT_FLOAT_EQ(p.pat.NTOTF(1, 2), 6.0f);
  EXPECT_FLOAT_EQ(p.pat.NTOTF(1, 4), 7.6f);
  EXPECT_FLOAT_EQ(d.w.NTOTI(1, 4), 7.0f);
  EXPECT_FLOAT_EQ(d.w.NTOTI(1, 1), 6.0f);  // ITLEN 0.5 ft ends before the bearing
  EXPECT_FLOAT_EQ(p.pat.NTOTF(2, 1), 2.0f);
  EXPECT_FLOAT_EQ(p.pat.NTOTF(2, 3), 5.0f);
  EXPECT_FLOAT_EQ(d.w.NTOTD(2, 2), 4.0f);
}

// The row 1 maximum decides the outcome when 0.10 L fails with all 16
// strands and 0.05 L fails with 14 (see the fixture's limits).
TEST(DebondSearch, StepsOfTwoUpToTheMaximum) {
  struct Case {
    int maximum;
    int status;
    int NDEB1;
    const char* message;
  } cases[] = {
      {4, 1, 4, ""},
      {3, 1, 4, ""},  // odd maximum: 0, 2, 4, one above it
      {2, 2, 2, "USING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO"},
  };
  for (const Case& c : cases) {
    DesignProblem p;
    p.debondRow1(c.maximum, 0.20f);
    p.setX(3, 0.41f);
    p.setX(2, 0.35f);
    p.run();
    EXPECT_EQ(p.PSTATUS, c.status) << c.maximum;
    EXPECT_EQ(p.report.text(), c.message) << c.maximum;
    // Debonded to the first failing station, 0.10 L.
    EXPECT_EQ(p.deck.NDEB1(1), c.NDEB1) << c.maximum;
    EXPECT_FLOAT_EQ(p.deck.DEBLEN1(1), 0.10f) << c.maximum;
    EXPECT_EQ(p.deck.NDEB1(2), 0);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(p.pat.NDBST(1, s), c.NDEB1) << s;
    EXPECT_EQ(p.pat.NDBST(1, 4), 0);
  }
}

TEST(DebondSearch, DesignedPatternValues) {
  DesignProblem p;
  p.debondRow1(4, 0.20f);
  p.setX(3, 0.41f);
  p.setX(2, 0.35f);
  p.run();
  ASSERT_EQ(p.PSTATUS, 1);
  // 6 strands at 2 in. and 6 at 4 in.: 20 - 36 / 12 = 17.
  EXPECT_FLOAT_EQ(p.pat.EINI(1), 17.0f);
  EXPECT_FLOAT_EQ(p.pat.EFIN(3), 17.0f);
  EXPECT_FLOAT_EQ(p.pat.NBOTI(2), 12.0f);
  EXPECT_FLOAT_EQ(p.pat.NBOTD(3), 12.0f);
  EXPECT_FLOAT_EQ(p.pat.EFIN(4), 17.25f);
  EXPECT_FLOAT_EQ(p.pat.EDEV(1), 17.0f);
}

TEST(DebondSearch, SecondSelectionAfterTheFirstIsUsedUp) {
  // 0.05 L needs 12 strands; row 1 may lose only 2 in the first selection,
  // row 2 gives 2 more in the second.
  DesignProblem p;
  p.debondRow1(2, 0.20f);
  p.deck.NDEB2(2) = 2;
  p.deck.DEBLEN2(2) = 0.20f;
  p.setX(2, 0.35f);
  p.run();
  EXPECT_EQ(p.PSTATUS, 1);
  EXPECT_EQ(p.report.text(), "");
  EXPECT_EQ(p.deck.NDEB1(1), 2);
  EXPECT_FLOAT_EQ(p.deck.DEBLEN1(1), 0.05f);
  EXPECT_EQ(p.deck.NDEB2(1), 0);
  EXPECT_EQ(p.deck.NDEB1(2), 0);
  EXPECT_EQ(p.deck.NDEB2(2), 2);
  EXPECT_FLOAT_EQ(p.deck.DEBLEN2(2), 0.05f);
  EXPECT_EQ(p.pat.NDBST(1, 1), 2);
  EXPECT_EQ(p.pat.NDBST(2, 2), 2);
  EXPECT_EQ(p.pat.NDBST(2, 3), 0);
}

TEST(DebondSearch, RowNeverLosesMoreStrandsThanItHolds) {
  // 11 strands in row 1, all 11 allowed, a station that always fails:
  // 0, 2, ..., 10 and then the row is used up (12 of 11 are never debonded).
  DesignProblem p;
  p.pat.NSACT(1) = 11;
  p.debondRow1(11, 0.20f);
  p.setX(2, 0.0f);
  p.run();
  EXPECT_EQ(p.PSTATUS, 2);
  EXPECT_EQ(p.report.text(), "USING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO");
  EXPECT_EQ(p.deck.NDEB1(1), 10);
  EXPECT_FLOAT_EQ(p.deck.DEBLEN1(1), 0.05f);
  EXPECT_EQ(p.pat.NDBST(1, 1), 10);
}

TEST(DebondSearch, RestartBeyondMidspanStoresNothing) {
  // KFT 2 (FTLEN 6 ft of 100): a failure at 0.45 L restarts at station 12.
  DesignProblem p;
  p.ps.FTLEN = 6.0f;
  p.debondRow1(4, 0.20f);
  p.setX(10, 0.41f);
  p.run();
  EXPECT_EQ(p.PSTATUS, 2);
  EXPECT_EQ(p.report.text(), "\nUSING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO");
  EXPECT_EQ(p.deck.NDEB1(1), 4);
  EXPECT_EQ(p.deck.DEBLEN1(1), 0.20f);
}

TEST(DebondSearch, SecondSelectionAloneGoesToDraping) {
  // No first-selection count: the draping path with NDRAPE cleared, so the
  // first failing station asks for more strands.
  DesignProblem p;
  p.deck.DEBOND = 1;
  p.deck.NDEB2(1) = 2;
  p.deck.DEBLEN2(1) = 0.20f;
  p.deck.NDRAPE(2) = 2;
  p.setX(3, 0.41f);
  p.run();
  EXPECT_EQ(p.PSTATUS, 4);
  EXPECT_EQ(p.deck.NDRAPE(2), 0);
  EXPECT_EQ(p.report.text(), "");
}

}  // namespace
