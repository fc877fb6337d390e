// Ultimate moment capacity, cracking moment and the strength strand count.
#include "strength/ultmom.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

// f'c = 5 ksi: BETA1 = 0.85 - 0.05 (5 - 4) = 0.80, FR = 7.5 sqrt(5000) / 1000
// = 0.530330 ksi. Twenty 0.5 in strands of 270 ksi (AS = 3.06) at d = 40 in,
// low-relaxation (GAMMAS 0.28): G = (0.28 / 0.8) 270 / 5 = 18.9.
struct Capacity {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  Results res;
  Stations<float> NBOTD, NTOPD, NBOTR, NTOPR, EFIN;

  Capacity() {
    deck.FC = 5.0f;
    deck.ASB = 0.153f;
    deck.BFPU = 270.0f;
    deck.RBFPU = 0.75f;
    deck.DF = 1.0f;
    deck.WT = 16.0f;
    deck.WS = 6.0f;
    deck.HT = 4.0f;
    ps.BETA1 = 0.85f - 0.05f * (deck.FC - 4.0f);
    ps.GAMMAS = 0.28f;
    ps.DSTRAND = 40.0f;
    ps.INILB = 20.0f;
    ps.ADDLB = 30.0f;
    sec.A = 400.0f;
    sec.SB = 2000.0f;
    sec.SBC = 3000.0f;
    NBOTD(5) = NBOTR(5) = 20.0f;
    EFIN(5) = 10.0f;
    le.MNCTOT(5) = 100.0f;
  }
  void run() { ULTMOM(5, deck, sec, le, ps, UltInputs{NBOTD, NTOPD, NBOTR, NTOPR, EFIN}, res); }
};

TEST(Ultmom, StressBlockFactorAndModulusOfRupture) {
  Capacity c;
  EXPECT_NEAR(c.ps.BETA1, 0.80f, 1e-6f);
  // The cracking moment holds FR x SBC: with no prestress and no moment it is all of it.
  c.NBOTR(5) = 0.0f;
  c.le.MNCTOT(5) = 0.0f;
  c.run();
  EXPECT_NEAR(c.res.MCR(5) / c.sec.SBC, 0.530330f, 1e-5f);
}

// a = 3.06 x 265.1203 / (0.85 x 5 x 80) = 2.386 in, inside the 8 in slab:
// FPSU = 270 (1 - 18.9 x 3.06 / 3200) = 265.1203, OMEGA = 0.050704,
// MUF = 3.06 x 265.1203 x (1 - 0.6 x 0.050704) x 40 = 31463.5 kip-in.
// PE = (202.5 - 50) x 0.153 x 20 = 466.65 k;
// MCR = (466.65/400 + 466.65 x 10/2000) 3000 + 0.53033 x 3000 - 1200 x 0.5 = 11490.6.
TEST(Ultmom, RectangularBlockInsideTheSlab) {
  Capacity c;
  c.deck.WF = 80.0f;
  c.deck.TF = 8.0f;
  c.run();
  EXPECT_NEAR(c.res.DNA(5), 2.386082f, 1e-4f);
  EXPECT_NEAR(c.res.FPSU, 265.12026f, 2e-3f);
  EXPECT_NEAR(c.res.OMEGA, 0.0507042f, 1e-6f);
  EXPECT_NEAR(c.res.MUF, 31463.49f, 0.2f);
  EXPECT_NEAR(c.res.MCR(5), 11490.62f, 0.1f);
}

// Slab 30 in wide and 3 in thick: a = 6.168 in > 3, flanged. Block within
// TF + DF + HT = 8 in: B' = WT = 16. FF = 0.85 x 5 x 14 x 3 = 178.5 k,
// ASR = 3.06 - 178.5 / 256.98735 = 2.365414, OMEGA = 0.189963,
// FM = 178.5 (40 - 1.5), MUF = 21543.85 + 6872.25 = 28416.10 kip-in.
// With HT = 2 the block passes the flange (6.168 > 6): B' = WS = 6,
// FF = 306 k, OMEGA = 0.40032 > 0.36 x 0.8, so the limit governs:
// MUF = 6 x 40^2 x 1.184 + 306 x 38.5 = 23147.4 kip-in.
TEST(Ultmom, FlangedBlockAndTheReinforcementLimit) {
  struct Row {
    float HT;
    float OMEGA;
    float MUF;
  };
  const Row rows[] = {{4.0f, 0.189963f, 28416.10f}, {2.0f, 0.400318f, 23147.40f}};
  for (const Row& r : rows) {
    Capacity c;
    c.deck.WF = 30.0f;
    c.deck.TF = 3.0f;
    c.deck.HT = r.HT;
    c.sec.HTF = 1.5f;
    c.run();
    EXPECT_NEAR(c.res.DNA(5), 6.167696f, 1e-4f) << r.HT;
    EXPECT_NEAR(c.res.OMEGA, r.OMEGA, 2e-6f) << r.HT;
    EXPECT_NEAR(c.res.MUF, r.MUF, 0.2f) << r.HT;
  }
}

// Strength count with no top strands and no prestress force: 1.2 x MCR is
// 1.2 x FR x SBC = 1.2 x 0.53033 x 37000 = 23546.7 kip-in whatever the count.
// Rows 10, 10, 8 at 2, 4, 6 in; a 0.25 in slab puts the block of a single
// strand (a = 0.404 in) below the slab, so the flanged search runs with
// B' = WT = 16 and FF = 0.85 x 5 x 8 x 0.25 = 8.5 k. By hand its capacity
// is 23309.6 kip-in with 22 strands (d = 37.25 - 72/22) and 23939.1 with 23
// strands (10, 10, 3: d = 37.25 - 78/23 = 33.8587 in).
struct Count {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  Results res;
  Stations<float> NBOTD, NTOPD, NBOTR, NTOPR, EFIN;

  Count() {
    deck.FC = 5.0f;
    deck.ASB = 0.153f;
    deck.BFPU = 270.0f;
    deck.RBFPU = 0.75f;
    deck.DB = 36.0f;
    deck.TF = 0.25f;
    deck.DF = 1.0f;
    deck.WF = 24.0f;
    deck.WT = 16.0f;
    deck.HT = 4.0f;
    deck.WS = 6.0f;
    deck.NSROW(1) = 10;
    deck.NSROW(2) = 10;
    deck.NSROW(3) = 8;
    for (int k = 1; k <= 20; ++k) deck.YROW(k) = 2.0f * static_cast<float>(k);
    ps.BETA1 = 0.8f;
    ps.GAMMAS = 0.28f;
    ps.RATB = 0.8f;
    sec.A = 400.0f;
    sec.YB = 18.0f;
    sec.SB = 37000.0f;
    sec.SBC = 37000.0f;
    sec.HTF = 0.125f;
    NBOTD(11) = 1.0f;  // one strand's worth of strength
  }
  void run() { STRENGTH_COUNT(deck, sec, le, ps, NBOTD(11), NTOPD(11), res); }
};

TEST(Ultmom, StrengthCountStopsAtTwentyThreeStrandsInRowsTenTenThree) {
  Count c;
  c.run();
  EXPECT_EQ(c.ps.NSTRUT, 23);
  EXPECT_NEAR(c.ps.DSTRAND, 33.858696f, 1e-4f);
  EXPECT_NEAR(c.res.DNA(11), 0.403616f, 1e-5f);  // of the single-strand trial
  EXPECT_NEAR(c.res.MUF, 23939.11f, 0.3f);
}

TEST(Ultmom, StrengthCountBoundedByTheRows) {
  Count c;
  c.deck.NST = 2;
  c.NBOTD(11) = 0.0f;  // no strength at all: the margin is never reached
  c.run();
  EXPECT_EQ(c.ps.NSTRUT, 2 + 28 + 1);

  Count empty;
  empty.deck.NST = 2;
  empty.deck.NSROW.fill(0);
  empty.run();
  EXPECT_EQ(empty.ps.NSTRUT, 3);
}

}  // namespace
