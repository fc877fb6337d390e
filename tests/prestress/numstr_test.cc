// The strand count at midspan: bracketing by the stresses, the strength
// count, the fill and rearrangement of the rows, raises and rejections.
#include "prestress/numstr.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// A 12 x 36 in rectangular beam (A = 432, I = 46656, ST = SB = 2592) on a
// 40 ft span under an 8 in slab; 0.5 in strands at 0.75 x 270 ksi with a 10
// percent initial loss (PBI = 0.153 x 182.25 = 27.884 k), two top strands
// 2 in below the top (ETOP = -16), rows of 10, 10 and 8 strands from 2 in up
// at 2 in. Midspan moments 90 k-ft self-weight, 400 k-ft in total on the
// bare beam; SIT = -0.2, SFB = -0.4, SIB = 2.4, SFT = 2.0 ksi. By hand:
//   KT = KB = 2592 / 27.884 = 92.957, RA - RB = 12, Q = 2, T = 1
//   C2 = KT (0.41667 + 0.2) = 57.324, C4 = KB / 0.84 (-0.4 + 1.85185) = 160.666
//   NMINR = (160.666 - 57.324) / 12 - 2 = 6.61 -> NSMIN = 2 + 6 + 2 = 10
//   C1 = KB / 0.84 (1.85185 - 2.0) = -16.395, C3 = KB (2.4 + 0.41667) = 261.83
//   NMAXR = (261.83 + 16.395) / 12 - 2 = 21.18 -> NSMAX = 2 + 20 = 22
//   first strength estimate 0.002 x 432 / 0.153 = 5.6 -> 5 -> 6
// With 8 bottom strands the allowed band is 10.07 to 11.73 in; 6 bottom
// strands (fewer than NMINR) leave no band at all.
struct Beam {
  Deck deck;
  Section sec;
  LiveLoad ll;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Results res;
  Report report;
  int PSTATUS = 0;
  int STATUS = -1;

  Beam() {
    deck.NST = 2;
    deck.ASB = deck.AST = 0.153f;
    deck.BFPU = deck.TFPU = 270.0f;
    deck.RBFPU = deck.RTFPU = 0.75f;
    deck.FCM = 4.0f;
    deck.FC = 5.0f;
    deck.TCL = 2.0f;
    deck.BCL = 2.0f;
    deck.SPAC = 2.0f;
    deck.DB = 36.0f;
    deck.NSROW(1) = 10;
    deck.NSROW(2) = 10;
    deck.NSROW(3) = 8;
    deck.SIT = -0.2f;
    deck.SFB = -0.4f;
    deck.WF = 72.0f;
    deck.TF = 8.0f;
    deck.DF = 1.0f;
    deck.WT = deck.WS = 12.0f;
    deck.HT = 4.0f;
    sec.A = 432.0f;
    sec.YB = sec.YT = 18.0f;
    sec.I = 46656.0f;
    sec.ST = sec.SB = 2592.0f;
    sec.SBC = 3500.0f;
    sec.HTF = 4.0f;
    ll.FCIALLOW = 2.4f;
    le.FTBEAM(11) = 90.0f * 12.0f / 2592.0f;
    le.FBBEAM(11) = -le.FTBEAM(11);
    le.FTTOTAL(11) = 400.0f * 12.0f / 2592.0f;
    le.FBTOTAL(11) = -le.FTTOTAL(11);
    le.MNCTOT(11) = 200.0f;
    ps.PBI = ps.PTI = 0.153f * 182.25f;
    ps.RATB = ps.RATT = 0.84f;
    ps.SFT = 2.0f;
    ps.BETA1 = 0.8f;
    ps.GAMMAS = 0.28f;
    pat.NTOPST.fill(2);
    pat.NBOTS.fill(8);
  }
  int run() {
    NUMSTR(deck, sec, ll, le, ps, pat, res, report, PSTATUS, STATUS);
    return STATUS;
  }
};

const char* const kNoSolutionText = "\n\n\nNO SOLUTION POSSIBLE";

TEST(Numstr, FirstPassFillsTheRowsAndAcceptsThem) {
  Beam b;
  EXPECT_EQ(b.run(), 0);
  EXPECT_EQ(b.ps.NSMIN, 10);
  EXPECT_EQ(b.ps.NSMAX, 22);
  EXPECT_EQ(b.ps.NSTRUT, 6);
  EXPECT_EQ(b.ps.NSLOW, 4);
  EXPECT_EQ(b.ps.NSUSED, 10);
  EXPECT_EQ(b.pat.NROWS, 1);
  EXPECT_EQ(b.pat.NSACT(1), 8);
  EXPECT_EQ(b.pat.NSACT(2), 0);
  // Two top strands 34 in up, eight at 2 in: centroid 8.4 in up.
  EXPECT_NEAR(b.ps.ECL, 9.6f, 1e-5f);
  EXPECT_NEAR(b.ps.ETOP, -16.0f, 1e-6f);
  EXPECT_NEAR(b.ps.PBTOT, 8.0f * 27.884250f, 1e-3f);
  EXPECT_NEAR(b.ps.BPF, 8.0f * 27.884250f * 0.84f, 1e-3f);
  EXPECT_NEAR(b.ps.ASE, 10.0f * 27.884250f / 500.0f, 1e-5f);
  EXPECT_NEAR(b.ps.ASTOT, 1.53f, 1e-6f);
  EXPECT_NEAR(b.ps.PS, 153.0f / 432.0f, 1e-5f);
  EXPECT_NEAR(b.res.EBOTST(11), 16.0f, 1e-5f);
  EXPECT_NEAR(b.res.ETOPST(11), -16.0f, 1e-6f);
  EXPECT_NEAR(b.ps.DSTRAND, 45.0f - 8.4f, 1e-4f);
  // Set for the pattern routines.
  EXPECT_EQ(b.ps.SIB, 2.4f);
  EXPECT_EQ(b.ps.SIT, -0.2f);
  EXPECT_EQ(b.ps.SFB, -0.4f);
  EXPECT_EQ(b.deck.YROW(20), 40.0f);
  EXPECT_EQ(b.pat.NTOPD(7), 2.0f);
  EXPECT_EQ(b.pat.NBOTR(7), 8.0f);
  EXPECT_EQ(b.report.text(), "");
}

// Bracketing: the strand counts at which the limits meet are truncated, then
// rounded down to even: 11.7 -> 10 (+2 for NSMIN), 12.5 -> 12, 5.3 -> 4,
// -1.5 -> -1 -> 0. Here A = 400, ST = SB = 2000, PBI = PTI = 20,
// RATB = RATT = 0.8: KT = KB = 100, RA - RB = 10, C2 = 100 (0.3 + 0.2) = 50,
// C3 = 100 (2.4 + 0.3) = 270; NMINR = (125 (SFB - FBTOTAL) - 50) / 10 - 2 and
// NMAXR = (270 - 125 (FTTOTAL - 2)) / 10 - 2.
TEST(Numstr, StressCountsTruncatedAndMadeEven) {
  struct Row {
    float FBTOTAL, FTTOTAL;  // giving NMINR, NMAXR
    int NSMIN, NSMAX;
  };
  const Row rows[] = {
      {-1.696f, 3.064f, 14, 12},  // 11.7, 11.7
      {-1.76f, 1.96f, 16, 26},    // 12.5, 25.5
      {-1.184f, 4.12f, 8, 2},     // 5.3, -1.5
  };
  for (const Row& r : rows) {
    Beam b;
    b.sec.A = 400.0f;
    b.sec.ST = b.sec.SB = 2000.0f;
    b.ps.PBI = b.ps.PTI = 20.0f;
    b.ps.RATB = b.ps.RATT = 0.8f;
    b.deck.SIT = -0.2f;
    b.deck.SFB = -0.2f;
    b.le.FTBEAM(11) = 0.3f;
    b.le.FBBEAM(11) = -0.3f;
    b.le.FBTOTAL(11) = r.FBTOTAL;
    b.le.FTTOTAL(11) = r.FTTOTAL;
    b.run();
    EXPECT_EQ(b.ps.NSMIN, r.NSMIN) << r.FBTOTAL;
    EXPECT_EQ(b.ps.NSMAX, r.NSMAX) << r.FTTOTAL;
    // NSMAX below NSMIN on a first pass: the search tries NSMAX.
    if (r.NSMAX < r.NSMIN) {
      EXPECT_EQ(b.ps.NSUSED, r.NSMAX);
    }
  }
}

TEST(Numstr, OddStrengthCountIsRaisedToEven) {
  Beam b;
  b.deck.ASB = 0.064f;  // 0.002 x 432 / 0.064 = 13.5 -> 13 -> 14
  b.run();
  EXPECT_EQ(b.ps.NSTRUT, 14);
  EXPECT_EQ(b.ps.NSMIN, 14);
}

// Later pass, 10 strands: eight bottom strands in row 1 give e = 9.6 in,
// below the band 10.07..11.73, and moving strands up only lowers it, so the
// rows run out and the count is raised to 12 (ten bottom strands in row 1).
TEST(Numstr, CountRaisedWhenNoArrangementFits) {
  Beam b;
  b.ps.KLOSS = 1;
  EXPECT_EQ(b.run(), 2);
  EXPECT_EQ(b.ps.NSMIN, 10);
  EXPECT_EQ(b.ps.NSUSED, 12);
  EXPECT_EQ(b.ps.NRAISED, 1);
  EXPECT_EQ(b.ps.KLOSS, 0);
  EXPECT_EQ(b.pat.NROWS, 1);
  EXPECT_EQ(b.pat.NSACT(1), 10);
  EXPECT_EQ(b.pat.NSACT(2), 0);
  EXPECT_EQ(b.pat.NBOTS(11), 10);
  EXPECT_NEAR(b.ps.ECL, 18.0f - 88.0f / 12.0f, 1e-4f);
  EXPECT_EQ(b.report.text(), "");
}

TEST(Numstr, RowsTooSmallForTheCountHaveNoSolution) {
  Beam b;
  b.deck.NSROW(2) = 0;
  b.deck.NSROW(3) = 0;
  b.deck.NSROW(1) = 4;
  b.deck.NSROW(5) = 4;  // 8 bottom strands, 10 needed
  EXPECT_EQ(b.run(), 1);
  EXPECT_EQ(b.report.text(), kNoSolutionText);
}

// Service top stress 2.4 ksi: NMAXR = (261.83 - 44.27) / 12 - 2 = 16.1, so
// NSMAX = 18. With 18 strands in rows of two the 16 bottom strands fill rows
// 1 to 8 (e = 18 - (68 + 144) / 18 = 6.22 in, below the band 8.46..8.55);
// rows of two cannot give strands, so the count would have to pass NSMAX.
TEST(Numstr, RaiseBeyondTheStressMaximumHasNoSolution) {
  Beam b;
  b.ps.KLOSS = 1;
  b.le.FTTOTAL(11) = 2.4f;
  b.ps.NRAISED = 1;
  b.ps.NSUSED = 18;
  for (int k = 1; k <= 10; ++k) b.deck.NSROW(k) = 2;
  EXPECT_EQ(b.run(), 1);
  EXPECT_EQ(b.ps.NSMAX, 18);
  EXPECT_EQ(b.report.text(), kNoSolutionText);
}

// 14 strands on a later pass: the band for 12 bottom strands is 5.48..10.09.
// Filled 10 + 2 they give e = 18 - (68 + 20 + 8) / 14 = 11.14; two strands
// at a time move from row 1 to row 2: 10.86, 10.57, 10.29, then 2 + 10 gives
// 18 - (68 + 4 + 40) / 14 = 10.0, inside the band.
TEST(Numstr, StrandsMovedUpUntilTheEccentricityFits) {
  Beam b;
  b.ps.KLOSS = 1;
  b.ps.NRAISED = 1;
  b.ps.NSUSED = 14;
  EXPECT_EQ(b.run(), 0);
  EXPECT_EQ(b.ps.NSUSED, 14);
  EXPECT_EQ(b.pat.NROWS, 2);
  EXPECT_EQ(b.pat.NSACT(1), 2);
  EXPECT_EQ(b.pat.NSACT(2), 10);
  EXPECT_NEAR(b.ps.ECL, 10.0f, 1e-5f);
  EXPECT_NEAR(b.res.EBOTST(11), 18.0f - 44.0f / 12.0f, 1e-5f);
}

// Rows of one strand each: nothing can move, the extra rows are opened one
// by one up to row 20 and then the count is raised; the search ends.
TEST(Numstr, TinyRowsEndTheSearch) {
  Beam b;
  b.ps.KLOSS = 1;
  b.deck.NSROW.fill(1);
  EXPECT_EQ(b.run(), 2);
  EXPECT_EQ(b.ps.NSUSED, 12);
  EXPECT_EQ(b.pat.NROWS, 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(b.pat.NSACT(k), 1) << k;
}

// Last pass with NSMAX below NSMIN goes straight to the rearrangement of
// what the rows hold and ends without a solution.
TEST(Numstr, LastPassWithoutRoomBetweenTheCountsEnds) {
  Beam b;
  b.ps.KLOSS = 3;
  b.le.FTTOTAL(11) = 4.0f;  // service top far over its limit: NSMAX < NSMIN
  EXPECT_EQ(b.run(), 1);
  EXPECT_LT(b.ps.NSMAX, b.ps.NSMIN);
  EXPECT_EQ(b.report.text(), kNoSolutionText);
}

TEST(Numstr, RequestForTwoMoreStrandsStartsFromThePreviousCount) {
  Beam b;
  b.PSTATUS = 4;
  b.ps.NSPREV = 24;
  EXPECT_EQ(b.run(), 0);
  EXPECT_EQ(b.ps.NSUSED, 26);
  EXPECT_EQ(b.pat.NSACT(1), 10);
  EXPECT_EQ(b.pat.NSACT(2), 10);
  EXPECT_EQ(b.pat.NSACT(3), 4);
  EXPECT_EQ(b.PSTATUS, 4);
}

TEST(Numstr, OwnRaiseAnswersTheRequestForMoreStrands) {
  Beam b;
  b.ps.KLOSS = 1;
  b.PSTATUS = 4;
  b.ps.NSPREV = 6;  // 8 strands: six bottom strands leave no band
  EXPECT_EQ(b.run(), 2);
  EXPECT_EQ(b.ps.NSUSED, 10);
  EXPECT_EQ(b.PSTATUS, 0);
}

TEST(Numstr, RaisedCountIsKeptWhenTheStressesLeaveNoRoom) {
  Beam b;
  b.le.FTTOTAL(11) = 4.0f;  // NSMAX < NSMIN
  b.ps.NRAISED = 1;
  b.ps.NSUSED = 16;
  EXPECT_EQ(b.run(), 0);
  EXPECT_EQ(b.ps.NSUSED, 16);
}

TEST(Numstr, AnalysisTakesTheRowsAsGiven) {
  Beam b;
  b.deck.ANALYSIS = 1;
  b.ps.KLOSS = 1;
  b.deck.NSROW(1) = 6;
  b.deck.NSROW(2) = 4;
  b.deck.NSROW(3) = 0;
  EXPECT_EQ(b.run(), 0);
  EXPECT_EQ(b.ps.NSUSED, 12);
  EXPECT_EQ(b.pat.NROWS, 2);
  EXPECT_EQ(b.pat.NSACT(1), 6);
  EXPECT_EQ(b.pat.NSACT(2), 4);
  // (68 + 6 x 2 + 4 x 4) / 12 = 8 in up.
  EXPECT_NEAR(b.ps.ECL, 10.0f, 1e-5f);
}

TEST(Numstr, ZeroReleaseStrengthOrClearancesAbandonTheProblem) {
  Beam fcm;
  fcm.deck.FCM = 0.0f;
  EXPECT_EQ(fcm.run(), 1);
  EXPECT_EQ(fcm.report.text(), "FCM IS EQUAL TO ZERO");

  Beam spac;
  spac.deck.SPAC = 0.0f;
  EXPECT_EQ(spac.run(), 1);
  EXPECT_EQ(spac.report.text(), "TCL OR BCL OR SPAC EQUALS ZERO");
}

// No force per strand: the counts where the limits meet are not numbers.
TEST(Numstr, NoStrandForceHasNoSolution) {
  Beam b;
  b.ps.PBI = 0.0f;
  b.ps.PTI = 0.0f;
  EXPECT_EQ(b.run(), 1);
  EXPECT_EQ(b.report.text(), kNoSolutionText);
}

}  // namespace
