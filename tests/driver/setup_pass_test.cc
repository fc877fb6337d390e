// The problem set-up and the strand pass, with hand-worked values for a few
// beams: the factors and allowable stresses the set-up derives from the deck,
// the initial prestress, the settling of the losses, the transfer and
// development lengths and the eccentricity carried to the beam end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "deck/sdata.h"
#include "driver/problem.h"
#include "driver/setup.h"
#include "io/card.h"
#include "io/report.h"
#include "support.h"

namespace {

// One problem read from `deck` as the driver reads it, then set up; the
// strand pass runs when `pass` is true.
struct Solved {
  std::unique_ptr<Problem> p = std::make_unique<Problem>();
  Report report;
  bool set_up = false;

  Solved(const std::string& deck, bool pass) {
    DeckReader cards(deck, "deck.dat");
    p->deck.head.CARDID = Word(" ");
    start_problem(*p);
    SDATA(fixed_stamp(), cards, report, p->deck, p->STATUS);
    set_up = SETUP(*p, report);
    if (set_up && pass) PASS(*p, report);
  }
};

// Type IV, 90 ft, HS20, 32 strands (12/12/6/2 in rows at 2, 4, 6, 8 in)
// with 2 strands of each row draped to 42..48 in at the end, hold-down 0.40 L,
// bearing 0.75 ft from the end; f'c 6, f'ci 4.5, low-relaxation at 0.75 fpu.
std::string type_iv(const std::string& card5 = "4.75270.0                        .1501",
                    const std::string& card8 = "7148.0.4 2 2 2 2") {
  return "*QZ7P1  TYPE IV 90 FT\n"
         "1AHS20   90.000145514551.00.830.410    6.0004.500      0-.20-465\n"
         "2                                   96.008.0001.00       5 060\n"
         "34 0.7501212 6 2                                .153    .5002.02.02.0\n" +
         card5 + "\n50\n6\n" + card8 + "\n8\n";
}

// Type III, 50 ft, 28 straight strands (10/10/8 in rows at 3, 5, 7 in),
// f'c 5, f'ci 4, initial loss 10 and final loss 25 percent given.
std::string type_iii(const std::string& card2_tail = "5.0004.000      0-200-425",
                     const std::string& card3_tail = "5 060",
                     const std::string& card5 = "4.75270.010.025.0                .1501") {
  return "*QZ7P2  TYPE III 50 FT\n"
         "1AHS20   50.0001.201.201.00.300.200.000" + card2_tail + "\n"
         "2                                   84.007.5001.00       " + card3_tail + "\n"
         "33 0.5001010 8\n" +
         card5 + "\n50\n6\n70\n8\n";
}

// Moduli 33 w^1.5 sqrt(f'c) with w = 150 pcf, in millions of psi.
const float kE5 = 4.2868257f;      // f'c 5 ksi
const float kE6 = 4.6959823f;      // f'c 6 ksi
const float kESlab = 3.3205609f;   // the slab, 3 ksi

TEST(Setup, FactorsAndAllowableStressesFromTheDeck) {
  struct Case {
    std::string deck;
    float BETA1, GAMMAS, ASTRP, SIB, SFT, SIT, SFB, WF;
  };
  const Case cases[] = {
      // f'c 6: 0.85 - 0.05 x 2; low relaxation; #5 stirrups; 0.6 x 4.5, 0.4 x 6.
      {type_iv(), 0.75f, 0.28f, 0.31f, 2.7f, 2.4f, -0.2f, -0.465f, 96.0f * kESlab / kE6},
      // f'c 5: 0.85 - 0.05 x 1; 0.6 x 4, 0.4 x 5.
      {type_iii(), 0.80f, 0.28f, 0.31f, 2.4f, 2.0f, -0.2f, -0.425f, 84.0f * kESlab / kE5},
      // Stress-relieved strands (LOWLAX 2), #6 stirrups, f'c 4 (no reduction).
      {type_iii("4.0003.000      0-200-425", "6 060",
                "4.75270.010.025.0                .1502"),
       0.85f, 0.40f, 0.44f, 1.8f, 1.6f, -0.2f, -0.425f, 84.0f * kESlab / (kE5 * 0.8944272f)},
      // #4 stirrups; f'c 8: 0.85 - 0.05 x 4 = 0.65, the slope is not bounded.
      {type_iii("8.0006.000      0-200-425", "4 060"), 0.65f, 0.28f, 0.20f, 3.6f, 3.2f, -0.2f,
       -0.425f, 84.0f * kESlab / (kE5 * 1.2649111f)},
  };
  for (const Case& c : cases) {
    Solved r(c.deck, false);
    ASSERT_TRUE(r.set_up) << r.report.text();
    const Prestress& ps = r.p->ps;
    EXPECT_NEAR(ps.BETA1, c.BETA1, 1e-5f);
    EXPECT_FLOAT_EQ(ps.GAMMAS, c.GAMMAS);
    EXPECT_FLOAT_EQ(ps.ASTRP, c.ASTRP);
    EXPECT_NEAR(ps.SIB, c.SIB, 1e-5f);
    EXPECT_NEAR(ps.SFT, c.SFT, 1e-5f);
    EXPECT_FLOAT_EQ(ps.SIT, c.SIT);
    EXPECT_FLOAT_EQ(ps.SFB, c.SFB);
    EXPECT_NEAR(r.p->deck.WF, c.WF, 2e-3f);
    EXPECT_EQ(ps.NRAISED, 0);
    EXPECT_EQ(r.p->PSTATUS, 0);
  }
}

TEST(Setup, RaiseAboveTheBeamIsTakenFromTheTop) {
  // 54 in beam, top clearance 2 in: a raise of 53 in exceeds 52 and is read
  // as 54 - 53 = 1 in; 48 in stays.
  EXPECT_FLOAT_EQ(Solved(type_iv(), false).p->deck.MAXRAISE, 48.0f);
  Solved high(type_iv("4.75270.0                        .1501", "7153.0.4 2 2 2 2"), false);
  ASSERT_TRUE(high.set_up);
  EXPECT_FLOAT_EQ(high.p->deck.MAXRAISE, 1.0f);
}

TEST(Setup, ZeroStrengthsEndTheProblemAfterTheMoments) {
  Solved fci(type_iii("5.000           0-200-425"), false);
  EXPECT_FALSE(fci.set_up);
  EXPECT_NE(fci.report.text().find("MOMENTS AT SPAN TWENTIETH POINTS"), std::string::npos);
  EXPECT_NE(fci.report.text().find("FCI EQUALS ZERO"), std::string::npos);
}

// Computed losses settle in four rounds (KLOSS 0 to 3). Worked by hand with
// e = 24.734 - 124/32 = 20.859 in, Eci = 33 x 150^1.5 x sqrt(4500) = 4067 ksi,
// ES = 28000 fcir/Eci, SH 6.5, CRc = 12 fcir - 7 fcds, CRs a quarter of the
// stress-relieved value: the initial loss is 13.349 after the first computed
// round, 13.994 after the second and 13.934 after the third; the additional
// loss 23.713, the final 37.647 ksi.
TEST(Pass, TypeIVComputedLossesSettleAfterThreeRounds) {
  Solved r(type_iv(), true);
  ASSERT_TRUE(r.set_up);
  const Prestress& ps = r.p->ps;
  const Pattern& pat = r.p->pat;
  EXPECT_EQ(ps.KLOSS, 3);
  EXPECT_NEAR(ps.INILB, 13.934f, 0.002f);
  EXPECT_NEAR(ps.ADDLB, 23.713f, 0.002f);
  EXPECT_NEAR(ps.FINLB, 37.647f, 0.002f);
  // Mean stresses 202.5 - 13.934 and 202.5 - 37.647 ksi; transfer lengths
  // f d / 3 in = f x 0.5 / 36 ft.
  EXPECT_NEAR(ps.FSI, 188.566f, 0.002f);
  EXPECT_NEAR(ps.FSE, 164.853f, 0.002f);
  EXPECT_NEAR(ps.ITLEN, 2.6190f, 0.0005f);
  EXPECT_NEAR(ps.FTLEN, 2.2896f, 0.0005f);
  // fps = 270 (1 - 0.28/0.75 x rho x 270/6), rho = 4.896 / (67.882 x 59.125):
  // 264.467 ksi; development length (264.467 - 2/3 x 164.853) x 0.5/12 ft.
  EXPECT_NEAR(r.p->res.FPSU, 264.467f, 0.01f);
  EXPECT_NEAR(ps.DLCALC, 6.4403f, 0.001f);
  EXPECT_NEAR(r.p->deck.DLENGTH, 6.4403f, 0.001f);
  // Draped strands rise 40 in over 0.75 + 0.40 x 90 = 36.75 ft; 8 of the 32
  // strands: the centroid drops 8/32 x 40 x 0.75/36.75 = 0.204 in from the
  // end to the bearing. End eccentricity 24.734 - 444/32 = 10.859 in.
  EXPECT_NEAR(pat.DEXT, 0.2041f, 0.0005f);
  EXPECT_NEAR(pat.EFIN(1), 11.063f, 0.001f);
  EXPECT_NEAR(pat.EBOND(1), 10.859f, 0.001f);
  EXPECT_NEAR(pat.EFIN(11), 20.859f, 0.001f);
  EXPECT_NEAR(pat.NSEDIF, 320.0f, 0.05f);
  // Hold-down at 0.40 L: station 9, (11 - 9) x 90/20 = 9 ft from midspan.
  EXPECT_EQ(pat.IHD, 9);
  EXPECT_NEAR(pat.HDIST, 9.0f, 1e-4f);
}

// Losses given on the card: initial 10 percent, final 25 percent of the
// jacking stress 0.75 x 270. Two rounds only (KLOSS 0 and 1).
TEST(Pass, TypeIIIGivenLossesAndStraightStrands) {
  Solved r(type_iii(), true);
  ASSERT_TRUE(r.set_up);
  const Prestress& ps = r.p->ps;
  const Pattern& pat = r.p->pat;
  EXPECT_EQ(ps.KLOSS, 1);
  EXPECT_NEAR(ps.FSIB, 182.25f, 0.001f);              // 202.5 x 0.90
  EXPECT_NEAR(ps.PBI, 182.25f * 0.153f, 0.001f);
  EXPECT_NEAR(ps.FSI, 182.25f, 0.01f);
  EXPECT_NEAR(ps.FSE, 151.875f, 0.01f);               // 202.5 x 0.75
  EXPECT_NEAR(ps.ITLEN, 182.25f * 0.5f / 36.0f, 5e-4f);  // 2.531 ft
  EXPECT_NEAR(ps.FTLEN, 151.875f * 0.5f / 36.0f, 5e-4f);  // 2.109 ft
  // 28 strands at 3/5/7 in: centroid 136/28 = 4.857 in, e = 20.273 - 4.857,
  // d = 45 + 1 + 7.5 - 4.857 = 48.643 in, WF = 84 x 3.3206/4.2868 = 65.066 in,
  // rho = 4.284/(65.066 x 48.643) = 0.0013535, BETA1 0.80:
  // fps = 270 (1 - 0.35 x 0.0013535 x 54) = 263.093 ksi,
  // development length (263.093 - 101.25) x 0.5/12 = 6.7435 ft.
  EXPECT_NEAR(r.p->res.FPSU, 263.093f, 0.01f);
  EXPECT_NEAR(r.p->deck.DLENGTH, 6.7435f, 0.001f);
  EXPECT_NEAR(pat.EFIN(11), 15.416f, 0.001f);
  // No bearing distance beyond the marker: the end takes the bearing value.
  EXPECT_NEAR(pat.EBOND(1), 15.416f, 0.001f);
  EXPECT_NEAR(pat.NSEDIF, 0.0f, 0.01f);
}

TEST(Pass, GivenLengthsAreUsedAsGiven) {
  // Transfer lengths 3.00 and 2.50 ft and development length 7.25 ft given.
  Solved r(type_iii("5.0004.000      0-200-425", "5 060",
                 "4.75270.010.025.0                .15013.002.507.25"),
        true);
  ASSERT_TRUE(r.set_up);
  EXPECT_FLOAT_EQ(r.p->ps.ITLEN, 3.0f);
  EXPECT_FLOAT_EQ(r.p->ps.FTLEN, 2.5f);
  EXPECT_FLOAT_EQ(r.p->deck.DLENGTH, 7.25f);
  EXPECT_NEAR(r.p->ps.DLCALC, 6.7435f, 0.001f);
}

}  // namespace
