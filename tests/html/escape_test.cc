// Deck text reaches the page only as text: markup characters become
// references, control bytes become visible control pictures, and JSON inside
// a script element can never close it.
#include "html/escape.h"

#include <gtest/gtest.h>

namespace {

std::string html(std::string_view s) {
  std::string out;
  append_html_text(out, s);
  return out;
}

std::string script_json(std::string_view s) {
  std::string out;
  append_script_json(out, s);
  return out;
}

TEST(HtmlText, MarkupCharactersBecomeReferences) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"TYPE IV 90 FT", "TYPE IV 90 FT"},
      {"</script><b>", "&lt;/script&gt;&lt;b&gt;"},
      {"A & B", "A &amp; B"},
      {"&amp;", "&amp;amp;"},
      {"\"Q\" 'S'", "&quot;Q&quot; &#39;S&#39;"},
      {"<!-- x -->", "&lt;!-- x --&gt;"},
      {"line\nnext\tcol", "line\nnext\tcol"},
      {std::string("a\0b", 3), "a\xE2\x90\x80" "b"},  // NUL -> U+2400
      {"\x1b[31m", "\xE2\x90\x9B[31m"},                // ESC -> U+241B
      {"\f\r", "\xE2\x90\x8C\xE2\x90\x8D"},            // FF, CR -> U+240C, U+240D
      {"\x7f", "\xE2\x90\xA1"},                         // DEL -> U+2421
      {"\xC3\xA9", "\xC3\xA9"},                         // UTF-8 passes through
  };
  for (const Case& c : cases) EXPECT_EQ(html(c.in), c.out) << c.in;
}

TEST(ScriptJson, NoLessThanSurvives) {
  EXPECT_EQ(script_json(R"({"title":"</script><script>alert(1)</script>"})"),
            R"({"title":"\u003c/script>\u003cscript>alert(1)\u003c/script>"})");
  EXPECT_EQ(script_json(R"({"t":"<!--"})"), R"({"t":"\u003c!--"})");
  EXPECT_EQ(script_json(R"({"a":[1,2.5,null]})"), R"({"a":[1,2.5,null]})");
}

}  // namespace
