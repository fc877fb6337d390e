// The HTML page of a whole run, written beside the in-memory report from the
// same run: the report does not change, every problem has its section in
// deck order with its own data, deck text arrives only escaped, and the
// index at the end has a row per problem.
#include "html/html_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "html/unpack_support.h"
#include "support.h"
#include "json/json_output.h"
#include "json/run_with_outputs.h"

namespace {

struct Page {
  std::string html;
  std::string report;
  bool ok = false;
};

// Runs a deck with the HTML output written to a temporary file.
Page run_with_page(const std::string& deck) {
  std::FILE* file = std::tmpfile();
  Page page;
  {
    HtmlOutput output(file, problem_json);
    page.report = run_with_outputs(deck, "deck.dat", {&output}).report;
    page.ok = output.ok();
  }
  std::rewind(file);
  char chunk[1 << 16];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) page.html.append(chunk, n);
  std::fclose(file);
  return page;
}

std::vector<std::string> all(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1].str());
  return out;
}

std::string deck_file(const std::string& name) {
  return read_file(std::string(VORBELT_SOURCE_DIR) + "/" + name);
}

const char* const kDecks[] = {"examples/p1_analysis_typeIV.dat", "examples/p2_design_drape_typeV.dat",
                              "examples/p3_design_debond_typeIV.dat",
                              "tests/decks/html/rejected_and_escaped.dat"};

TEST(HtmlOutput, ReportIsTheSameWithAndWithoutThePage) {
  for (const char* name : kDecks) {
    std::string deck = deck_file(name);
    Page page = run_with_page(deck);
    EXPECT_TRUE(page.ok);
    EXPECT_TRUE(same_text(page.report, run_with_outputs(deck, "deck.dat").report)) << name;
  }
}

TEST(HtmlOutput, ProblemsInDeckOrderWithTheirOwnDataAndPages) {
  std::string deck = deck_file("tests/decks/html/rejected_and_escaped.dat");
  Page page = run_with_page(deck);
  EXPECT_EQ(all(page.html, "<section class=\"problem [^\"]*\" id=\"problem=([0-9]+)\""),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(all(page.html, "<section class=\"problem o-([a-z-]+)\""),
            (std::vector<std::string>{"completed", "rejected", "completed"}));
  // Ids repeat in a deck; the index links by position.
  EXPECT_EQ(all(page.html, "<tr class=\"[^\"]*\" data-position=\"([0-9]+)\""),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_LT(page.html.find("<main id=\"problems\">"), page.html.find("<nav id=\"index\">"));

  std::vector<std::string> json = all(page.html, "class=\"problem-json\">([^<]*)</script>");
  std::vector<std::string> pages = all(page.html, "class=\"problem-pages\">([^<]*)</script>");
  ASSERT_EQ(json.size(), 3u);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(unpack(json[0]).find("\"position\":1,\"id\":\"A1\""), std::string::npos);
  EXPECT_NE(unpack(json[1]).find("\"outcome\":\"rejected\""), std::string::npos);
  EXPECT_NE(unpack(json[2]).find("\"position\":3,\"id\":\"P3\""), std::string::npos);

  // The pages, one <pre> per printed page, hold the whole report text.
  std::string text;
  for (const std::string& p : pages) {
    for (const std::string& pre : all(unpack(p), "<pre class=\"page\">([^<]*)</pre>")) text += pre;
  }
  std::string report;
  for (char c : page.report)
    if (c != '\n' && c != '\f') report += c;
  std::string shown;
  for (char c : text)
    if (c != '\n') shown += c;
  shown = std::regex_replace(shown, std::regex("&lt;"), "<");
  shown = std::regex_replace(shown, std::regex("&gt;"), ">");
  shown = std::regex_replace(shown, std::regex("&quot;"), "\"");
  shown = std::regex_replace(shown, std::regex("&#39;"), "'");
  shown = std::regex_replace(shown, std::regex("&amp;"), "&");
  EXPECT_EQ(shown, report);
}

TEST(HtmlOutput, DeckTextArrivesOnlyEscaped) {
  Page page = run_with_page(deck_file("tests/decks/html/rejected_and_escaped.dat"));
  const std::string escaped = "&lt;/script&gt;&lt;b&gt;TYPE IV &amp; &quot;QUOTES&quot; &lt;!-- 90 FT";
  EXPECT_NE(page.html.find("<span class=\"ptitle\">" + escaped + "</span>"), std::string::npos);
  EXPECT_NE(page.html.find("<a href=\"#problem=1\">" + escaped + "</a>"), std::string::npos);
  EXPECT_EQ(page.html.find("<b>TYPE IV"), std::string::npos);
  EXPECT_EQ(page.html.find("\"QUOTES\""), std::string::npos);
  // The rejected problem's messages, as text.
  EXPECT_NE(page.html.find("<li>SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER</li>"), std::string::npos);
  // Only the page's own scripts are script elements that run.
  EXPECT_EQ(all(page.html, "<script(>)").size(), 2u);
}

TEST(HtmlOutput, StoppedRunStillEndsThePage) {
  std::string deck = example_deck("p1_analysis_typeIV.dat");
  deck = deck.substr(0, deck.find("\n4"));  // the deck ends inside the problem
  Page page = run_with_page(deck);
  EXPECT_TRUE(page.ok);
  EXPECT_NE(page.html.find("The run was stopped before the end of the deck."), std::string::npos);
  EXPECT_EQ(page.html.substr(page.html.size() - 8), "</html>\n");
}

}  // namespace
