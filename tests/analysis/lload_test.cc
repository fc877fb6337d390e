#include "analysis/lload.h"

#include <gtest/gtest.h>

namespace {
Deck span(const char* cls, int num, float L, float DFM, float DFV) {
  Deck d;
  d.LLCLASS = Word(cls);
  d.LLNUM = num;
  d.LENGTH = L;
  d.DFM = DFM;
  d.DFV = DFV;
  return d;
}
}  // namespace

// HS 20 on 75 ft: impact 50 / 200 = 0.25; heavy wheel-line axle
// 16 x 1.25 = 20 kips; lane 0.32 x 1.25 = 0.4 k/ft with 9 x 1.25 and
// 13 x 1.25 kips; military axle 12 x 1.25. Shear on DFV = 0.5.
TEST(Lload, HighwayTruckHs20) {
  Deck d = span("HS", 20, 75.0f, 1.0f, 0.5f);
  d.FCM = 5.0f;
  LiveLoad ll;
  LLOAD(d, ll);
  EXPECT_FLOAT_EQ(ll.IMPACT, 1.25f);
  EXPECT_FLOAT_EQ(ll.PTRUCKM, 20.0f);
  EXPECT_FLOAT_EQ(ll.PTRUCKV, 10.0f);
  EXPECT_FLOAT_EQ(ll.PAXLE2, 20.0f);
  EXPECT_FLOAT_EQ(ll.PAXLE3, 5.0f);
  EXPECT_FLOAT_EQ(ll.WLANE, 0.4f);
  EXPECT_FLOAT_EQ(ll.PLANEM, 11.25f);
  EXPECT_FLOAT_EQ(ll.PLANEVM, 16.25f);
  EXPECT_FLOAT_EQ(ll.PLANEV, 8.125f);
  EXPECT_FLOAT_EQ(ll.PMILM, 15.0f);
  EXPECT_FLOAT_EQ(ll.PMILV, 7.5f);
  EXPECT_FLOAT_EQ(ll.DX, 3.75f);
  EXPECT_FLOAT_EQ(ll.HALFL, 37.5f);
  EXPECT_FLOAT_EQ(ll.TWOL, 150.0f);
  EXPECT_FLOAT_EQ(ll.FCIALLOW, 3.0f);
  EXPECT_EQ(ll.RPLOAD, 0.0f);
}

TEST(Lload, ImpactFactor) {
  const struct {
    float L, impact;
  } cases[] = {
      {25.0f, 1.3f},       // 50 / 150 = 0.333, capped at 0.3
      {41.6667f, 1.3f},    // at the cap
      {75.0f, 1.25f},      // 50 / 200
      {175.0f, 1.16667f},  // 50 / 300
  };
  for (const auto& c : cases) {
    LiveLoad ll;
    LLOAD(span("HS", 20, c.L, 1.0f, 1.0f), ll);
    EXPECT_NEAR(ll.IMPACT, c.impact, 1e-5f) << "L = " << c.L;
  }
}

// Any class other than HS and RR is a two-axle truck: the second axle a
// quarter of the heavy one, no third axle. H 15 on 75 ft: 12 x 1.25 = 15.
TEST(Lload, TwoAxleTruck) {
  LiveLoad ll;
  LLOAD(span("H", 15, 75.0f, 1.0f, 1.0f), ll);
  EXPECT_FLOAT_EQ(ll.PTRUCKM, 15.0f);
  EXPECT_FLOAT_EQ(ll.PAXLE2, 3.75f);
  EXPECT_EQ(ll.PAXLE3, 0.0f);
}

// E 80: the E72 train times 80 / 72, so the first wheel carries 20 kips and
// a driver axle 40 kips; the uniform entry holds w / 2 = 8 / 2 k/ft.
TEST(Lload, RailroadTrainScaled) {
  LiveLoad ll;
  LLOAD(span("RR", 80, 60.0f, 1.0f, 1.0f), ll);
  EXPECT_FLOAT_EQ(ll.RRSCALE, 80.0f / 72.0f);
  EXPECT_FLOAT_EQ(ll.RRLOAD(1), 20.0f);
  EXPECT_FLOAT_EQ(ll.RRLOAD(2), 40.0f);
  EXPECT_FLOAT_EQ(ll.RRLOAD(6), 26.0f);
  EXPECT_FLOAT_EQ(ll.RRLOAD(19), 2.0f);
  EXPECT_FLOAT_EQ(ll.DX, 3.0f);

  // Both distribution factors scale the train: 2 x 72 x 1.5 / 72 = 3.
  LLOAD(span("RR", 72, 60.0f, 2.0f, 1.5f), ll);
  EXPECT_FLOAT_EQ(ll.RRSCALE, 3.0f);
  EXPECT_FLOAT_EQ(ll.RRLOAD(5), 108.0f);
}

// The train table itself: positions are the running sums of the spacings.
TEST(Lload, TrainPositionsFollowSpacings) {
  float pos = 0.0f;
  for (int k = 0; k < NTRAIN; ++k) {
    EXPECT_EQ(TRAIN_POSITION[k], pos) << "wheel " << k + 1;
    pos += TRAIN_SPACING[k];
  }
  EXPECT_EQ(TRAIN_POSITION[NTRAIN - 1], 109.0f);
}

// P-loads: 10 kips at 15 ft and 6 at 45 ft on 60 ft: left reaction
// 10 x 45 / 60 + 6 x 15 / 60 = 7.5 + 1.5.
TEST(Lload, PLoadReaction) {
  Deck d = span("HS", 20, 60.0f, 1.0f, 1.0f);
  d.NPL = 2;
  d.XP(1) = 15.0f;
  d.P(1) = 10.0f;
  d.XP(2) = 45.0f;
  d.P(2) = 6.0f;
  LiveLoad ll;
  LLOAD(d, ll);
  EXPECT_FLOAT_EQ(ll.RPLOAD, 9.0f);
}
