// `vorbelt explain`: the example decks field by field against values read
// by hand from their cards, and the card reference against docs/cards.md.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "command.h"

namespace {

using nlohmann::json;

json explained(const std::string& deck, int* status = nullptr) {
  Command r = run_vorbelt("explain deck.dat --json -", deck);
  if (status != nullptr) *status = r.status;
  return json::parse(r.out);
}

// The field `name` of the card read from deck line `line` of problem `p`.
const json& field(const json& doc, int p, int line, const std::string& name) {
  for (const json& card : doc["problems"][static_cast<size_t>(p - 1)]["cards"])
    if (card["line"] == line)
      for (const json& f : card["fields"])
        if (f["name"] == name) return f;
  static const json none;
  ADD_FAILURE() << "no field " << name << " on line " << line;
  return none;
}

float value(const json& f) { return f["value"].get<float>(); }
float fallback(const json& f) { return f["default"].get<float>(); }

}  // namespace

// The analysis example: card "1" on line 2 to card "8" on line 9.
TEST(Explain, TheAnalysisExampleAsReadByHand) {
  int status = -1;
  json doc = explained(example_deck("p1_analysis_typeIV.dat"), &status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(doc["problems"].size(), 1u);
  const json& card2 = doc["problems"][0]["cards"][1];
  EXPECT_EQ(card2["line"], 2);
  EXPECT_EQ(card2["id"], "1");

  const json& length = field(doc, 1, 2, "LENGTH");
  EXPECT_EQ(length["first_column"], 10);
  EXPECT_EQ(length["last_column"], 15);
  EXPECT_EQ(length["text"], "90.000");
  EXPECT_FLOAT_EQ(value(length), 90.0f);
  EXPECT_TRUE(length["default"].is_null());
  EXPECT_FLOAT_EQ(value(field(doc, 1, 2, "DFM")), 1.455f);   // "1455" in F4.3
  EXPECT_FLOAT_EQ(value(field(doc, 1, 2, "SFB")), -0.465f);  // "-465" in F4.3
  EXPECT_FLOAT_EQ(value(field(doc, 1, 2, "SIT")), -0.2f);
  EXPECT_EQ(field(doc, 1, 2, "DA")["value"], "A");
  EXPECT_FLOAT_EQ(fallback(field(doc, 1, 2, "SFTE")), -0.2f);
  EXPECT_FLOAT_EQ(fallback(field(doc, 1, 2, "WSWK")), 0.0f);

  // Card "2": the beam dimensions come from built-in type 4 (Type IV, 54 in deep).
  EXPECT_FLOAT_EQ(fallback(field(doc, 1, 3, "WT")), 20.0f);
  EXPECT_FLOAT_EQ(fallback(field(doc, 1, 3, "DB")), 54.0f);
  EXPECT_FLOAT_EQ(value(field(doc, 1, 3, "WF")), 96.0f);
  EXPECT_FLOAT_EQ(value(field(doc, 1, 3, "FSY")), 60.0f);
  // 33 w^1.5 sqrt(f'c) with w = 150 pcf, f'c = 6000 psi: 33 x 1837.12 x 77.460 = 4.696e6 psi;
  // the slab with f'c = 3000 psi: 33 x 1837.12 x 54.772 = 3.321e6 psi.
  EXPECT_NEAR(fallback(field(doc, 1, 3, "EBEAM")), 4.696f, 0.001f);
  EXPECT_NEAR(fallback(field(doc, 1, 3, "ESLAB")), 3.321f, 0.001f);

  // Card "3": strands per row 12, 12, 6, 2 in columns 9-16.
  const json& row3 = field(doc, 1, 4, "NSROW(3)");
  EXPECT_EQ(row3["first_column"], 13);
  EXPECT_EQ(row3["last_column"], 14);
  EXPECT_EQ(row3["value"], 6);
  EXPECT_EQ(field(doc, 1, 4, "NSROW(1)")["value"], 12);
  EXPECT_FLOAT_EQ(value(field(doc, 1, 4, "XDIST")), 0.75f);
  EXPECT_FLOAT_EQ(fallback(field(doc, 1, 4, "AST")), 0.153f);

  // Card "4": low-relaxation strands (LOWLAX 1), so a blank RTFPU pulls to 0.75.
  EXPECT_EQ(field(doc, 1, 5, "LOWLAX")["value"], 1);
  EXPECT_FLOAT_EQ(fallback(field(doc, 1, 5, "RTFPU")), 0.75f);
  EXPECT_TRUE(field(doc, 1, 5, "ITLENGTH")["default"].is_null());  // the strand pass computes it

  // Card "7": 48 in raise, hold-down at 0.4 of the span, two draped strands in rows 1 to 4.
  EXPECT_FLOAT_EQ(value(field(doc, 1, 8, "MAXRAISE")), 48.0f);
  EXPECT_FLOAT_EQ(value(field(doc, 1, 8, "HOLDDOWN")), 0.4f);
  EXPECT_EQ(field(doc, 1, 8, "NDRAPE(4)")["value"], 2);
  EXPECT_EQ(doc["problems"][0]["messages"].size(), 0u);
}

TEST(Explain, DesignDefaultsAndDebondSelections) {
  json p2 = explained(example_deck("p2_design_drape_typeV.dat"));
  // A design without ITLENGTH checks patterns against -0.001 ksi.
  EXPECT_FLOAT_EQ(fallback(field(p2, 1, 2, "SFTE")), -0.001f);
  json p3 = explained(example_deck("p3_design_debond_typeIV.dat"));
  // "51 2.1 2.1": two strands over .1 of the span in rows 1 and 2.
  EXPECT_EQ(field(p3, 1, 6, "DEBOND")["value"], 1);
  EXPECT_EQ(field(p3, 1, 6, "NDEB1(2)")["value"], 2);
  EXPECT_FLOAT_EQ(value(field(p3, 1, 6, "DEBLEN1(2)")), 0.1f);
  // "6 415 215": four and two strands over .15 ("15" in F2.2).
  EXPECT_EQ(field(p3, 1, 7, "NDEB2(1)")["value"], 4);
  EXPECT_FLOAT_EQ(value(field(p3, 1, 7, "DEBLEN2(1)")), 0.15f);
  EXPECT_EQ(field(p3, 1, 7, "DEBLEN2(2)")["first_column"], 8);
}

TEST(Explain, ImpliedDecimalsContinuationCardsAndStops) {
  std::string deck = example_deck("p1_analysis_typeIV.dat");
  // The span written "    90" (no point) in F6.3, and seven P-loads on two cards.
  deck.replace(deck.find("90.000"), 6, "    90");
  deck.replace(deck.find("      0-.20"), 11, "      7-.20");
  deck.replace(deck.find("\n8\n"), 3,
               "\n810.0005.00020.0005.00030.0005.00040.0005.00050.0005.000\n"
               "60.0005.00070.0005.000\n");
  int status = -1;
  json doc = explained(deck, &status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(value(field(doc, 1, 2, "LENGTH")), 0.09f);
  EXPECT_FLOAT_EQ(value(field(doc, 1, 9, "XP(5)")), 50.0f);
  const json& card = doc["problems"][0]["cards"][9];
  EXPECT_EQ(card["line"], 10);
  EXPECT_EQ(card["continuation"], true);
  const json& p7 = field(doc, 1, 10, "P(7)");
  EXPECT_EQ(p7["first_column"], 18);
  EXPECT_EQ(p7["last_column"], 22);
  EXPECT_FLOAT_EQ(value(p7), 5.0f);

  Command text = run_vorbelt("explain deck.dat", deck);
  EXPECT_NE(text.out.find("\n  10-15 LENGTH     \"    90\"   0.090      span length, ft\n"),
            std::string::npos);

  std::string bad = example_deck("p1_analysis_typeIV.dat");
  bad.replace(bad.find("96.00"), 5, "9x.00");
  json stopped = explained(bad, &status);
  EXPECT_EQ(status, 1);
  const json& stop = stopped["problems"][0]["stop"];
  EXPECT_EQ(stop["line"], 3);
  EXPECT_EQ(stop["column"], 37);
  EXPECT_TRUE(field(stopped, 1, 3, "WF")["value"].is_null());
}

TEST(Explain, FitsAnEightyColumnTerminal) {
  for (const char* example :
       {"p1_analysis_typeIV.dat", "p2_design_drape_typeV.dat", "p3_design_debond_typeIV.dat"}) {
    Command r = run_vorbelt("explain deck.dat", example_deck(example));
    EXPECT_EQ(r.status, 0);
    for (const std::string& line : split_lines(r.out)) EXPECT_LE(line.size(), 80u) << line;
  }
  for (const std::string& line : split_lines(run_vorbelt("explain --cards").out))
    EXPECT_LE(line.size(), 80u) << line;
}

TEST(Explain, Usage) {
  EXPECT_EQ(run_vorbelt("explain").status, 2);
  EXPECT_EQ(run_vorbelt("explain deck.dat --json").status, 2);
  EXPECT_EQ(run_vorbelt("explain --cards deck.dat").status, 2);
  EXPECT_EQ(run_vorbelt("explain nothere.dat").status, 1);
}

// docs/cards.md holds the reference exactly as `explain --cards` prints it.
TEST(Explain, CardReferenceMatchesTheDocument) {
  std::string doc = read_file(std::string(VORBELT_SOURCE_DIR) + "/docs/cards.md");
  const std::string open = "<!-- explain --cards -->\n```text\n";
  const std::string close = "```\n<!-- end explain --cards -->";
  size_t a = doc.find(open);
  size_t b = doc.find(close);
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b, std::string::npos);
  std::string block = doc.substr(a + open.size(), b - a - open.size());
  Command r = run_vorbelt("explain --cards");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(same_text(block, r.out));
}
