/*
 * Reads the command line of a study into SweepOptions. Each --vary starts a group, and each --with
 * adds a field to the last group, which must have the same number of values. A field's values come
 * either from a FROM:TO:STEP range or from a comma list. Each value is converted to its card
 * columns at once, so a value that cannot be written stops the parse before any deck is made.
 * After the loop, the parser checks that a deck was given, that no field is varied twice, and
 * fills in a default output prefix.
 */
#include <cstdlib>
#include <regex>

#include "cli/options.h"
#include "io/card.h"
#include "sweep/sweep.h"

namespace {

// A decimal number as a whole count of units of 10^-decimals.
bool decimal(const std::string& t, int decimals, long long& units) {
  static const std::regex number(R"(^([+-]?)(\d*)(?:\.(\d*))?$)");
  std::smatch m;
  // The sign, whole digits and fractional digits are taken apart. For example, "1.5" with 2
  // decimals becomes the digits "150", which is 150 units.
  if (!std::regex_match(t, m, number) || (m[2].length() == 0 && m[3].length() == 0)) return false;
  std::string frac = m[3];
  if (static_cast<int>(frac.size()) > decimals) return false;
  frac.append(static_cast<size_t>(decimals) - frac.size(), '0');
  std::string digits = std::string(m[2]) + frac;
  // More than 15 digits are refused, so atoll stays well within the range of long long.
  if (digits.size() > 15) return false;
  units = digits.empty() ? 0 : std::atoll(digits.c_str());
  if (m[1] == "-") units = -units;
  return true;
}

// The count of digits after the point: "2.50" gives 2, "1." gives 0 and "3" gives 0.
int decimals_of(const std::string& t) {
  size_t dot = t.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(t.size() - dot - 1);
}

std::string shown(long long units, int decimals) {
  bool negative = units < 0;
  std::string digits = std::to_string(negative ? -units : units);
  if (decimals > 0) {
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return (negative ? "-" : "") + digits;
}

}  // namespace

bool sweep_values(const std::string& text, std::vector<std::string>& values, std::string& error) {
  values.clear();
  if (text.find(':') != std::string::npos) {
    std::vector<std::string> parts;
    size_t a = 0;
    for (size_t b; (b = text.find(':', a)) != std::string::npos; a = b + 1) parts.push_back(text.substr(a, b - a));
    parts.push_back(text.substr(a));
    // All three parts use the largest decimals among them. For example, "0:1:0.25" gives d=2, so
    // from=0, to=100 and step=25, and the values are 0.00, 0.25, 0.50, 0.75 and 1.00.
    int d = 0;
    for (const std::string& p : parts) d = std::max(d, decimals_of(p));
    long long from, to, step;
    if (parts.size() != 3 || !decimal(parts[0], d, from) || !decimal(parts[1], d, to) ||
        !decimal(parts[2], d, step) || step <= 0 || to < from) {
      error = "\"" + quoted_card_text(text) + "\" is not FROM:TO:STEP with FROM <= TO and STEP > 0";
      return false;
    }
    // The number of values is the quotient plus one, so at most 100000 values are allowed.
    if ((to - from) / step >= 100000) {
      error = "\"" + quoted_card_text(text) + "\" gives more than 100000 values";
      return false;
    }
    // The last value is the last step not past TO, so "0:1:0.3" gives 0.0, 0.3, 0.6 and 0.9.
    for (long long v = from; v <= to; v += step) values.push_back(shown(v, d));
    return true;
  }
  // Otherwise the text is a comma list whose items are kept exactly as typed; "1,,2" or a trailing
  // comma is an empty item and is refused.
  size_t a = 0;
  for (;;) {
    size_t b = text.find(',', a);
    std::string v = text.substr(a, b == std::string::npos ? std::string::npos : b - a);
    if (v.empty()) {
      error = "\"" + quoted_card_text(text) + "\" has an empty value";
      return false;
    }
    values.push_back(v);
    if (b == std::string::npos) break;
    a = b + 1;
  }
  return true;
}

bool find_sweep_field(const std::string& name, SweepField& field) {
  // The first field with that name, in the order of deck_cards, is taken.
  for (const CardSpec& card : deck_cards()) {
    // CARDID and the first card's words are not values a study varies.
    if (std::string(card.id) == "*") continue;
    for (const PlacedField& p : place_fields(card)) {
      if (std::string(p.spec->name) == "CARDID" || p.name() != name) continue;
      field.name = name;
      field.card = &card;
      field.place = p;
      return true;
    }
  }
  return false;
}

bool parse_sweep_options(int argc, char** argv, SweepOptions& o, std::string& error) {
  // value_of moves k past the value it takes, so the loop does not read that value again as an
  // option.
  auto value_of = [&](int& k, const std::string& option, std::string& value) {
    if (k + 1 >= argc) {
      error = option + " needs a value";
      return false;
    }
    value = argv[++k];
    return true;
  };
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k], v;
    if (a == "--vary" || a == "--with") {
      if (!value_of(k, a, v)) return false;
      size_t eq = v.find('=');
      SweepField f;
      std::string name = v.substr(0, eq);
      if (eq == std::string::npos || !find_sweep_field(name, f)) {
        error = a + " \"" + quoted_card_text(v) + "\": " +
                (eq == std::string::npos ? "not NAME=VALUES" : "no card field " + quoted_card_text(name));
        return false;
      }
      if (!sweep_values(v.substr(eq + 1), f.values, error)) {
        error = a + " " + name + ": " + error;
        return false;
      }
      // The columns are kept in the same order as f.values, so a variant's value index also
      // selects its columns.
      for (const std::string& value : f.values) {
        std::string columns, why;
        if (!field_columns(f.place, value, columns, why)) {
          error = "field " + name + " (card " + f.card->id + ", columns " + std::to_string(f.place.first) +
                  "-" + std::to_string(f.place.last) + "): \"" + quoted_card_text(value) +
                  "\" cannot be written: " + why;
          return false;
        }
        f.columns.push_back(columns);
      }
      if (a == "--vary") {
        o.groups.push_back(SweepGroup{name, {f}});
      } else {
        if (o.groups.empty()) {
          error = "--with " + name + " comes before any --vary";
          return false;
        }
        SweepGroup& g = o.groups.back();
        // Fields in one group vary together: variant index i takes the i-th value of every field
        // in the group.
        if (f.values.size() != g.size()) {
          error = "--with " + name + " has " + std::to_string(f.values.size()) + " values, --vary " +
                  g.fields.front().name + " has " + std::to_string(g.size());
          return false;
        }
        g.fields.push_back(f);
      }
    } else if (a == "--label") {
      if (!value_of(k, a, v)) return false;
      if (o.groups.empty()) {
        error = "--label comes before any --vary";
        return false;
      }
      o.groups.back().label = v;
    } else if (a == "-o" || a == "--output") {
      if (!value_of(k, a, o.prefix)) return false;
    } else if (a == "-j" || a == "--jobs" || a.rfind("--jobs=", 0) == 0 || (a.size() > 2 && a.rfind("-j", 0) == 0)) {
      // -j N, -jN, --jobs N, --jobs=N, as for a run.
      if (a == "-j" || a == "--jobs") {
        if (!value_of(k, a, v)) return false;
      } else {
        // "-j4" gives "4" (from column 2 on), and "--jobs=4" gives "4" (from column 7 on).
        v = a.substr(a[1] == 'j' ? 2 : 7);
      }
      if (!parse_jobs(v, o.jobs, error)) return false;
    } else if (a == "-h" || a == "--help") {
      o.help = true;
      // Asking for help returns at once, so the check for a missing deck or --vary is not applied.
      return true;
    } else if (a == "-f" || a == "--replace") {
      o.replace = true;
    } else if (a == "-q" || a == "--quiet") {
      o.quiet = true;
    } else if (a == "--brief") {
      o.brief = true;
    } else if (!a.empty() && a[0] == '-' && a != "-") {
      error = "unknown option \"" + quoted_card_text(a) + "\"";
      return false;
    } else if (o.deck.empty()) {
      o.deck = a;
    } else {
      error = "more than one deck: \"" + quoted_card_text(a) + "\"";
      return false;
    }
  }
  if (o.deck.empty() || o.groups.empty()) {
    error = o.deck.empty() ? "no deck given" : "no --vary given";
    return false;
  }
  // Each pair of fields across all groups is compared; comparing addresses keeps a field from
  // matching itself.
  for (const SweepGroup& g : o.groups)
    for (const SweepField& f : g.fields)
      for (const SweepGroup& h : o.groups)
        for (const SweepField& e : h.fields)
          if (&e != &f && e.name == f.name) {
            error = "field " + f.name + " is varied twice";
            return false;
          }
  if (o.prefix.empty()) {
    std::string base = o.deck == "-" ? "stdin" : o.deck;
    size_t slash = base.find_last_of("/\\");
    size_t dot = base.rfind('.');
    // The extension is removed only when the dot lies inside the last path part and is not its
    // first character. For example, "runs/a.dat" gives "runs/a-sweep", while "dir/.deck" keeps its
    // dot.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) base.erase(dot);
    o.prefix = base + "-sweep";
  }
  return true;
}
