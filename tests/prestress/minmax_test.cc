// Midspan eccentricity limits for a trial count and the fill of the rows.
#include "prestress/minmax.h"

#include <gtest/gtest.h>

namespace {

// No top strands, 10 bottom strands of 30 k each on A = 400, ST = SB = 2000:
// P/A = 0.75 ksi, P = 300 k. With the stresses below the four limits are
//   E1 = 2000 ((1.5 - 2.0) / 0.8 + 0.75) / 300 = 0.8333
//   E2 = 2000 ((-0.2 + 1.2) / 0.8 - 0.75) / 300 = 3.3333
//   E3 = 2000 (0.3 + 0.2 + 0.75) / 300 = 8.3333
//   E4 = 2000 ((2.4 + 0.3) - 0.75) / 300 = 13.0
TEST(Minmax, NoTopStrandsGiveTheBottomStrandLimits) {
  Deck deck;
  deck.RBFPU = 0.75f;
  deck.BFPU = 270.0f;
  deck.ASB = 0.153f;
  Section sec;
  sec.A = 400.0f;
  sec.ST = 2000.0f;
  sec.SB = 2000.0f;
  LoadEffects le;
  le.FTTOTAL(11) = 1.5f;
  le.FBTOTAL(11) = -1.2f;
  le.FTBEAM(11) = 0.3f;
  le.FBBEAM(11) = -0.3f;
  Prestress ps;
  ps.PBI = 30.0f;
  ps.RATB = 0.8f;
  ps.SFT = 2.0f;
  ps.SFB = -0.2f;
  ps.SIT = -0.2f;
  ps.SIB = 2.4f;
  ps.NSTOT = 10.0f;
  Pattern pat;
  MINMAX(deck, sec, le, ps, pat);

  EXPECT_NEAR(ps.ESFT, 0.83333f, 1e-4f);
  EXPECT_NEAR(ps.ESFB, 3.33333f, 1e-4f);
  EXPECT_NEAR(ps.ESIT, 8.33333f, 1e-4f);
  EXPECT_NEAR(ps.ESIB, 13.0f, 1e-4f);
  EXPECT_NEAR(ps.EMINCL, 3.33333f, 1e-4f);
  EXPECT_NEAR(ps.EMAXCL, 8.33333f, 1e-4f);
  EXPECT_FLOAT_EQ(ps.PMEANI, 30.0f);
  EXPECT_FLOAT_EQ(ps.PMEANF, 24.0f);
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(pat.NBOTS(s), 10);
}

// Rows 2 in apart from 2 in, equal strands top and bottom, two top strands
// 34 in above the bottom (NTOPY = 68), YB = 18.
struct Rows3 {
  Deck deck;
  Section sec;
  Prestress ps;
  Pattern pat;
  Rows3() {
    deck.NST = 2;
    deck.ASB = deck.AST = 0.153f;
    deck.RBFPU = deck.RTFPU = 0.75f;
    deck.BFPU = deck.TFPU = 270.0f;
    for (int k = 1; k <= 20; ++k) deck.YROW(k) = 2.0f * static_cast<float>(k);
    sec.YB = 18.0f;
    pat.NROWS = 20;
    pat.NSACT.fill(7);  // what a previous arrangement left
  }
};

TEST(Ecc, FillsFromTheBottomPassingOverAnEmptyRow) {
  Rows3 c;
  c.deck.NSROW(1) = 4;
  c.deck.NSROW(2) = 0;
  c.deck.NSROW(3) = 6;
  c.deck.NSROW(4) = 6;
  c.ps.NSUSED = 11;  // 9 bottom strands
  EXPECT_EQ(ECC(c.deck, c.sec, c.ps, c.pat, 68.0f), 3);
  EXPECT_EQ(c.pat.NROWS, 3);
  EXPECT_EQ(c.pat.NSACT(1), 4);
  EXPECT_EQ(c.pat.NSACT(2), 0);
  EXPECT_EQ(c.pat.NSACT(3), 5);
  for (int k = 4; k <= 20; ++k) EXPECT_EQ(c.pat.NSACT(k), 0) << k;
  for (int s = 1; s <= 11; ++s) EXPECT_EQ(c.pat.NBOTS(s), 9);
  // Centroid of the jacking forces: (68 + 4 x 2 + 5 x 6) / 11 = 9.63636 in up.
  EXPECT_NEAR(c.ps.ECL, 18.0f - 106.0f / 11.0f, 1e-4f);
}

TEST(Ecc, TwentyThreeStrandsInRowsOfTenTenEight) {
  Rows3 c;
  c.deck.NSROW(1) = 10;
  c.deck.NSROW(2) = 10;
  c.deck.NSROW(3) = 8;
  c.ps.NSUSED = 25;
  EXPECT_EQ(ECC(c.deck, c.sec, c.ps, c.pat, 68.0f), 3);
  EXPECT_EQ(c.pat.NSACT(1), 10);
  EXPECT_EQ(c.pat.NSACT(2), 10);
  EXPECT_EQ(c.pat.NSACT(3), 3);
}

TEST(Ecc, RowsTooSmallAreAllFilledAndTheFillStops) {
  Rows3 c;
  c.deck.NSROW(1) = 2;
  c.deck.NSROW(2) = 2;
  c.ps.NSUSED = 11;
  EXPECT_EQ(ECC(c.deck, c.sec, c.ps, c.pat, 68.0f), 20);
  EXPECT_EQ(c.pat.NROWS, 20);
  EXPECT_EQ(c.pat.NSACT(1), 2);
  EXPECT_EQ(c.pat.NSACT(2), 2);
  EXPECT_EQ(c.pat.NSACT(3), 0);
}

}  // namespace
