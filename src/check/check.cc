/*
 * Turns what the follower saw of one problem into findings, each a line, a column, an error flag
 * and a text. check_problem first checks the bytes of every card. It then checks the fields of
 * those cards read in their proper role, looking for lower-case codes, implied decimals and values
 * outside the kPlausible ranges. After that it adds findings from the read deck as a whole, from
 * cards taken in the wrong role, from cards skipped after the problem, from check_slips and from
 * the report's message records. Findings are only appended here; the caller sorts them.
 */
#include "check/check.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/section.h"
#include "check/slips.h"
#include "deck/beamtab.h"

namespace {

// Values outside engineering practice: the range a value given on a card is
// expected in, and why.
struct Plausible {
  const char* name;
  float low, high;
  const char* reason;
};

// Looked up by field-table name through plausible(). A field with no entry gets no range check,
// and in implied_decimals only the digit-count test applies to it.
const Plausible kPlausible[] = {
    {"LENGTH", 20.0f, 200.0f, "pretensioned beams span about 20 to 200 ft"},
    {"DFM", 0.3f, 3.0f, "a distribution factor is a share of the wheel lines, about 0.3 to 3"},
    {"DFV", 0.3f, 3.0f, "a distribution factor is a share of the wheel lines, about 0.3 to 3"},
    {"DFD", 0.3f, 3.0f, "a distribution factor is a share of the wheel lines, about 0.3 to 3"},
    {"FC", 3.5f, 12.0f, "precast beam concrete is 3.5 to 12 ksi"},
    {"FCI", 3.0f, 10.0f, "concrete at transfer is 3 to 10 ksi"},
    {"ASB", 0.08f, 0.35f, "one strand of 3/8 to 0.7 in has 0.085 to 0.294 sq in"},
    {"AST", 0.08f, 0.35f, "one strand of 3/8 to 0.7 in has 0.085 to 0.294 sq in"},
    {"DIAM", 0.375f, 0.7f, "strands are 3/8 to 0.7 in in diameter"},
    {"BFPU", 240.0f, 280.0f, "strand grades are 250 and 270 ksi"},
    {"TFPU", 240.0f, 280.0f, "strand grades are 250 and 270 ksi"},
    {"RBFPU", 0.5f, 0.8f, "strands are pulled to 0.70 to 0.75 of their strength, never above 0.80"},
    {"RTFPU", 0.5f, 0.8f, "strands are pulled to 0.70 to 0.75 of their strength, never above 0.80"},
    {"WF", 12.0f, 180.0f, "an effective slab width is about 1 to 15 ft"},
    {"TF", 4.0f, 12.0f, "deck slabs are 6 to 10 in thick"},
    {"DF", 0.0f, 6.0f, "a haunch is 0 to about 4 in"},
};

// Linear search by name. A field with no table row (spec null) or no entry gives nullptr, which
// callers read as no range known.
const Plausible* plausible(const SeenField& f) {
  if (f.spec == nullptr) return nullptr;
  for (const Plausible& p : kPlausible)
    if (std::strcmp(p.name, f.spec->name) == 0) return &p;
  return nullptr;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Strips blanks only, not tabs; an all-blank text gives the empty string.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Leaves the unit off when the table gives none or gives "of span".
std::string with_unit(const std::string& value, const FieldSpec* spec) {
  if (spec == nullptr || *spec->unit == '\0' || std::strcmp(spec->unit, "of span") == 0)
    return value;
  return value + " " + spec->unit;
}

void add(std::vector<Finding>& out, long line, int column, bool error, std::string text) {
  out.push_back(Finding{line, column, error, std::move(text)});
}

// The card the reader took for card `id` (the last one, not a continuation).
const SeenCard* card_of(const SeenProblem& sp, const char* id) {
  // Keeps the last match rather than the first. P-load continuation cards share the id "8" and are
  // passed over, so for "8" the card found is the last one that carries an id.
  const SeenCard* found = nullptr;
  for (const SeenCard& c : sp.cards)
    if (c.expected == id && !c.continuation) found = &c;
  return found;
}

// element is 0 for a scalar field, else the 1-based array index; a field not read on the card
// gives nullptr.
const SeenField* field_of(const SeenCard& card, const char* name, int element) {
  for (const SeenField& f : card.fields)
    if (f.spec != nullptr && std::strcmp(f.spec->name, name) == 0 && f.element == element)
      return &f;
  return nullptr;
}

// A real field written as digits without a point, read with implied decimals
// into a value of another size than the engineer probably meant: fewer digits
// than decimals, or a value outside practice whose digits read as a whole
// number would be inside it.
bool implied_decimals(const SeenField& f, long line, std::vector<Finding>& out) {
  // Only a readable, nonzero F field with implied decimals can be misread this way.
  if (f.kind != Item::Real || f.decimals == 0 || !f.ok || f.f == 0.0f) return false;
  std::string t = trim(f.text);
  std::string digits;
  // Any character other than digits, blanks and a leading sign (a written point or an exponent)
  // ends the test with no finding.
  for (size_t k = 0; k < t.size(); ++k) {
    char c = t[k];
    if (std::isdigit(static_cast<unsigned char>(c)))
      digits += c;
    else if (!(k == 0 && (c == '-' || c == '+')) && c != ' ')
      return false;
  }
  if (digits.empty()) return false;
  // The digits read as a whole number, with the sign of the text: "90" in a field of 3 decimals is
  // read as 0.090, while whole is 90.
  float whole = static_cast<float>(std::atof(digits.c_str())) * (t[0] == '-' ? -1.0f : 1.0f);
  const Plausible* p = plausible(f);
  // With a range, a value is suspect when it is outside the range but its whole number is inside:
  // "5" with 3 decimals reads 0.005, and if the range is 3.5 to 12, then 5 is inside it. Without a
  // range, a value is suspect when it has fewer digits than decimals, as "90" with 3 decimals.
  bool suspect = p != nullptr
                     ? (f.f < p->low || f.f > p->high) && whole >= p->low && whole <= p->high
                     : static_cast<int>(digits.size()) < f.decimals;
  if (!suspect) return false;
  add(out, line, f.first, false,
      f.name() + " " + quoted(t) + " read as " + with_unit(shown_real(f.f, f.decimals), f.spec) +
          "; did you mean " + shown_real(whole, f.decimals) + "?");
  return true;
}

void out_of_practice(const SeenField& f, long line, std::vector<Finding>& out) {
  const Plausible* p = plausible(f);
  // Blank fields, unreadable fields and fields without a range pass. The bounds are inclusive, so
  // LENGTH 200 is accepted.
  if (p == nullptr || !f.ok || f.blank() || (f.f >= p->low && f.f <= p->high)) return;
  add(out, line, f.first, false,
      f.name() + " " + shown_real(f.f, f.decimals) + " is outside " + shown_real(p->low, 0) +
          " to " + shown_real(p->high, 0) + ": " + p->reason);
}

// Counts ASCII lower case only; bytes above 127 are not counted.
bool has_lower(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Letters and codes: lower case is not recognised.
void letters(const SeenField& f, long line, const Deck& deck, std::vector<Finding>& out) {
  // For D/A, any text other than D, A, 0 or 1 draws a warning, blank included. The message names
  // the mode from the deck as read, deck.ANALYSIS.
  if (f.spec == nullptr) return;
  std::string name = f.spec->name;
  if (name == "DECKCODE" && has_lower(f.text))
    add(out, line, f.first, false,
        "deck code " + quoted(f.text) + " is in lower case; only \"QZ7\" starts a problem");
  if (name == "LLCLASS" && has_lower(f.text))
    add(out, line, f.first, false,
        "live-load class " + quoted(f.text) + " is in lower case and is not recognised");
  if (name == "DA" && f.text != "D" && f.text != "A" && f.text != "0" && f.text != "1")
    add(out, line, f.first, false,
        "D/A " + quoted(f.text) + (has_lower(f.text) ? " is in lower case, so it is" : " is") +
            " neither D nor A: the problem keeps the mode of the one before (" +
            (deck.ANALYSIS == 1 ? "analysis" : "design") + ")");
}

void problem_wide(const SeenProblem& sp, std::vector<Finding>& out) {
  const Deck& d = sp.deck;
  // Runs only when card 1 was read and SDATA's status is 0, so the values of a rejected problem
  // are not compared.
  if (const SeenCard* c = card_of(sp, "1"); c != nullptr && sp.status == 0) {
    // Warns only when both factors differ from 1, and places the warning on the DFV field.
    if (d.LLCLASS == Word("RR") && d.DFM != 1.0f && d.DFV != 1.0f)
      if (const SeenField* f = field_of(*c, "DFV", 0))
        add(out, c->line, f->first, false,
            "railroad loading with DFM " + shown_real(d.DFM, 3) + " and DFV " +
                shown_real(d.DFV, 3) +
                ": railroad moments are scaled by DFM x DFV, so a factor written in both is "
                "applied squared");
    const SeenField* fc = field_of(*c, "FC", 0);
    const SeenField* fci = field_of(*c, "FCI", 0);
    // The fc->f > 0 test leaves out a zero or unread FC.
    if (fc != nullptr && fci != nullptr && fc->f > 0.0f && fci->f > fc->f)
      add(out, c->line, fci->first, false,
          "FCI " + shown_real(fci->f, 3) + " is above FC " + shown_real(fc->f, 3) +
              ": the strength at transfer cannot exceed the final strength");
  }
  // For a user beam (TYPE 0), a positive result from builtin_twin on card 2 gives the built-in
  // type whose dimensions it repeats. The warning goes on card 3's TYPE field.
  if (const SeenCard* c = card_of(sp, "3"); c != nullptr && d.TYPE == 0 && c->expected == "3") {
    const SeenCard* c2 = card_of(sp, "2");
    int twin = c2 != nullptr ? builtin_twin(*c2) : 0;
    if (twin > 0)
      if (const SeenField* f = field_of(*c, "TYPE", 0))
        add(out, c->line, f->first, false,
            "TYPE 0 with the dimensions of built-in type " + std::to_string(twin) + ": TYPE " +
                std::to_string(twin) + " uses its exact tabulated section properties" +
                (twin == 5 || twin == 6
                     ? ", while eight dimensions cannot describe its tapered top flanges (about 1 "
                       "percent low in area and inertia)"
                     : ""));
  }
}

// Cards read as something they are not: a problem's first card taken for a
// later card, or a first card whose "*" stands after blanks.
void card_roles(const SeenProblem& sp, std::vector<Finding>& out) {
  // The loop starts at 1 because cards[0] is the problem's own first card. Any later card whose
  // image begins with "*" was consumed in another role.
  for (size_t k = 1; k < sp.cards.size(); ++k) {
    const SeenCard& c = sp.cards[k];
    if (!c.image.empty() && c.image[0] == '*')
      add(out, c.line, 1, false,
          "a problem's first card is read as " +
              (c.continuation ? "a continuation of card \"8\" (P-loads)"
                              : "card " + quoted(c.expected)) +
              "; the problem it starts is lost");
  }
  // Finds a "*" after leading blanks. Index a is 0-based, so "  *" is reported at column 3. It is
  // applied to the problem's cards and to the odd skipped cards, whose images are kept.
  auto star_late = [&](const SeenCard& c) {
    size_t a = c.image.find_first_not_of(' ');
    if (a != std::string::npos && a > 0 && c.image[a] == '*')
      add(out, c.line, static_cast<int>(a) + 1, false,
          "\"*\" in column " + std::to_string(a + 1) +
              " does not start a problem: only a \"*\" in column 1 does");
  };
  for (const SeenCard& c : sp.cards) star_late(c);
  for (const SeenCard& c : sp.skipped_odd) star_late(c);
}

// A card of numbers alone, as a P-load continuation card is.
bool numbers_only(const std::string& image) {
  // Also admits E and D, which stand for the exponent in a number.
  return image.find_first_not_of(" 0123456789.+-EeDd") == std::string::npos;
}

// P-loads written beyond NPL on the last P-load card read, and cards the scan
// passes over after a problem that was read in full.
void skipped_cards(const SeenProblem& sp, std::vector<Finding>& out) {
  // Applies only to a problem read in full (status 0) whose last card read is a P-load card.
  if (sp.status != 0 || sp.cards.empty() || sp.cards.back().expected != "8") return;
  const SeenCard& last = sp.cards.back();
  // last is the 1-based last column of the final field, so as a 0-based index it is the first
  // column after that field. Anything nonblank from there on lies beyond NPL.
  int end = last.fields.empty() ? 1 : last.fields.back().last;
  size_t extra = last.image.find_first_not_of(' ', static_cast<size_t>(end));
  if (extra != std::string::npos)
    add(out, last.line, static_cast<int>(extra) + 1, false,
        "P-loads beyond NPL " + std::to_string(sp.deck.NPL) + " on this card are ignored");
  // A run that begins on the line right after the last P-load card and holds only numbers is taken
  // for more P-load cards. Consecutive non-blank lines already join one run, so only the first run
  // can begin right after previous.
  long previous = last.line;
  for (const SkippedRun& run : sp.skipped_runs) {
    std::string lines =
        run.last > run.first
            ? std::to_string(run.last - run.first + 1) + " cards skipped before the next problem (lines " +
                  std::to_string(run.first) + "-" + std::to_string(run.last) + ")"
            : std::string("card skipped before the next problem (line ")
                  .append(std::to_string(run.first))
                  .append(")");
    if (run.first == previous + 1 && numbers_only(run.image))
      add(out, run.first, 1, false,
          "P-loads beyond NPL " + std::to_string(sp.deck.NPL) + " are ignored: " + lines);
    else
      add(out, run.first, 1, false, lines);
    previous = run.last;
  }
}

void messages(const SeenProblem& sp, std::vector<Finding>& out) {
  for (const std::string& m : sp.messages) {
    int row = 0;
    const InputMessage* im = match_message(m, row);
    // Lines that match no known message, and NO SOLUTION POSSIBLE, get no finding.
    if (im == nullptr || std::strcmp(im->text, "NO SOLUTION POSSIBLE") == 0) continue;
    const SeenCard* c = card_of(sp, im->card);
    // A message whose card was not read is placed on the problem's first card; with no cards at
    // all it is dropped.
    if (c == nullptr && !sp.cards.empty()) c = &sp.cards.front();
    if (c == nullptr) continue;
    int column = 1;
    if (im->field != nullptr) {
      // When an NSROW message carries no row number, the row taken is the lowest k with a negative
      // NSROW. The loop runs downward, so its last assignment is the smallest k.
      if (std::strcmp(im->field, "NSROW") == 0 && row == 0)
        for (int k = NROWMAX; k >= 1; --k)
          if (sp.deck.NSROW(k) < 0) row = k;
      // NSROW and DEBLEN fields are arrays looked up by row; other fields are looked up as
      // scalars. A field not found on the card leaves column 1.
      bool array =
          std::strcmp(im->field, "NSROW") == 0 || std::strncmp(im->field, "DEBLEN", 6) == 0;
      if (const SeenField* f = field_of(*c, im->field, array ? row : 0)) column = f->first;
    }
    add(out, c->line, column, im->rejects,
        quoted(m) + (im->rejects ? ": the problem is rejected" : ": the problem goes on"));
  }
  // A stop is always an error, at the place place_stop chose.
  if (sp.stopped) add(out, sp.stop_line, sp.stop_column, true, "the run stops: " + sp.stop);
}

}  // namespace

// Gives at most one finding per card, for the first tab or the first control, DEL or non-ASCII
// byte, and then returns.
void check_bytes(const SeenCard& card, std::vector<Finding>& out) {
  for (size_t k = 0; k < card.image.size(); ++k) {
    unsigned char b = static_cast<unsigned char>(card.image[k]);
    int column = static_cast<int>(k) + 1;
    if (b == '\t') {
      add(out, card.line, column, false,
          "tab in column " + std::to_string(column) +
              ": it counts as one column and the fields after it shift");
      return;
    }
    if (b >= 0x80 || b < 0x20 || b == 0x7f) {
      char hex[8];
      // The buffer holds "0x", two hex digits and the terminator.
      std::snprintf(hex, sizeof hex, "0x%02X", b);
      add(out, card.line, column, false,
          std::string(b >= 0x80 ? "non-ASCII" : "control") + " byte " + hex + " in column " +
              std::to_string(column) + ": a card holds plain ASCII, one character per column");
      return;
    }
  }
}

void check_problem(const SeenProblem& sp, std::vector<Finding>& out) {
  for (const SeenCard& c : sp.cards) {
    check_bytes(c, out);
    // A card read in place of another holds other fields: its rejection says enough.
    bool right_card = c.continuation || (!c.image.empty() && c.image[0] == c.expected[0]);
    if (!right_card) continue;
    for (const SeenField& f : c.fields) {
      letters(f, c.line, sp.deck, out);
      // A field flagged for implied decimals skips the range check, so it draws one warning, not
      // two.
      if (!implied_decimals(f, c.line, out)) out_of_practice(f, c.line, out);
    }
  }
  for (const SeenCard& c : sp.skipped_odd) check_bytes(c, out);
  // The order of these calls does not set the order of the output: check_main stable-sorts by line
  // and column, and ties keep this order.
  problem_wide(sp, out);
  card_roles(sp, out);
  skipped_cards(sp, out);
  check_slips(sp, out);
  messages(sp, out);
}
