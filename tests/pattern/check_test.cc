#include "pattern/check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hand values from decimal inputs (2.4, 0.8 ...) that are not exact in
// binary: a difference of a few units in the sixth digit is rounding.
constexpr float kTol = 1e-5f;

// A beam with round numbers: A = 100 sq in, ST = SB = 1000 in^3, top strands
// 10 in above the centroid, 10 kips per strand after initial losses (5 kips
// per top strand), 80 percent of it left in service. Equal jacking stresses
// and areas (0.25 sq in, exact in binary), so the forces weight bottom and
// top strands alike and, without top strands, convert without rounding.
struct CheckFixture : ::testing::Test {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  EccLimits out;
  Stations<float> NBF, NTF, NBI, NTI;

  CheckFixture() {
    deck.ASB = deck.AST = 0.25f;
    deck.RBFPU = deck.RTFPU = 0.75f;
    deck.BFPU = deck.TFPU = 270.0f;
    sec.A = 100.0f;
    sec.ST = 1000.0f;
    sec.SB = 1000.0f;
    ps.ETOP = -10.0f;
    ps.PBI = 10.0f;
    ps.PTI = 5.0f;
    ps.RATB = 0.8f;
    ps.RATT = 0.8f;
    ps.SIT = -0.2f;
    ps.SIB = 3.0f;
    ps.SFT = 2.4f;
    ps.SFB = -0.4f;
    le.FTBEAM.fill(0.5f);
    le.FBBEAM.fill(-0.5f);
    le.FTTOTAL.fill(1.5f);
    le.FBTOTAL.fill(-1.5f);
    NBF.fill(10.0f);
    NBI.fill(10.0f);
  }
  void run(int s) { CHECK(s, CheckCounts{NBF, NTF, NBI, NTI}, deck, sec, le, ps, out); }
};

TEST_F(CheckFixture, BottomStrandsOnly) {
  // Pb = Qb = 100 kips, Pb / A = 0.1 ksi x 10:
  //   e1 = (0.5 + 0.2 + 1) x 10 = 17      e2 = (3 + 0.5 - 1) x 10 = 25
  //   e3 = ((1.5 - 2.4) / 0.8 + 1) x 10 = -1.25
  //   e4 = ((-0.4 + 1.5) / 0.8 - 1) x 10 = 3.75
  run(5);
  EXPECT_NEAR(out.EMXSIT(5), 17.0f, kTol);
  EXPECT_NEAR(out.EMXSIB(5), 25.0f, kTol);
  EXPECT_NEAR(out.EMNSFT(5), -1.25f, kTol);
  EXPECT_NEAR(out.EMNSFB(5), 3.75f, kTol);
  EXPECT_NEAR(out.EMAX(5), 17.0f, kTol);
  EXPECT_NEAR(out.EMIN(5), 3.75f, kTol);
  EXPECT_EQ(out.EMAX(4), 0.0f);  // only element s is written
}

TEST_F(CheckFixture, TopStrandsShiftTheLimits) {
  // Two top strands: Pt = Qt = 10 kips, Pt / A = 0.1, Pt ETOP / S = -0.1.
  //   e1 = (0.7 + 0.2 + 1) x 10 = 19     e2 = (3.5 - 0 - 1) x 10 = 25
  //   e3 = ((-0.9 + 0.8 x 0.2) / 0.8 + 1) x 10 = 0.75
  //   e4 = ((1.1 - 0.8 x 0) / 0.8 - 1) x 10 = 3.75
  // Whole force: E = (10 e + 2 x (-10)) / 12.
  NTF.fill(2.0f);
  NTI.fill(2.0f);
  run(5);
  EXPECT_NEAR(out.EMXSIT(5), 170.0f / 12.0f, kTol);
  EXPECT_NEAR(out.EMXSIB(5), 230.0f / 12.0f, kTol);
  EXPECT_NEAR(out.EMNSFT(5), -12.5f / 12.0f, kTol);
  EXPECT_NEAR(out.EMNSFB(5), 17.5f / 12.0f, kTol);
  EXPECT_NEAR(out.EMAX(5), 170.0f / 12.0f, kTol);
  EXPECT_NEAR(out.EMIN(5), 17.5f / 12.0f, kTol);
}

TEST_F(CheckFixture, TopFibreLimitIsCappedAtTheBearingOnly) {
  // e1 = (FTBEAM - SIT + 1) x 10 with SIT = 0: FTBEAM 149 gives exactly
  // 1500, 99 exactly 1000.
  ps.SIT = 0.0f;
  struct Case {
    int s;
    float ftbeam;
    float emxsit;
  } cases[] = {{1, 149.0f, 999.9f}, {2, 149.0f, 1500.0f}, {1, 99.0f, 1000.0f}};
  for (const Case& c : cases) {
    le.FTBEAM(c.s) = c.ftbeam;
    run(c.s);
    EXPECT_EQ(out.EMXSIT(c.s), c.emxsit) << "station " << c.s;
    EXPECT_FLOAT_EQ(out.EMAX(c.s), 25.0f) << "station " << c.s;
  }
}

TEST_F(CheckFixture, EqualLimitsGiveThatValue) {
  // e1 = (0.5 + 0.25 + 1) x 10 = 17.5 = (2.25 + 0.5 - 1) x 10 = e2;
  // e3 = ((2.25 - 2.5) / 0.5 + 1) x 10 = 5 = ((-0.5 + 1.25) / 0.5 - 1) x 10 = e4.
  ps.SIT = -0.25f;
  ps.SIB = 2.25f;
  ps.SFT = 2.5f;
  ps.SFB = -0.5f;
  ps.RATB = 0.5f;
  le.FTTOTAL(3) = 2.25f;
  le.FBTOTAL(3) = -1.25f;
  run(3);
  EXPECT_EQ(out.EMXSIT(3), out.EMXSIB(3));
  EXPECT_EQ(out.EMNSFT(3), out.EMNSFB(3));
  EXPECT_NEAR(out.EMAX(3), 17.5f, kTol);
  EXPECT_NEAR(out.EMIN(3), 5.0f, kTol);
}

TEST_F(CheckFixture, NoEffectiveBottomStrandsGivesUndefinedLimits) {
  NBF(1) = NBI(1) = 0.0f;
  NTF(1) = NTI(1) = 2.0f;
  run(1);
  EXPECT_TRUE(std::isnan(out.EMXSIB(1)));
  EXPECT_TRUE(std::isnan(out.EMNSFB(1)));
  EXPECT_TRUE(std::isnan(out.EMAX(1)));
  EXPECT_TRUE(std::isnan(out.EMIN(1)));
}

}  // namespace
