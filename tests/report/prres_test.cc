/*
 * Tests PRRES, which prints beam properties, strand data, a table of results at the bearing and
 * the ten stations 0.05 L to 0.50 L, and a note on the end-zone stirrups. The fixture sets the
 * section and prestress values. run() calls PRRES and returns the closed report's text. The tests
 * either compare the whole page or find a known table row and compare the text around it. PRRES
 * also writes back into its inputs: it scales the cracking moments, sets STATUS and PSTATUS, and
 * in a design that falls short it prints nothing and restores the draped counts.
 */
#include "report/prres.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// A table row as printed: an empty line, the 20-character label and eleven
// F10.3 fields.
std::string row(const std::string& label, const std::string& field) {
  std::string s = "\n\n" + label;
  // There are eleven fields, one for each column of the heading: BRNG and then 0.05 L to 0.50 L.
  for (int k = 0; k < 11; ++k) s += field;
  return s;
}

struct PrresFixture : ::testing::Test {
  Deck deck;
  Section sec;
  Prestress ps;
  Pattern pat;
  Results res;
  Report report;
  // Both flags start at non-zero values. This lets a test tell which one PRRES overwrote: STATUS
  // becomes 0 or 4, and PSTATUS stays 1 or becomes 4.
  int PSTATUS = 1;
  int STATUS = 7;

  void SetUp() override {
    deck.ANALYSIS = 1;
    sec.I = 50000.0f;
    sec.YT = 20.0f;
    sec.YB = 20.0f;
    sec.ST = 2500.0f;
    sec.SB = 2500.0f;
    sec.A = 400.0f;
    sec.W = 0.417f;
    sec.IC = 150000.0f;
    sec.YTC = 10.0f;
    sec.YBC = 30.0f;
    sec.STC = 15000.0f;
    sec.SBC = 5000.0f;
    sec.AC = 700.0f;
    sec.QS = 3000.0f;
    ps.NSMAX = 30;
    ps.NSUSED = 24;
    ps.NSMIN = 20;
    ps.ECL = 15.5f;
    // The page prints this as "    0.92" in an F8.2 field followed by "%", so 0.918 rounds to two
    // places.
    ps.PS = 0.918f;
    ps.ASE = 1.0f;
    ps.PBTOT = 720.0f;
    ps.BPF = 576.0f;
    ps.PTTOT = 50.0f;
    ps.TPF = 45.0f;
    ps.ASTRP = 0.31f;
    pat.EBOND(1) = 10.0f;  // D/4 = (20 + 10) / 4 = 7.5
    // This value appears under NS(EACT-EEND) as " 132.000".
    pat.NSEDIF = 132.0f;
    // Filling all eleven stations with 24 gives the 24.000 fields of the stirrup spacing row.
    // Every other table row stays 0.000.
    res.SSTRP.fill(24.0f);
  }

  // The report is closed before its text is read, so the final record is complete. The expected
  // pages end with its line feed.
  std::string run() {
    PRRES(deck, sec, ps, pat, res, report, PSTATUS, STATUS);
    report.close();
    return report.text();
  }
};

// An analysis with MUSHORT set prints the "SOMEWHERE" warning and the "ADD MORE STRANDS" line
// straight after the furnished-moment row. It leaves STATUS at 0 and does not touch PSTATUS. In
// the spacing row the bearing field is followed by "*", which points to the end-zone note. The
// next field narrows to 9 characters, so the two together still fill the 20 columns of two fields.
TEST_F(PrresFixture, WholePageOfAnAnalysisThatFallsShort) {
  res.MUSHORT = 1;
  const std::string zeros = "     0.000";
  std::string want =
      std::string("\f") + blanks(58) + "BEAM PROPERTIES\n" + blanks(2) +
      "*  *  *  *  * NON-COMPOSITE BEAM PROPERTIES *  *  *  *  *  *  *  *  *  *  *  *  *  "
      "COMPOSITE BEAM PROPERTIES  *  *  *  *  *  *  *\n" +
      blanks(5) +
      "I        YT       YB       ST       SB        A       W    *      I        YT       YB"
      "       ST       SB        A        QS\n"
      // F9.1, 2F9.3, 2F9.1, F10.2, F7.3, "  *", F10.1, 2F9.3, 2F9.1, 2F10.2
      "  50000.0   20.000   20.000   2500.0   2500.0    400.00  0.417  *  150000.0   10.000"
      "   30.000  15000.0   5000.0    700.00   3000.00"
      // "0", / : a lone advance; then the heading of the strand line.
      "\n\n\n" + blanks(54) + "STRAND AND MISC. DATA\n" +
      "MAX # STRDS * ACT # STRDS * MIN # STRDS * E @ C.L. * E @ END *  PS  *  ASE  *  "
      "NS(EACT-EEND) *  BPI   *  BPF   *  TPI   *  TPF  \n" +
      // "," control, 4X, I2, 12X, I2, 12X, I2, 8X, F7.3, 3X, F7.3, F8.2, "%",
      // F6.2, 6X, F8.3, 4X, F10.3, F9.3, 2(F9.3)
      blanks(4) + "30" + blanks(12) + "24" + blanks(12) + "20" + blanks(8) + " 15.500" +
      blanks(3) + " 10.000" + "    0.92" + "%" + "  1.00" + blanks(6) + " 132.000" + blanks(4) +
      "   720.000" + "  576.000" + "   50.000" + "   45.000" + "\n\n\n" + blanks(14) +
      "         MOMENTS(K-FT.) AND SHEARS(KIPS), STIRRUP SPACING, STRESSES(KSI) AT SPAN "
      "TWENTIETH POINTS\n" +
      blanks(6) + "LOADS" + blanks(13) +
      "BRNG    0.05 L    0.10 L    0.15 L    0.20 L    0.25 L    0.30 L    0.35 L    0.40 L"
      "    0.45 L    0.50 L" +
      row("ULT. MOMENT REQD.   ", zeros) + row("ULT. MOMENT FURN.   ", zeros) +
      "\n\n**** ULTIMATE MOMENT FURNISHED IS LESS THAN ULTIMATE MOMENT REQUIRED SOMEWHERE "
      "ALONG THE BEAM\n" +
      blanks(10) + "*** ADD MORE STRANDS ***" + row("1.2*CRACKING MOMENT ", zeros) +
      row("DIST. TO N.A.(IN.)  ", zeros) + row("MAX STEEL RATIO     ", zeros) +
      row("ULT. COMP. SHEAR    ", zeros) + row("ULT. TOTAL SHEAR    ", zeros) +
      row("BEAM SHEAR CAPACITY ", zeros) + row("MIN. STIRRUP AREA   ", zeros) +
      "\n\nSTRP.(#5) SPAC.(IN.)    24.000*   24.000" + "    24.000" + "    24.000" +
      "    24.000" + "    24.000" + "    24.000" + "    24.000" + "    24.000" + "    24.000" +
      "    24.000" + row("PRESTRESS STRESS TOP", zeros) + row(blanks(17) + "BOT", zeros) +
      row("INITIAL STRESSES TOP", zeros) + row(blanks(17) + "BOT", zeros) +
      row("FINAL STRESSES   TOP", zeros) + row(blanks(17) + "BOT", zeros) +
      row("FINAL # TOP STRANDS ", zeros) + row("FINAL # BOT STRANDS ", zeros) +
      row("DEVELOP. # TOP STRDS", zeros) + row("DEVELOP. # BOT STRDS", zeros) +
      // ASE 1.0: both alternatives, spacing 7.5 - 2.0 = 5.5.
      "\n\n\n* - FOR \"ASE\" REQUIREMENTS WITHIN A MAXIMUM DISTANCE OF   7.500\" (D/4) FROM THE "
      "END OF BEAM USE EITHER\n" +
      blanks(8) + " 2 LOCATIONS OF 2-#5 STIRRUPS AT A MAXIMUM SPACING OF   5.500\" OR\n" +
      blanks(8) +
      " 2 LOCATIONS OF 2-#6 STIRRUPS AT A MAXIMUM SPACING OF   5.500\"  USING 2\" CL. FROM END "
      "OF BEAM\n";
  EXPECT_EQ(run(), want);
  EXPECT_EQ(STATUS, 0);
  EXPECT_EQ(PSTATUS, 1);
}

// One ASE value and the exact text expected after the last table row.
struct NoteCase {
  float ASE;
  const char* tail;  // the report from the last strand row on
};

// The counts p and q choose the note. When both are 1 the spacing already suffices. When only p
// exceeds 1, the page offers the #5 bars alone. When both exceed 1, it offers either size. The
// spacing is 5.5 / (p - 1) or 5.5 / (q - 1). For example, ASE 2.0 gives 5.5 / 3 = 1.833 and 5.5 /
// 2 = 2.750.
TEST_F(PrresFixture, EndZoneNote) {
  const NoteCase cases[] = {
      // p = trunc(1.0 / 0.62 + 1) = 2, q = trunc(1.0 / 0.88 + 1) = 2.
      {1.0f,
       "\n\n\n* - FOR \"ASE\" REQUIREMENTS WITHIN A MAXIMUM DISTANCE OF   7.500\" (D/4) FROM THE "
       "END OF BEAM USE EITHER\n"
       "         2 LOCATIONS OF 2-#5 STIRRUPS AT A MAXIMUM SPACING OF   5.500\" OR\n"
       "         2 LOCATIONS OF 2-#6 STIRRUPS AT A MAXIMUM SPACING OF   5.500\"  USING 2\" CL. "
       "FROM END OF BEAM\n"},
      // p = 1, q = 1.
      {0.5f, "\n\n\n* - \"ASE\" REQUIREMENTS ARE MET USING THIS SPACING\n"},
      // p = 2, q = 1: the size-5 bars alone.
      {0.7f,
       "\n\n\n* - FOR \"ASE\" REQUIREMENTS WITHIN A MAXIMUM DISTANCE OF   7.500\" (D/4) FROM THE "
       "END OF BEAM USE \n"
       "         2 LOCATIONS OF 2-#5 STIRRUPS AT A MAXIMUM SPACING OF   5.500\"  USING 2\" CL. "
       "FROM END OF BEAM\n"},
      // ASE 2.0: p = trunc(4.23) = 4, q = trunc(3.27) = 3; 5.5 / 3 and 5.5 / 2.
      {2.0f,
       "\n\n\n* - FOR \"ASE\" REQUIREMENTS WITHIN A MAXIMUM DISTANCE OF   7.500\" (D/4) FROM THE "
       "END OF BEAM USE EITHER\n"
       "         4 LOCATIONS OF 2-#5 STIRRUPS AT A MAXIMUM SPACING OF   1.833\" OR\n"
       "         3 LOCATIONS OF 2-#6 STIRRUPS AT A MAXIMUM SPACING OF   2.750\"  USING 2\" CL. "
       "FROM END OF BEAM\n"},
  };
  // The last table row marks where the note begins, so each case compares only the note and
  // nothing above it.
  const std::string last = row("DEVELOP. # BOT STRDS", "     0.000");
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.ASE);
    // Each case uses a new report, so text from an earlier case cannot end up in this one.
    Report fresh;
    ps.ASE = c.ASE;
    PRRES(deck, sec, ps, pat, res, fresh, PSTATUS, STATUS);
    fresh.close();
    const std::string& text = fresh.text();
    size_t at = text.find(last);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at + last.size()), c.tail);
  }
}

struct StirrupCase {
  float ASTRP;
  const char* label;  // nullptr: no spacing row
};

// Stirrup areas of 0.31 and 0.20 label the row #5 and #4. An area of 0.44 prints no spacing row at
// all, so the minimum-area row leads straight to the prestress stresses.
TEST_F(PrresFixture, StirrupSpacingRowBySize) {
  const StirrupCase cases[] = {
      {0.31f, "STRP.(#5) SPAC.(IN.)"}, {0.20f, "STRP.(#4) SPAC.(IN.)"}, {0.44f, nullptr}};
  const std::string area = row("MIN. STIRRUP AREA   ", "     0.000");
  const std::string stress = "\n\nPRESTRESS STRESS TOP";
  for (const StirrupCase& c : cases) {
    SCOPED_TRACE(c.ASTRP);
    Report fresh;
    ps.ASTRP = c.ASTRP;
    PRRES(deck, sec, ps, pat, res, fresh, PSTATUS, STATUS);
    const std::string& text = fresh.text();
    size_t at = text.find(area);
    ASSERT_NE(at, std::string::npos);
    std::string between = text.substr(at + area.size());
    // The text is cut at the next row, so only the spacing record remains, if it was printed.
    between = between.substr(0, between.find(stress));
    if (c.label == nullptr) {
      EXPECT_EQ(between, "");
    } else {
      EXPECT_EQ(between, "\n\n" + std::string(c.label) + "    24.000*   24.000" +
                             "    24.000    24.000    24.000    24.000    24.000"
                             "    24.000    24.000    24.000    24.000");
    }
  }
}

// PRRES multiplies every MCR by 1.2 in place, so 100 becomes 120. The furnished 119 at midspan is
// below 120, so the center-of-beam warning appears. MUSHORT is 0, so the "SOMEWHERE" warning does
// not.
TEST_F(PrresFixture, CrackingMomentScaledAndItsWarning) {
  res.MCR.fill(100.0f);
  res.MUFURN.fill(119.0f);  // below 1.2 x 100 at midspan
  std::string text = run();
  // This checks each station of the scaled array that PRRES leaves behind, not just the printed
  // values.
  for (int s = 1; s <= NSTATIONS; ++s) EXPECT_FLOAT_EQ(res.MCR(s), 120.0f) << s;
  const std::string want =
      row("ULT. MOMENT FURN.   ", "   119.000") + row("1.2*CRACKING MOMENT ", "   120.000") +
      "\n\n**** ULTIMATE MOMENT FURNISHED IS LESS THAN 1.2*CRACKING MOMENT AT CENTER OF BEAM"
      // The record "*** ADD MORE STRANDS ***" spaces on its first character.
      "\n** ADD MORE STRANDS ***" +
      row("DIST. TO N.A.(IN.)  ", "     0.000");
  EXPECT_NE(text.find(want), std::string::npos) << text;
  EXPECT_EQ(text.find("SOMEWHERE"), std::string::npos);
}

// The same moments that trigger the warning in an analysis print no warning in a design. The page
// is still printed and STATUS still becomes 0.
TEST_F(PrresFixture, DesignPrintsNoWarnings) {
  deck.ANALYSIS = 0;
  res.MCR.fill(100.0f);
  res.MUFURN.fill(119.0f);
  std::string text = run();
  EXPECT_EQ(STATUS, 0);
  EXPECT_EQ(text.find("ADD MORE STRANDS"), std::string::npos);
  EXPECT_NE(text.find("BEAM PROPERTIES"), std::string::npos);
}

// A design with MUSHORT set prints nothing. It sets STATUS and PSTATUS to 4 and KLOSS to 1, copies
// NDRSAVE back into NDRAPE, and leaves MCR unscaled.
TEST_F(PrresFixture, DesignThatFallsShortIsDoneAgain) {
  deck.ANALYSIS = 0;
  res.MUSHORT = 1;
  res.MCR.fill(100.0f);
  pat.NROWS = 3;
  // NDRSAVE is filled for all NROWMAX rows, each with its own row number. Row 4 staying 0 then
  // shows that the copy stops at NROWS = 3.
  for (int r = 1; r <= NROWMAX; ++r) {
    deck.NDRAPE(r) = 0;
    pat.NDRSAVE(r) = r;
  }
  EXPECT_EQ(run(), "");
  EXPECT_EQ(STATUS, 4);
  EXPECT_EQ(PSTATUS, 4);
  EXPECT_EQ(ps.KLOSS, 1);
  EXPECT_EQ(deck.NDRAPE(1), 1);
  EXPECT_EQ(deck.NDRAPE(2), 2);
  EXPECT_EQ(deck.NDRAPE(3), 3);
  EXPECT_EQ(deck.NDRAPE(4), 0);  // beyond the rows in use
  EXPECT_FLOAT_EQ(res.MCR(11), 100.0f);  // not scaled
}

}  // namespace
