// docs/names.md lists every upper-case name of the engine's aggregates (the
// structures that hold a problem's state) with its meaning, unit and the
// routines that set it; these tests fail when a name declared in one of
// them is missing from it, when a unit cell is not a unit, or when it
// contradicts the unit the declaration's comment gives.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

const char* const kHeaders[] = {"deck/deck.h",      "analysis/section.h", "analysis/loads.h",
                                "state/pattern.h",  "state/prestress.h",  "strength/results.h",
                                "driver/problem.h"};

struct Declared {
  std::string name;
  std::string comment;  // the comment on the declaration's own line
};

// The upper-case members declared in the structures of one header.
std::vector<Declared> declared(const std::string& header) {
  std::vector<Declared> names;
  std::istringstream in(read_file(std::string(VORBELT_SOURCE_DIR) + "/src/" + header));
  std::string line;
  bool inside = false;
  const std::regex name(R"((?:^|[\s,>*])([A-Z][A-Z0-9]+)\s*(?=[=,;]))");
  while (std::getline(in, line)) {
    if (line.rfind("struct ", 0) == 0 && line.back() == '{') inside = true;
    if (line.rfind("};", 0) == 0) inside = false;
    if (!inside) continue;
    const std::size_t slashes = line.find("//");
    std::string code = line.substr(0, slashes);
    std::string comment = slashes == std::string::npos ? "" : line.substr(slashes + 2);
    for (std::sregex_iterator m(code.begin(), code.end(), name), end; m != end; ++m)
      names.push_back({(*m)[1], comment});
  }
  return names;
}

std::vector<std::string> declared_names(const std::string& header) {
  std::vector<std::string> names;
  for (const Declared& d : declared(header)) names.push_back(d.name);
  return names;
}

// The units a cell of the map may hold: the engine's units as the
// declarations spell them, and the things a count counts. Blank is a
// switch, a code, a text or a ratio.
const std::set<std::string>& known_units() {
  static const std::set<std::string> units = {
      "",        "ft",          "in",        "ksi",       "k/ft",       "kips",
      "kip-ft",  "kip-in",      "sq in",     "in^3",      "in^4",       "in^3/kip",
      "kcf",     "percent",     "strand-in", "millions of psi",         "fraction of span",
      "fraction of the span",   "wheel lines per beam",   "strands",    "rows",
      "loads",   "locations",   "station number",         "row number"};
  return units;
}

// The unit cells of the map, by name (a name declared in two aggregates
// has two rows).
std::multimap<std::string, std::string> map_units(const std::string& doc) {
  std::multimap<std::string, std::string> units;
  std::istringstream in(doc);
  std::string line;
  const std::regex row(R"(^\| `([A-Z][A-Z0-9]*)` \|.*\| ([^|]*) \| [^|]*\|$)");
  std::smatch m;
  while (std::getline(in, line))
    if (std::regex_match(line, m, row)) units.emplace(m[1], m[2]);
  return units;
}

TEST(Names, EveryNameOfTheAggregatesIsInTheMap) {
  const std::string doc = read_file(std::string(VORBELT_SOURCE_DIR) + "/docs/names.md");
  int checked = 0;
  for (const char* header : kHeaders) {
    SCOPED_TRACE(header);
    for (const std::string& n : declared_names(header)) {
      ++checked;
      EXPECT_NE(doc.find("| `" + n + "` |"), std::string::npos) << n << " is not in docs/names.md";
    }
  }
  // The reading above found the declarations (Deck alone has some 70).
  EXPECT_GT(checked, 200);
}

// Every unit cell is a unit (no note such as "(header)" standing in for
// one), and where the declaration's comment ends in a unit the map gives
// that unit: a stress column marked "in" or an eccentricity marked
// "strands" fails here.
TEST(Names, TheUnitsAreTheDeclarationsUnits) {
  const auto units = map_units(read_file(std::string(VORBELT_SOURCE_DIR) + "/docs/names.md"));
  ASSERT_FALSE(units.empty());
  for (const auto& [name, unit] : units)
    EXPECT_TRUE(known_units().count(unit)) << name << ": \"" << unit << "\" is not a unit";

  const std::regex trailing(R"(,\s*([^,(]+?)\s*(?:\([^)]*\))?\s*\.?\s*$)");
  for (const char* header : kHeaders) {
    SCOPED_TRACE(header);
    for (const Declared& d : declared(header)) {
      std::smatch m;
      if (!std::regex_search(d.comment, m, trailing)) continue;
      const std::string said = m[1];
      if (said.empty() || !known_units().count(said)) continue;  // the comment ends in words
      bool found = false;
      auto [first, last] = units.equal_range(d.name);
      for (auto it = first; it != last; ++it) found = found || it->second == said;
      EXPECT_TRUE(found) << d.name << ": the declaration says " << said;
    }
  }
}

}  // namespace
