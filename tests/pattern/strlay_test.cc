#include "pattern/strlay.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Rows 2 in apart, row 1 at 2 in; span 100 ft, bearing 1 ft from the end.
struct StrlayFixture : ::testing::Test {
  Deck deck;
  Pattern pat;

  StrlayFixture() {
    deck.LENGTH = 100.0f;
    deck.XDIST = 1.0f;
    deck.SPAC = 2.0f;
    for (int r = 1; r <= NROWMAX; ++r) deck.YROW(r) = 2.0f * static_cast<float>(r);
    pat.NSACT(1) = 10;
    pat.NSACT(2) = 8;
  }
};

TEST_F(StrlayFixture, DebondedToTwentyHundredthsOfTheSpan) {
  deck.DEBOND = 1;
  deck.NDEB1(1) = 4;
  deck.DEBLEN1(1) = 0.20f;
  deck.NDRAPE(1) = 3;  // not draping: cleared
  STRLAY(deck, pat);
  for (int s = 1; s <= NSTATIONS; ++s) {
    const bool debonded = s <= 5;
    EXPECT_EQ(pat.NDBST(1, s), debonded ? 4 : 0) << s;
    EXPECT_EQ(pat.NBOND(1, s), debonded ? 6 : 10) << s;
    EXPECT_EQ(pat.NEND1(1, s), s == 5 ? 4 : 0) << s;
    EXPECT_EQ(pat.NBOND(2, s), 8) << s;
    EXPECT_EQ(pat.NBOTS(s), debonded ? 14 : 18) << s;
    EXPECT_EQ(pat.YSTR(1, s), 2.0f);
    EXPECT_EQ(pat.YDRP(1, s), 0.0f);
  }
  EXPECT_EQ(deck.NDRAPE(1), 0);
  EXPECT_EQ(pat.IHD, 0);
  EXPECT_EQ(pat.IDRTOP, 0);
}

TEST_F(StrlayFixture, TwoSelectionsInOneRowAddUp) {
  deck.DEBOND = 1;
  deck.NDEB1(1) = 2;
  deck.DEBLEN1(1) = 0.10f;
  deck.NDEB2(1) = 3;
  deck.DEBLEN2(1) = 0.30f;
  STRLAY(deck, pat);
  const int expected[NSTATIONS] = {5, 5, 5, 3, 3, 3, 3, 0, 0, 0, 0};
  for (int s = 1; s <= NSTATIONS; ++s) {
    EXPECT_EQ(pat.NDBST(1, s), expected[s - 1]) << s;
    EXPECT_EQ(pat.NBOND(1, s), 10 - expected[s - 1]) << s;
  }
  EXPECT_EQ(pat.NEND1(1, 3), 2);
  EXPECT_EQ(pat.NEND2(1, 7), 3);
}

TEST_F(StrlayFixture, DrapedRowsStackDownFromTheRaise) {
  // Rows 5 and 6 draped: YDEND(6) = 40, YDEND(5) = 38. With a gap (row 5
  // without draped strands, row 4 draped) row 5 restarts at YROW(5) = 10 and
  // row 4 ends at 10 - 2 = 8 = YROW(4): no rise.
  struct Case {
    int drape4, drape5, drape6;
    float ydend4, ydend5, ydend6;
  } cases[] = {{0, 2, 2, 8.0f, 38.0f, 40.0f}, {2, 0, 2, 8.0f, 10.0f, 40.0f}};
  for (const Case& c : cases) {
    Deck d = deck;
    Pattern p = pat;
    d.DRAPED = 1;
    d.MAXRAISE = 40.0f;
    d.HOLDDOWN = 0.40f;
    d.NDRAPE(4) = c.drape4;
    d.NDRAPE(5) = c.drape5;
    d.NDRAPE(6) = c.drape6;
    STRLAY(d, p);
    EXPECT_EQ(p.IDRTOP, 6);
    EXPECT_EQ(p.YDEND(4), c.ydend4);
    EXPECT_EQ(p.YDEND(5), c.ydend5);
    EXPECT_EQ(p.YDEND(6), c.ydend6);
    EXPECT_FLOAT_EQ(p.RAISE, 28.0f);
    if (c.drape4 != 0) {
      for (int s = 1; s <= NSTATIONS; ++s) EXPECT_FLOAT_EQ(p.YDRP(4, s), 8.0f) << s;
    }
    if (c.drape5 == 0) {
      for (int s = 1; s <= NSTATIONS; ++s) EXPECT_EQ(p.YDRP(5, s), 0.0f) << s;
    }
  }
}

TEST_F(StrlayFixture, DrapeProfileDownToTheHoldDownPoint) {
  // Row 6 (YROW 12) rises 28 in to 40 in at the beam end; the hold-down point
  // at 0.40 L lies 1 + 40 = 41 ft from the end, so the height at a point z ft
  // from the end is 40 - 28 z / 41, and 12 from station 9 (0.40 L) on.
  deck.DRAPED = 1;
  deck.MAXRAISE = 40.0f;
  deck.HOLDDOWN = 0.40f;
  deck.NDRAPE(6) = 2;
  deck.NDEB1(1) = 2;  // draping only: the debond counts are cleared
  deck.DEBLEN1(1) = 0.10f;
  pat.NSACT(6) = 4;
  STRLAY(deck, pat);
  EXPECT_EQ(pat.IHD, 9);
  EXPECT_EQ(deck.NDEB1(1), 0);
  EXPECT_NEAR(pat.YDRP(6, 1), 40.0f - 28.0f / 41.0f, 1e-4f);
  EXPECT_NEAR(pat.YDRP(6, 5), 40.0f - 28.0f * 21.0f / 41.0f, 1e-4f);
  EXPECT_NEAR(pat.YDRP(6, 8), 40.0f - 28.0f * 36.0f / 41.0f, 1e-4f);
  for (int s = 9; s <= NSTATIONS; ++s) EXPECT_EQ(pat.YDRP(6, s), 12.0f) << s;
  for (int s = 1; s <= NSTATIONS; ++s) {
    EXPECT_EQ(pat.NBOND(1, s), 10);
    EXPECT_EQ(pat.NDBST(1, s), 0);
    EXPECT_EQ(pat.NBOTS(s), 22);
  }
}

TEST_F(StrlayFixture, NoDrapedRowLeavesTheTopRowAtOne) {
  deck.DRAPED = 1;
  deck.MAXRAISE = 30.0f;
  deck.HOLDDOWN = 0.50f;
  STRLAY(deck, pat);
  EXPECT_EQ(pat.IDRTOP, 1);
  EXPECT_EQ(pat.YDEND(1), 30.0f);
  EXPECT_EQ(pat.IHD, 11);
  EXPECT_EQ(pat.RAISE, 0.0f);
  for (int r = 1; r <= NROWMAX; ++r)
    for (int s = 1; s <= NSTATIONS; ++s) EXPECT_EQ(pat.YDRP(r, s), 0.0f);
}

}  // namespace

// A switch other than 0 or 1 (DRAPED 2, or DEBOND 2 with DRAPED 0) uses
// neither debonding nor draping: the strands are all bonded and straight,
// whatever the counts held before.
TEST_F(StrlayFixture, NeitherSwitchOneLeavesEveryStrandBondedAndStraight) {
  for (auto [debond, draped] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{2, 2}}) {
    Pattern p = pat;
    deck.DEBOND = debond;
    deck.DRAPED = draped;
    deck.NDRAPE(1) = 3;
    for (int s = 1; s <= NSTATIONS; ++s) {
      p.NBOND(1, s) = 99;
      p.NDBST(1, s) = 7;
      p.NBOTS(s) = -1;
    }
    STRLAY(deck, p);
    for (int s = 1; s <= NSTATIONS; ++s) {
      EXPECT_EQ(p.NBOND(1, s), 10) << debond << draped << s;
      EXPECT_EQ(p.NBOND(2, s), 8) << s;
      EXPECT_EQ(p.NDBST(1, s), 0) << s;
      EXPECT_EQ(p.NBOTS(s), 18) << s;
      EXPECT_EQ(p.YDRP(1, s), 0.0f) << s;
    }
    EXPECT_EQ(deck.NDRAPE(1), 0);
    EXPECT_EQ(p.IDRTOP, 0);
  }
}
