#include "pattern/analys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A small analysis pattern worked by hand.
//   Span 100 ft, bearing 0.5 ft from the beam end; beam 40 in deep with its
//   centroid 18 in up; two top strands 2 in below the top (38 in up).
//   Row 1 (2 in up): 10 strands. Row 2 (4 in up): 6 strands, 2 of them
//   debonded to 0.10 L (station 3).
//   Equal areas and jacking stresses for bottom and top strands, so an
//   eccentricity is 18 - (sum of strands x height) / (number of strands).
//   Final transfer 2.5 ft, initial 2 ft (both within station 1 only),
//   development 6 ft (stations 1 and 2), twice that 12 ft (stations 4, 5 of
//   the debonded group).
// The loads give a wide band everywhere (release stresses 0.5 / -0.5 ksi,
// service 1.5 / -1.5 ksi, nothing at the bearing).
struct AnalysSetup {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Report report;
  int PSTATUS = 0;

  AnalysSetup() {
    deck.LENGTH = 100.0f;
    deck.XDIST = 0.5f;
    deck.DB = 40.0f;
    deck.TCL = 2.0f;
    deck.SPAC = 2.0f;
    for (int r = 1; r <= NROWMAX; ++r) deck.YROW(r) = 2.0f * static_cast<float>(r);
    deck.ASB = deck.AST = 0.153f;
    deck.RBFPU = deck.RTFPU = 0.75f;
    deck.BFPU = deck.TFPU = 270.0f;
    deck.DEBOND = 1;
    deck.NDEB1(2) = 2;
    deck.DEBLEN1(2) = 0.10f;
    deck.DRAPED = 0;
    deck.DLENGTH = 6.0f;

    sec.A = 400.0f;
    sec.YB = 18.0f;
    sec.ST = 4000.0f;
    sec.SB = 4000.0f;

    ps.ITLEN = 2.0f;
    ps.FTLEN = 2.5f;
    ps.ETOP = -20.0f;
    ps.PBI = 20.0f;
    ps.PTI = 20.0f;
    ps.RATB = 0.8f;
    ps.RATT = 0.8f;
    ps.SIT = -0.2f;
    ps.SIB = 3.0f;
    ps.SFT = 2.4f;
    ps.SFB = -0.4f;

    le.FTBEAM.fill(0.5f);
    le.FBBEAM.fill(-0.5f);
    le.FTTOTAL.fill(1.5f);
    le.FBTOTAL.fill(-1.5f);
    le.FTBEAM(1) = le.FBBEAM(1) = le.FTTOTAL(1) = le.FBTOTAL(1) = 0.0f;

    pat.NROWS = 20;
    pat.NSACT(1) = 10;
    pat.NSACT(2) = 6;
    pat.NTOPST.fill(2);
  }
  bool run() { return ANALYS(deck, sec, le, ps, pat, report, PSTATUS); }
};

struct AnalysFixture : ::testing::Test, AnalysSetup {};

// The report text without the blank lines around it.
std::string trimmed(const std::string& text) {
  const char* space = " \n\f";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

TEST_F(AnalysFixture, EffectiveStrandsAndEccentricitiesByHand) {
  ASSERT_TRUE(run());
  EXPECT_EQ(PSTATUS, 1);
  EXPECT_EQ(report.text(), "");

  // Bearing, 0.5 ft from the end. Row 2 has 4 bonded strands.
  //   final 2.5 ft:  deficits 10 - 10 x 0.2 = 8, 4 - 4 x 0.2 = 3.2;
  //                  effective 2 + 0.8 = 2.8; top 2 x 0.2 = 0.4
  //   initial 2 ft:  deficits 7.5, 3; effective 2.5 + 1 = 3.5; top 0.5
  //   development 6 ft: effective 10 / 12 + 4 / 12 = 14 / 12; top 2 / 12
  EXPECT_FLOAT_EQ(pat.NBOTF(1), 2.8f);
  EXPECT_FLOAT_EQ(pat.NTOPF(1), 0.4f);
  EXPECT_FLOAT_EQ(pat.NBOTI(1), 3.5f);
  EXPECT_FLOAT_EQ(pat.NTOPI(1), 0.5f);
  EXPECT_FLOAT_EQ(pat.NBOTD(1), 14.0f / 12.0f);
  EXPECT_FLOAT_EQ(pat.NTOPD(1), 2.0f / 12.0f);
  //   EFIN = 18 - (2 x 2 + 0.8 x 4 + 0.4 x 38) / 3.2 = 18 - 22.4 / 3.2 = 11
  //   EINI = 18 - (2.5 x 2 + 1 x 4 + 0.5 x 38) / 4 = 18 - 28 / 4 = 11
  //   AYDEV = 0.153 (10/12 x 2 + 4/12 x 4 + 2/12 x 38) = 0.153 x 28 / 3
  //   EDEV = 18 - (28 / 3) / (16 / 12) = 11
  EXPECT_FLOAT_EQ(pat.EFIN(1), 11.0f);
  EXPECT_FLOAT_EQ(pat.EINI(1), 11.0f);
  EXPECT_FLOAT_EQ(pat.AYDEV(1), 0.153f * 28.0f / 3.0f);
  EXPECT_FLOAT_EQ(pat.EDEV(1), 11.0f);

  // 0.05 L: only the development length reaches it (5.5 ft of 6), with the
  // bearing count of row 2: 10 x 5.5 / 6 + 4 x 5.5 / 6 effective.
  EXPECT_FLOAT_EQ(pat.NBOTF(2), 14.0f);
  EXPECT_FLOAT_EQ(pat.NBOTD(2), 14.0f * 5.5f / 6.0f);
  EXPECT_FLOAT_EQ(pat.NTOPD(2), 2.0f * 5.5f / 6.0f);

  // 0.15 L, the first station past the debonding (ends at 0.10 L): the two
  // strands develop over 2 x 6 = 12 ft, 5 ft in: 2 - 2 x 5 / 12 not yet
  // effective in the development state; the transfer states have them all.
  //   EFIN = EINI = 18 - (10 x 2 + 6 x 4 + 2 x 38) / 18 = 18 - 120 / 18
  //   EDEV = 18 - (20 + (6 - 7/6) x 4 + 76) / (2 + 16 - 7/6)
  EXPECT_FLOAT_EQ(pat.NBOTF(4), 16.0f);
  EXPECT_FLOAT_EQ(pat.NBOTI(4), 16.0f);
  EXPECT_FLOAT_EQ(pat.NBOTD(4), 16.0f - 7.0f / 6.0f);
  EXPECT_FLOAT_EQ(pat.NTOPF(4), 2.0f);
  EXPECT_FLOAT_EQ(pat.EFIN(4), 18.0f - 120.0f / 18.0f);
  EXPECT_FLOAT_EQ(pat.EINI(4), 18.0f - 120.0f / 18.0f);
  EXPECT_FLOAT_EQ(pat.EDEV(4), 18.0f - (96.0f + 4.0f * 29.0f / 6.0f) / (18.0f - 7.0f / 6.0f));
  // 0.20 L: 10 ft in, 2 - 2 x 10 / 12 = 1/3 left; 0.25 L: developed.
  EXPECT_FLOAT_EQ(pat.NBOTD(5), 16.0f - 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(pat.NBOTD(6), 16.0f);

  // First pass, every bonded strand effective:
  //   bearing 18 - (20 + 16 + 76) / 16 = 11; 0.15 L as EFIN above.
  EXPECT_FLOAT_EQ(pat.EBOND(1), 11.0f);
  EXPECT_FLOAT_EQ(pat.EBOND(4), 18.0f - 120.0f / 18.0f);
  EXPECT_EQ(pat.NBOTR(1), 14.0f);
  EXPECT_EQ(pat.NTOPR(1), 2.0f);

  // The limits of the effective pattern are in place at every station.
  for (int s = 1; s <= NSTATIONS; ++s) {
    EXPECT_GT(pat.LIM.EMAX(s), pat.EINI(s)) << s;
    EXPECT_LT(pat.LIM.EMIN(s), pat.EFIN(s)) << s;
  }
}

TEST_F(AnalysFixture, NoInitialTransferLengthKeepsTheBondedPattern) {
  ps.ITLEN = 0.0005f;
  ASSERT_TRUE(run());
  EXPECT_EQ(pat.NBOTI(1), 14.0f);
  EXPECT_EQ(pat.NTOPI(1), 2.0f);
  EXPECT_FLOAT_EQ(pat.EINI(1), 11.0f);
}

TEST_F(AnalysFixture, LengthTooLongEndsTheAnalysis) {
  struct Case {
    float ftlen, itlen, dlength;
    const char* message;
  } cases[] = {
      {60.0f, 60.0f, 6.0f, "FINAL TRANSFER LENGTH TO LONG"},
      {2.5f, 50.5f, 6.0f, "INITIAL TRANSFER LENGTH TO LONG"},
      {2.5f, 2.0f, 51.0f, "DEVELOPMENT LENGTH TO LONG"},
      // 30 ft fits, but the debonded strands need twice that.
      {2.5f, 2.0f, 30.0f, "DEVELOPMENT LENGTH TO LONG"},
  };
  for (const Case& c : cases) {
    AnalysSetup f;
    f.ps.FTLEN = c.ftlen;
    f.ps.ITLEN = c.itlen;
    f.deck.DLENGTH = c.dlength;
    f.pat.EFIN.fill(-3.0f);
    EXPECT_FALSE(f.run()) << c.message;
    EXPECT_EQ(f.PSTATUS, 1);
    EXPECT_EQ(trimmed(f.report.text()), c.message);
    EXPECT_EQ(f.pat.EFIN(11), -3.0f) << c.message;
  }
}

TEST_F(AnalysFixture, TwiceTheDevelopmentLengthOnlyWithDebondedStrands) {
  deck.NDEB1(2) = 0;
  deck.DLENGTH = 30.0f;
  EXPECT_TRUE(run());
  EXPECT_EQ(report.text(), "");
}

TEST_F(AnalysFixture, StrandsNotDevelopedAtMidspan) {
  // Debonded to 0.45 L; final and initial transfer 8 ft (KFT = KIT = 2),
  // development 12 ft for the debonded strands (KDL2 = 3): each state leaves
  // part of the group undeveloped at midspan, 5 ft past the debonding.
  deck.DEBLEN1(2) = 0.45f;
  ps.FTLEN = 8.0f;
  ps.ITLEN = 8.0f;
  ASSERT_TRUE(run());
  const std::string& text = report.text();
  const size_t fin = text.find(
      "DEBONDED STRANDS IN ROW  2 DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING FINAL "
      "TRANSFER LENGTH");
  const size_t dev = text.find(
      "DEBONDED STRANDS IN ROW  2 DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING "
      "DEVELOPMENT LENGTH");
  const size_t ini = text.find(
      "DEBONDED STRANDS IN ROW  2 DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING INITIAL "
      "TRANSFER LENGTH");
  ASSERT_NE(fin, std::string::npos) << text;
  ASSERT_NE(dev, std::string::npos) << text;
  ASSERT_NE(ini, std::string::npos) << text;
  EXPECT_LT(fin, dev);
  EXPECT_LT(dev, ini);
  // 2 - 2 x 5 / 8 = 0.75 and 2 - 2 x 5 / 12 = 7/6 strands short at midspan.
  EXPECT_FLOAT_EQ(pat.NBOTF(11), 15.25f);
  EXPECT_FLOAT_EQ(pat.NBOTI(11), 15.25f);
  EXPECT_FLOAT_EQ(pat.NBOTD(11), 16.0f - 7.0f / 6.0f);
}

TEST_F(AnalysFixture, ReportsOnlyTheFailingStationNearestMidspan) {
  // Large service tension at the bottom at 0.45 L and at the bearing puts
  // the smallest eccentricity far below the strands at both.
  le.FBTOTAL(10) = -20.0f;
  le.FBTOTAL(1) = -20.0f;
  pat.EBOND.fill(-99.0f);
  pat.NBOTR.fill(-99.0f);
  ASSERT_TRUE(run());
  EXPECT_EQ(trimmed(report.text()),
            "*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT .45L WERE NOT MET");
  // The bonded first pass stops at 0.45 L as well; nearer stations keep
  // what they held.
  EXPECT_FLOAT_EQ(pat.EBOND(10), 18.0f - 120.0f / 18.0f);
  EXPECT_EQ(pat.EBOND(9), -99.0f);
  EXPECT_EQ(pat.NBOTR(9), -99.0f);
  EXPECT_EQ(pat.NBOTR(10), 16.0f);
}

TEST_F(AnalysFixture, StationWithoutEffectiveBottomStrandsPasses) {
  // Every strand debonded to 0.05 L: nothing bonded at the bearing and at
  // 0.05 L, whose limits and eccentricities are then undefined.
  deck.NDEB1(1) = 10;
  deck.DEBLEN1(1) = 0.05f;
  deck.NDEB1(2) = 6;
  deck.DEBLEN1(2) = 0.05f;
  ASSERT_TRUE(run());
  EXPECT_EQ(pat.NBOTF(1), 0.0f);
  EXPECT_EQ(report.text(), "");
}

TEST_F(AnalysFixture, WithoutRowsInUseTheTopStrandsKeepTheirEffectiveCounts) {
  // The effective top strands are reset with the rows' counts; with no row
  // in use (no bottom strands) they keep what they held.
  pat.NROWS = 0;
  pat.NSACT(1) = pat.NSACT(2) = 0;
  deck.NDEB1(2) = 0;
  pat.NTOPF.fill(1.5f);
  ASSERT_TRUE(run());
  EXPECT_EQ(pat.NTOPF(1), 1.5f);
  EXPECT_EQ(pat.NTOPF(11), 1.5f);
  EXPECT_EQ(pat.NBOTF(11), 0.0f);
  // Only the top strands, 38 in up, remain: 18 - 38.
  EXPECT_FLOAT_EQ(pat.EFIN(11), -20.0f);
}

}  // namespace
