/*
 * Tests the card field table. card_spec gives a card's layout; place_fields turns it into
 * PlacedField entries, each with a continuation index and first and last columns; card_targets
 * binds those fields to Deck variables so that DeckReader::read fills them.
 */
#include "deck/fields.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Linear search by name; nullptr when absent, so callers assert before dereferencing.
const PlacedField* find(const std::vector<PlacedField>& placed, const std::string& name) {
  for (const PlacedField& p : placed)
    if (p.name() == name) return &p;
  return nullptr;
}

}  // namespace

// Columns as the card descriptions give them, against what the layouts yield.
TEST(Fields, ColumnsFollowFromTheLayouts) {
  // continuation 0 is the card itself; card 8 wraps its loads onto continuation cards whose
  // columns start again at 1, so XP(6) sits in columns 1-6 of the first continuation and P(20) on
  // the third.
  struct Case {
    const char* card;
    const char* name;
    int continuation, first, last;
  } cases[] = {
      {"*", "DECKCODE", 0, 2, 4},
      {"*", "TITLE(1)", 0, 9, 12},
      {"*", "TITLE(18)", 0, 77, 80},
      {"1", "DA", 0, 2, 2},
      {"1", "LENGTH", 0, 10, 15},
      {"1", "FCI", 0, 45, 49},
      {"1", "NPL", 0, 55, 56},
      {"1", "SFTE", 0, 65, 68},
      {"2", "WT", 0, 2, 6},
      {"2", "DB", 0, 32, 36},
      {"2", "ESLAB", 0, 54, 56},
      {"2", "STRPSIZE", 0, 58, 58},
      {"2", "PANEL", 0, 60, 60},
      {"2", "FSY", 0, 61, 62},
      {"3", "XDIST", 0, 5, 8},
      {"3", "NSROW(1)", 0, 9, 10},
      {"3", "NSROW(20)", 0, 47, 48},
      {"3", "SPAC", 0, 67, 69},
      {"4", "LOWLAX", 0, 38, 38},
      {"4", "DLENGTH", 0, 47, 50},
      {"5", "NDEB1(1)", 0, 3, 4},
      {"5", "DEBLEN1(1)", 0, 5, 6},
      {"5", "DEBLEN1(20)", 0, 81, 82},
      {"6", "NDEB2(1)", 0, 2, 3},
      {"6", "DEBLEN2(20)", 0, 80, 81},
      {"7", "HOLDDOWN", 0, 7, 8},
      {"7", "NDRAPE(20)", 0, 47, 48},
      {"8", "XP(1)", 0, 2, 7},
      {"8", "P(5)", 0, 52, 56},
      {"8", "XP(6)", 1, 1, 6},
      {"8", "P(7)", 1, 18, 22},
      {"8", "P(20)", 3, 51, 55},
  };
  for (const Case& c : cases) {
    std::vector<PlacedField> placed = place_fields(card_spec(c.card));
    const PlacedField* p = find(placed, c.name);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->card, c.continuation) << c.name;
    EXPECT_EQ(p->first, c.first) << c.name;
    EXPECT_EQ(p->last, c.last) << c.name;
  }
}

// Every value descriptor of a card's layout is one field of the table, and
// no two fields share a column.
TEST(Fields, EveryValueOfEveryLayoutHasOneField) {
  for (const CardSpec& card : deck_cards()) {
    int values = 0;
    for (const Item& it : card.layout.items()) values += it.takes_value() ? 1 : 0;
    // Card 8 is placed with 5 and every other card with -1; the count of placed fields must equal
    // the count of descriptors that take a value.
    std::vector<PlacedField> placed = place_fields(card, std::string(card.id) == "8" ? 5 : -1);
    EXPECT_EQ(static_cast<int>(placed.size()), values) << "card " << card.id;
    // Columns are collected without the continuation index, and insert's second member is false
    // for a column already taken.
    std::set<int> used;
    for (const PlacedField& p : placed)
      for (int c = p.first; c <= p.last; ++c) EXPECT_TRUE(used.insert(c).second) << p.name();
  }
}

// The reader binds the fields to the deck: a card read through the table
// fills the named variables.
TEST(Fields, ReadingACardThroughTheTableFillsTheDeck) {
  Deck deck;
  // Field columns give "6" as the id, " 4" and "15" for row 1, " 2" and "15" for row 2, and blanks
  // for row 3; "15" is read as 0.15.
  DeckReader cards(std::string_view("6 415 215\n"), "t.dat");
  const CardSpec& card = card_spec("6");
  cards.read(card.layout, "6", card_targets(card, deck.head, &deck));
  EXPECT_EQ(deck.CARDID, Word("6"));
  EXPECT_EQ(deck.NDEB2(1), 4);
  EXPECT_FLOAT_EQ(deck.DEBLEN2(1), 0.15f);
  EXPECT_EQ(deck.NDEB2(2), 2);
  EXPECT_FLOAT_EQ(deck.DEBLEN2(2), 0.15f);
  EXPECT_EQ(deck.NDEB2(3), 0);
}
