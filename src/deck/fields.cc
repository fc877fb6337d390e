/*
 * Describes each card of the input deck as data and turns those descriptions into reading targets
 * and column positions. Each card has an id, a fixed-column layout, and per field a name, meaning,
 * unit, default and the FirstCard or Deck member it fills. deck_cards builds the nine specs once
 * and card_spec finds one by id. for_each_value fixes the order in which a card's values are
 * taken, and both bind_targets and place_fields follow it, so bound members and column ranges line
 * up with the layout. card_targets keeps bindings per thread and moves them onto the deck being
 * read.
 */
#include "deck/fields.h"

#include <map>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace {

using D = Deck;
using H = FirstCard;

// The problem's first card.
CardSpec header_card() {
  // A1, A3 and A4 fill columns 1, 2-4 and 5-8; the remaining 18 A4 words, marked by TITLE's count
  // of 18, fill columns 9-80.
  return CardSpec{
      "*",
      "problem header: deck code, problem number, title",
      Layout("A1,A3,19A4"),
      {
          {"CARDID", "\"*\" marks the first card of a problem", "",
           "the card is not a problem's first card", &H::CARDID},
          {"DECKCODE", "deck code, must be \"QZ7\"", "", "the problem is rejected", &H::DECKCODE},
          {"PROBNO", "problem number, printed after \"PROB. NO.\"", "", "blanks", &H::PROBNO},
          {"TITLE", "problem title, printed under the banner", "", "blanks", &H::TITLE, 18},
      }};
}

// Card "1".
CardSpec span_card() {
  // The fields follow the layout's value descriptors one for one: CARDID, DA, LLCLASS, LLNUM and
  // the three I1 switches, LENGTH, six F4.3 values, FC and FCI, then the 5X skip takes no value,
  // so NPL is read from columns 55-56.
  return CardSpec{
      "1",
      "span, loading, concrete and stress limits",
      Layout("A1,A1,A2,I2,3I1,F6.3,6F4.3,2F5.3,5X,I2,3F4.3"),
      {
          {"CARDID", "card id \"1\"", "", "the problem is rejected", &D::CARDID},
          {"DA", "\"D\" (or \"0\") design, \"A\" (or \"1\") analysis", "",
           "the mode of the previous problem (design for the first)", &D::DA},
          {"LLCLASS", "live-load class letters: \"HS\", \"H\"; \"RR\" railroad", "", "blanks",
           &D::LLCLASS},
          {"LLNUM", "live-load class number (the 20 of HS 20)", "", "0", &D::LLNUM},
          {"LLSK1", "0 includes the truck loading, other values skip it", "", "0: truck included",
           &D::LLSK1},
          {"LLSK2", "0 includes the lane loading, other values skip it", "", "0: lane included",
           &D::LLSK2},
          {"LLSK3", "0 includes the military loading, other values skip it", "",
           "0: military included", &D::LLSK3},
          {"LENGTH", "span length", "ft", "0: the problem is rejected", &D::LENGTH},
          {"DFM", "live-load distribution factor for moment", "", "0", &D::DFM},
          {"DFV", "live-load distribution factor for shear", "", "0", &D::DFV},
          {"DFD", "live-load distribution factor for deflection", "", "0", &D::DFD},
          {"WDLNC", "uniform dead load on the non-composite beam", "kip/ft", "0", &D::WDLNC},
          {"WDLC", "uniform dead load on the composite section", "kip/ft", "0", &D::WDLC},
          {"WSWK", "sidewalk live load", "kip/ft", "0", &D::WSWK},
          {"FC", "concrete strength f'c", "ksi", "0: the problem is rejected", &D::FC},
          {"FCI", "concrete strength at transfer f'ci", "ksi", "0: the problem is rejected",
           &D::FCI},
          {"NPL", "number of concentrated loads, 0 to 20", "", "0", &D::NPL},
          {"SIT", "allowable top tension at transfer (negative)", "ksi", "0", &D::SIT},
          {"SFB", "allowable bottom tension, final loads (negative)", "ksi", "0", &D::SFB},
          {"SFTE", "allowable tension of the pattern checks (negative)", "ksi",
           "-0.2; -0.001 in a design without ITLENGTH", &D::SFTE},
      }};
}

// Card "2".
CardSpec beam_card() {
  // Seventeen fields for seventeen value descriptors; the two 1X skips sit before STRPSIZE and
  // PANEL.
  return CardSpec{
      "2",
      "beam and slab dimensions, moduli, stirrups",
      Layout("A1,F5.2,4F4.2,F5.2,F4.2,2F5.2,F5.3,F4.3,2F3.2,1X,I1,1X,I1,F2.0"),
      {
          {"CARDID", "card id \"2\"", "", "the problem is rejected", &D::CARDID},
          {"WT", "top flange width", "in", "0; TYPE 1 to 9 gives its own", &D::WT},
          {"HT", "height of the straight part of the top flange", "in",
           "0; TYPE 1 to 9 gives its own", &D::HT},
          {"FT", "height of the top flange taper", "in", "0; TYPE 1 to 9 gives its own", &D::FT},
          {"WS", "web width", "in", "0; TYPE 1 to 9 gives its own", &D::WS},
          {"HB", "height of the straight part of the bottom flange", "in",
           "0; TYPE 1 to 9 gives its own", &D::HB},
          {"WB", "bottom flange width", "in", "0; TYPE 1 to 9 gives its own", &D::WB},
          {"FB", "height of the bottom flange taper", "in", "0; TYPE 1 to 9 gives its own", &D::FB},
          {"DB", "overall beam depth", "in", "0; TYPE 1 to 9 gives its own", &D::DB},
          {"WF", "effective width of the composite slab", "in", "0", &D::WF},
          {"TF", "slab thickness", "in", "0", &D::TF},
          {"DF", "haunch: top of the beam to the underside of the slab", "in", "0", &D::DF},
          {"EBEAM", "modulus of elasticity of the beam concrete", "10^6 psi",
           "33 (1000 WTC)^1.5 (1000 FC)^0.5 / 10^6", &D::EBEAM},
          {"ESLAB", "modulus of elasticity of the slab concrete", "10^6 psi",
           "33 (1000 WTC)^1.5 (3000)^0.5 / 10^6", &D::ESLAB},
          {"STRPSIZE", "stirrup bar size 4, 5 or 6", "", "5 (so does any size but 4 and 6)",
           &D::STRPSIZE},
          {"PANEL", "deck panel switch: 1 precast panels on the beam", "", "0", &D::PANEL},
          {"FSY", "yield strength of the stirrup steel", "ksi", "40", &D::FSY},
      }};
}

// Card "3".
CardSpec strand_card() {
  // NSROW's count of 20 matches the 20I2 group, each row taking two columns after XDIST.
  return CardSpec{
      "3",
      "beam type and strands",
      Layout("A1,I1,I2,F4.3,20I2,F4.4,F4.4,F4.3,3F3.2"),
      {
          {"CARDID", "card id \"3\"", "", "the problem is rejected", &D::CARDID},
          {"TYPE", "beam type: 0 card 2's dimensions, 1 to 9 a built-in shape", "",
           "0: card 2's dimensions", &D::TYPE},
          {"NST", "number of top strands", "strands", "0", &D::NST},
          {"XDIST", "bearing to the end of the beam", "ft", "0.0001 (marks it as not given)",
           &D::XDIST},
          {"NSROW", "strands in row k from the bottom: actual (analysis) or maximum (design)",
           "strands", "0; a design with every row blank takes the strands allowed", &D::NSROW, 20},
          {"ASB", "area of one bottom strand", "sq in", "0.153", &D::ASB},
          {"AST", "area of one top strand", "sq in", "0.153", &D::AST},
          {"DIAM", "strand diameter", "in", "0.5", &D::DIAM},
          {"TCL", "top of the beam to the top strands", "in", "2.5", &D::TCL},
          {"BCL", "height of row 1 above the beam bottom", "in", "3.0", &D::BCL},
          {"SPAC", "vertical spacing of the rows", "in", "2.0", &D::SPAC},
      }};
}

// Card "4".
CardSpec losses_card() {
  return CardSpec{
      "4",
      "prestress, losses, concrete weight, transfer and development lengths",
      Layout("A1,F3.2,F5.2,2F4.2,F3.2,F5.2,2F4.2,F4.3,I1,3F4.2"),
      {
          {"CARDID", "card id \"4\"", "", "the problem is rejected", &D::CARDID},
          {"RBFPU", "initial pull of the bottom strands / their ultimate strength", "",
           "0.70; 0.75 when LOWLAX is 1", &D::RBFPU},
          {"BFPU", "ultimate strength of the bottom strands", "ksi", "270", &D::BFPU},
          {"IBLOSS", "initial loss of the bottom strands", "percent", "0", &D::IBLOSS},
          {"FBLOSS", "final (total) loss of the bottom strands", "percent", "0", &D::FBLOSS},
          {"RTFPU", "initial pull of the top strands / their ultimate strength", "",
           "0.70; 0.75 when LOWLAX is 1", &D::RTFPU},
          {"TFPU", "ultimate strength of the top strands", "ksi", "270", &D::TFPU},
          {"ITLOSS", "initial loss of the top strands", "percent", "0", &D::ITLOSS},
          {"FTLOSS", "final loss of the top strands", "percent", "0", &D::FTLOSS},
          {"WTC", "unit weight of the concrete", "kip/cu ft", "0.15", &D::WTC},
          {"LOWLAX", "1 low-relaxation strands, else stress-relieved", "", "0: stress-relieved",
           &D::LOWLAX},
          {"ITLENGTH", "initial transfer length", "ft",
           "computed from the prestress after initial losses", &D::ITLENGTH},
          {"FTLENGTH", "final transfer length", "ft",
           "computed from the prestress after all losses", &D::FTLENGTH},
          {"DLENGTH", "development length", "ft", "computed from the strand stresses", &D::DLENGTH},
      }};
}

// Card "5".
CardSpec first_debond_card() {
  // The true after NDEB1's count pairs it with DEBLEN1, so values are taken as NDEB1(1),
  // DEBLEN1(1), NDEB1(2) and so on, matching the repeated (I2,F2.2) group.
  return CardSpec{
      "5",
      "debonding switch and first debond selection per row",
      Layout("A1,I1,20(I2,F2.2)"),
      {
          {"CARDID", "card id \"5\"", "", "the problem is rejected", &D::CARDID},
          {"DEBOND", "1 strands may be (design) or are (analysis) debonded", "", "0: no debonding",
           &D::DEBOND},
          {"NDEB1", "strands debonded in row k: actual or maximum", "strands", "0", &D::NDEB1, 20,
           true},
          {"DEBLEN1", "their debonded length, multiple of .05 up to .50", "of span", "0",
           &D::DEBLEN1, 20},
      }};
}

// Card "6".
CardSpec second_debond_card() {
  return CardSpec{"6",
                  "second debond selection per row",
                  Layout("A1,20(I2,F2.2)"),
                  {
                      {"CARDID", "card id \"6\"", "", "the problem is rejected", &D::CARDID},
                      {"NDEB2", "strands of the second selection debonded in row k", "strands", "0",
                       &D::NDEB2, 20, true},
                      {"DEBLEN2", "their debonded length, multiple of .05 up to .50", "of span",
                       "0", &D::DEBLEN2, 20},
                  }};
}

// Card "7".
CardSpec drape_card() {
  // NDRAPE is not paired, so its 20 values are read in a row from the 20I2 group.
  return CardSpec{
      "7",
      "draping switch, raise, hold-down point, draped strands per row",
      Layout("A1,I1,F4.2,F2.2,20I2"),
      {
          {"CARDID", "card id \"7\"", "", "the problem is rejected", &D::CARDID},
          {"DRAPED", "1 strands may be (design) or are (analysis) draped", "",
           "0; 1 when DEBOND is also 0", &D::DRAPED},
          {"MAXRAISE", "maximum raise of the draped strands at the beam end", "in", "0",
           &D::MAXRAISE},
          {"HOLDDOWN", "hold-down point from the bearing, multiple of .05 up to .50", "of span",
           "0.5 in an analysis", &D::HOLDDOWN},
          {"NDRAPE", "strands draped in row k: actual or maximum", "strands", "0", &D::NDRAPE, 20},
      }};
}

// Card "8" and its continuation cards.
CardSpec load_card() {
  // XP is paired with P; one card holds five pairs, so loads past the fifth go to continuation
  // cards.
  return CardSpec{
      "8",
      "concentrated loads, five per card, continued on cards without id",
      Layout("A1,5(F6.3,F5.3)"),
      {
          {"CARDID", "card id \"8\"", "", "the problem is rejected", &D::CARDID},
          {"XP", "position of load k from the left support", "ft", "0", &D::XP, 20, true},
          {"P", "magnitude of load k", "kips", "0", &D::P, 20},
      }};
}

// The header comes first, then cards "1" to "8"; card_spec searches this order.
std::vector<CardSpec> build_cards() {
  return {header_card(),       span_card(),          beam_card(),  strand_card(), losses_card(),
          first_debond_card(), second_debond_card(), drape_card(), load_card()};
}

// Calls f(spec, element) for every value the card takes, in reading order.
template <class F>
void for_each_value(const CardSpec& card, int repeats, F f) {
  const std::vector<FieldSpec>& fields = card.fields;
  for (size_t k = 0; k < fields.size(); ++k) {
    const FieldSpec& s = fields[k];
    if (s.count == 1) {
      f(s, 0);
      continue;
    }
    // A negative repeat count, or one not below the field's count, takes every element; 3 takes
    // elements 1 to 3, and 0 takes none. The same count limits every repeated field of the card.
    int n = repeats >= 0 && repeats < s.count ? repeats : s.count;
    if (s.paired) {
      // The partner is the spec right after s and is consumed here, so it is skipped by the outer
      // loop; its own count is not consulted.
      const FieldSpec& b = fields[++k];
      for (int e = 1; e <= n; ++e) f(s, e), f(b, e);
    } else {
      for (int e = 1; e <= n; ++e) f(s, e);
    }
  }
}

}  // namespace

const std::vector<CardSpec>& deck_cards() {
  // Built on the first call and kept for the program's life, so the returned references and spec
  // addresses stay valid.
  static const std::vector<CardSpec> kCards = build_cards();
  return kCards;
}

const CardSpec& card_spec(const char* id) {
  for (const CardSpec& c : deck_cards())
    if (std::string_view(c.id) == id) return c;
  // An id not among the nine cards throws std::logic_error naming it.
  throw std::logic_error(std::string("no card with id ") + id);
}

namespace {

TargetList bind_targets(const CardSpec& card, FirstCard& head, Deck* deck, int repeats) {
  TargetList t;
  // Scalar fields arrive with element 0 and repeated ones with 1 to n, and the element guards
  // below skip indexed members at element 0.
  for_each_value(card, repeats, [&](const FieldSpec& s, int e) {
    std::visit(
        [&](auto member) {
          using M = decltype(member);
          // FirstCard members are bound through head and Deck members through deck, so a card with
          // Deck fields needs a non-null deck; the header card's fields are all FirstCard members.
          if constexpr (std::is_same_v<M, Word FirstCard::*>) {
            t(s.name, head.*member);
          } else if constexpr (std::is_same_v<M, Indexed<Word, 18> FirstCard::*>) {
            if (e >= 1) t.element(s.name, (head.*member)(e), e);
          } else if constexpr (std::is_same_v<M, int Deck::*> || std::is_same_v<M, float Deck::*> ||
                               std::is_same_v<M, Word Deck::*>) {
            t(s.name, deck->*member);
          } else if (e >= 1) {
            // Every other slot kind is treated as an indexed Deck member and bound element by
            // element under its name and index.
            t.element(s.name, (deck->*member)(e), e);
          }
        },
        s.slot);
  });
  return t;
}

}  // namespace

// A card's fields are the same members of every deck: they are bound once
// per card and repeat count to a deck of this thread's own and moved to the
// deck at hand.
TargetList card_targets(const CardSpec& card, FirstCard& head, Deck* deck, int repeats) {
  // Without a deck, or with a head outside the deck, the targets are bound fresh each time and
  // nothing is cached.
  if (deck == nullptr || &head != &deck->head) return bind_targets(card, head, deck, repeats);
  thread_local Deck shape;
  // Keyed by the spec's address and repeat count, so each combination is bound once per thread
  // against that thread's own shape; threads never share the map.
  thread_local std::map<std::pair<const CardSpec*, int>, TargetList> bound;
  auto found = bound.find({&card, repeats});
  if (found == bound.end())
    found = bound.emplace(std::pair{&card, repeats}, bind_targets(card, shape.head, &shape, repeats)).first;
  return found->second.moved(&shape, deck);
}

std::string PlacedField::name() const {
  // For example "NSROW(3)" for element 3 and plain "LENGTH" for a scalar.
  return element > 0 ? std::string(spec->name) + "(" + std::to_string(element) + ")" : spec->name;
}

std::vector<PlacedField> place_fields(const CardSpec& card, int repeats) {
  // Walks the layout as the reader does: skips move the column, every value
  // descriptor takes the next value, and a layout that runs out starts a
  // continuation card at its last group, column 1.
  std::vector<PlacedField> out;
  const std::vector<Item>& items = card.layout.items();
  size_t pos = 0;
  int col = 1;
  // pos, col and cont persist across the callback's calls, so each value starts where the previous
  // one ended.
  int cont = 0;
  for_each_value(card, repeats, [&](const FieldSpec& s, int e) {
    for (;;) {
      if (pos == items.size()) {
        // For the load card the first card's five pairs fill columns 2-56; XP(6) then lands on
        // continuation 1 in columns 1-6 and P(6) in columns 7-11.
        pos = card.layout.revert();
        col = 1;
        ++cont;
      }
      const Item& it = items[pos++];
      if (it.kind == Item::Skip) col += it.w;
      // Only a skip moves the column here; other items that take no value are passed over without
      // moving it.
      if (!it.takes_value()) continue;
      // The field spans its first to last column, col to col + w - 1; an I2 starting at column 55
      // spans 55-56.
      out.push_back(PlacedField{&s, e, cont, col, col + it.w - 1, &it});
      col += it.w;
      return;
    }
  });
  return out;
}
