// `vorbelt check`: small faulty decks, one per rejection, stop and slip,
// against the exact lines printed and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/follow.h"
#include "command.h"
#include "io/messages.h"
#include "support.h"

namespace {

// The small deck of nine cards: index 0 is the "*" first card and indices 1 to 8 are cards "1" to
// "8", so line n of the deck is index n - 1.
const std::vector<std::string>& kCards = kSmallDesignCards;

// The small deck with card `index` (0 the first card) replaced.
std::string with_card(size_t index, const std::string& card) {
  // A copy, so the shared cards stay whole for every other case; `index` must be below the card
  // count, since operator[] does no bounds check.
  std::vector<std::string> cards = kCards;
  cards[index] = card;
  return deck_of(cards);
}

std::string twice() {
  std::vector<std::string> cards = kCards;
  cards.insert(cards.end(), kCards.begin(), kCards.end());
  cards[9] = "*QZ7T2  SECOND BEAM";
  return deck_of(cards);
}

struct Case {
  const char* what;
  std::string deck;
  // Exit status expected from check: 0 when only warnings or nothing is printed, 3 when a problem
  // is rejected, 1 when the run stops.
  std::string lines;  // the exact output, "deck.dat:" prefixes included
  int status;
};

// Runs check on the case's deck; with `strict`, also with --strict, where a
// warning counts as a rejection.
void expect_check(const Case& c, bool strict) {
  // Output is compared with same_text, while the strict run below needs byte equality with this
  // first run's output.
  Command r = run_vorbelt("check deck.dat", c.deck);
  EXPECT_TRUE(same_text(r.out, c.lines)) << c.what;
  EXPECT_EQ(r.status, c.status) << c.what;
  if (!strict) return;
  // Only cases whose lines are all warnings come here with `strict`: the same lines must be
  // printed, and the status turns to 3 because a warning now counts as a rejection.
  Command s = run_vorbelt("check --strict deck.dat", c.deck);
  EXPECT_EQ(s.out, r.out) << c.what;
  EXPECT_EQ(s.status, 3) << c.what;
}

}  // namespace

TEST(Check, ACleanDeckGivesNoOutputAndStatusZero) {
  // Both the one-problem deck and the two-problem deck must be silent, so a second "*" card after
  // a complete problem raises nothing.
  for (const std::string& deck : {deck_of(kCards), twice()}) {
    Command r = run_vorbelt("check deck.dat", deck);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
  for (const char* example :
       {"p1_analysis_typeIV.dat", "p2_design_drape_typeV.dat", "p3_design_debond_typeIV.dat"}) {
    // The example decks pass even with --strict, so they carry no warnings either.
    Command r = run_vorbelt("check --strict deck.dat", example_deck(example));
    EXPECT_EQ(r.out, "") << example;
    EXPECT_EQ(r.status, 0) << example;
  }
}

TEST(Check, EachRejectionAtTheLineOfItsCard) {
  std::vector<std::string> no_ninth = kCards;
  no_ninth.pop_back();
  std::vector<std::string> lost = no_ninth;
  lost.insert(lost.end(), kCards.begin(), kCards.end());
  // The column in each prefix is the field's first column; for example, "span blank" points at
  // column 10, where LENGTH starts. An unreadable field or an early end stops the run (status 1),
  // while the lower-case code case prints an error and then a warning for the same card.
  Case cases[] = {
      {"span blank",
       with_card(1, "1DHS20         100010001.00.500.200    5.0004.000      0-.20-.42"),
       "deck.dat:2:10: error: \"SPAN LENGTH EQUALS ZERO\": the problem is rejected\n", 3},
      {"third card out of order",
       with_card(2, "9                                   72.007.5001.00       5 060"),
       "deck.dat:3:1: error: \"THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER\": the problem is "
       "rejected\n",
       3},
      {"too many loads",
       with_card(1, "1DHS20   60.000100010001.00.500.200    5.0004.000     21-.20-.42"),
       "deck.dat:2:55: error: \"NUMBER OF P-LOADS GREATER THAN 20\": the problem is rejected\n", 3},
      {"FCI blank",
       with_card(1, "1DHS20   60.000100010001.00.500.200    5.000           0-.20-.42"),
       "deck.dat:2:45: error: \"FCI EQUALS ZERO\": the problem is rejected\n", 3},
      {"losses of top and bottom strands differ",
       deck_of({kCards[0], kCards[1], kCards[2],
                "33 2.500                                        .153    .5002.02.02.0",
                "4.75270.010.0                    .1501", kCards[5], kCards[6], kCards[7],
                kCards[8]}),
       "deck.dat:5:26: error: \"INITIAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE "
       "SAME\": "
       "the problem is rejected\n",
       3},
      {"hold-down point of an analysis",
       deck_of({kCards[0], "1AHS20   60.000100010001.00.500.200    5.0004.000      0-.20-.42",
                kCards[2], "33 0.500 8 6 4 2                                .153    .5002.02.02.0",
                kCards[4], kCards[5], kCards[6], "71    42", kCards[8]}),
       "deck.dat:8:7: error: \"THE HOLD DOWN POINT IS NOT A MULTIPLE OF .O5\": the problem is "
       "rejected\n",
       3},
      {"more strands in a row than it holds: printed, not rejected",
       with_card(3, "33 0.50012                                      .153    .5002.02.02.0"),
       "deck.dat:4:9: warning: \"NUMBER OF STRANDS ALLOWED (10) AT ROW  1 IS EXCEEDED BY THAT "
       "INPUTTED "
       "BY USER\": the problem goes on\n",
       0},
      {"a problem's first card consumed as card 8", deck_of(lost),
       "deck.dat:9:1: warning: a problem's first card is read as card \"8\"; the problem it starts "
       "is lost\n"
       "deck.dat:9:1: error: \"NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER\": the problem is "
       "rejected\n",
       3},
      {"lower-case deck code", with_card(0, "*qz7T1  SMALL TEST BEAM"),
       "deck.dat:1:1: error: \"FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN "
       "ONE\": "
       "the problem is rejected\n"
       "deck.dat:1:2: warning: deck code \"qz7\" is in lower case; only \"QZ7\" starts a problem\n",
       3},
      {"a field that cannot be read",
       with_card(1, "1DHS20   6x.000100010001.00.500.200    5.0004.000      0-.20-.42"),
       "deck.dat:2:10: error: the run stops: deck.dat, line 2 (card \"1\", columns 10-15, LENGTH): "
       "\"6x.000\" is not a number\n",
       1},
      {"the deck ends inside a problem", deck_of(no_ninth),
       "deck.dat:8:1: error: the run stops: deck.dat: the deck ends after line 8 where card \"8\" "
       "was expected\n",
       1},
  };
  // No strict run here: the strict check asserts status 3, which does not fit the cases that stop
  // with status 1.
  for (const Case& c : cases) expect_check(c, false);
}

TEST(Check, SlipsTheReportNeverMentionsAreWarnings) {
  std::vector<std::string> stray = kCards;
  stray.push_back("XYZ");
  stray.insert(stray.end(), kCards.begin(), kCards.end());
  std::vector<std::string> late_star = stray;
  late_star[9] = " *QZ7T2  SECOND BEAM";
  late_star.erase(late_star.begin() + 10);  // no stray card: only the blank before "*"
  std::vector<std::string> extra_loads = kCards;
  // NPL becomes 1 (the digit in column 56), but card "8" holds two loads: the first takes columns
  // 2-12 ("10.000" and "5.000"), so the second begins at column 13, where the warning points.
  extra_loads[1] = "1DHS20   60.000100010001.00.500.200    5.0004.000      1-.20-.42";
  extra_loads[8] = "810.0005.00020.0005.000";
  std::vector<std::string> continuation = kCards;
  continuation.push_back("10.0005.000");
  Case cases[] = {
      {"span without a decimal point",
       with_card(1, "1DHS20       60100010001.00.500.200    5.0004.000      0-.20-.42"),
       "deck.dat:2:10: warning: LENGTH \"60\" read as 0.060 ft; did you mean 60.000?\n", 0},
      {"railroad loading with both factors",
       with_card(1, "1DRR80   60.000 500 5001.00.500.200    5.0004.000      0-.20-.42"),
       "deck.dat:2:20: warning: railroad loading with DFM 0.500 and DFV 0.500: railroad moments "
       "are "
       "scaled by DFM x DFV, so a factor written in both is applied squared\n",
       0},
      {"FCI above FC",
       with_card(1, "1DHS20   60.000100010001.00.500.200    5.0006.000      0-.20-.42"),
       "deck.dat:2:45: warning: FCI 6.000 is above FC 5.000: the strength at transfer cannot "
       "exceed the "
       "final strength\n",
       0},
      {"distribution factor shifted one column",
       with_card(1, "1DHS20   60.000 1001000 1.0.500.200    5.0004.000      0-.20-.42"),
       "deck.dat:2:16: warning: DFM 0.100 is outside 0.3 to 3: a distribution factor is a share of "
       "the "
       "wheel lines, about 0.3 to 3\n",
       0},
      {"user section with a built-in type's dimensions",
       deck_of({kCards[0], kCards[1],
                "2 16.007.004.507.007.0022.007.5045.0072.007.5001.00       5 060",
                "30 0.500                                        .153    .5002.02.02.0", kCards[4],
                kCards[5], kCards[6], kCards[7], kCards[8]}),
       "deck.dat:4:2: warning: TYPE 0 with the dimensions of built-in type 3: TYPE 3 uses its "
       "exact "
       "tabulated section properties\n",
       0},
      {"tab", with_card(0, "*QZ7T1  SMALL\tTEST BEAM"),
       "deck.dat:1:14: warning: tab in column 14: it counts as one column and the fields after it "
       "shift\n",
       0},
      {"non-ASCII byte",
       with_card(0,
                 "*QZ7T1  BR\xc3\x9c"
                 "CKE"),
       "deck.dat:1:11: warning: non-ASCII byte 0xC3 in column 11: a card holds plain ASCII, one "
       "character "
       "per column\n",
       0},
      {"lower-case D/A",
       with_card(1, "1dHS20   60.000100010001.00.500.200    5.0004.000      0-.20-.42"),
       "deck.dat:2:2: warning: D/A \"d\" is in lower case, so it is neither D nor A: the problem "
       "keeps the "
       "mode of the one before (design)\n",
       0},
      {"P-loads beyond NPL on the card", deck_of(extra_loads),
       "deck.dat:9:13: warning: P-loads beyond NPL 1 on this card are ignored\n", 0},
      {"P-loads beyond NPL on a further card", deck_of(continuation),
       "deck.dat:10:1: warning: P-loads beyond NPL 0 are ignored: card skipped before the next "
       "problem (line 10)\n",
       0},
      {"a stray card between problems", deck_of(stray),
       "deck.dat:10:1: warning: card skipped before the next problem (line 10)\n", 0},
      {"a first card whose \"*\" is not in column 1", deck_of(late_star),
       "deck.dat:10:1: warning: 9 cards skipped before the next problem (lines 10-18)\n"
       "deck.dat:10:2: warning: \"*\" in column 2 does not start a problem: only a \"*\" in column "
       "1 does\n",
       0},
  };
  // Every case here only warns, so each also goes through the strict run.
  for (const Case& c : cases) expect_check(c, true);
}

// Slips that change the answer: each warned at its line and field, and the
// near misses that are no slip stay silent.
TEST(Check, SlipsThatChangeTheAnswer) {
  // Card "1" from column 10 (LENGTH) through the NPL digit in column 56. The prefix before it is 9
  // characters, so SIT starts at column 57 and SFTE at column 65, as the warnings below show.
  const std::string span_tail = "60.000100010001.00.500.200    5.0004.000      0";
  // Card "2" with Type V's dimensions as two decimals can hold them (its top
  // flange taper is 3.9231 in, typed 3.92), and then Type VI's (63 in deep
  // against 72); card "3" with TYPE 0.
  const std::string type5_dims = "2" "42.00" "5.00" "3.92" "8.00" "8.00" "28.00" "10.0" "63.00";
  const std::string slab = "72.007.5001.00       5 060";
  const std::string type0 = "30 0.500                                        .153    .5002.02.02.0";
  // Replaces only cards "2" and "3" (indices 2 and 3) and keeps the rest of the small deck.
  auto section = [&](const std::string& card2, const std::string& card3) {
    return deck_of({kCards[0], kCards[1], card2, card3, kCards[4], kCards[5], kCards[6], kCards[7], kCards[8]});
  };
  const std::string v_vi_note =
      ", while eight dimensions cannot describe its tapered top flanges (about 1 percent low in area "
      "and inertia)\n";
  // All warnings, status 0. Each column in the prefix is the first column of the field the warning
  // names, for example column 5 for LLNUM after a two-column class.
  Case cases[] = {
      {"\"HS 20\" typed with a space: HS 2 and a 0 for LLSK1",
       with_card(1, "1DHS 20  " + span_tail + "-.20-.42"),
       "deck.dat:2:5: warning: LLNUM 2: HS 2 is outside HS 10 to HS 30, and every truck, lane and military "
       "load scales with it; \"HS 20\" typed with a space reads as HS 2\n",
       0},
      {"H 93 is no truck", with_card(1, "1DH 93   " + span_tail + "-.20-.42"),
       "deck.dat:2:5: warning: LLNUM 93: H 93 is outside H 10 to H 30, and every truck, lane and military "
       "load scales with it\n",
       0},
      {"a class that is not HS, H or RR", with_card(1, "1DHX20   " + span_tail + "-.20-.42"),
       "deck.dat:2:3: warning: LLCLASS \"HX\" is not HS, H or RR: the problem runs with a two-axle H truck\n",
       0},
      {"allowable top tension written positive", with_card(1, "1DHS20   " + span_tail + " .20-.42"),
       "deck.dat:2:57: warning: SIT 0.200 ksi is positive, but an allowable tension is written negative: "
       "did you mean -0.200?\n",
       0},
      {"allowable pattern tension written positive", with_card(1, "1DHS20   " + span_tail + "-.20-.42 .10"),
       "deck.dat:2:65: warning: SFTE 0.100 ksi is positive, but an allowable tension is written negative: "
       "did you mean -0.100?\n",
       0},
      {"dimensions on card 2 that TYPE 3 replaces",
       with_card(2, "2" "16.00" "    " "4.50" "    " "    " "     " "    " "45.00" + slab),
       "deck.dat:3:2: warning: WT, FT, DB on card \"2\" are not used: TYPE 3 on card \"3\" puts built-in "
       "type 3's own dimensions in their place\n",
       0},
      {"TYPE 0 with Type V's dimensions to two decimals", section(type5_dims + slab, type0),
       "deck.dat:4:2: warning: TYPE 0 with the dimensions of built-in type 5: TYPE 5 uses its exact "
       "tabulated section properties" + v_vi_note,
       0},
      {"TYPE 0 with Type VI's dimensions to two decimals",
       section(type5_dims.substr(0, 31) + "72.00" + slab, type0),
       "deck.dat:4:2: warning: TYPE 0 with the dimensions of built-in type 6: TYPE 6 uses its exact "
       "tabulated section properties" + v_vi_note,
       0},
  };
  // Strict again, since each of these cases only warns.
  for (const Case& c : cases) expect_check(c, true);

  // No slip: HS 10 and HS 30 at the ends of the range, Cooper E 80, H 15, a
  // class with every loading skipped, a taper of 3.93 (not Type V's 3.9231
  // to two decimals), allowable tensions written negative or left blank.
  const std::vector<std::string> silent = {
      with_card(1, "1DHS10   " + span_tail + "-.20-.42"),
      with_card(1, "1DHS30   " + span_tail + "-.20-.42"),
      with_card(1, "1DH 15   " + span_tail + "-.20-.42"),
      with_card(1, "1DRR80   60.000100010001.00.500.200    5.0004.000      0-.20-.42"),
      with_card(1, "1D    111" + span_tail + "-.20-.42"),
      with_card(1, "1DHS20   " + span_tail),
      section("2" "42.00" "5.00" "3.93" "8.00" "8.00" "28.00" "10.0" "63.00" + slab, type0),
  };
  for (const std::string& deck : silent) {
    Command r = run_vorbelt("check deck.dat", deck);
    // find gives npos when the fragment is absent. The deck and the full output are streamed only
    // when the expectation fails.
    EXPECT_EQ(r.out.find("warning: LL"), std::string::npos) << deck << r.out;
    EXPECT_EQ(r.out.find("is positive"), std::string::npos) << deck << r.out;
    EXPECT_EQ(r.out.find("built-in type"), std::string::npos) << deck << r.out;
  }
}

TEST(Check, UsageAndUnreadableDeck) {
  // Status 2 for usage errors: no deck, an unknown option, or two decks. A deck that cannot be
  // opened is status 1 instead, with the file named on standard error.
  EXPECT_EQ(run_vorbelt("check").status, 2);
  EXPECT_EQ(run_vorbelt("check deck.dat --loud", deck_of(kCards)).status, 2);
  EXPECT_EQ(run_vorbelt("check a.dat b.dat").status, 2);
  Command missing = run_vorbelt("check nothere.dat");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nothere.dat"), std::string::npos);
}

// Fast enough to run on every save: the 2,000-problem benchmark deck.
TEST(Check, TheBenchmarkDeckOfTwoThousandProblems) {
  std::string deck;
  // 2,000 copies of the nine-card deck make 18,000 lines, each problem clean, so the output must
  // stay empty. Only the result is asserted here; the time taken is not.
  for (int k = 0; k < 2000; ++k) deck += deck_of(kCards);
  Command r = run_vorbelt("check deck.dat", deck);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

// The follower knows the report's messages by the report's one message
// table: each of its texts is a message of that table, word for word, and
// it ends the problem exactly when the table says the message does.
TEST(Check, FollowedMessagesAreTheReportsOwn) {
  // Walks the follower's message range from begin up to, but not including, end.
  for (const InputMessage* m = input_messages_begin(); m != input_messages_end(); ++m) {
    SCOPED_TRACE(m->text);
    const MessageKind* kind = find_message(m->text);
    // ASSERT returns from the whole test body, so the first text missing from the table ends the
    // test there.
    ASSERT_NE(kind, nullptr) << "not in the message table";
    EXPECT_STREQ(kind->text, m->text);
    // A message rejects exactly when the table gives it any effect other than carries_on.
    EXPECT_EQ(m->rejects, kind->effect != MessageEffect::carries_on);
  }
}
