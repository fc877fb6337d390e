/*
 * Tests COUNT, which checks a deck's strand counts and selected lengths, and ALLOWED, which fills
 * NALLOW for each row. COUNT appends its messages to a Report and sets STATUS, and the tests
 * compare both exactly. rows_of_ten gives ten strands per row with debonding and draping switched
 * on, so each case changes only the fields it checks.
 */
#include <gtest/gtest.h>

#include "deck/beamtab.h"
#include "deck/count.h"
#include "support.h"

namespace {

// ANALYSIS is the only varied input; a design (0) skips the hold-down check, as the last case
// below shows.
Deck rows_of_ten(int analysis) {
  Deck d;
  d.ANALYSIS = analysis;
  for (int k = 1; k <= NROWMAX; ++k) d.NSROW(k) = 10;
  d.DEBOND = 1;
  d.DRAPED = 1;
  return d;
}

}  // namespace

// 0.55 and -0.05 are multiples of 0.05 yet expect the same message, so the check also rejects
// values outside the accepted span.
TEST(Count, HoldDownPointMustBeAMultipleOfFiveHundredthsInAnAnalysis) {
  struct Case {
    float HOLDDOWN;
    int analysis;
    int status;
  } cases[] = {
      {0.40f, 1, 0}, {0.35f, 1, 0}, {0.0f, 1, 0}, {0.50f, 1, 0},
      {0.42f, 1, 1}, {0.55f, 1, 1}, {-0.05f, 1, 1},
      {0.42f, 0, 0},  // a design never tests it
  };
  for (const Case& c : cases) {
    Deck d = rows_of_ten(c.analysis);
    d.HOLDDOWN = c.HOLDDOWN;
    Report report;
    // Starting at -1 shows that COUNT writes 0 on success rather than leaving STATUS alone.
    int STATUS = -1;
    COUNT(d, report, STATUS);
    EXPECT_EQ(STATUS, c.status) << c.HOLDDOWN;
    EXPECT_EQ(report.text(), c.status ? "\nTHE HOLD DOWN POINT IS NOT A MULTIPLE OF .O5" : "");
  }
}

// Row 2 asks for 6 + 2 debonded plus 4 draped = 12 of 10; row 7 drapes 12 of 10. Both rows are
// reported, separated by an empty line, so the check does not stop at the first bad row.
TEST(Count, EveryRowWithTooManyDebondedAndDrapedStrandsIsReported) {
  Deck d = rows_of_ten(1);
  d.NDEB1(2) = 6;
  d.NDEB2(2) = 2;
  d.NDRAPE(2) = 4;
  d.NDRAPE(7) = 12;
  Report report;
  int STATUS = 0;
  COUNT(d, report, STATUS);
  EXPECT_EQ(STATUS, 1);
  EXPECT_TRUE(same_text(report.text(),
                        "\nTHE NUMBER OF STRANDS IN ROW  2 IS EXCEEDED BY THE SPECIFIED NUMBER OF STRANDS TO BE DEBONDED AND DRAPED"
                        "\n\nTHE NUMBER OF STRANDS IN ROW  7 IS EXCEEDED BY THE SPECIFIED NUMBER OF STRANDS TO BE DEBONDED AND DRAPED"));
}

// With DEBOND off, the oversized NDEB1 is zeroed instead of reported, but the debonded lengths are
// still checked.
TEST(Count, UnusedDebondCountsAreClearedButTheirLengthsStillChecked) {
  Deck d = rows_of_ten(1);
  d.DEBOND = 0;
  d.NDEB1(1) = 20;  // more than the row holds, but debonding is off
  d.DEBLEN1(3) = 0.07f;
  d.DEBLEN2(4) = 0.55f;
  Report report;
  int STATUS = 0;
  COUNT(d, report, STATUS);
  EXPECT_EQ(d.NDEB1(1), 0);
  EXPECT_EQ(STATUS, 1);
  // The first selection fails first; the second is not reached.
  EXPECT_EQ(report.text(),
            "\nTHE FIRST SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW  3 IS NOT A MULTIPLE OF .05");

  // With the first selection valid, the second selection's 0.55 is now reported, and DRAPED off
  // zeroes NDRAPE.
  Deck e = rows_of_ten(1);
  e.DEBLEN2(4) = 0.55f;
  e.DRAPED = 0;
  e.NDRAPE(1) = 4;
  Report r2;
  COUNT(e, r2, STATUS);
  EXPECT_EQ(e.NDRAPE(1), 0);
  EXPECT_EQ(r2.text(),
            "\nTHE SECOND SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW  4 IS NOT A MULTIPLE OF .05");
}

// Types 4 and 5 yield the same built-in allowances; type 8 and user beams derive them from the row
// heights and the outline widths.
TEST(Allowed, BuiltInRowsAndTheWidthRule) {
  Deck d;
  d.TYPE = 4;
  ALLOWED(d);
  Deck e;
  e.TYPE = 5;
  ALLOWED(e);
  for (int k = 1; k <= NROWMAX; ++k) EXPECT_EQ(d.NALLOW(k), e.NALLOW(k));
  EXPECT_EQ(d.NALLOW(4), 10);

  // Type 8 with rows at 3, 5, 7 in.: bottom flange 48 wide, taper, web 11.5.
  Deck t8;
  t8.TYPE = 8;
  // BEAMDIMS gives type 8 its built-in outline before ALLOWED reads it.
  BEAMDIMS(t8);
  for (int k = 1; k <= NROWMAX; ++k) t8.YROW(k) = 3.0f + 2.0f * static_cast<float>(k - 1);
  ALLOWED(t8);
  EXPECT_EQ(t8.NALLOW(1), 22);
  EXPECT_EQ(t8.NALLOW(2), 16);
  EXPECT_EQ(t8.NALLOW(3), 4);

  // A user beam: 26 in. bottom flange allows 12; a 7 in. web allows 2.
  Deck u;
  u.TYPE = 0;
  u.WB = 26.0f;
  u.HB = 8.0f;
  u.FB = 6.0f;
  u.WS = 7.0f;
  // Row 1 sits at 3 in., in the bottom flange; row 20 sits at 3 + 2 x 19 = 41 in., in the web.
  for (int k = 1; k <= NROWMAX; ++k) u.YROW(k) = 3.0f + 2.0f * static_cast<float>(k - 1);
  ALLOWED(u);
  EXPECT_EQ(u.NALLOW(1), 12);
  EXPECT_EQ(u.NALLOW(20), 2);
}
