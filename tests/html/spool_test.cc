// The page's index spool: what is added comes back whole and in order,
// across the compressed chunks, for nothing, a few bytes or 20,000 rows.
#include <gtest/gtest.h>

#include <string>

#include "html/spool.h"

TEST(Spool, GivesBackEveryByteInOrder) {
  // A row as the index holds one, numbered so that no two are alike, with
  // bytes of every value among them.
  std::string binary;
  for (int b = 0; b < 256; ++b) binary += static_cast<char>(b);
  const struct {
    const char* what;
    int rows;
  } cases[] = {{"nothing", 0}, {"one row", 1}, {"20,000 rows, many chunks", 20000}};
  for (const auto& c : cases) {
    Spool spool;
    std::string added;
    for (int k = 0; k < c.rows; ++k) {
      std::string row = "<tr><td class=\"num\">" + std::to_string(k + 1) +
                        "</td><td>P" + std::to_string(k % 97) + "</td><td>" +
                        (k % 1000 == 0 ? binary : std::string("A TITLE")) + "</td></tr>\n";
      ASSERT_TRUE(spool.add(row)) << c.what;
      ASSERT_TRUE(spool.add("")) << c.what;
      added += row;
    }
    std::string back;
    ASSERT_TRUE(spool.read([&](std::string_view s) { back += s; })) << c.what;
    EXPECT_EQ(back, added) << c.what;
  }
}
