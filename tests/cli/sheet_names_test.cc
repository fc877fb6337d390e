// --project, --designer and --checker: the names an office files computer
// output under. They go into the JSON's run record and the HTML page's
// header (printed on every sheet), escaped there as any text; the report's
// bytes, and the JSON of a run without them, do not change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kStamp = {{"SOURCE_DATE_EPOCH", "1700000000"}};

}  // namespace

TEST(SheetNames, ReportTheSameNamesInJsonAndPage) {
  Folder dir;
  dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
  Ran plain = run_program(dir, {"-q", "--json", "plain.json", "deck.dat", "plain.out"}, "", kStamp);
  ASSERT_EQ(plain.status, 0) << plain.err;
  Ran with = run_program(dir,
                         {"-q", "--project", "Bridge <7> over \"Elk\" Creek", "--designer=A. B. Smith",
                          "--checker", "C & D", "--json", "with.json", "--html", "with.html",
                          "deck.dat", "with.out"},
                         "", kStamp);
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(dir.read("plain.out"), dir.read("with.out"));

  // The run record holds the three texts, JSON-escaped, after the stamp.
  const std::string json = dir.read("with.json");
  EXPECT_NE(json.find(",\"project\":\"Bridge <7> over \\\"Elk\\\" Creek\",\"designer\":\"A. B. Smith\","
                      "\"checker\":\"C & D\"}"),
            std::string::npos)
      << json.substr(0, 200);
  // Without them the document is as it always was: the same bytes but for
  // the three members.
  std::string without = json;
  const size_t at = without.find(",\"project\":");
  without.erase(at, without.find('}', at) - at);
  EXPECT_EQ(without, dir.read("plain.json"));

  // The page's header, escaped as text.
  const std::string html = dir.read("with.html");
  EXPECT_NE(html.find("<dd class=\"project\">Bridge &lt;7&gt; over &quot;Elk&quot; Creek</dd>"),
            std::string::npos);
  EXPECT_NE(html.find("<dd class=\"designer\">A. B. Smith</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd class=\"checker\">C &amp; D</dd>"), std::string::npos);
}

TEST(SheetNames, UsageErrors) {
  Folder dir;
  dir.write("deck.dat", example_deck("p1_analysis_typeIV.dat"));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-q", "deck.dat", "r.out", "--project"}, "vorbelt: \"--project\" needs a text\n"},
      {{"-q", "deck.dat", "r.out", "--checker"}, "vorbelt: \"--checker\" needs a text\n"},
  };
  for (const auto& [args, err] : cases) {
    Ran r = run_program(dir, args, "", kStamp);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, err.size()), err);
  }
}
