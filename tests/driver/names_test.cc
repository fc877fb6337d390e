// docs/names.md lists every upper-case name of the engine's aggregates (the
// structures that hold a problem's state) with its meaning, unit and the
// routines that set it; this test fails when a name declared in one of
// them is missing from it.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

// The upper-case members declared in the structures of one header.
std::vector<std::string> declared_names(const std::string& header) {
  std::vector<std::string> names;
  std::istringstream in(read_file(std::string(VORBELT_SOURCE_DIR) + "/src/" + header));
  std::string line;
  bool inside = false;
  const std::regex name(R"((?:^|[\s,>*])([A-Z][A-Z0-9]+)\s*(?=[=,;]))");
  while (std::getline(in, line)) {
    if (line.rfind("struct ", 0) == 0 && line.back() == '{') inside = true;
    if (line.rfind("};", 0) == 0) inside = false;
    if (!inside) continue;
    std::string code = line.substr(0, line.find("//"));
    for (std::sregex_iterator m(code.begin(), code.end(), name), end; m != end; ++m)
      names.push_back((*m)[1]);
  }
  return names;
}

TEST(Names, EveryNameOfTheAggregatesIsInTheMap) {
  const std::string doc = read_file(std::string(VORBELT_SOURCE_DIR) + "/docs/names.md");
  int checked = 0;
  for (const char* header : {"deck/deck.h", "analysis/section.h", "analysis/loads.h",
                             "state/pattern.h", "state/prestress.h", "strength/results.h",
                             "driver/problem.h"}) {
    SCOPED_TRACE(header);
    for (const std::string& n : declared_names(header)) {
      ++checked;
      EXPECT_NE(doc.find("| `" + n + "` |"), std::string::npos) << n << " is not in docs/names.md";
    }
  }
  // The reading above found the declarations (Deck alone has some 70).
  EXPECT_GT(checked, 200);
}

}  // namespace
