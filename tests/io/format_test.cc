// Writing through a layout: one line per case, the expected text written out
// with its blanks. Records are shown with their print-control character.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "io/format.h"
#include "io/indexed.h"
#include "io/layout.h"
#include "io/values.h"

namespace {

class Records : public RecordSink {
 public:
  void record(std::string_view text, bool) override { out.emplace_back(text); }
  std::vector<std::string> out;
};

template <class... Args>
std::vector<std::string> records(const char* layout, const Args&... args) {
  ValueList values;
  (values.add(args), ...);
  Records sink;
  format_records(Layout(layout), values, sink);
  return sink.out;
}

template <class T>
std::string one(const char* layout, T x) {
  std::vector<std::string> r = records(layout, x);
  EXPECT_EQ(r.size(), 1u) << layout;
  return r.empty() ? std::string() : r[0];
}

using Lines = std::vector<std::string>;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct IntCase {
  const char* layout;
  int x;
  const char* want;
};

TEST(FormatInt, Table) {
  const IntCase cases[] = {
      {"I5", 42, "   42"},
      {"I3", 7, "  7"},
      {"I2", 12, "12"},
      {"I1", 0, "0"},
      // one more digit at each power of ten
      {"I1", 9, "9"},
      {"I1", 10, "*"},
      {"I2", 99, "99"},
      {"I2", 100, "**"},
      {"I3", -99, "-99"},
      {"I8", -9999999, "-9999999"},
      {"I9", 99999999, " 99999999"},
      {"I9", 100000000, "100000000"},
      {"I10", 999999999, " 999999999"},
      {"I10", 1000000000, "1000000000"},
      {"I11", INT_MAX, " 2147483647"},
      {"I3", -42, "-42"},
      {"I2", -1, "-1"},
      {"I2", -42, "**"},            // the sign needs a third column
      {"I2", 123, "**"},
      {"I1", -1, "*"},
      {"I6", 1000000, "******"},
      {"I11", INT_MIN, "-2147483648"},
      {"I10", INT_MIN, "**********"},
  };
  for (const IntCase& c : cases) EXPECT_EQ(one(c.layout, c.x), c.want) << c.layout << " " << c.x;
}

struct RealCase {
  const char* layout;
  float x;
  const char* want;
};

TEST(FormatReal, Table) {
  const RealCase cases[] = {
      // plain values
      {"F7.3", 10.0f, " 10.000"},
      {"F9.3", 1000.0f, " 1000.000"},
      {"F8.3", -12.25f, " -12.250"},
      {"F3.0", 40.0f, "40."},
      {"F2.0", 40.0f, "**"},
      {"F8.2", 12345.678f, "12345.68"},       // float is 12345.677734
      {"F7.2", 12345.0f, "*******"},          // five digits before the point
      {"F10.3", 1.0e30f, "**********"},
      // more digits than 32 bits hold
      {"F15.3", 12345678.0f, "   12345678.000"},
      {"F11.3", 4294967.5f, "4294967.500"},   // 4,294,967,500 thousandths, just above 2^32
      {"F14.9", 123.456f, " 123.456001282"},  // float is 123.456001281738
      {"F10.7", -1.5f, "-1.5000000"},
      {"F11.8", 1.5f, " 1.50000000"},
      {"F10.1", 9999999.0f, " 9999999.0"},
      {"F10.1", 10000000.0f, "10000000.0"},
      // carries through every digit
      {"F6.3", 9.9995f, "10.000"},            // float is 9.99950027, above the half
      {"F6.3", -9.9995f, "******"},           // -10.000 needs seven columns
      {"F5.3", 0.9996f, "1.000"},
      {"F6.2", 99.996f, "100.00"},
      {"F5.2", 99.996f, "*****"},
      // the zero before the point: printed when there is room, else dropped
      {"F3.2", 0.7f, ".70"},
      {"F4.2", 0.7f, "0.70"},
      {"F5.2", 0.7f, " 0.70"},
      {"F4.3", 0.15f, ".150"},
      {"F9.4", 0.153f, "   0.1530"},
      {"F5.2", -0.2f, "-0.20"},
      {"F4.2", -0.2f, "-.20"},
      {"F3.2", -0.2f, "***"},                 // does not fit even without the zero
      {"F3.0", 0.4f, " 0."},
      {"F1.0", 0.4f, "."},
      {"F2.0", -0.4f, "0."},
      // exact halves round away from zero
      {"F5.2", 0.125f, " 0.13"},
      {"F5.2", -0.125f, "-0.13"},
      {"F3.0", 2.5f, " 3."},
      {"F3.0", -2.5f, "-3."},
      {"F3.0", 0.5f, " 1."},
      {"F4.1", 0.25f, " 0.3"},
      {"F5.3", 0.0625f, "0.063"},
      // decimal halves that the float holds slightly below: rounded down
      {"F4.2", 2.675f, "2.67"},               // float is 2.67499995
      {"F4.2", 1.005f, "1.00"},               // float is 1.00499999
      {"F12.9", 0.1f, " 0.100000001"},        // float is 0.100000001490116
      // a negative value printed as zeros has no sign
      {"F6.2", -0.001f, "  0.00"},
      {"F5.2", -0.005f, " 0.00"},             // float is 0.00499999989
      {"F5.2", -0.0f, " 0.00"},
      {"F5.2", 0.0f, " 0.00"},
      // not a number, infinities
      {"F6.2", kNaN, "   NaN"},
      {"F6.2", kInf, "   Inf"},
      {"F6.2", -kInf, "  -Inf"},
      {"F3.1", kNaN, "NaN"},
      {"F4.1", -kInf, "-Inf"},
      {"F2.0", kNaN, "**"},
      {"F3.1", -kInf, "***"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(one(c.layout, c.x), c.want) << c.layout << " " << c.x;
}

struct TextCase {
  const char* layout;
  const char* word;
  const char* want;
};

TEST(FormatChars, Table) {
  const TextCase cases[] = {
      {"A1", "D", "D"},
      {"A2", "HS", "HS"},
      {"A3", "QZ7", "QZ7"},
      {"A4", "HS", "HS  "},
      {"A2", "ABCD", "AB"},
      {"A6", "HS", "  HS  "},     // the whole padded word, right-justified
      {"A6", "ABCD", "  ABCD"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(one(c.layout, Word(c.word)), c.want) << c.layout << " " << c.word;
  EXPECT_EQ(records("3A1", 'a', 'b', 'c'), Lines{"abc"});
  EXPECT_EQ(records("2A4", Word("AB"), Word("C")), Lines{"AB  C   "});
}

// A line of cells (the plot line) fills one field per cell, as a word of
// that character would.
TEST(FormatCells, OneFieldPerCell) {
  Indexed<char, 6> line;
  for (int k = 1; k <= 6; ++k) line(k) = "ABCDEF"[k - 1];
  EXPECT_EQ(records("6A1", line), Lines{"ABCDEF"});
  EXPECT_EQ(records(R"L(" ", 3A2)L", slice(line, 2, 4)), Lines{" B C D "});
  EXPECT_EQ(records("A6", slice(line, 1, 1)), Lines{"  A   "});
  // Cells and words in one run of fields.
  EXPECT_EQ(records("4A1", 'x', slice(line, 1, 2), 'y'), Lines{"xABy"});
  // A line longer than the layout goes on in the next record.
  EXPECT_EQ(records(R"L((" ", 4A1))L", line), (Lines{" ABCD", " EF"}));
  // A layout with more fields than cells stops at the first field left empty.
  EXPECT_EQ(records(R"L(" ", 4A1, "|", 2A1, "|")L", slice(line, 1, 5)), Lines{" ABCD|E"});
  EXPECT_THROW(records("I1", slice(line, 1, 1)), std::logic_error);
  EXPECT_THROW(records("A1, I1", slice(line, 1, 2)), std::logic_error);
}

TEST(FormatCells, PlotLineOfTheEccentricityPlot) {
  PlotLine plot;
  plot.fill(' ');
  plot(1) = '*';
  plot(61) = 'I';
  plot(121) = '+';
  const std::string cells = "*" + std::string(59, ' ') + "I" + std::string(59, ' ') + "+";
  EXPECT_EQ(records(R"L("0", "*", F5.2, " L *", 121A1)L", 0.35f, plot), Lines{"0* 0.35 L *" + cells});
}

struct LayoutCase {
  const char* layout;
  Lines want;
};

TEST(FormatLayout, TextsSkipsAndRecords) {
  const LayoutCase cases[] = {
      {R"L(" ", "AB")L", {" AB"}},
      {R"L(" 10", """")L", {" 10\""}},                       // doubled quote: the inch mark
      {R"L(" F", "'", "C", "AB""CD")L", {" F'CAB\"CD"}},
      {R"L(" ", 3X, "A", 1X)L", {"    A "}},
      {R"L(" A", /, " B")L", {" A", " B"}},
      {R"L("1", /, /, "0")L", {"1", "", "0"}},              // empty record between
      {R"L(/)L", {"", ""}},
      {R"L(2/)L", {"", "", ""}},
      {R"L(/, " A", /)L", {"", " A", ""}},
      {R"L("0", "X", $)L", {"0X"}},
  };
  for (const LayoutCase& c : cases) EXPECT_EQ(records(c.layout), c.want) << c.layout;
}

TEST(FormatLayout, RepeatsAndGroups) {
  EXPECT_EQ(records("3I2", 1, 2, 3), Lines{" 1 2 3"});
  EXPECT_EQ(records(R"L(2(I1, "x"))L", 1, 2), Lines{"1x2x"});
  EXPECT_EQ(records(R"L(2(I1, 2("-")))L", 1, 2), Lines{"1--2--"});
  EXPECT_EQ(records(R"L(" ", I2, 1X, F4.1, A2)L", 5, 2.5f, Word("OK")), Lines{"  5  2.5OK"});
}

TEST(FormatLayout, RevertsToLastTopLevelGroup) {
  // No group: the whole layout starts again.
  EXPECT_EQ(records(R"L(" ", I2)L", 1, 2, 3), (Lines{"  1", "  2", "  3"}));
  EXPECT_EQ(records(R"L("0", "H", (" ", 2I2))L", 1, 2, 3, 4, 5), (Lines{"0H  1 2", "  3 4", "  5"}));
  // The group's own repeat count applies again; the text before the field
  // that finds no value is still produced.
  EXPECT_EQ(records(R"L("X", 2(" ", I1))L", 1, 2, 3, 4, 5), (Lines{"X 1 2", " 3 4", " 5 "}));
  // The last group of the top level, not the inner group inside it.
  EXPECT_EQ(records(R"L("a", (I1), "b", ("c", (I1)))L", 1, 2, 3), (Lines{"a1bc2", "c3"}));
  // A trailing group starting with "/" leaves an empty record between lines.
  EXPECT_EQ(records(R"L(" H", (/, " ", 2I2))L", 1, 2, 3, 4, 5),
            (Lines{" H", "  1 2", "", "  3 4", "", "  5"}));
}

TEST(FormatLayout, ValuesRunningOut) {
  static const char* kRow =
      R"L("0", "NUMBER OF STRANDS ALLOWED (", I2, ") AT ROW ", I2, " IS EXCEEDED BY THAT INPUTTED BY USER")L";
  EXPECT_EQ(records(kRow, 10, 3),
            Lines{"0NUMBER OF STRANDS ALLOWED (10) AT ROW  3 IS EXCEEDED BY THAT INPUTTED BY USER"});
  EXPECT_EQ(records(kRow, 10), Lines{"0NUMBER OF STRANDS ALLOWED (10) AT ROW "});
  EXPECT_EQ(records(kRow), Lines{"0NUMBER OF STRANDS ALLOWED ("});
  // Texts and "/" before the next field are still produced.
  EXPECT_EQ(records(R"L(" A", I2, /, " B", I2)L", 1), (Lines{" A 1", " B"}));
  // Values ending exactly with the layout: no further record.
  EXPECT_EQ(records(R"L(" ", (I2))L", 1), Lines{"  1"});
}

TEST(FormatLayout, WrongKindOfValueThrows) {
  EXPECT_THROW(records("I5", 1.0f), std::logic_error);
  EXPECT_THROW(records("F5.2", 1), std::logic_error);
  EXPECT_THROW(records("A1", 1), std::logic_error);
  EXPECT_THROW(records("I2", Word("AB")), std::logic_error);
  EXPECT_THROW(records("2I2", 1, 2.0f), std::logic_error);
  // A layout without fields cannot take values.
  EXPECT_THROW(records(R"L(" X")L", 1), std::logic_error);
}

TEST(FormatLayout, MalformedLayoutThrows) {
  const char* bad[] = {
      "I",        // no width
      "F5",       // no decimals
      "F5.",      // no decimals
      "F12.10",   // too many decimals
      "I0",       // zero width
      "(I2",      // unclosed group
      "I2)",      // unbalanced
      R"L("abc)L",  // unclosed text
      "Q3",       // unknown descriptor
      "3",        // count alone
      "X",        // X without count
      R"L(2"a")L",  // count before text
  };
  for (const char* s : bad) EXPECT_THROW(Layout{s}, std::logic_error) << s;
  try {
    Layout l("2(I2");
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "malformed layout (unclosed group): 2(I2");
  }
}

}  // namespace
