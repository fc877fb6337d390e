/*
 * Compares two runs' JSON texts of one problem and fills a ProblemDiff. same_problem_text drops
 * problems whose text matches outside the skipped span. members then splits each text into
 * top-level key and value texts, and compare_problem parses only the members whose text differs,
 * plus title, outcome and messages. From those parsed objects, compare_inputs reports changed deck
 * fields with their card, line and columns from places(). compare_messages reports messages by
 * count, and Walk descends the result groups, judging numbers by the tolerance or by the printed
 * decimals of their quantity.
 */
#include "diff/compare.h"

#include <cmath>
#include <deque>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "check/follow.h"
#include "deck/fields.h"
#include "io/format.h"

namespace {

using Json = nlohmann::ordered_json;

// ---- the fields of the deck --------------------------------------------------

// Where a field element sits: its card, the card's place among the problem's
// cards (the first card 0, card "1" 1, ...; a continuation card one more),
// its columns and its descriptor.
struct Place {
  std::string card;
  int offset = 0;
  int first = 0, last = 0;
  const Item* item = nullptr;
};

// Built once on first use from every card's placed fields; offset is the card's index plus the
// field's continuation count, and emplace keeps the first entry when two cards place the same
// name.
const std::map<std::string, Place>& places() {
  static const std::map<std::string, Place> kPlaces = [] {
    std::map<std::string, Place> m;
    const std::vector<CardSpec>& cards = deck_cards();
    for (size_t c = 0; c < cards.size(); ++c)
      for (const PlacedField& f : place_fields(cards[c]))
        m.emplace(f.name(), Place{cards[c].id, static_cast<int>(c) + f.card, f.first, f.last, f.item});
    return m;
  }();
  return kPlaces;
}

// Null shows as "(not read)", strings are quoted and passed through terminal_safe, integers print
// exactly, other numbers use the descriptor's d decimals (0 without one), and arrays or objects
// are dumped.
std::string field_value(const Json& v, const Item* item) {
  if (v.is_null()) return "(not read)";
  if (v.is_string()) return "\"" + terminal_safe(v.get<std::string>()) + "\"";
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  if (v.is_number()) return shown_real(v.get<float>(), item != nullptr ? item->d : 0);
  return terminal_safe(v.dump());
}

void field_change(const std::string& name, const Json& va, const Json& vb, const RunProblem& a,
                  const RunProblem& b, std::vector<FieldChange>& out) {
  // Equal values add nothing, so only real changes reach the list.
  if (va == vb) return;
  FieldChange f;
  f.name = name;
  // A name with no place leaves card, lines and columns as FieldChange sets them and formats
  // without a descriptor.
  const auto it = places().find(name);
  const Item* item = nullptr;
  if (it != places().end()) {
    const Place& p = it->second;
    f.card = p.card;
    f.line_a = a.line + p.offset;
    f.line_b = b.line + p.offset;
    f.first = p.first;
    f.last = p.last;
    item = p.item;
  }
  f.before = field_value(va, item);
  f.after = field_value(vb, item);
  out.push_back(std::move(f));
}

// Missing keys and non-objects yield one static null, so chained lookups such as member(member(ib,
// name), "read") never throw and the returned reference stays valid.
const Json& member(const Json& object, const char* key) {
  static const Json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// The values read from the deck: the title, then every field the document's
// inputs carry, element by element for the fields of several values. A card
// one run did not read is not compared.
void compare_inputs(const Json& ja, const Json& jb, const RunProblem& a, const RunProblem& b,
                    ProblemDiff& out) {
  const Json& ta = member(ja, "title");
  const Json& tb = member(jb, "title");
  if (ta != tb) {
    FieldChange f;
    f.name = "TITLE";
    f.card = "*";
    f.line_a = a.line;
    f.line_b = b.line;
    // The title spans from the first column of TITLE(1) to the last of TITLE(18); at throws if
    // either name is not placed.
    f.first = places().at("TITLE(1)").first;
    f.last = places().at("TITLE(18)").last;
    f.before = field_value(ta, nullptr);
    f.after = field_value(tb, nullptr);
    out.fields.push_back(std::move(f));
  }
  const Json& ia = member(ja, "inputs");
  const Json& ib = member(jb, "inputs");
  if (!ia.is_object() || !ib.is_object()) return;
  for (const auto& [name, fa] : ia.items()) {
    const Json& ra = member(fa, "read");
    const Json& rb = member(member(ib, name.c_str()), "read");
    // A field that either run left unread is not compared at all.
    if (ra.is_null() || rb.is_null()) continue;
    if (!ra.is_array() || !rb.is_array()) {
      field_change(name, ra, rb, a, b, out.fields);
      continue;
    }
    static const Json kNull;
    // Elements are paired by index up to the longer array, the shorter side giving null ("(not
    // read)"); names are 1-based, as in "NDEB1(3)".
    for (size_t k = 0; k < std::max(ra.size(), rb.size()); ++k)
      field_change(name + "(" + std::to_string(k + 1) + ")", k < ra.size() ? ra[k] : kNull,
                   k < rb.size() ? rb[k] : kNull, a, b, out.fields);
  }
}

// ---- the results ---------------------------------------------------------------

// The members that are not results: the problem's place and heading, the
// inputs (compared as fields), the deck lines passed over after it.
bool not_a_result(const std::string& key) {
  return key == "position" || key == "id" || key == "title" || key == "line" ||
         key == "inputs" || key == "skipped_lines" || key == "outcome" || key == "messages";
}

std::string trimmed(const std::string& s) {
  // Removes leading spaces only; an all-blank string becomes empty.
  const size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// A negative decimals count shows the value's full JSON text; floats with decimals go through
// format_real at width 40 and are trimmed; arrays and objects show as "(given)".
std::string shown(const Json& v, int decimals) {
  if (v.is_null()) return "null";
  if (v.is_number_float() && decimals >= 0) {
    std::string s;
    format_real(s, 40, decimals, v.get<float>());
    return trimmed(s);
  }
  if (v.is_string()) return "\"" + terminal_safe(v.get<std::string>()) + "\"";
  if (v.is_structured()) return "(given)";
  return terminal_safe(v.dump());
}

// Walks two result trees in step and appends one ResultChange per differing leaf, or one per
// station table.
class Walk {
 public:
  Walk(const Tolerance& tolerance, std::vector<ResultChange>& out) : tol_(tolerance), out_(out) {}

  // `label` names the group, `key` the member in it, `top` the document's
  // member holding it, `quantity` the name whose printed digits apply.
  void value(const Json& a, const Json& b, const std::string& label, const std::string& key,
             const std::string& top, const std::string& quantity) {
    if (a.is_null() && b.is_null()) return;
    if (a.is_object() && b.is_object()) {
      // An object holding the key "0.00" is taken as a table by station and summarised as a whole.
      if (a.contains("0.00") || b.contains("0.00")) return table(a, b, join(label, key), top, quantity);
      const std::string inner = join(label, key);
      for (const auto& [k, va] : a.items()) {
        if (k == "units" || k == "unit") continue;
        value(va, member(b, k.c_str()), inner, k, top, k);
      }
      for (const auto& [k, vb] : b.items())
        if (k != "units" && k != "unit" && !a.contains(k)) value(Json(), vb, inner, k, top, k);
      return;
    }
    if (a.is_array() && b.is_array()) return array(a, b, label, key, top, quantity);
    if (a.is_number() && b.is_number()) {
      const int d = printed_decimals(top, quantity);
      if (differs(a, b, d)) add(label, key, "", 0, a, b, d);
      return;
    }
    // Mismatches of other kinds (strings, booleans, a number against null) are shown in full,
    // decimals -1.
    if (a != b) add(label, key, "", 0, a, b, -1);
  }

 private:
  static std::string join(const std::string& label, const std::string& key) {
    // "rows", "values" and an empty key add nothing to the label, keeping labels short.
    if (key.empty() || key == "rows" || key == "values") return label;
    return label.empty() ? key : label + " " + key;
  }

  // Rows of a table are paired by their name, or by their number.
  void array(const Json& a, const Json& b, const std::string& label, const std::string& key,
             const std::string& top, const std::string& quantity) {
    // A row's name is its "name" string, else "row N", else its "check" string, else empty.
    auto name_of = [](const Json& row) -> std::string {
      if (!row.is_object()) return "";
      const Json& n = member(row, "name");
      if (n.is_string()) return n.get<std::string>();
      const Json& r = member(row, "row");
      if (r.is_number_integer()) return "row " + std::to_string(r.get<long long>());
      const Json& c = member(row, "check");
      if (c.is_string()) return c.get<std::string>();
      return "";
    };
    // Rows are paired by name only when each non-empty array's first row has one; two empty arrays
    // take the index path, which then compares nothing.
    const bool named = (a.empty() || !name_of(a[0]).empty()) && (b.empty() || !name_of(b[0]).empty()) &&
                       !(a.empty() && b.empty());
    const std::string inner = join(label, key);
    if (!named) {
      static const Json kNull;
      for (size_t k = 0; k < std::max(a.size(), b.size()); ++k)
        value(k < a.size() ? a[k] : kNull, k < b.size() ? b[k] : kNull, label,
              key + "(" + std::to_string(k + 1) + ")", top, quantity);
      return;
    }
    // B's rows by name, each name's rows in order.
    std::unordered_map<std::string, std::deque<size_t>> rows_b;
    // Duplicate names pair in order: the second "A" of a meets the second "A" of b.
    for (size_t m = 0; m < b.size(); ++m) rows_b[name_of(b[m])].push_back(m);
    std::vector<bool> used(b.size(), false);
    for (const Json& ra : a) {
      const std::string n = name_of(ra);
      // operator[] gives an empty deque for a name b lacks, so that row of a is reported against
      // null.
      std::deque<size_t>& same = rows_b[n];
      if (same.empty()) {
        row(ra, Json(), inner, n, top);
        continue;
      }
      used[same.front()] = true;
      row(ra, b[same.front()], inner, n, top);
      same.pop_front();
    }
    // Rows of b that no row of a took are reported as added.
    for (size_t m = 0; m < b.size(); ++m)
      if (!used[m]) row(Json(), b[m], inner, name_of(b[m]), top);
  }

  void row(const Json& a, const Json& b, const std::string& label, const std::string& name,
           const std::string& top) {
    const std::string inner = label + " " + name;
    // A row present in one run only becomes a single change, shown by fix_shown as "(given)"
    // against "(none)".
    if (a.is_null() || b.is_null()) return add(label, name, "", 0, a, b, -1);
    const bool by_name = member(a, "name").is_string();
    for (const auto& [k, va] : a.items()) {
      if (k == "row" || k == "name" || k == "unit" || k == "units") continue;
      // A "values" member adds no label, and in a named row the row's name picks the printed
      // decimals.
      value(va, member(b, k.c_str()), inner, k == "values" ? "" : k, top, by_name && k == "values" ? name : k);
    }
    for (const auto& [k, vb] : b.items())
      if (k != "row" && k != "name" && k != "unit" && k != "units" && !a.contains(k))
        value(Json(), vb, inner, k, top, k);
  }

  void table(const Json& a, const Json& b, const std::string& label, const std::string& top,
             const std::string& quantity) {
    // Reports the count of differing stations and the one with the largest gap: gaps 0.3 at "0.05"
    // and 1.2 at "0.10" give count 2 at "0.10". A non-numeric difference counts as an infinite
    // gap.
    const int d = printed_decimals(top, quantity);
    int count = 0;
    double largest = -1.0;
    std::string at;
    const Json *va = nullptr, *vb = nullptr;
    static const Json kNull;
    for (const auto& [s, x] : a.items()) {
      const Json& y = member(b, s.c_str());
      const bool differ = x.is_number() && y.is_number() ? differs(x, y, d) : x != y;
      if (!differ) continue;
      ++count;
      const double gap = x.is_number() && y.is_number()
                             ? std::fabs(x.get<double>() - y.get<double>())
                             : HUGE_VAL;
      if (gap > largest) largest = gap, at = s, va = &x, vb = &y;
    }
    for (const auto& [s, y] : b.items())
      if (!a.contains(s) && !y.is_null()) {
        ++count;
        // A station only b has counts, but takes the place only while no infinite gap has been
        // recorded.
        if (largest < HUGE_VAL) largest = HUGE_VAL, at = s, va = &kNull, vb = &y;
      }
    if (count == 0) return;
    out_.push_back(ResultChange{label, "", at, count, shown(*va, d), shown(*vb, d)});
    fix_shown(out_.back(), *va, *vb);
  }

  // Equal doubles never differ. A given tolerance is relative; two integers differ on any gap;
  // otherwise the printed texts are compared, or a 1e-6 relative test applies when no decimals are
  // known.
  bool differs(const Json& a, const Json& b, int decimals) const {
    const double x = a.get<double>(), y = b.get<double>();
    if (x == y) return false;
    if (tol_.given) return within(x, y, tol_.relative) == false;
    if (a.is_number_integer() && b.is_number_integer()) return true;
    if (decimals >= 0) return shown(a, decimals) != shown(b, decimals);
    return !within(x, y, 1e-6);
  }
  // Relative to the larger magnitude, or absolute when either value is zero: 100 and 100.00005
  // with r 1e-6 gives a gap of 5e-5 against 1e-4, so within.
  static bool within(double x, double y, double r) {
    const double gap = std::fabs(x - y);
    if (x == 0.0 || y == 0.0) return gap <= r;
    return gap <= r * std::max(std::fabs(x), std::fabs(y));
  }

  void add(const std::string& label, const std::string& key, const std::string& station, int stations,
           const Json& a, const Json& b, int d) {
    out_.push_back(ResultChange{label, key, station, stations, shown(a, d), shown(b, d)});
    fix_shown(out_.back(), a, b);
  }
  // Two values that differ by less than the printed digits (a tolerance
  // finer than the report) are shown in full.
  static void fix_shown(ResultChange& c, const Json& a, const Json& b) {
    if (c.before == c.after) c.before = shown(a, -1), c.after = shown(b, -1);
    // A group present in one run only shows as "(none)" against "(given)" rather than "null".
    if (a.is_null() && b.is_structured()) c.before = "(none)", c.after = "(given)";
    if (b.is_null() && a.is_structured()) c.before = "(given)", c.after = "(none)";
  }

  const Tolerance& tol_;
  std::vector<ResultChange>& out_;
};

// The messages of one run that the other has not (as many times).
void compare_messages(const Json& a, const Json& b, ProblemDiff& out) {
  // Multiset difference: with a [X, X, Y] and b [X], the second X and Y are reported as removed,
  // since each match uses up one count.
  if (!a.is_array() || !b.is_array() || a == b) return;
  auto text = [](const Json& m) { return m.is_string() ? m.get<std::string>() : m.dump(); };
  std::unordered_map<std::string, int> in_a, in_b;
  for (const Json& m : a) ++in_a[text(m)];
  for (const Json& m : b) ++in_b[text(m)];
  for (const Json& m : a)
    if (in_b[text(m)]-- <= 0) out.messages_removed.push_back(text(m));
  for (const Json& m : b)
    if (in_a[text(m)]-- <= 0) out.messages_added.push_back(text(m));
}

}  // namespace

bool same_problem_text(const std::string& a, const std::string& b) {
  // The text before the title and between the line member and the mode member is ignored. Finding
  // the three members out of order, or missing, makes the texts count as different.
  const size_t ta = a.find(",\"title\":"), tb = b.find(",\"title\":");
  const size_t la = a.find(",\"line\":"), lb = b.find(",\"line\":");
  const size_t ma = a.find(",\"mode\":"), mb = b.find(",\"mode\":");
  if (ta == std::string::npos || tb == std::string::npos || la == std::string::npos ||
      lb == std::string::npos || ma == std::string::npos || mb == std::string::npos || ta > la ||
      tb > lb || la > ma || lb > mb)
    return false;
  return std::string_view(a).substr(ta, la - ta) == std::string_view(b).substr(tb, lb - tb) &&
         std::string_view(a).substr(ma) == std::string_view(b).substr(mb);
}

namespace {

constexpr int kDeepest = 32;

// One member of a problem's object: its name and its value's text.
struct Member {
  std::string_view key, value;
};

// The members of an object's text, in order; throws the JSON library's
// parse error (or a runtime error) when the text is not one object.
std::vector<Member> members(std::string_view s) {
  // Splits a top-level object by scanning characters without parsing values; keys keep their
  // escape sequences as written.
  std::vector<Member> out;
  size_t k = 0;
  auto blanks = [&] {
    while (k < s.size() && (s[k] == ' ' || s[k] == '\n' || s[k] == '\r' || s[k] == '\t')) ++k;
  };
  // A backslash skips the next character; false when the closing quote is never found.
  auto string = [&] {  // at a '"'; moves past the closing one
    for (++k; k < s.size() && s[k] != '"'; ++k)
      if (s[k] == '\\') ++k;
    return k++ < s.size();
  };
  auto fail = [&]() -> std::vector<Member> {
    // Parsing the whole text raises the library's own error that locates the fault; text that
    // parses yet fails the scan gets the runtime error.
    const Json whole = Json::parse(s);  // says what is wrong
    (void)whole;
    throw std::runtime_error("a problem is not one JSON object");
  };
  blanks();
  if (k >= s.size() || s[k++] != '{') return fail();
  blanks();
  // An empty object gives an empty list.
  if (k < s.size() && s[k] == '}') return out;
  for (;;) {
    blanks();
    if (k >= s.size() || s[k] != '"') return fail();
    const size_t key = k + 1;
    if (!string()) return fail();
    const std::string_view name = s.substr(key, k - 1 - key);
    blanks();
    if (k >= s.size() || s[k++] != ':') return fail();
    blanks();
    const size_t start = k;
    int depth = 0;
    while (k < s.size()) {
      const char c = s[k];
      if (c == '"') {
        if (!string()) return fail();
        // A string value ends right after its closing quote, a nested value after its closing
        // bracket, and a plain value at the next comma or closing brace at depth 0.
        if (depth == 0) break;
        continue;
      }
      if (depth == 0 && (c == ',' || c == '}')) break;
      if (c == '{' || c == '[') ++depth;
      if (c == '}' || c == ']') --depth;
      // The document nests four deep; far deeper is no problem's object.
      if (depth > kDeepest) throw std::runtime_error("a problem's members are nested too deeply");
      ++k;
      if (depth == 0 && (c == '}' || c == ']')) break;
    }
    size_t end = k;
    while (end > start && (s[end - 1] == ' ' || s[end - 1] == '\n' || s[end - 1] == '\r' || s[end - 1] == '\t'))
      --end;
    // Trailing blanks are dropped, and a member with no value text is an error.
    if (end == start) return fail();
    out.push_back({name, s.substr(start, end - start)});
    blanks();
    if (k >= s.size()) return fail();
    if (s[k] == '}') return out;
    if (s[k++] != ',') return fail();
  }
}

// Linear search returning the first member of that name, or null.
const Member* find_member(const std::vector<Member>& list, std::string_view key) {
  for (const Member& m : list)
    if (m.key == key) return &m;
  return nullptr;
}

}  // namespace

void compare_problem(const RunProblem& a, const RunProblem& b, const Tolerance& tolerance,
                     ProblemDiff& out) {
  // Texts that match apart from the skipped span give no difference.
  if (same_problem_text(a.text, b.text)) return;
  // Only the members whose texts differ are parsed (a problem's text is
  // some 20 kB, and most edits leave whole groups as they were); the
  // heading, outcome and messages always, being short.
  const std::vector<Member> ma = members(a.text), mb = members(b.text);
  Json ja = Json::object(), jb = Json::object();
  auto always = [](std::string_view key) { return key == "title" || key == "outcome" || key == "messages"; };
  for (const Member& x : ma) {
    const Member* y = find_member(mb, x.key);
    // Members with identical text are left unparsed, except the short ones that are always
    // compared.
    if (y != nullptr && y->value == x.value && !always(x.key)) continue;
    ja[std::string(x.key)] = Json::parse(x.value);
    // A member a has and b lacks stays absent from jb, and the walk later skips it.
    if (y != nullptr) jb[std::string(x.key)] = Json::parse(y->value);
  }
  // Members only b has are parsed so that its inputs and messages can be compared.
  for (const Member& y : mb)
    if (find_member(ma, y.key) == nullptr) jb[std::string(y.key)] = Json::parse(y.value);
  const Json& title = member(ja, "title");
  out.title = title.is_string() ? title.get<std::string>() : "";
  compare_inputs(ja, jb, a, b, out);
  const Json& oa = member(ja, "outcome");
  const Json& ob = member(jb, "outcome");
  if (oa != ob) {
    out.outcome_a = oa.is_string() ? oa.get<std::string>() : oa.dump();
    out.outcome_b = ob.is_string() ? ob.get<std::string>() : ob.dump();
  }
  compare_messages(member(ja, "messages"), member(jb, "messages"), out);
  Walk walk(tolerance, out.results);
  // Results are walked from a's members; the member's key serves as label start, document member
  // and quantity.
  for (const auto& [key, va] : ja.items()) {
    if (not_a_result(key)) continue;
    // A member only one run's document has (a later program's addition) is
    // not a difference of the problem.
    if (!jb.contains(key)) continue;
    walk.value(va, jb.at(key), "", key, key, key);
  }
}
