#include "report/arrang.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Plot cells, blank but for the given (cell, symbol) marks.
std::string cells(int n, std::initializer_list<std::pair<int, char>> marks) {
  std::string c = sp(n);
  for (auto [k, ch] : marks) c[static_cast<size_t>(k - 1)] = ch;
  return c;
}

// The cross-section record of cells 1..20: each cell and a blank.
std::string section_line(const std::string& c20) {
  std::string r = "\n\n" + sp(4);
  for (char ch : c20) r += std::string(1, ch) + " ";
  return r;
}

struct ArrangFixture : ::testing::Test {
  Deck deck;
  Prestress ps;
  Pattern pat;
  Results res;
  PlotLine PLOTLN;
  void SetUp() override {
    PLOTLN.fill(' ');
    deck.ANALYSIS = 1;
    deck.LENGTH = 80.0f;
    deck.XDIST = 1.0f;
  }
  void expect_blank() {
    for (int c = 1; c <= 121; ++c) EXPECT_EQ(PLOTLN(c), ' ') << c;
  }
};

// ---- ARRANG: cross-section sketch -------------------------------------------

TEST_F(ArrangFixture, SectionRowsTopFirst) {
  pat.NROWS = 2;
  // Bottom row: 10 strands, 2 draped, 2 debonded in the first selection.
  pat.NSACT(1) = 10, deck.NDRAPE(1) = 2, deck.NDEB1(1) = 2;
  // Second row: 9 strands, 1 draped (odd groups lose a symbol).
  pat.NSACT(2) = 9, deck.NDRAPE(2) = 1;
  Report report;
  ARRANG(deck, pat, PLOTLN, report);
  report.close();
  const std::string row2 = cells(20, {{7, '+'}, {8, '+'}, {9, '+'}, {10, '+'},
                                      {11, '+'}, {12, '+'}, {13, '+'}, {14, '+'}});
  const std::string row1 = cells(20, {{6, '+'}, {7, '+'}, {8, '+'}, {9, 'D'}, {10, 'R'},
                                      {11, 'R'}, {12, 'D'}, {13, '+'}, {14, '+'}, {15, '+'}});
  // The report's first record gets a single line feed.
  EXPECT_EQ(report.text(), section_line(row2).substr(1) + section_line(row1) + "\n");
  EXPECT_EQ(deck.NDRAPE(1), 2);  // an analysis keeps its draped strands
  expect_blank();
}

TEST_F(ArrangFixture, DesignWithDebondAndDrapeShowsNoRaisedStrands) {
  deck.ANALYSIS = 0, deck.DEBOND = 1, deck.DRAPED = 1;
  pat.NROWS = 1;
  pat.NSACT(1) = 10, deck.NDRAPE(1) = 2, deck.NDRAPE(11) = 2, deck.NDRAPE(12) = 2;
  Report report;
  ARRANG(deck, pat, PLOTLN, report);
  report.close();
  // All ten strands straight: cells 6..15.
  const std::string row = cells(20, {{6, '+'}, {7, '+'}, {8, '+'}, {9, '+'}, {10, '+'},
                                     {11, '+'}, {12, '+'}, {13, '+'}, {14, '+'}, {15, '+'}});
  EXPECT_EQ(report.text(), section_line(row).substr(1) + "\n");
  EXPECT_EQ(deck.NDRAPE(1), 0);
  EXPECT_EQ(deck.NDRAPE(11), 0);
  EXPECT_EQ(deck.NDRAPE(12), 2);  // only rows 1..11 are cleared
}

TEST_F(ArrangFixture, RowTooWideForTheLineIsClippedAndBlanked) {
  // A row of 300 strands runs from cell -139 to 160: only cells 1..121 are
  // drawn, and the line is blank again after the inconsistent row too.
  pat.NROWS = 2;
  pat.NSACT(1) = 300;
  pat.NSACT(2) = 4, deck.NDRAPE(2) = 6, deck.NDEB1(2) = 9, deck.NDEB2(2) = 7;
  Report report;
  ARRANG(deck, pat, PLOTLN, report);
  expect_blank();
}

TEST_F(ArrangFixture, TopRowHoldingFewerStrandsThanItsDrapeMaximum) {
  // Draping design: the top row holds 2 strands, its maximum draped is 4.
  // n = 2, d = 4, m = -2: a = 10, z = 11, p = q = 9, t = 11 + 1 = 12, so
  // cells 9..12 get "R", beyond the row's own cells a..z = 10..11; every
  // cell marked is blanked again, so no stray mark reaches the next row.
  deck.ANALYSIS = 0, deck.DRAPED = 1;
  pat.NROWS = 1;
  pat.NSACT(1) = 2, deck.NDRAPE(1) = 4;
  Report report;
  ARRANG(deck, pat, PLOTLN, report);
  report.close();
  const std::string row = cells(20, {{9, 'R'}, {10, 'R'}, {11, 'R'}, {12, 'R'}});
  EXPECT_EQ(report.text(), section_line(row).substr(1) + "\n");
  expect_blank();

  // A wider row below prints only its own strands:
  // 12 strands, 2 draped: a = 5, z = 16, "+" 5..9, "R" 10..11, "+" 12..16.
  PLOTLN.fill(' ');
  pat.NROWS = 2;
  pat.NSACT(2) = 2, deck.NDRAPE(2) = 4;
  pat.NSACT(1) = 12, deck.NDRAPE(1) = 2;
  Report both;
  ARRANG(deck, pat, PLOTLN, both);
  both.close();
  const std::string below = cells(20, {{5, '+'}, {6, '+'}, {7, '+'}, {8, '+'}, {9, '+'},
                                       {10, 'R'}, {11, 'R'}, {12, '+'}, {13, '+'}, {14, '+'},
                                       {15, '+'}, {16, '+'}});
  EXPECT_EQ(both.text(), section_line(row).substr(1) + section_line(below) + "\n");
  expect_blank();
}

// ---- ARRANG1: elevation ------------------------------------------------------

const std::string kElevationHead =
    "\f\n\n*  SPAN  *  *  *  *  *  *  *  *  *  *  *  *  *  *  *STRAND ARRANGEMENT (INCHES) *  *  *  "
    "*  *  *  *  *  *  *  *  *  *  *  *  *  * *\n" +
    sp(30) +
    "1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3 3 3 3 3 3 3 3 3 4 4 4 4 4 4 4 4 4 4 5 5 5 5 5 5 5 5 "
    "5 5 6\n* POINTS *0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2."
    "3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0";

TEST_F(ArrangFixture, ElevationWholePage) {
  // Row 1: 6 strands at 2.0 in (cell 5), all debonded at the end and the
  // bearing; 2 of them draped, from 10 in at the bearing and 8 in at 0.05 L,
  // so 10.5 in (cell 22) at the end 1 ft beyond the bearing.
  // Stations 0.05 L and 0.10 L carry the straight strands at 60.0 in (cell
  // 121) and 60.25 in (off the ruler).
  pat.NROWS = 1;
  pat.NSACT(1) = 6, deck.NDRAPE(1) = 2;
  for (int s = 1; s <= 11; ++s) pat.YSTR(1, s) = 2.0f, pat.YDRP(1, s) = 2.0f;
  pat.YSTR(1, 2) = 60.0f, pat.YSTR(1, 3) = 60.25f;
  pat.YDRP(1, 1) = 10.0f, pat.YDRP(1, 2) = 8.0f, pat.YDRP(1, 3) = 6.0f;
  pat.NDBST(1, 1) = 6;
  Report report;
  ARRANG1(deck, pat, PLOTLN, report);
  report.close();

  std::string expect = kElevationHead + "\n\n\n*  END   *" + cells(121, {{5, 'D'}, {22, 'R'}}) +
                       "\n\n*  BRNG  *" + cells(121, {{5, 'D'}, {21, 'R'}});
  const char* labels[] = {"0.05", "0.10", "0.15", "0.20", "0.25",
                          "0.30", "0.35", "0.40", "0.45", "0.50"};
  const std::string line[] = {cells(121, {{17, 'R'}, {121, '+'}}), cells(121, {{13, 'R'}}),
                              cells(121, {{5, 'R'}})};  // beyond the hold-down "R" covers "+"
  for (int k = 0; k < 10; ++k)
    expect += std::string("\n\n\n\n* ") + labels[k] + " L *" + line[k < 2 ? k : 2];
  EXPECT_EQ(report.text(), expect + "\n");
  expect_blank();
}

// ---- ARRANG2: final arrangement, lengths, losses --------------------------

const std::string kFinalHead =
    "\f\n\n" + sp(48) + "FINAL STRAND ARRANGEMENT AT END\n\n       TOTAL\nROW    #STRDS * VER DIST-STRAIGHT "
    "STRDS * #RAISED STRDS   VER DIST-RAISED STRDS * #DEB 1   DEB LENGTH 1 * #DEB 2   DEB LENGTH 2";
const std::string kSeparator = "\n\n" + sp(14) + "*" + sp(25) + "*" + sp(39) + "*" + sp(23) + "*";

TEST_F(ArrangFixture, FinalArrangementWithoutTopStrands) {
  pat.NROWS = 2;
  pat.NSACT(1) = 10, pat.YSTR(1, 1) = 2.0f, deck.NDEB1(1) = 2, deck.DEBLEN1(1) = 0.1f;
  deck.NDEB2(1) = 2, deck.DEBLEN2(1) = 0.05f;
  pat.NSACT(2) = 6, pat.YSTR(2, 1) = 4.0f, deck.NDRAPE(2) = 2;
  pat.YDRP(2, 1) = 30.0f, pat.YDRP(2, 2) = 28.0f;  // 30.5 in at the end, 1 ft out
  deck.DRAPED = 1, deck.DEBOND = 1;
  ps.ITLEN = 2.5f, ps.FTLEN = 2.25f, deck.DLENGTH = 10.125f;
  ps.INILB = 20.0f, ps.ADDLB = 15.5f, ps.FINLB = 35.5f;
  pat.NBOTR(11) = 16.0f;
  Report report;
  ARRANG2(deck, ps, pat, res, report);
  report.close();
  const std::string expect =
      kFinalHead + kSeparator +
      "\n\n 1      10    *" + sp(10) + "  2.000" + sp(8) + "*" + sp(6) + " 0" + sp(16) + "  0.000" +
      sp(8) + "*" + sp(3) + " 2" + sp(8) + "   0.10L  *" + sp(4) + " 2" + sp(8) + "   0.05L" +
      kSeparator + "\n\n 2       6    *" + sp(10) + "  4.000" + sp(8) + "*" + sp(6) + " 2" +
      sp(16) + " 30.500" + sp(8) + "*" + sp(3) + " 0" + sp(8) + "   0.00L  *" + sp(4) + " 0" +
      sp(8) + "   0.00L" +
      "\n\n\n\n\nINITIAL TRANSFER LENGTH = 2.500 FT\n\nFINAL TRANSFER LENGTH   = 2.250 FT"
      "\n\nDEVELOPMENT LENGTH      =10.125 FT" +
      "\n\n\n\n   LOSSES (KSI)"
      "\nTOP STRANDS INITIAL LOSSES=  0.000   TOP STRANDS ADDITIONAL LOSSES=  0.000   TOP "
      "STRANDS FINAL LOSSES=  0.000"
      "\n\nBOT STRANDS INITIAL LOSSES= 20.000   BOT STRANDS ADDITIONAL LOSSES= 15.500   BOT "
      "STRANDS FINAL LOSSES= 35.500"
      "\n\nTOTAL LOSSES FOR ALL STRANDS= 35.500\n";
  EXPECT_EQ(report.text(), expect);
}

TEST_F(ArrangFixture, TopStrandsWithNeitherSwitchClearTheLengths) {
  pat.NROWS = 0;
  deck.NST = 4, deck.DB = 54.0f, deck.TCL = 2.0f;
  ps.ITLEN = 2.5f, ps.FTLEN = 2.25f, deck.DLENGTH = 10.125f;
  ps.FINLB = 40.0f, ps.FINLT = 20.0f;
  pat.NBOTR(11) = 16.0f;  // (16 x 40 + 4 x 20) / 20 = 36
  Report report;
  ARRANG2(deck, ps, pat, res, report);
  report.close();
  const std::string& text = report.text();
  EXPECT_NE(text.find("\n\n\nTOP      4" + sp(14) + " 52.000\n\n\n\n\nINITIAL"), std::string::npos);
  EXPECT_NE(text.find("INITIAL TRANSFER LENGTH = 0.000 FT"), std::string::npos);
  EXPECT_NE(text.find("DEVELOPMENT LENGTH      = 0.000 FT"), std::string::npos);
  EXPECT_NE(text.find("\n\nTOTAL LOSSES FOR ALL STRANDS= 36.000\n"), std::string::npos);
  EXPECT_EQ(res.FINLAVG, 36.0f);
  EXPECT_EQ(ps.ITLEN, 0.0f);
  EXPECT_EQ(ps.FTLEN, 0.0f);
  EXPECT_EQ(deck.DLENGTH, 0.0f);

  // With debonding the lengths stay as they were.
  ps.ITLEN = 2.5f, deck.DEBOND = 1;
  Report again;
  ARRANG2(deck, ps, pat, res, again);
  EXPECT_NE(again.text().find("INITIAL TRANSFER LENGTH = 2.500 FT"), std::string::npos);
}

}  // namespace
