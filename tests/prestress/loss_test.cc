// Losses of prestress: first estimate, a computed pass worked by hand, the
// relaxation factor of low-relaxation strands and given losses.
#include "prestress/loss.h"

#include <gtest/gtest.h>

namespace {

// Bottom strands only: 0.5 in strands (0.153 sq in) pulled to 0.75 of 270 ksi.
struct LossCase {
  Deck deck;
  Section sec;
  LoadEffects le;
  Pattern pat;
  Prestress ps;

  LossCase() {
    deck.RBFPU = 0.75f;
    deck.BFPU = 270.0f;
    deck.ASB = 0.153f;
    deck.WTC = 0.15f;
    deck.FCI = 4.0f;
    deck.LENGTH = 40.0f;
    sec.A = 400.0f;
    sec.I = 40000.0f;
    sec.YB = 20.0f;
    sec.IC = 80000.0f;
    sec.YBC = 26.0f;
    pat.NBOTS.fill(10);
    ps.ECL = 10.0f;
    ps.KLOSS = 1;
  }
};

TEST(Loss, FirstEstimateIsSixteenPercentOfNinetyPercentJacking) {
  LossCase c;
  c.ps.KLOSS = 0;
  LOSS(c.deck, c.sec, c.le, c.pat, c.ps);
  EXPECT_NEAR(c.ps.ADDLB, 29.16f, 1e-4f);  // 0.75 x 270 x 0.9 x 0.16
  EXPECT_EQ(c.ps.ADDLT, 0.0f);             // no top strands
  EXPECT_EQ(c.ps.RATB, 0.84f);
  EXPECT_EQ(c.ps.RATT, 0.84f);

  c.deck.NST = 4;
  c.deck.RTFPU = 0.7f;
  c.deck.TFPU = 250.0f;
  LOSS(c.deck, c.sec, c.le, c.pat, c.ps);
  EXPECT_NEAR(c.ps.ADDLT, 25.2f, 1e-4f);  // 0.7 x 250 x 0.9 x 0.16
}

TEST(Loss, GivenLossesLeaveEverythingAlone) {
  LossCase c;
  c.deck.ADDBLOSS = 20.0f;
  c.ps.ADDLB = 1.0f;
  c.ps.RATB = 2.0f;
  c.ps.PBI = 3.0f;
  c.le.MPLOADL(1) = 50.0f;
  LOSS(c.deck, c.sec, c.le, c.pat, c.ps);
  EXPECT_EQ(c.ps.ADDLB, 1.0f);
  EXPECT_EQ(c.ps.RATB, 2.0f);
  EXPECT_EQ(c.ps.PBI, 3.0f);
  EXPECT_EQ(c.le.MPLOADL(2), 0.0f);
}

// 10 strands at 0.9 x 202.5 ksi (PBTOT 278.8425 k) at e = 10 in on a 40 ft
// span; self-weight 0.4 k/ft, 0.5 and 0.2 k/ft dead loads, P-load moments
// peaking at 60 k-ft before midspan. Worked by hand:
//   ECI = 33 x 150^1.5 x sqrt(4000) / 1000 = 3834.25 ksi
//   FCIR = 278.8425 (100/40000 + 1/400) - 0.4 x 12 x 1600 x 10 / 320000 = 1.15421
//   ES = 28000 x 1.15421 / 3834.25 = 8.42875
//   FCDS = 0.3 + 0.096 + 0.18 = 0.576; CRC = 9.81855
//   CRS1 = 20 - 3.37150 - 3.26371 = 13.36479
//   FSIB = 202.5 - (4.00944 + 8.42875) = 190.06182, PBI = 29.07946
//   PBTOT = 290.79458, FCIR2 = 1.21397, CRC2 = 10.53567, CRS2 = 13.22137
//   FINLB = 38.72882, ADDLB = 26.29063, INILB = 12.43818, RATB = 0.861673
TEST(Loss, ComputedPassWorkedByHand) {
  LossCase c;
  c.sec.W = 0.4f;
  c.deck.WDLNC = 0.5f;
  c.deck.WDLC = 0.2f;
  const float mp[11] = {0, 10, 20, 30, 40, 50, 60, 50, 40, 30, 20};
  for (int s = 1; s <= 11; ++s) c.le.MPLOADL(s) = mp[s - 1];
  c.ps.PBTOT = 10.0f * 0.153f * 0.9f * 202.5f;
  LOSS(c.deck, c.sec, c.le, c.pat, c.ps);

  EXPECT_NEAR(c.ps.FSIB, 190.06182f, 2e-3f);
  EXPECT_NEAR(c.ps.PBI, 29.07946f, 3e-4f);
  EXPECT_NEAR(c.ps.PBTOT, 290.79458f, 3e-3f);
  EXPECT_NEAR(c.ps.FINLB, 38.72882f, 2e-3f);
  EXPECT_NEAR(c.ps.ADDLB, 26.29063f, 2e-3f);
  EXPECT_NEAR(c.ps.INILB, 12.43818f, 2e-3f);
  EXPECT_NEAR(c.ps.RATB, 0.861673f, 1e-5f);
  EXPECT_EQ(c.ps.RATT, c.ps.RATB);
  EXPECT_FLOAT_EQ(c.ps.FPJAVG, 202.5f);
  // The P-load moments become their running maximum.
  for (int s = 7; s <= 11; ++s) EXPECT_EQ(c.le.MPLOADL(s), 60.0f) << s;
  EXPECT_EQ(c.le.MPLOADL(6), 50.0f);
}

TEST(Loss, EqualJackingStressesShareTheLossesEqually) {
  LossCase c;
  c.deck.NST = 4;
  c.deck.RTFPU = 0.75f;
  c.deck.TFPU = 270.0f;
  c.deck.AST = 0.153f;
  c.ps.PBTOT = 250.0f;
  c.ps.PTTOT = 100.0f;
  LOSS(c.deck, c.sec, c.le, c.pat, c.ps);
  EXPECT_FLOAT_EQ(c.ps.FINLT, c.ps.FINLB);
  EXPECT_FLOAT_EQ(c.ps.FSIT, c.ps.FSIB);
  EXPECT_FLOAT_EQ(c.ps.PTTOT, 4.0f * 0.153f * c.ps.FSIT);
}

// Without prestress, self-weight or superimposed load the concrete stresses
// vanish: ES = CRC = 0 and the stress-relieved relaxation is
// 20 - 0.2 x 6.5 = 18.7 ksi, of which 30 percent is initial. Low-relaxation
// strands take F / 4 of it, F chosen by the pull ratio.
TEST(Loss, LowRelaxationFactorsByPullRatio) {
  struct Row {
    float RBFPU;
    float F;
  };
  const Row rows[] = {{0.75f, 1.0f},  {0.76f, 1.05f}, {0.77f, 1.11f},
                      {0.78f, 1.16f}, {0.79f, 1.22f}, {0.80f, 1.28f}, {0.81f, 1.0f}};
  for (const Row& r : rows) {
    LossCase c;
    c.deck.RBFPU = r.RBFPU;
    c.deck.LOWLAX = 1;
    LOSS(c.deck, c.sec, c.le, c.pat, c.ps);
    EXPECT_NEAR(c.ps.INILB, 0.3f * 18.7f * r.F * 0.25f, 2e-4f) << r.RBFPU;
  }
  LossCase c;  // stress-relieved strands
  LOSS(c.deck, c.sec, c.le, c.pat, c.ps);
  EXPECT_NEAR(c.ps.INILB, 0.3f * 18.7f, 2e-4f);
}

}  // namespace
