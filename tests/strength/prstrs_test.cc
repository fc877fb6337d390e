#include "strength/prstrs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 40 in beam with its centroid at mid-depth: A = 400, ST = SB = 2500.
// Bottom and top strands of equal area and jacking stress (R = 1); the top
// strands lie 2 in below the top, so ETOP = 20 - 40 + 2 = -18.
// One bottom strand carries 30 kips after initial losses, one top strand 25.
struct PrstrsFixture : ::testing::Test {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Results res;

  void SetUp() override {
    deck.DB = 40.0f;
    deck.TCL = 2.0f;
    deck.ASB = 0.153f;
    deck.AST = 0.153f;
    deck.BFPU = 270.0f;
    deck.TFPU = 270.0f;
    deck.RBFPU = 0.75f;
    deck.RTFPU = 0.75f;
    sec.YB = 20.0f;
    sec.A = 400.0f;
    sec.ST = 2500.0f;
    sec.SB = 2500.0f;
    ps.PBI = 30.0f;
    ps.PTI = 25.0f;
    ps.RATB = 0.8f;
    ps.RATT = 0.9f;
    le.FTBEAM.fill(0.5f);
    le.FBBEAM.fill(-0.5f);
    le.FTTOTAL.fill(1.0f);
    le.FBTOTAL.fill(-1.5f);
    // Bottom strands 15 in below the centroid. Final: 10 bottom and 2 top,
    // centroid (10 x 15 - 2 x 18) / 12 = 9.5. Release: 8 bottom and 2 top,
    // (8 x 15 - 2 x 18) / 10 = 8.4.
    pat.NBOTF.fill(10.0f);
    pat.NTOPF.fill(2.0f);
    pat.EFIN.fill(9.5f);
    pat.NBOTI.fill(8.0f);
    pat.NTOPI.fill(2.0f);
    pat.EINI.fill(8.4f);
  }
};

TEST_F(PrstrsFixture, StressesOfBottomAndTopStrands) {
  PRSTRS(deck, sec, le, ps, pat, res);
  EXPECT_FLOAT_EQ(ps.ETOP, -18.0f);
  for (int i : {1, 6, 11}) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(res.ETOPST(i), -18.0f);
    EXPECT_FLOAT_EQ(res.EBOTST(i), 15.0f);
    // Release: MBI = 8 x 30 x 15 = 3600, MTI = 2 x 25 x -18 = -900.
    // FPTOP = 0.6 + 0.125 - 1.44 + 0.36; FPBOT = 0.6 + 0.125 + 1.44 - 0.36.
    EXPECT_NEAR(res.FPTOP(i), -0.355f, 1e-5f);
    EXPECT_NEAR(res.FPBOT(i), 1.805f, 1e-5f);
    EXPECT_NEAR(res.FITOP(i), 0.145f, 1e-5f);
    EXPECT_NEAR(res.FIBOT(i), 1.305f, 1e-5f);
    // Final: MBF = 10 x 30 x 15 = 4500, MTF = -900.
    // FFTOP = (0.125 + 0.36) 0.9 + (0.75 - 1.8) 0.8 + 1.0;
    // FFBOT = (0.125 - 0.36) 0.9 + (0.75 + 1.8) 0.8 - 1.5.
    EXPECT_NEAR(res.FFTOP(i), 0.5965f, 1e-5f);
    EXPECT_NEAR(res.FFBOT(i), 0.3285f, 1e-5f);
  }
}

TEST_F(PrstrsFixture, NoTopStrandsLeavesTheBottomEccentricity) {
  deck.RTFPU = 0.0f;
  deck.TFPU = 0.0f;
  deck.AST = 0.0f;
  pat.NTOPF.fill(0.0f);
  pat.NTOPI.fill(0.0f);
  pat.EFIN.fill(15.25f);
  pat.EINI.fill(14.5f);
  PRSTRS(deck, sec, le, ps, pat, res);
  for (int i = 1; i <= NSTATIONS; ++i) EXPECT_FLOAT_EQ(res.EBOTST(i), 15.25f) << i;
  // Release with 8 strands at 14.5: 0.6 -+ 8 x 30 x 14.5 / 2500 = 0.6 -+ 1.392.
  EXPECT_NEAR(res.FPTOP(3), -0.792f, 1e-5f);
  EXPECT_NEAR(res.FPBOT(3), 1.992f, 1e-5f);
}

TEST_F(PrstrsFixture, StationWithoutBottomStrandsTakesTheTopStrandsAlone) {
  pat.NBOTF(1) = 0.0f;
  pat.NBOTI(1) = 0.0f;
  pat.EFIN(1) = -18.0f;
  pat.EINI(1) = -18.0f;
  PRSTRS(deck, sec, le, ps, pat, res);
  EXPECT_EQ(res.EBOTST(1), 0.0f);
  // Two top strands at -18: 50 / 400 = 0.125, 900 / 2500 = 0.36.
  EXPECT_NEAR(res.FPTOP(1), 0.485f, 1e-5f);
  EXPECT_NEAR(res.FPBOT(1), -0.235f, 1e-5f);
  EXPECT_NEAR(res.FFTOP(1), 0.485f * 0.9f + 1.0f, 1e-5f);
  EXPECT_NEAR(res.FFBOT(1), -0.235f * 0.9f - 1.5f, 1e-5f);
  EXPECT_TRUE(std::isfinite(res.FITOP(1)) && std::isfinite(res.FIBOT(1)));
}

}  // namespace
