// The one table of the card fields: for every card of a problem its id, its
// layout and, for every value it holds, the name (as diagnostics give it),
// meaning, unit and what a blank field gives. The columns are never written
// down: they follow from the layout (place_fields). The reader binds the
// fields to the deck with it; the explanation, the check and the card
// reference print from it.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "deck/deck.h"
#include "io/card.h"
#include "io/layout.h"

// Where a field's value lives: a member of the deck or of its first card.
using FieldSlot =
    std::variant<int Deck::*, float Deck::*, Word Deck::*, Rows<int> Deck::*, Rows<float> Deck::*,
                 Word FirstCard::*, Indexed<Word, 18> FirstCard::*>;

struct FieldSpec {
  const char* name;     // as the deck's variables and the diagnostics name it
  const char* meaning;  // what the value means to the engineer
  const char* unit;     // "ft", "ksi", ...; "" for counts, switches and texts
  const char* blank;    // what a blank field gives, as the reference prints it
  FieldSlot slot;
  int count = 1;        // 1 a scalar, else the elements NAME(1..count)
  bool paired = false;  // elements alternate with the next field's: a(1), b(1), a(2) ...
};

struct CardSpec {
  const char* id;     // column 1: "*" for the first card, "1" to "8"
  const char* title;  // what the card holds
  Layout layout;      // its fields in the program's field notation
  std::vector<FieldSpec> fields;
};

// The cards of a problem in deck order: the first card, then "1" to "8".
const std::vector<CardSpec>& deck_cards();
// The card with column-1 id `id` ("*", "1" ... "8").
const CardSpec& card_spec(const char* id);

// Binds a card's fields to the variables read into. `repeats` caps the
// elements of the card's array fields (the P-loads of card "8" take NPL).
TargetList card_targets(const CardSpec& card, FirstCard& head, Deck* deck, int repeats = -1);

// A field element at its columns, as reading the card's layout puts it.
struct PlacedField {
  const FieldSpec* spec;
  int element;               // 0 for a scalar, else 1-based
  int card;                  // 0 the card itself, 1.. its continuation cards
  int first, last;           // columns
  const Item* item;          // the layout's descriptor: kind, width, decimals
  std::string name() const;  // NAME or NAME(k)
};
std::vector<PlacedField> place_fields(const CardSpec& card, int repeats = -1);
