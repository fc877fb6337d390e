#include "check/slips.h"

#include <cmath>
#include <cstring>
#include <string>

#include "deck/beamtab.h"

namespace {

const SeenCard* card_of(const SeenProblem& sp, const char* id) {
  const SeenCard* found = nullptr;
  for (const SeenCard& c : sp.cards)
    if (c.expected == id && !c.continuation) found = &c;
  return found;
}

const SeenField* field_of(const SeenCard& card, const char* name) {
  for (const SeenField& f : card.fields)
    if (f.spec != nullptr && std::strcmp(f.spec->name, name) == 0 && f.element == 0) return &f;
  return nullptr;
}

void warn(std::vector<Finding>& out, long line, int column, std::string text) {
  out.push_back(Finding{line, column, false, std::move(text)});
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Card "2"'s beam dimensions, in the order of the card.
const char* const kDimensions[] = {"WT", "HT", "FT", "WS", "HB", "WB", "FB", "DB"};

// The truck, lane and military loads scale with the class number: 20 for
// HS 20. Trucks of the H and HS series run from H 10 to HS 30.
constexpr int kLowestTruck = 10;
constexpr int kHeaviestTruck = 30;

void live_load(const SeenProblem& sp, const SeenCard& c, std::vector<Finding>& out) {
  const Deck& d = sp.deck;
  // Every loading skipped: neither class nor number enters the answer.
  if (d.LLSK1 != 0 && d.LLSK2 != 0 && d.LLSK3 != 0) return;
  const SeenField* cls = field_of(c, "LLCLASS");
  const SeenField* num = field_of(c, "LLNUM");
  if (cls == nullptr || num == nullptr || !num->ok) return;
  const std::string letters = trim(cls->text);
  if (letters == "RR") return;  // a Cooper E number, E 72 and E 80 among them
  if (letters != "HS" && letters != "H") {
    if (letters.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) return;  // said already
    warn(out, c.line, cls->first,
         "LLCLASS " + (letters.empty() ? std::string("blank") : "\"" + letters + "\"") +
             " is not HS, H or RR: the problem runs with a two-axle H truck");
    return;
  }
  const int n = num->i;
  if (n >= kLowestTruck && n <= kHeaviestTruck) return;
  std::string text = "LLNUM " + std::to_string(n) + ": " + letters + " " + std::to_string(n) +
                     " is outside " + letters + " 10 to " + letters +
                     " 30, and every truck, lane and military load scales with it";
  if (n >= 1 && n <= 3)
    text += "; \"" + letters + " " + std::to_string(n) + "0\" typed with a space reads as " + letters +
            " " + std::to_string(n);
  warn(out, c.line, num->first, text);
}

// Allowable tensions are written negative; a positive one allows compression
// where the field limits tension.
void tension_signs(const SeenCard& c, std::vector<Finding>& out) {
  for (const char* name : {"SIT", "SFB", "SFTE"}) {
    const SeenField* f = field_of(c, name);
    if (f == nullptr || !f->ok || f->blank() || f->f <= 0.0f) continue;
    warn(out, c.line, f->first,
         std::string(name) + " " + shown_real(f->f, f->decimals) +
             " ksi is positive, but an allowable tension is written negative: did you mean " +
             shown_real(-f->f, f->decimals) + "?");
  }
}

void replaced_dimensions(const SeenProblem& sp, std::vector<Finding>& out) {
  const SeenCard* c2 = card_of(sp, "2");
  if (c2 == nullptr || c2->image.empty() || c2->image[0] != '2' || sp.deck.TYPE < 1 || sp.deck.TYPE > 9)
    return;
  std::string names;
  int column = 0;
  for (const char* name : kDimensions) {
    const SeenField* f = field_of(*c2, name);
    if (f == nullptr || f->blank() || !f->ok || f->f == 0.0f) continue;
    names += (names.empty() ? "" : ", ") + std::string(name);
    if (column == 0) column = f->first;
  }
  if (names.empty()) return;
  const std::string type = std::to_string(sp.deck.TYPE);
  warn(out, c2->line, column,
       names + " on card \"2\" are not used: TYPE " + type + " on card \"3\" puts built-in type " + type +
           "'s own dimensions in their place");
}

}  // namespace

int builtin_twin(const SeenCard& card) {
  for (int type = 1; type <= 9; ++type) {
    Deck shape;
    shape.TYPE = type;
    BEAMDIMS(shape);
    const float table[] = {shape.WT, shape.HT, shape.FT, shape.WS, shape.HB, shape.WB, shape.FB, shape.DB};
    bool same = true;
    for (int k = 0; k < 8 && same; ++k) {
      const SeenField* f = field_of(card, kDimensions[k]);
      if (f == nullptr || !f->ok) return 0;
      // Half a unit of the field's last decimal, and a little for the float
      // that holds the typed value.
      float unit = 1.0f;
      for (int k2 = 0; k2 < f->decimals; ++k2) unit *= 0.1f;
      const float half = 0.5f * unit * 1.001f;
      same = std::fabs(f->f - table[k]) <= half;
    }
    if (same) return type;
  }
  return 0;
}

void check_slips(const SeenProblem& sp, std::vector<Finding>& out) {
  if (const SeenCard* c1 = card_of(sp, "1"); c1 != nullptr && !c1->image.empty() && c1->image[0] == '1') {
    live_load(sp, *c1, out);
    tension_signs(*c1, out);
  }
  replaced_dimensions(sp, out);
}
