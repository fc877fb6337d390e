// The report file: print-control characters become line feeds and form
// feeds written before the text; closing ends the last line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/indexed.h"
#include "io/layout.h"
#include "io/report.h"
#include "io/values.h"

namespace {

struct ControlCase {
  std::vector<const char*> records;
  const char* want;  // whole file after close()
};

TEST(ReportControl, Table) {
  const ControlCase cases[] = {
      {{" A", " B"}, "A\nB\n"},
      {{"0A"}, "\nA\n"},             // a first "0" record gets one line feed
      {{"1A"}, "\fA\n"},
      {{"+A"}, "A\n"},
      {{",A"}, "A\n"},               // any other character spaces like a blank
      {{"XA"}, "A\n"},
      {{" A", "0B"}, "A\n\nB\n"},
      {{" A", "1B"}, "A\fB\n"},
      {{" A", "+B"}, "AB\n"},        // overprint: no advance
      {{" A", ",B"}, "A\nB\n"},
      {{"1A", "1B"}, "\fA\fB\n"},
      {{" A", "", " B"}, "A\n\nB\n"},    // empty record: an empty line
      {{" A", "0", " B"}, "A\n\n\nB\n"}, // lone "0": two advances, no text
      {{"", " A"}, "\nA\n"},
      {{" "}, "\n"},
  };
  for (const ControlCase& c : cases) {
    Report report;
    std::string shown;
    for (const char* r : c.records) {
      report.record(r);
      shown += std::string("[") + r + "]";
    }
    EXPECT_TRUE(report.close());
    EXPECT_EQ(report.text(), c.want) << shown;
  }
}

TEST(ReportControl, CloseAddsOneFinalLineFeed) {
  Report report;
  report.record(" A");
  EXPECT_EQ(report.text(), "A");
  report.close();
  report.close();
  EXPECT_EQ(report.text(), "A\n");
}

TEST(ReportControl, WritesToFile) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  {
    Report report(f);
    report.record(" A");
    report.record("0B");
    report.record("1C");
    EXPECT_TRUE(report.close());
  }
  std::rewind(f);
  std::string got;
  for (int c; (c = std::fgetc(f)) != EOF;) got += static_cast<char>(c);
  std::fclose(f);
  EXPECT_EQ(got, "A\n\nB\fC\n");
}

TEST(ReportWrite, LayoutThroughReport) {
  Report report;
  static const Layout kPage(R"L("1", "PAGE", /, "0", "X=", F5.2, 1X, A2)L");
  report.write(kPage, 1.5f, Word("OK"));
  Stations<float> m;
  for (int s = 1; s <= NSTATIONS; ++s) m(s) = 100.0f * static_cast<float>(s - 1);
  static const Layout kRow(R"L("0", "UNIFORM D.L. BEAM   ", 11F10.3)L");
  report.write(kRow, m);
  report.close();
  EXPECT_EQ(report.text(),
            "\fPAGE\n"
            "\n"
            "X= 1.50 OK\n"
            "\n"
            "UNIFORM D.L. BEAM        0.000   100.000   200.000   300.000   400.000   500.000"
            "   600.000   700.000   800.000   900.000  1000.000\n");
}

// Records are formatted in the report's own buffer, where the print control
// is foreseen from the layout's text. A control that comes from a value, or
// a record handed over whole, must give the same file.
TEST(ReportControl, SameFileWhateverGivesTheControl) {
  const char controls[] = {' ', '0', '1', '+', 'Q'};
  static const Layout kFromValue(R"L(A1, "X", I1)L");
  for (char first : controls) {
    for (char second : controls) {
      Report by_text, by_value, by_record;
      int n = 0;
      for (char c : {first, second, second, first}) {
        ++n;
        const std::string layout = std::string("\"") + c + "\", \"X\", I1";
        by_text.write(Layout(layout), n);
        by_value.write(kFromValue, Word(std::string(1, c)), n);
        by_record.record(std::string(1, c) + "X" + std::to_string(n));
      }
      by_text.close(), by_value.close(), by_record.close();
      EXPECT_EQ(by_value.text(), by_text.text()) << first << second;
      EXPECT_EQ(by_record.text(), by_text.text()) << first << second;
    }
  }
}

// Reports far longer than the buffer: kept whole in memory, written in
// pieces to a file.
TEST(ReportWrite, LongReportsInMemoryAndInAFile) {
  PlotLine plot;
  plot.fill('.');
  static const Layout kLine(R"L("0", "*", F5.2, " L *", 121A1)L");
  std::string want;
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Report memory, file(f);
  for (int k = 0; k < 9000; ++k) {  // 1.2 MB
    plot(k % 121 + 1) = '+';
    memory.write(kLine, 0.5f, plot);
    file.write(kLine, 0.5f, plot);
    want += (k == 0 ? "\n" : "\n\n") + std::string("* 0.50 L *");
    for (int c = 1; c <= NCELLS; ++c) want += plot(c);
    plot(k % 121 + 1) = '.';
  }
  want += "\n";
  EXPECT_TRUE(memory.close());
  EXPECT_TRUE(file.close());
  EXPECT_EQ(memory.text(), want);
  std::rewind(f);
  std::string got;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) got.append(buf, n);
  std::fclose(f);
  EXPECT_EQ(got, want);
}

// The P-load echo: a trailing group that starts with "/" puts an empty line
// before every further line of five loads.
std::string ploads_report(int npl) {
  static const Layout kPLoads(
      R"L("0", /, /, " ", 41X, "P-LOADS", /, /, " ", "  XP1       P1      XP2       P2      XP3       P3      XP4       P4      XP5       P5", (/, " ", F7.3, 9F9.3))L");
  ValueList values;
  for (int k = 1; k <= npl; ++k) {
    values.add(5.0f * static_cast<float>(k));   // XP(k), feet
    values.add(1.25f * static_cast<float>(k));  // P(k), kips
  }
  Report report;
  format_records(kPLoads, values, report);
  report.close();
  return report.text();
}

std::string lines(std::initializer_list<std::string> ls) {
  std::string s;
  for (const std::string& l : ls) s += l + "\n";
  return s;
}

const std::string kTitle = std::string(41, ' ') + "P-LOADS";
const std::string kHead =
    "  XP1       P1      XP2       P2      XP3       P3      XP4       P4      XP5       P5";
const std::string kLoads1to5 =
    "  5.000    1.250   10.000    2.500   15.000    3.750   20.000    5.000   25.000    6.250";
const std::string kLoads1to3 = "  5.000    1.250   10.000    2.500   15.000    3.750";
const std::string kLoads6to8 = " 30.000    7.500   35.000    8.750   40.000   10.000";

TEST(ReportWrite, PLoadEcho) {
  EXPECT_EQ(ploads_report(0), lines({"", "", "", kTitle, "", kHead, ""}));
  EXPECT_EQ(ploads_report(3), lines({"", "", "", kTitle, "", kHead, kLoads1to3}));
  EXPECT_EQ(ploads_report(5), lines({"", "", "", kTitle, "", kHead, kLoads1to5}));
  EXPECT_EQ(ploads_report(8), lines({"", "", "", kTitle, "", kHead, kLoads1to5, "", kLoads6to8}));
}

}  // namespace

// A run with several workers writes each problem into a part of its own
// and appends the parts in deck order: the file holds the bytes of the same
// records written into it at once (the first record of the file without its
// line feed, later parts with theirs), and each part keeps its messages.
TEST(ReportWrite, PartsAppendedAsWrittenAtOnce) {
  static const Layout kRow(R"L("0", "X=", F5.2, 1X, A2, 1X, I3)L");
  static const Layout kPage(R"L("1", "PAGE")L");
  static const Layout kNoSolution(R"L(" NO SOLUTION POSSIBLE")L");
  const auto first = [](Report& r) { r.write(kRow, 1.5f, Word("OK"), 42); };
  const auto second = [](Report& r) {
    r.write(kPage);
    r.write(kNoSolution);
  };
  Report direct;
  first(direct);
  second(direct);
  direct.close();

  Report whole;
  Report part;
  part.start_part(true);
  first(part);
  whole.append_part(part.problem_text(), part.any_record());
  part.start_part(false);
  second(part);
  const std::vector<ReportMessage> messages = part.take_messages();
  whole.append_part(part.problem_text(), part.any_record());
  whole.close();
  EXPECT_EQ(whole.text(), direct.text());
  EXPECT_EQ(whole.text(), "\nX= 1.50 OK  42\fPAGE\nNO SOLUTION POSSIBLE\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "NO SOLUTION POSSIBLE");

  // Written to a file, parts of any size land whole and in order, the held
  // text going to the file before a part that does not fit beside it.
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  Report to_file(f, "t.out");
  to_file.make_room_for_parts();
  std::string expected;
  for (int k = 0; k < 12; ++k) {
    std::string text(static_cast<size_t>(1000 + 97000 * k), static_cast<char>('a' + k));
    text[0] = '\n';
    to_file.append_part(text, true);
    to_file.mark_whole();
    expected += text;
  }
  to_file.close();
  std::rewind(f);
  std::string written(expected.size() + 10, '\0');
  written.resize(std::fread(written.data(), 1, written.size(), f));
  std::fclose(f);
  EXPECT_TRUE(written == expected + "\n") << written.size() << " bytes against " << expected.size() + 1;

  // A first part with no record leaves the file without one: no final line feed.
  Report empty;
  part.start_part(true);
  empty.append_part(part.problem_text(), part.any_record());
  empty.close();
  EXPECT_EQ(empty.text(), "");
}
