// The table of report messages against the layouts the program prints them
// with: every entry is found in a layout of the sources (so a misspelt entry
// cannot hide), and the first message that ends a problem decides it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "driver/outputs.h"
#include "io/layout.h"
#include "io/messages.h"
#include "support.h"

namespace fs = std::filesystem;

// The test scans every .cc file under the source tree's src directory and parses each Layout
// literal it finds. It collects the table entry that each layout is recognised as. Each table
// entry must then be in that set, whose count is only 0 or 1.
TEST(Messages, EveryTableEntryIsALayoutOfTheProgram) {
  std::set<const MessageKind*> found;
  int layouts = 0;
  // The pattern matches a declaration such as Layout kName(R"L(...)L") and captures the raw-string
  // body. The non-greedy [\s\S]*? lets a layout span several lines and stop at the first )L"
  // followed by ")".
  const std::regex literal(R"RE(Layout\s+k\w+\(\s*R"L\(([\s\S]*?)\)L"\))RE");
  for (const auto& e : fs::recursive_directory_iterator(std::string(VORBELT_SOURCE_DIR) + "/src")) {
    if (e.path().extension() != ".cc") continue;
    std::string text = read_file(e.path().string());
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      Layout layout((*it)[1].str());
      ++layouts;
      // A layout that is not a message gives nullptr and is skipped; the set keeps one entry per
      // message even when several layouts print it.
      if (layout.message() != nullptr) found.insert(layout.message());
    }
  }
  // If the regex stops matching, for example because declarations take another form, this fails
  // instead of every entry being reported as unprinted.
  EXPECT_GT(layouts, 100);
  for (const MessageKind* m = message_table_begin(); m != message_table_end(); ++m)
    EXPECT_EQ(found.count(m), 1u) << "no layout prints \"" << m->text << "\"";
}

TEST(Messages, LayoutsAreRecognisedByTheirLiteralText) {
  struct Case {
    const char* layout;
    const char* message;  // nullptr: not a message
  };
  // The strands case shows each integer field becoming "#" in the message text, with the leading
  // "0" control and the "/" records left out. The "BEAM DATA" heading and the F6.3 transfer-length
  // line are recognised as no message.
  const Case cases[] = {
      {R"("0", /, /, " NO SOLUTION POSSIBLE")", "NO SOLUTION POSSIBLE"},
      {R"(" FC EQUALS ZERO")", "FC EQUALS ZERO"},
      {R"(" FCI EQUALS ZERO")", "FCI EQUALS ZERO"},
      {R"("0", "NUMBER OF STRANDS ALLOWED (", I2, ") AT ROW ", I2, " IS EXCEEDED BY THAT INPUTTED BY USER")",
       "NUMBER OF STRANDS ALLOWED (#) AT ROW # IS EXCEEDED BY THAT INPUTTED BY USER"},
      {R"("0", /, /, " DEVELOPMENT LENGTH TO MUCH")", "DEVELOPMENT LENGTH TO MUCH"},
      {R"("0", /, 45X, "BEAM DATA")", nullptr},
      {R"(1X, "FINAL TRANSFER LENGTH   =", F6.3, " FT")", nullptr},
  };
  for (const Case& c : cases) {
    Layout layout(c.layout);
    EXPECT_STREQ(layout.message() ? layout.message()->text : "(none)",
                 c.message ? c.message : "(none)")
        << c.layout;
  }
}

TEST(Messages, FirstMessageThatEndsTheProblemDecides) {
  // find_message looks a text up in the table, "#" marking a field; each text is asserted non-null
  // before use.
  auto kind = [](const char* text) { return find_message(text); };
  struct Case {
    std::vector<const char*> messages;
    Outcome outcome;
    // This is the index of the message that sets the outcome, or -1 when none does, as with no
    // messages.
    int deciding;
  };
  // In the strands case message 0 does not end the problem, so message 1, "NO SOLUTION POSSIBLE",
  // decides no_solution. In the "SECOND CARD" case message 0 already ends it as rejected, and the
  // later message changes nothing.
  const std::vector<Case> cases = {
      {{}, Outcome::completed, -1},
      {{"*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT #L WERE NOT MET"},
       Outcome::completed_with_warnings, 0},
      {{"SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "NO SOLUTION POSSIBLE"}, Outcome::rejected, 0},
      {{"NUMBER OF STRANDS ALLOWED (#) AT ROW # IS EXCEEDED BY THAT INPUTTED BY USER", "NO SOLUTION POSSIBLE"},
       Outcome::no_solution, 1},
      {{"FINAL TRANSFER LENGTH IS TO LONG", "NO SOLUTION POSSIBLE"}, Outcome::abandoned, 0},
      {{"USING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO",
        "NOT ENOUGH STRANDS DRAPED-NO DESIGN POSSIBLE", "NO SOLUTION POSSIBLE"},
       Outcome::no_solution, 1},
      {{"FCM IS EQUAL TO ZERO"}, Outcome::abandoned, 0},
      {{"THE MAX RAISE IS MORE THAN HEIGHT OF THE BEAM MINUS THE TOP CLEARANCE"}, Outcome::rejected, 0},
  };
  for (const Case& c : cases) {
    std::vector<ReportMessage> messages;
    for (const char* m : c.messages) {
      ASSERT_NE(kind(m), nullptr) << m;
      messages.push_back(ReportMessage{kind(m), m});
    }
    // No case expects -2, so each check also shows that decide_outcome wrote deciding.
    int deciding = -2;
    EXPECT_EQ(decide_outcome(messages, deciding), c.outcome);
    EXPECT_EQ(deciding, c.deciding);
  }
  EXPECT_STREQ(outcome_name(Outcome::completed_with_warnings), "completed with warnings");
  EXPECT_STREQ(outcome_name(Outcome::no_solution), "no solution");
}
