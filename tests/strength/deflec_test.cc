#include "strength/deflec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An 80 ft span (L2 = 921600 sq in) of a beam with E = 4000 ksi and
// I = 230400 in^4, so a uniform load of w k/ft deflects the bare beam by
// exactly w inches (5 w L^4 / 384 E I) and the composite section
// (IC = 2 I) by w / 2. One row of 10 straight strands, 20 in below the
// centroid, 28.8 kips each after the initial losses.
struct DeflecFixture : ::testing::Test {
  Deck deck;
  Section sec;
  LiveLoad ll;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Results res;

  void SetUp() override {
    deck.LENGTH = 80.0f;
    deck.EBEAM = 4.0f;
    deck.DFM = 1.0f;
    deck.DFD = 1.0f;
    deck.WDLNC = 0.5f;
    deck.WDLC = 0.3f;
    deck.WSWK = 0.2f;
    deck.LLCLASS = Word("RR");
    sec.I = 230400.0f;
    sec.IC = 460800.0f;
    sec.YB = 22.0f;
    sec.W = 0.8f;
    ll.HALFL = 40.0f;
    le.MLL(11) = 1600.0f;  // 5 M L^2 / 48 E IC = 1.0 in
    pat.NROWS = 1;
    pat.NSACT(1) = 10;
    pat.YSTR(1, 11) = 2.0f;
    pat.NBOTS(11) = 10;
    ps.PBI = 28.8f;
    ps.PBTOT = 288.0f;
    ps.BPF = 230.4f;
    ps.RATB = 0.8f;
  }

  std::string page() {
    Report report;
    DEFLEC(deck, sec, ll, le, ps, pat, res, report);
    report.close();
    return report.text();
  }
};

const std::string kHeading =
    "\f" + std::string(34, ' ') + "DEFLECTIONS(INCHES) AT CENTER LINE OF SPAN\n\n" +
    "   BEAM      WDLNC    P-LOADS    WDLC     INITIAL    FINAL   SIDEWALK    TRUCK     LANE  "
    "  MILITARY  RAILROAD   PRESTR.    CAMBER\n";

// Field k (0..12) of the value record: F9.3 then twelve F10.3, the print
// control taking the first position of the first field.
float field(const std::string& text, int k) {
  const std::string rec = text.substr(text.rfind('\n', text.size() - 2) + 1);
  const size_t at = k == 0 ? 0 : 8 + 10 * static_cast<size_t>(k - 1);
  return std::stof(rec.substr(at, k == 0 ? 8 : 10));
}

}  // namespace

TEST_F(DeflecFixture, WholePageRailroadStraightStrands) {
  // BEAM 0.8, WDLNC 0.5, WDLC 0.3 / 2, SIDEWALK 0.2 / 2, RAILROAD 1.0;
  // PRESTR. -P e L^2 / 8 E I = -288 x 20 x 921600 / (8 x 4000 x 230400);
  // INITIAL 0.8 - 0.72; FINAL 1.45 - 0.8 x 0.72;
  // CAMBER 2 x 0.8 + 2 x 0.9 x (-0.72), with 0.9 = (288 + 230.4) / 2 / 288.
  EXPECT_EQ(page(), kHeading +
                        "   0.800     0.500     0.000     0.150     0.080     0.874     0.100"
                        "     0.000     0.000     0.000     1.000    -0.720     0.304\n");
  EXPECT_FLOAT_EQ(res.DBEAM, 0.8f);
  EXPECT_FLOAT_EQ(res.DWDLNC, 0.5f);
  EXPECT_FLOAT_EQ(res.DWDLC, 0.15f);
}

TEST_F(DeflecFixture, DeadLoadIsFiveWLFourthOver384EI) {
  sec.W = 1.234f;
  sec.I = 300000.0f;
  page();
  const double w = 1.234 / 12.0, L = 960.0, E = 4000.0, I = 300000.0;
  EXPECT_NEAR(res.DBEAM, 5.0 * w * L * L * L * L / (384.0 * E * I), 1e-5);
}

TEST_F(DeflecFixture, PLoadBeyondMidspanEqualsItsMirror) {
  // 10 kips at 16 ft: P a (3 L^2 - 4 a^2) / 48 E I = 0.1136 in.
  deck.NPL = 1;
  deck.P(1) = 10.0f;
  deck.XP(1) = 16.0f;
  const std::string near = page();
  EXPECT_NEAR(field(near, 2), 0.114f, 1e-6f);
  deck.XP(1) = 64.0f;
  EXPECT_EQ(page(), near);
}

TEST_F(DeflecFixture, HighwayLoadsPrintNothingUnderRailroad) {
  deck.LLCLASS = Word("HS");
  ll.PLANEM = 18.0f;   // P L^3 / 48 E IC = 0.18
  ll.WLANE = 0.64f;    // 0.64 / 2 = 0.32
  ll.PMILM = 12.0f;    // two axles at 38 ft from each support
  ll.PTRUCKM = 16.0f;  // three equal axles, heavy one at midspan governs
  ll.PAXLE2 = 16.0f;
  ll.PAXLE3 = 16.0f;
  const std::string hs = page();
  // Truck: 16 [2 x 312 (Q - 312^2) + 480 (Q - 480^2)] / (12000 EBEAM IC),
  // Q = 691200; military: 2 x 12 x 456 (Q - 456^2) / (12000 EBEAM IC).
  EXPECT_NEAR(field(hs, 7), 0.428f, 1e-6f);
  EXPECT_NEAR(field(hs, 8), 0.500f, 1e-6f);
  EXPECT_NEAR(field(hs, 9), 0.239f, 1e-6f);
  EXPECT_EQ(field(hs, 10), 0.0f);

  deck.LLCLASS = Word("RR");
  const std::string rr = page();
  EXPECT_EQ(field(rr, 7), 0.0f);
  EXPECT_EQ(field(rr, 8), 0.0f);
  EXPECT_EQ(field(rr, 9), 0.0f);
  EXPECT_NEAR(field(rr, 10), 1.0f, 1e-6f);
}

TEST_F(DeflecFixture, SkippedLiveLoadsStayZero) {
  deck.LLCLASS = Word("HS");
  deck.LLSK1 = 1;
  deck.LLSK2 = 1;
  deck.LLSK3 = 1;
  ll.PLANEM = 18.0f;
  ll.PMILM = 12.0f;
  ll.PTRUCKM = 16.0f;
  const std::string text = page();
  for (int k = 7; k <= 10; ++k) EXPECT_EQ(field(text, k), 0.0f) << k;
}

TEST_F(DeflecFixture, DrapedAndTopStrands) {
  // Two of the ten strands draped: end eccentricity 20 in, raise 10 in,
  // hold-down 0.4 L (B = 384 in):
  //   DD = [57.6 x 20 x L2 / 8 + 57.6 x 10 x L2 / 8 - 384^2 x 57.6 x 10 / 6]
  //        / (1000 I EBEAM) = 184909824 / 921600000 = 0.20064;
  // the eight straight ones DS = 0.576; two top strands 57.6 kips at
  // -30 in DT = -0.216. PRESTR. = -(0.20064 + 0.576 - 0.216).
  deck.NDRAPE(1) = 2;
  deck.HOLDDOWN = 0.4f;
  pat.YDRP(1, 1) = 2.0f;
  pat.RAISE = 10.0f;
  deck.NST = 2;
  ps.PTTOT = 57.6f;
  ps.ETOP = -30.0f;
  EXPECT_NEAR(field(page(), 11), -0.561f, 1e-6f);
}

TEST_F(DeflecFixture, TruckSearchStopsSevenFeetFromMidspan) {
  // Only the axle 14 ft beyond the heavy one: its deflection grows while the
  // heavy axle moves towards the left support, so the last position governs,
  // heavy axle at 33 ft, this axle 33 ft from the right support:
  // 10 x 396 (Q - 396^2) / (12000 EBEAM IC) = 0.0957 (at 40 ft it would be 0.100).
  deck.LLCLASS = Word("HS");
  deck.LLSK2 = 1;
  deck.LLSK3 = 1;
  ll.PAXLE2 = 10.0f;
  EXPECT_NEAR(field(page(), 7), 0.096f, 1e-6f);
}
