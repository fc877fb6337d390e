#include "strength/results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "state/pattern.h"
#include "state/prestress.h"

namespace {

// f'c = 5 ksi: sqrt(f'c) = 0.0707 ksi, so 6, 3.5 and 0.6 sqrt(f'c) are
// 0.424, 0.247 and 0.0424 ksi.
//
// A 40 in beam, centroid at mid-depth (A 400, I 50000, SB 2500), an 8 in web,
// slab 8 in on a 2 in haunch: DT = 20 + 8 + 2 = 30, H = 50, 0.8 H = 40.
// Composite centroid 30 in up (K = 10 / 50000), IC / YBC = 5000 = SBC.
// Ten bottom strands of 30 kips at RATB 0.8: 240 kips final, 5 in below the
// centroid, so D = 35 and DV = 40. #5 stirrups of 60 ksi steel.
// Station loads (except the bearing): beam 150, slab 100, composite dead 50,
// live 100 kip-ft; shears: live 30, total 60, composite dead 10.
struct ResultsFixture : ::testing::Test {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Results res;

  void SetUp() override {
    deck.FC = 5.0f;
    deck.WS = 8.0f;
    deck.WT = 16.0f;
    deck.HT = 4.0f;
    deck.DB = 40.0f;
    deck.TF = 8.0f;
    deck.DF = 2.0f;
    deck.WF = 80.0f;
    deck.FSY = 60.0f;
    deck.ASB = 0.153f;
    deck.AST = 0.153f;
    deck.BFPU = 270.0f;
    deck.TFPU = 270.0f;
    deck.RBFPU = 0.75f;
    deck.RTFPU = 0.75f;
    deck.LENGTH = 100.0f;
    sec.A = 400.0f;
    sec.YB = 20.0f;
    sec.YT = 20.0f;
    sec.I = 50000.0f;
    sec.SB = 2500.0f;
    sec.ST = 2500.0f;
    sec.YBC = 30.0f;
    sec.IC = 150000.0f;
    sec.SBC = 5000.0f;
    sec.HTF = 4.0f;
    ps.BETA1 = 0.8f;
    ps.GAMMAS = 0.28f;
    ps.ASTRP = 0.31f;
    ps.PBI = 30.0f;
    ps.RATB = 0.8f;
    ps.RATT = 1.0f;
    pat.NBOTF.fill(10.0f);
    pat.NBOTD.fill(10.0f);
    pat.NBOTR.fill(10.0f);
    pat.EFIN.fill(5.0f);
    pat.EDEV.fill(10.0f);
    le.MBEAM.fill(150.0f);
    le.MWDLNC.fill(100.0f);
    le.MWDLC.fill(50.0f);
    le.MLL.fill(100.0f);
    le.MTOTAL.fill(400.0f);
    le.MNCTOT.fill(250.0f);
    le.VLL.fill(30.0f);
    le.VTOTAL.fill(60.0f);
    le.VWDLC.fill(10.0f);
    le.VNCTOT.fill(20.0f);
    // No moment at the bearing.
    le.MBEAM(1) = le.MWDLNC(1) = le.MWDLC(1) = le.MLL(1) = le.MTOTAL(1) = le.MNCTOT(1) = 0.0f;
  }
};

TEST_F(ResultsFixture, ShearCapacityAndStirrupsAtOneStation) {
  RESULTS(deck, sec, le, ps, pat, res);
  // MCRV = (0.424 + 0.6 + 240 x 5 / 2500 - 12 x 250 / 2500 - 12 x 50 / 5000)
  //        x 5000 = 921.32 kip-in; VU = 1.3 (1.66667 x 30 + 30) = 104.0;
  // MU = 1.3 (1.66667 x 100 + 300) = 606.67.
  // VCI = 0.0424 x 8 x 40 + 30 + (104.0 x 921.32 / 606.67) / 12 = 56.738
  // (above its bound 1.7 sqrt(f'c) bv d = 38.47).
  // FPC = 12 K 250 + 0.6 - K 240 x 5 = 0.96; VCW = (0.288 + 0.247) 320 = 171.36.
  EXPECT_NEAR(res.VBCAP(3), 56.7382f, 2e-3f);
  // VS = 104.0 / 0.9 - 56.738 = 58.818, below 4 sqrt(f'c) bv d = 79.2:
  // spacing 2 x 0.31 x 60 x 35 / 58.818 = 22.136 (under SMAX 24 and SMINA 93).
  EXPECT_NEAR(res.SSTRP(3), 22.1363f, 1e-3f);
  EXPECT_NEAR(res.AVMIN(3), 0.336100f, 2e-5f);
  EXPECT_EQ(res.VSFLAG, 0);
  // MUREQ = 1.3 (250 + 50) + 2.1667 x 100; VUCOMP = 1.3 x 10 + 2.1667 x 30.
  EXPECT_NEAR(res.MUREQ(3), 606.67f, 1e-3f);
  EXPECT_NEAR(res.VUCOMP(3), 78.001f, 1e-4f);
  EXPECT_NEAR(res.VUTOT(3), 104.001f, 1e-4f);
  // The last station leaves its own depth: EDEV + DT.
  EXPECT_FLOAT_EQ(ps.DSTRAND, 40.0f);
}

TEST_F(ResultsFixture, BearingTakesTheMomentOfTheNextStation) {
  RESULTS(deck, sec, le, ps, pat, res);
  // No dead-load moment at the bearing: MCRV = 1.5043 x 5000 = 7521.3, and
  // with MU = 606.67 of station 2, VCI = 151.0; FPC = 0.6 - 0.24 = 0.36 and
  // VCW = (0.108 + 0.247) 320 = 113.756 governs.
  EXPECT_NEAR(res.VBCAP(1), 113.756f, 2e-3f);
  // VS = 1.80 gives a spacing above SMINA = 2 x 0.31 x 60000 / 400 = 93;
  // the area is that of SMINA, the spacing the limit 24.
  EXPECT_NEAR(res.AVMIN(1), 0.08f, 1e-6f);
  EXPECT_FLOAT_EQ(res.SSTRP(1), 24.0f);
}

TEST_F(ResultsFixture, UndefinedStirrupShearTakesTheMinimumAreaSpacing) {
  // A station whose prestress eccentricity is undefined (no effective
  // strands) has undefined capacities and stirrup shear; the spacing is then
  // that of the minimum area, SMINA = 93 (area 2 x 0.31 x 12 / 93 = 0.08),
  // cut to the limit 24.
  pat.EFIN(3) = std::nanf("");
  RESULTS(deck, sec, le, ps, pat, res);
  EXPECT_TRUE(std::isnan(res.VBCAP(3)));
  EXPECT_NEAR(res.AVMIN(3), 0.08f, 1e-6f);
  EXPECT_FLOAT_EQ(res.SSTRP(3), 24.0f);
}

// Horizontal shear ties at the slab interface, station 3 (D = 35 in).
struct TieCase {
  int PANEL;
  float VWDLC;
  float SSTRP;  // final spacing, in
  float AVMIN;  // area per foot, sq in
};

TEST_F(ResultsFixture, TieSpacingWithAndWithoutPanels) {
  const TieCase cases[] = {
      // BV 16: VNH = 0.315 x 16 x 35 = 176.4 above VUCOMP 78.0: ties at 24.
      {0, 10.0f, 22.1363f, 0.336100f},
      // VUCOMP = 195 + 65.0 = 260.0: PCT = 83.6 / (0.144 x 16 x 35 x 1.5)
      // = 0.6911, AH = 0.6911 x 0.01 x 16 x 12 + 0.16 = 1.487, SH = 7.44 / AH.
      {0, 150.0f, 5.00336f, 1.48700f},
      // Panels: BV = 10, VNH = 110.25, PCT = 149.75 / 75.6 = 1.9808,
      // AH = 2.3770 + 0.10 = 2.477.
      {1, 150.0f, 3.00363f, 2.47700f},
      {1, 10.0f, 22.1363f, 0.336100f},
  };
  for (const TieCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "PANEL " << c.PANEL << " VWDLC " << c.VWDLC);
    deck.PANEL = c.PANEL;
    le.VWDLC.fill(c.VWDLC);
    RESULTS(deck, sec, le, ps, pat, res);
    EXPECT_NEAR(res.SSTRP(3), c.SSTRP, 2e-4f * c.SSTRP);
    EXPECT_NEAR(res.AVMIN(3), c.AVMIN, 2e-4f * c.AVMIN);
  }
}

TEST_F(ResultsFixture, HighShearHalvesTheMaximumSpacing) {
  // Live shear 60, total 90 at every station: VU = 169.0, VCI = 64.96,
  // VS = 122.81 above 4 sqrt(f'c) bv d = 79.2, so SMAX = 24 / 2 = 12.
  // #6 bars: 2 x 0.44 x 60 x 35 / 122.81 = 15.05 is cut to 12, while the
  // area keeps 2 x 0.44 x 12 / 15.05 = 0.7018.
  le.VLL.fill(60.0f);
  le.VTOTAL.fill(90.0f);
  ps.ASTRP = 0.44f;
  RESULTS(deck, sec, le, ps, pat, res);
  EXPECT_FLOAT_EQ(res.SSTRP(3), 12.0f);
  EXPECT_NEAR(res.AVMIN(3), 0.701793f, 2e-4f);
  EXPECT_EQ(res.VSFLAG, 0);

  // Live 100, total 130: VS = 208.1 exceeds 8 sqrt(f'c) bv d = 158.4.
  le.VLL.fill(100.0f);
  le.VTOTAL.fill(130.0f);
  RESULTS(deck, sec, le, ps, pat, res);
  EXPECT_EQ(res.VSFLAG, 1);
}

TEST_F(ResultsFixture, UltimateMomentFurnishedAndCrackingMoment) {
  RESULTS(deck, sec, le, ps, pat, res);
  // Station 3, d = 10 + 30 = 40: AS = 1.53, RHO = 1.53 / 3200,
  // FPSU = 270 (1 - (0.28 / 0.8) 270 / 5 x RHO) = 267.560,
  // OMEGA = 0.025586, a = 1.204 within the slab,
  // MUF = 1.53 x 267.560 x (1 - 0.6 OMEGA) x 40 = 16123.3 kip-in.
  EXPECT_NEAR(res.RATMAX(3), 0.0255855f, 1e-5f);
  EXPECT_NEAR(res.MUFURN(3), 1343.61f, 0.05f);
  // PE = 202.5 x 1.53 = 309.825; MCR = (0.77456 + 0.61965) 5000
  // + 7.5 sqrt(5000) / 1000 x 5000 - 250 x 12 x (2 - 1) = 6622.71 kip-in.
  EXPECT_NEAR(res.MCR(3), 551.893f, 0.02f);
  EXPECT_EQ(res.MUSHORT, 0);

  le.MLL(6) = 1000.0f;  // MUREQ(6) = 390 + 2166.7 exceeds the capacity
  RESULTS(deck, sec, le, ps, pat, res);
  EXPECT_EQ(res.MUSHORT, 1);
}

// Draped strands: the top draped row (row 2, at 4 in) rises 36 in to the
// beam end: RISE = 3 ft over a hold-down at 0.4 x 100 ft, SLOPE = 40.112 ft.
// With only live load (10 kip-ft) VCI is large and VCW = 113.756 + VP
// governs everywhere; VP = 3 x 30 x 10 x 0.8 x 2 / (40.112 x 10) = 3.590.
struct DrapeCase {
  int IDRTOP;
  float HOLDDOWN;
  float VBEFORE;  // VBCAP at stations 1..8
  float VAFTER;   // VBCAP at stations 10, 11 (beyond the hold-down point)
};

TEST_F(ResultsFixture, VerticalComponentOfDrapedStrands) {
  le.MBEAM.fill(0.0f);
  le.MWDLNC.fill(0.0f);
  le.MWDLC.fill(0.0f);
  le.MNCTOT.fill(0.0f);
  le.MLL.fill(10.0f);
  le.MTOTAL.fill(10.0f);
  deck.DRAPED = 1;
  pat.NROWS = 2;
  deck.NDRAPE(2) = 2;
  deck.YROW(2) = 4.0f;
  pat.YDRP(2, 1) = 40.0f;
  const DrapeCase cases[] = {
      {2, 0.4f, 117.346f, 113.756f},
      // No draped row in the pattern (after a debonding design): no rise.
      {0, 0.4f, 113.756f, 113.756f},
      // No rise and a blank hold-down point: still no component.
      {0, 0.0f, 113.756f, 113.756f},
  };
  for (const DrapeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "IDRTOP " << c.IDRTOP << " HOLDDOWN " << c.HOLDDOWN);
    pat.IDRTOP = c.IDRTOP;
    deck.HOLDDOWN = c.HOLDDOWN;
    RESULTS(deck, sec, le, ps, pat, res);
    for (int i = 1; i <= 8; ++i) EXPECT_NEAR(res.VBCAP(i), c.VBEFORE, 2e-3f) << i;
    for (int i = 10; i <= 11; ++i) EXPECT_NEAR(res.VBCAP(i), c.VAFTER, 2e-3f) << i;
    for (int i = 1; i <= NSTATIONS; ++i) EXPECT_TRUE(std::isfinite(res.SSTRP(i))) << i;
  }
}

}  // namespace
