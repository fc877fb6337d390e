// Design set-up, step counts, station evaluation and outcome.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "design/design_state.h"
#include "design_fixture.h"

namespace {

TEST(DesignStepCount, CountsTwentiethsOfTheSpan) {
  struct Case {
    float length, span;
    int k;
  } cases[] = {
      {10.0f, 80.0f, 3},   // 0.15 x 80 = 12 is the first multiple not less than 10
      {4.0f, 80.0f, 1},    // exactly 0.05 L: not-less-than
      {4.01f, 80.0f, 2},
      {0.0f, 80.0f, 1},
      {39.0f, 80.0f, 10},  // 0.50 L = 40
      {41.0f, 80.0f, 11},  // beyond ten steps: too long
      {std::numeric_limits<float>::quiet_NaN(), 80.0f, 11},
  };
  for (const Case& c : cases)
    EXPECT_EQ(STEPCOUNT(c.length, c.span), c.k) << c.length << " of " << c.span;
}

TEST(DesignStation, AllBondedEccentricity) {
  // 10 strands at 2 in., 6 at 4 in., no top strands, YB 20 in.:
  // 20 - (10 x 2 + 6 x 4) / 16 = 17.25 in. in every state.
  DesignProblem p;
  DesignCall d{p.deck, p.sec, p.le, p.ps, p.pat, p.report, {}};
  for (int r = 1; r <= 2; ++r) {
    for (int s = 1; s <= NSTATIONS; ++s) {
      p.pat.YSTR(r, s) = p.deck.YROW(r);
      p.pat.NTOTF(r, s) = static_cast<float>(p.pat.NSACT(r));
      d.w.NTOTI(r, s) = static_cast<float>(p.pat.NSACT(r));
      d.w.NTOTD(r, s) = static_cast<float>(p.pat.NSACT(r));
    }
  }
  EVALUATE(d, 5, false);
  EXPECT_FLOAT_EQ(p.pat.EFIN(5), 17.25f);
  EXPECT_FLOAT_EQ(p.pat.EINI(5), 17.25f);
  EXPECT_FLOAT_EQ(p.pat.EDEV(5), 17.25f);
  EXPECT_FLOAT_EQ(p.pat.NBOTF(5), 16.0f);
  EXPECT_FLOAT_EQ(p.pat.AYDEV(5), 44.0f * 0.153f);
  // EMAX = (1 - 0.16) x 1000 / 16
  EXPECT_NEAR(p.pat.LIM.EMAX(5), 52.5f, 1e-3f);
  EXPECT_TRUE(PASSES_DEBOND(p.pat, 5));
  EXPECT_TRUE(PASSES_DRAPE(p.pat, 5));
}

TEST(DesignStation, TestsOnEqualityAndUndefinedValues) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float EINI, EMAX, EFIN, EMIN;
    bool debond, drape;
  } cases[] = {
      {10.0f, 12.0f, 10.0f, 8.0f, true, true},
      {12.0f, 12.0f, 10.0f, 8.0f, true, false},   // EINI = EMAX
      {10.0f, 12.0f, 8.0f, 8.0f, true, false},    // EFIN = EMIN
      {13.0f, 12.0f, 10.0f, 8.0f, false, false},
      {10.0f, 12.0f, 7.0f, 8.0f, false, false},
      {nan, nan, nan, nan, true, false},          // nothing effective
  };
  for (const Case& c : cases) {
    Pattern pat;
    pat.EINI(3) = c.EINI;
    pat.LIM.EMAX(3) = c.EMAX;
    pat.EFIN(3) = c.EFIN;
    pat.LIM.EMIN(3) = c.EMIN;
    EXPECT_EQ(PASSES_DEBOND(pat, 3), c.debond) << c.EINI << " " << c.EFIN;
    EXPECT_EQ(PASSES_DRAPE(pat, 3), c.drape) << c.EINI << " " << c.EFIN;
  }
}

TEST(Design, PassingPatternNeedsNoDebonding) {
  DesignProblem p;
  p.debondRow1(4, 0.20f);
  p.deck.NDEB2(2) = 2;
  p.deck.DEBLEN2(2) = 0.10f;
  p.deck.NDEB1(5) = 3;  // a row above NROWS keeps its input
  p.deck.DEBLEN1(5) = 0.30f;
  p.deck.NDRAPE(1) = 2;
  p.run();
  EXPECT_EQ(p.PSTATUS, 1);
  for (int r = 1; r <= 2; ++r) {
    EXPECT_EQ(p.deck.NDEB1(r), 0);
    EXPECT_EQ(p.deck.NDEB2(r), 0);
    EXPECT_EQ(p.deck.DEBLEN1(r), 0.0f);
    EXPECT_EQ(p.deck.DEBLEN2(r), 0.0f);
  }
  EXPECT_EQ(p.deck.NDEB1(5), 3);
  EXPECT_EQ(p.deck.DEBLEN1(5), 0.30f);
  for (int r = 1; r <= NROWMAX; ++r) EXPECT_EQ(p.deck.NDRAPE(r), 0);
  EXPECT_EQ(p.pat.IHD, 0);
  EXPECT_EQ(p.pat.NDBST(1, 1), 0);
  EXPECT_FLOAT_EQ(p.pat.EFIN(1), 17.25f);
  EXPECT_EQ(p.report.text(), "");
}

TEST(Design, PassingPatternNeedsNoDrape) {
  for (int draped : {0, 2}) {
    DesignProblem p;
    p.deck.NDRAPE(2) = draped;
    p.run();
    EXPECT_EQ(p.PSTATUS, 1);
    EXPECT_EQ(p.pat.IHD, 11);
    EXPECT_FLOAT_EQ(p.deck.HOLDDOWN, 0.50f);
    EXPECT_EQ(p.pat.RAISE, 0.0f);
    EXPECT_EQ(p.pat.IDRTOP, draped == 0 ? 1 : 2);
    for (int s = 1; s <= NSTATIONS; ++s) {
      EXPECT_EQ(p.pat.YDRP(2, s), 4.0f) << s;
      EXPECT_FLOAT_EQ(p.pat.EINI(s), 17.25f) << s;
    }
    EXPECT_EQ(p.report.text(), "");
  }
}

TEST(Design, LengthTooLongFirstInThePathOrder) {
  struct Case {
    int debond;
    float FTLEN, ITLEN, DLENGTH;
    const char* message;
  } cases[] = {
      // debonding order: final, development, initial
      {1, 60.0f, 60.0f, 60.0f, "FINAL TRANSFER LENGTH IS TO LONG"},
      {1, 0.5f, 60.0f, 60.0f, "DEVELOPMENT LENGTH TO LONG"},
      {1, 0.5f, 60.0f, 0.5f, "INITIAL TRANSFER LENGTH IS TO LONG"},
      // twice the development length is too long for debonded strands
      {1, 0.5f, 0.5f, 30.0f, "DEVELOPMENT LENGTH TO LONG"},
      // draping order: final, initial, development
      {0, 0.5f, 60.0f, 60.0f, "INITIAL TRANSFER LENGTH IS TO LONG"},
      {0, 0.5f, 0.5f, 60.0f, "DEVELOPMENT LENGTH TO LONG"},
  };
  for (const Case& c : cases) {
    DesignProblem p;
    if (c.debond == 1) p.debondRow1(4, 0.20f);
    p.ps.FTLEN = c.FTLEN;
    p.ps.ITLEN = c.ITLEN;
    p.deck.DLENGTH = c.DLENGTH;
    p.run();
    EXPECT_EQ(p.PSTATUS, 2);
    EXPECT_EQ(p.report.text(), c.message);
  }
}

TEST(Design, TwiceTheDevelopmentLengthOnlyWithDebondCounts) {
  // Without any debond count the draping path takes KDL2 = KDL, and 30 ft
  // fits in ten steps of 5 ft.
  DesignProblem p;
  p.deck.DLENGTH = 30.0f;
  p.run();
  EXPECT_EQ(p.PSTATUS, 1);
  EXPECT_EQ(p.report.text(), "");
}

}  // namespace
