/*
 * Drives SDATA the way the driver does: INITIAL sets deck defaults, then SDATA reads one problem
 * from a DeckReader, echoes it to the report under a run stamp, and sets STATUS. The echo uses a
 * fixed stamp so the text can be compared exactly. Most cases start from kSmallDesignCards with
 * one card replaced. The tests cover the echo page, derived defaults, out-of-order cards, rejected
 * values with their status codes, and RunStop exceptions for unreadable fields or a deck that ends
 * early.
 */
#include <gtest/gtest.h>

#include "deck/count.h"
#include "deck/initial.h"
#include "deck/sdata.h"
#include "support.h"

namespace {

// RUNDATE and RUNTIME are indexed from 1; exactly 9 and 8 characters are copied, without a
// terminator.
RunStamp fixed_stamp() {
  RunStamp s;
  const char* date = "DD-MMM-YY";
  const char* time = "HH:MM:SS";
  for (int k = 1; k <= 9; ++k) s.RUNDATE(k) = date[k - 1];
  for (int k = 1; k <= 8; ++k) s.RUNTIME(k) = time[k - 1];
  return s;
}

// STATUS starts at -1 so every test sees that SDATA set it.
struct Read {
  Report report;
  Deck deck;
  int STATUS = -1;
};

// Reads the first problem of `text` with SDATA, as the driver does.
void read_problem(const std::string& text, Read& r, int analysis = 0) {
  DeckReader cards(text, "test.dat");
  r.deck.ANALYSIS = analysis;
  INITIAL(r.deck);
  SDATA(fixed_stamp(), cards, r.report, r.deck, r.STATUS);
}

// Rejection messages are the report's final line; back() needs at least one line of text.
std::string last_line(const std::string& text) {
  std::vector<std::string> lines = split_lines(text);
  return lines.back();
}

// A short design problem on a built-in shape; `edit` replaces one card.
std::string small_deck(int replace = 0, const std::string& card = "") {
  std::vector<std::string> cards = kSmallDesignCards;
  if (replace > 0) cards[static_cast<size_t>(replace)] = card;
  return deck_of(cards);
}

}  // namespace

// The whole echo page of the bundled analysis example, built by hand from the
// report layouts.
TEST(Sdata, EchoesEveryBlockOfAnAnalysisProblem) {
  Read r;
  read_problem(example_deck("p1_analysis_typeIV.dat"), r);
  EXPECT_EQ(r.STATUS, 0);
  // Set by the problem itself, since read_problem passed 0.
  EXPECT_EQ(r.deck.ANALYSIS, 1);
  EXPECT_TRUE(same_text(r.report.text(), R"X(
DD-MMM-YY                                 KESTRAN DEPARTMENT OF TRANSPORTATION                                 PROB. NO. P1  
HH:MM:SS                     VORBELT                                                       
                                 THE ANALYSIS OR DESIGN OF SIMPLE SPAN PRESTRESSED BEAMS
                                                 REVISED:  JUNE 26, 2008

                        AASHTO TYPE IV  90 FT  8 FT SPACING  HS20  ANALYSIS  32 STRANDS 8 DRAPED



                                               SPAN DATA

  D/A   LL CLASS  LL SK.  LENGTH   DFM    DFV    DFD   WDLNC   WDLC   WSWK    F'C     F'CI    NPL    SIT     SFB     SFTE

   A      HS20    0 0 0   90.000  1.455  1.455  1.000  0.830  0.410  0.000   6.000   4.500     0  -0.200  -0.465   -0.200


                                            BEAM DATA

                    BEAM DIMENSIONS                       *   COMPOSITE SLAB     * (E X 1,000,000)   *  STIRRUP    DECK
  WT      HT     FT     WS     HB     WB      FB     DB   *   WF      TF     DF  *  E BEAM   E SLAB  *    SIZE     PANEL    FSY
 20.00   8.00   6.00   8.00   8.00   26.00   9.00   54.00    96.00   8.000  1.000    4.70     3.32          5        0      60.



                                              STRAND DATA

TYPE  NST  XDIST    ACTUAL NO. OR MAX. NO. OF STRANDS PER ROW                       ASB      AST    DIAM    TCL   BCL    SPAC.
 4     0  0.7500    12 12  6  2  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0  0   0.1530   0.1530  0.500    2.00  2.00   2.00


RBFPU   BFPU   IBLOSS  FBLOSS   RTFPU   TFPU   ITLOSS  FTLOSS   WTC   LOW LAX   ITLENGTH   FTLENGTH   DLENGTH
 .75   270.00   0.00    0.00     .75   270.00   0.00    0.00   .150      1         0.00       0.00      0.00



                                       DEBONDING DATA

DEBOND    ACT. # AND LENGTH OR MAX. # AND LENGTH OF STRANDS DEBONDED PER ROW

   0   0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00

       0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00 0 .00



                                       DRAPE DATA

DRAPED  MAX RAISE    HOLD DOWN PT.   ACT. # OR MAX. # OF STRANDS DRAPED PER ROW
  1       48.00         .40          2   2   2   2   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0   0  



                                         P-LOADS

  XP1       P1      XP2       P2      XP3       P3      XP4       P4      XP5       P5
)X"));
  // Defaults and derived values.
  EXPECT_FLOAT_EQ(r.deck.SFTE, -0.2f);
  EXPECT_FLOAT_EQ(r.deck.FCM, 4.5f);
  // The echoed BCL of 2.00 plus three spacings of 2.00 gives row 4 at 8 in.
  EXPECT_FLOAT_EQ(r.deck.YROW(4), 8.0f);
  EXPECT_EQ(r.deck.NALLOW(1), 12);
  // The built-in type IV outline: 54 in deep, 26 in wide at the bottom.
  EXPECT_FLOAT_EQ(r.deck.DB, 54.0f);
  EXPECT_FLOAT_EQ(r.deck.WB, 26.0f);
}

// Blank rows in a design take their counts from NALLOW.
TEST(Sdata, DesignWithBlankRowsTakesTheAllowedStrands) {
  Read r;
  read_problem(small_deck(), r);
  ASSERT_EQ(r.STATUS, 0);
  // Type 3: 10, 10, 8, 6, 4, then 2.
  EXPECT_EQ(r.deck.NSROW(1), 10);
  EXPECT_EQ(r.deck.NSROW(5), 4);
  EXPECT_EQ(r.deck.NSROW(20), 2);
  // No initial transfer length in a design: the pattern checks use -0.001.
  EXPECT_FLOAT_EQ(r.deck.SFTE, -0.001f);
  // Neither debonding nor draping asked for: draping is used.
  EXPECT_EQ(r.deck.DRAPED, 1);
  EXPECT_FLOAT_EQ(r.deck.XDIST, 0.5f);
}

// Each case puts card k+1's text in slot k, so card k+1 appears missing. substr(1) drops the
// message's leading space before comparing it with the last report line.
TEST(Sdata, RejectsCardsOutOfOrder) {
  struct Case {
    int card;
    const char* text;
    const char* message;
  } cases[] = {
      {2, "3                                   72.007.5001.00       5 060",
       " THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
      {3, "43 0.500", " FOURTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
      {4, "5.75270.0", " FIFTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
      {5, "60", " SIXTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
      {6, "7", " SEVENTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
      {7, "80", " EIGHTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
      {8, "9", " NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER"},
  };
  // Each case builds a fresh Read, so no report or status carries over.
  for (const Case& c : cases) {
    Read r;
    read_problem(small_deck(c.card, c.text), r);
    EXPECT_EQ(r.STATUS, 1) << c.message;
    EXPECT_EQ(last_line(r.report.text()), std::string(c.message).substr(1)) << c.message;
  }
}

// Unlike the later cards, this rejection is followed by a final "NO SOLUTION POSSIBLE" line.
TEST(Sdata, SecondCardOutOfOrderIsEchoedThenRejectedWithBothMessages) {
  Read r;
  read_problem(small_deck(1, "2                                   72.007.5001.00       5 060"), r);
  EXPECT_EQ(r.STATUS, 1);
  std::vector<std::string> lines = split_lines(r.report.text());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], "SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER");
  EXPECT_EQ(lines[lines.size() - 1], "NO SOLUTION POSSIBLE");
}

// Each string replaces the whole first line. Both inputs give the same message, and the banner
// still shows the problem number taken from columns 5-6.
TEST(Sdata, FirstCardWithoutAsteriskOrCode) {
  for (const char* first : {"XQZ7T1  NO ASTERISK", "*QZ8T1  WRONG CODE"}) {
    Read r;
    std::string deck = small_deck();
    deck.replace(0, deck.find('\n'), first);
    read_problem(deck, r);
    EXPECT_EQ(r.STATUS, 1);
    std::vector<std::string> lines = split_lines(r.report.text());
    EXPECT_EQ(lines.back(), "FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN ONE");
    // Banner and title come from that card.
    EXPECT_EQ(lines[1].substr(lines[1].size() - 14), "PROB. NO. T1  ");
  }
}

// Case 3 puts -2 in NSROW(1), columns 9-10, which triggers the debond-and-drape message.
TEST(Sdata, ValueRejections) {
  struct Case {
    int card;
    const char* text;
    const char* message;
    int status;
  } cases[] = {
      {1, "1DHS20    0.000100010001.00.500.200    5.0004.000      0-.20-.42",
       "SPAN LENGTH EQUALS ZERO", 1},
      {1, "1DHS20   60.000100010001.00.500.200    5.0004.000     21-.20-.42",
       "NUMBER OF P-LOADS GREATER THAN 20", 1},
      {3, "33 2.500-2", "THE NUMBER OF STRANDS SPECIFIED TO DEBOND AND DRAPE IN A ROW EXCEED THE TOTAL NUMBER OF STRANDS IN THAT ROW", 1},
  };
  for (const Case& c : cases) {
    Read r;
    read_problem(small_deck(c.card, c.text), r);
    EXPECT_EQ(last_line(r.report.text()), c.message);
    EXPECT_EQ(r.STATUS, 1) << c.message;
  }
}

// Card 3 gives two top strands; the new card 4 gives bottom losses of 5.00 and top losses of 6.00.
// This rejection sets STATUS 2, not 1.
TEST(Sdata, LossesOfTopAndBottomStrandsMustAgree) {
  // Two top strands; initial losses 5 and 6 percent.
  Read q;
  std::string deck = small_deck(3, "33 2.500");
  deck.replace(deck.find("4.75"), 38, "4.75270.05.0020.0.75270.06.0020.0.1501");
  read_problem(deck, q);
  EXPECT_EQ(q.STATUS, 2);
  EXPECT_EQ(last_line(q.report.text()), "INITIAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME");
}

// Columns 9-10 give row 1 twelve strands against an allowance of 10. In an analysis this is
// reported while STATUS stays 0.
TEST(Sdata, RowAboveItsAllowanceIsReportedAndTheProblemGoesOn) {
  Read r;
  read_problem(small_deck(3, "33 0.5001210"), r, 1);
  ASSERT_EQ(r.STATUS, 0);
  EXPECT_NE(r.report.text().find("\n\nNUMBER OF STRANDS ALLOWED (10) AT ROW  1 IS EXCEEDED BY THAT INPUTTED BY USER\n"),
            std::string::npos);
}

// The " 0" NPL field before "-.20" on card 1 becomes 7, so two loads spill onto a continuation
// card read from column 1.
TEST(Sdata, PLoadsContinueOnTheNextCardFromColumnOne) {
  // NPL of 7 on card 2: five loads on card 9, two on a continuation card.
  Read q;
  std::string deck = small_deck(8, "810.0001.00020.0002.00030.0003.00040.0004.00050.0005.000\n"
                                   "55.0006.00058.0007.000");
  size_t at = deck.find("      0-.20");
  deck.replace(at, 11, "      7-.20");
  read_problem(deck, q);
  ASSERT_EQ(q.STATUS, 0);
  EXPECT_FLOAT_EQ(q.deck.XP(6), 55.0f);
  EXPECT_FLOAT_EQ(q.deck.P(7), 7.0f);
  std::vector<std::string> lines = split_lines(q.report.text());
  // Five loads fill a line; the next line follows an empty line.
  EXPECT_EQ(lines[lines.size() - 3], " 10.000    1.000   20.000    2.000   30.000    3.000   40.000    4.000   50.000    5.000");
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines[lines.size() - 1], " 55.000    6.000   58.000    7.000");
}

// DB occupies columns 32-36 of card "2". The deck's third line is that card, after the asterisk
// card and card "1".
TEST(Sdata, FieldWithALetterStopsTheRunNamingTheField) {
  Read r;
  try {
    read_problem(small_deck(2, "2" + std::string(30, ' ') + "5x.0072.007.5001.00       5 060"), r);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_STREQ(stop.what(), "vorbelt: test.dat, line 3 (card \"2\", columns 32-36, DB): \"5x.00\" is not a number");
  }
}

TEST(Sdata, DeckEndingInsideAProblemStopsTheRun) {
  Read r;
  std::string deck = small_deck();
  deck = deck.substr(0, deck.find("4.75"));
  try {
    read_problem(deck, r);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_STREQ(stop.what(), "vorbelt: test.dat: the deck ends after line 4 where card \"4\" was expected");
  }
}
