// The card reference printed by `explain --cards`, built from the field table.
#include <string>
#include <vector>

#include "deck/fields.h"
#include "explain/explain.h"
#include "explain/text.h"

namespace {

// A column span as printed: "12" when the field has one column, "12-19" otherwise.
std::string columns(int first, int last) {
  return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// "4j-1": the column of element j on its card as a linear rule.
std::string rule(int stride, int offset, char index) {
  // The stride followed by the index letter, then the offset with its sign; an offset of 0 is left
  // out, so stride 4 and offset 0 give "4j".
  std::string s = std::to_string(stride);
  s += index;
  if (offset > 0) s += '+';
  if (offset > 0) s += std::to_string(offset);
  if (offset < 0) s += std::to_string(offset);
  return s;
}

// The field's form letter and width: "I5" for an integer of width 5, "F10.3" for a real of width
// 10 with 3 decimals, and "A" plus the width for any other kind.
std::string form(const Item& it) {
  switch (it.kind) {
    case Item::Int:
      return std::string("I").append(std::to_string(it.w));
    case Item::Real:
      return std::string("F").append(std::to_string(it.w)).append(".").append(std::to_string(it.d));
    default:
      return std::string("A").append(std::to_string(it.w));
  }
}

// The rows of one array field: where its elements stand, card by card.
void array_rows(const std::vector<PlacedField>& placed, const FieldSpec& spec, std::string& out) {
  // Rows are written once for each change of card among this field's placements; card 0 is
  // labelled by k with the element count, card 1 by j, and later cards add nothing.
  int card = -1;
  for (size_t k = 0; k < placed.size(); ++k) {
    const PlacedField& p = placed[k];
    if (p.spec != &spec || p.card == card) continue;
    card = p.card;
    std::vector<const PlacedField*> on_card;
    for (const PlacedField& q : placed)
      if (q.spec == &spec && q.card == card) on_card.push_back(&q);
    if (card > 1) continue;  // every continuation card repeats the first one's rule
    int stride = on_card.size() > 1 ? on_card[1]->first - on_card[0]->first : 0;
    int width = on_card[0]->last - on_card[0]->first;
    int n = static_cast<int>(on_card.size());
    char index = card == 0 ? 'k' : 'j';
    // Base is one stride before the first element, so the rule gives that element's column at
    // index 1: elements at 11, 15 and 19, each ending two columns on, give stride 4, width 2, base
    // 7 and "columns 4k+7 to 4k+9".
    int base = on_card[0]->first - stride;
    std::string where =
        "columns " + rule(stride, base, index) + " to " + rule(stride, base + width, index);
    std::string which = card == 0 ? "k = 1.." + std::to_string(n) + ": " + where
                                  : "continuation cards, the j-th of the card: " + where;
    out += wrap_cell("", which, 0, kMeaningColumn);
  }
}

}  // namespace

std::string card_reference() {
  std::string out;
  out += "Cards of a problem, in deck order. Columns are counted from 1; a blank\n";
  out += "field reads as zero and takes the value under \"blank\". Form: Iw integer,\n";
  out += "Fw.d real (without a decimal point the last d digits are decimals), Aw text.\n";
  for (const CardSpec& card : deck_cards()) {
    out += "\n";
    out += "Card \"" + std::string(card.id) + "\": " + card.title + "\n";
    out += "  layout " + card.layout.source() + "\n";
    out += table_row("columns", "field", "form", "unit", "meaning");
    std::vector<PlacedField> placed = place_fields(card);
    for (const FieldSpec& spec : card.fields) {
      // First is the field's first placement on any card and last is its last one on card 0, so a
      // scalar or text field spans from one to the other.
      const PlacedField* first = nullptr;
      const PlacedField* last = nullptr;
      for (const PlacedField& p : placed)
        if (p.spec == &spec) {
          if (first == nullptr) first = &p;
          if (p.card == 0) last = &p;
        }
      bool array = spec.count > 1;
      bool title = array && first->item->kind == Item::Chars;  // one text in several words
      std::string name = array && !title ? std::string(spec.name) + "(k)" : spec.name;
      std::string cols =
          title || !array ? columns(first->first, last->last) : columns(first->first, first->last);
      std::string f = title ? std::string("A").append(std::to_string(last->last - first->first + 1))
                            : form(*first->item);
      out += table_row(cols, name, f, spec.unit, spec.meaning);
      if (array && !title) array_rows(placed, spec, out);
      out += wrap_cell("", std::string("blank: ") + spec.blank, 0, kMeaningColumn);
    }
  }
  return out;
}
