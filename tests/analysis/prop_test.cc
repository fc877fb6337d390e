#include "analysis/prop.h"

#include <gtest/gtest.h>

namespace {

Deck beam(float WT, float HT, float FT, float WS, float HB, float WB, float FB, float DB) {
  Deck d;
  d.WT = WT;
  d.HT = HT;
  d.FT = FT;
  d.WS = WS;
  d.HB = HB;
  d.WB = WB;
  d.FB = FB;
  d.DB = DB;
  return d;
}

struct Shape {
  const char* name;
  Deck deck;
  float A, YB, YT, I, SB, ST;  // expected
  float tolI;                  // tolerance on I, SB, ST (relative)
};

}  // namespace

// Type 1 by hand: web 168 at 14, bottom outstands 50 at 2.5, top outstands
// 24 at 26, bottom tapers 25 at 6.667, top tapers 9 at 23; A = 276,
// YB = 3474.667 / 276. Type 4 against its published shape properties.
TEST(Prop, StandardShapes) {
  const Shape cases[] = {
      {"type 1", beam(12, 4, 3, 6, 5, 16, 5, 28), 276.0f, 12.5894f, 15.4106f, 22744.13f,
       1806.613f, 1475.873f, 1e-5f},
      {"type 4", beam(20, 8, 6, 8, 8, 26, 9, 54), 789.0f, 24.7338f, 29.2662f, 260740.6f, 10541.87f,
       8909.273f, 1e-4f},
  };
  for (const Shape& c : cases) {
    SCOPED_TRACE(c.name);
    Section sec;
    Report report;
    int status = -1;
    PROP(c.deck, sec, report, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(report.text(), "");
    EXPECT_NEAR(sec.A, c.A, 1e-3f);
    EXPECT_NEAR(sec.YB, c.YB, 1e-3f);
    EXPECT_NEAR(sec.YT, c.YT, 1e-3f);
    EXPECT_NEAR(sec.I, c.I, c.I * c.tolI);
    EXPECT_NEAR(sec.SB, c.SB, c.SB * c.tolI);
    EXPECT_NEAR(sec.ST, c.ST, c.ST * c.tolI);
  }
}

// WT = WS, FT = 0: a 6 x 20 web on a 16 x 4 bottom flange (no tapers).
// A = 120 + 40 = 160; YB = (120 x 10 + 40 x 2) / 160 = 8;
// I = 120 x 20^2/12 + 120 x 2^2 + 40 x 4^2/12 + 40 x 6^2 = 4000 + 480 + 53.333 + 1440.
TEST(Prop, NoTopFlange) {
  Section sec;
  Report report;
  int status = -1;
  PROP(beam(6, 0, 0, 6, 4, 16, 0, 20), sec, report, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(sec.A, 160.0f);
  EXPECT_FLOAT_EQ(sec.YB, 8.0f);
  EXPECT_FLOAT_EQ(sec.YT, 12.0f);
  EXPECT_NEAR(sec.I, 5973.333f, 0.01f);
}

TEST(Prop, Rejections) {
  struct Case {
    const char* name;
    Deck deck;
    const char* text;
  } cases[] = {
      {"no web width", beam(12, 4, 3, 0, 5, 16, 5, 28), "DB OR WS EQUALS ZERO \n"},
      {"no depth", beam(12, 4, 3, 6, 5, 16, 5, 0), "DB OR WS EQUALS ZERO \n"},
      {"top narrower than web", beam(5, 4, 3, 6, 5, 16, 5, 28), "WT IS LESS THAN WS\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Section sec;
    sec.A = 1;
    sec.YB = 2;
    sec.YT = 3;
    sec.I = 4;
    sec.SB = 5;
    sec.ST = 6;
    Report report;
    int status = 0;
    PROP(c.deck, sec, report, status);
    report.close();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(report.text(), c.text);
    EXPECT_EQ(sec.A, 1.0f);
    EXPECT_EQ(sec.YB, 2.0f);
    EXPECT_EQ(sec.YT, 3.0f);
    EXPECT_EQ(sec.I, 4.0f);
    EXPECT_EQ(sec.SB, 5.0f);
    EXPECT_EQ(sec.ST, 6.0f);
  }
}

namespace {
Section type1() {
  Section sec;
  sec.A = 276.0f;
  sec.YB = 12.589372f;
  sec.YT = 15.410628f;
  sec.I = 22744.13f;
  return sec;
}
}  // namespace

TEST(Compos, ZeroSlabIsTheBareBeam) {
  const float slabs[2][2] = {{60.0f, 0.0f}, {0.0f, 7.5f}};  // WF, TF
  for (const auto& slab : slabs) {
    Deck d;
    d.DB = 28;
    d.WTC = 0.15f;
    d.WF = slab[0];
    d.TF = slab[1];
    d.DF = 1;
    Section sec = type1();
    COMPOS(d, sec);
    EXPECT_FLOAT_EQ(sec.AC, sec.A);
    EXPECT_FLOAT_EQ(sec.YBC, sec.YB);
    EXPECT_FLOAT_EQ(sec.YTC, sec.YT);
    EXPECT_FLOAT_EQ(sec.IC, sec.I);
    EXPECT_EQ(sec.QS, 0.0f);
    EXPECT_FLOAT_EQ(sec.SBC, sec.I / sec.YB);
    EXPECT_FLOAT_EQ(sec.STC, sec.I / sec.YT);
    EXPECT_FLOAT_EQ(sec.W, 0.2875f);  // 276 sq in x 0.15 kcf / 144
  }
}

// Slab 10 x 6 with a 1-inch haunch on type 1: slab centroid 32 in up;
// YBC = (60 x 32 + 3474.667) / 336 = 16.0556; QS = 60 x 15.9444 = 956.67;
// IC = 180 + 22744.13 + 60 x 15.9444^2 + 276 x 3.4662^2 = 41493.6.
TEST(Compos, SlabOnType1) {
  Deck d;
  d.DB = 28;
  d.WTC = 0.15f;
  d.WF = 10;
  d.TF = 6;
  d.DF = 1;
  Section sec = type1();
  COMPOS(d, sec);
  EXPECT_FLOAT_EQ(sec.AC, 336.0f);
  EXPECT_FLOAT_EQ(sec.HTF, 3.0f);
  EXPECT_NEAR(sec.YBC, 16.0556f, 1e-3f);
  EXPECT_NEAR(sec.YTC, 11.9444f, 1e-3f);
  EXPECT_NEAR(sec.QS, 956.67f, 0.01f);
  EXPECT_NEAR(sec.IC, 41493.6f, 0.5f);
  EXPECT_NEAR(sec.SBC, 2584.38f, 0.05f);
  EXPECT_NEAR(sec.STC, 3473.89f, 0.05f);
}
