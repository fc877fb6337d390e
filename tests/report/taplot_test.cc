/*
 * Tests TAPLOT, which prints a table of the eccentricity limits and the initial and final
 * eccentricities at eleven stations, and then a plot with one 121-cell line per station. After the
 * plot come the hold-down distance and the number of top strands. The fixture moves every plotted
 * array off the plot. page() runs TAPLOT on a fresh report. plot_cells() finds a station's plot
 * line by its label and returns the cells after it. PLOTLN is the scratch line that TAPLOT draws
 * into, and it must be blank again after each call.
 */
#include "report/taplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

// 121 plot cells, blank but for the given (cell, symbol) marks.
std::string cells(std::initializer_list<std::pair<int, char>> marks) {
  std::string c = sp(121);
  for (auto [k, ch] : marks) c[static_cast<size_t>(k - 1)] = ch;
  return c;
}

struct TaplotFixture : ::testing::Test {
  Deck deck;
  Prestress ps;
  Pattern pat;
  PlotLine PLOTLN;

  void SetUp() override {
    PLOTLN.fill(' ');
    // Every eccentricity off the plot unless a test places it.
    for (auto* a : {&pat.LIM.EMAX, &pat.LIM.EMIN, &pat.EINI, &pat.EFIN}) a->fill(-5.0f);
  }

  std::string page() {
    Report report;
    TAPLOT(deck, ps, pat, PLOTLN, report);
    report.close();
    return report.text();
  }

  // The 121 cells printed on the plot line of station s.
  std::string plot_cells(int s) {
    const std::string text = page();
    char label[16];
    // Station s is labelled (s - 1) / 20, so s = 1 prints "* 0.00 L *". The label plus its leading
    // line feed is 11 characters, and that is what the substr skips.
    std::snprintf(label, sizeof label, "\n*%5.2f L *", static_cast<double>(s - 1) / 20.0);
    const size_t at = text.find(label);
    EXPECT_NE(at, std::string::npos) << label;
    // An empty result turns a missing label into a failed comparison instead of a substr on npos.
    return at == std::string::npos ? "" : text.substr(at + 11, 121);
  }
};

TEST_F(TaplotFixture, WholePage) {
  ps.SIT = -0.2f;     // psi labels: truncated
  ps.SIB = 3.0f;      // rounded
  ps.SFT = 2.4f;      // rounded
  ps.SFB = -0.4243f;  // truncated
  pat.LIM.EMXSIT.fill(12.5f);
  pat.LIM.EMXSIB.fill(11.0f);
  pat.EINI.fill(6.0f);   // cell 31
  pat.EFIN.fill(4.0f);   // cell 21
  pat.LIM.EMNSFT.fill(1.25f);
  pat.LIM.EMNSFB.fill(2.0f);
  pat.LIM.EMAX.fill(10.0f);  // cell 51
  pat.LIM.EMIN.fill(2.0f);   // cell 11
  pat.HDIST = 12.3f;
  deck.NST = 4;

  auto row = [](const char* label, const char* first, const char* rest) {
    std::string r = std::string("\n\n") + label + first;
    for (int k = 0; k < 10; ++k) r += rest;
    return r;
  };
  std::string expect =
      "\n" + sp(24) + "MAXIMUM, ACTUAL AND MINIMUM ECCENTRICITIES(INCHES)AT SPAN TWENTIETH POINTS" +
      "\n\n" + sp(5) + "ITEM" + sp(16) +
      "BRNG     0.05 L    0.10 L    0.15 L    0.20 L    0.25 L    0.30 L    0.35 L    0.40 L    "
      "0.45 L    0.50 L" +
      row("MAX ECC, SIT= -200", "      12.500", "    12.500") +
      row("MAX ECC, SIB= 3000", "      11.000", "    11.000") +
      row("INITIAL ECCENTRICITY", "     6.000", "     6.000") +
      row("FINAL   ECCENTRICITY", "     4.000", "     4.000") +
      row("MIN ECC, SFT= 2400", "       1.250", "     1.250") +
      row("MIN ECC, SFB= -424", "       2.000", "     2.000") +
      "\n\n\n\n*  SPAN  *  *  *  *  *  *  *  *  *  *  *  *  *  *  * ECCENTRICITY PLOT (INCHES) *  *  "
      "*  *  *  *  *  *  *  *  *  *  *  *  *  *  * *" +
      "\n" + sp(60) + "1    1    1    1    1    1    1    1    1    1    2    2    2    2    2" +
      "\n* POINTS *0....1....2....3....4....5....6....7....8....9....0....1....2....3....4....5...."
      "6....7....8....9....0....1....2....3....4";
  // Cell 1 stands for 0 in and each cell adds 0.2 in. So 2 goes to cell 11, 4 to 21, 6 to 31 and
  // 10 to 51.
  const std::string line = cells({{11, '*'}, {21, '+'}, {31, 'I'}, {51, '*'}});
  const char* labels[] = {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                          "0.30", "0.35", "0.40", "0.45", "0.50"};
  for (const char* l : labels) expect += std::string("\n\n* ") + l + " L *" + line;
  expect +=
      "\n\n*  *  *  *      * = MAX. AND MIN. ECCENTRICITY, + = ACTUAL ECCENTRICITY, HOLD-DOWN "
      "POINT IS 12.25 FEET FROM CENTER LINE OF SPAN"
      "\n\n\n    STRAND ARRANGEMENT (TOP STRANDS NOT SHOWN)=  4\n";
  EXPECT_EQ(page(), expect);
  for (int c = 1; c <= 121; ++c) EXPECT_EQ(PLOTLN(c), ' ') << c;
}

// Values round to the nearest cell. For example, 0.09 goes to cell 1, 0.1 to cell 2 and -0.1 to
// cell 1. Values that fall outside cells 1 to 121 mark nothing: -0.3, 24.1, NaN, 1e30 and
// -infinity.
TEST_F(TaplotFixture, CellOfAnEccentricity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float e;
    int cell;  // 0: not marked
  } cases[] = {{0.0f, 1},    {0.09f, 1}, {0.1f, 2}, {-0.1f, 1}, {-0.3f, 0}, {24.0f, 121},
               {24.1f, 0},   {nan, 0},   {1e30f, 0}, {-inf, 0}, {12.0f, 61}};
  int s = 1;
  for (const Case& c : cases) pat.EFIN(s++) = c.e;
  s = 1;
  for (const Case& c : cases) {
    const std::string want = c.cell == 0 ? cells({}) : cells({{c.cell, '+'}});
    EXPECT_EQ(plot_cells(s), want) << "e = " << c.e;
    ++s;
  }
}

// The marks are drawn in the order limits "*", then "I", then "+", so a later mark in the same
// cell wins. A value of 5 in falls in cell 26.
TEST_F(TaplotFixture, LaterMarkReplacesEarlier) {
  pat.EINI(1) = 5.0f, pat.EFIN(1) = 5.0f;          // I then + : "+"
  pat.LIM.EMAX(2) = 5.0f, pat.EFIN(2) = 5.0f;      // * then + : "+"
  pat.LIM.EMAX(3) = 5.0f, pat.EINI(3) = 5.0f;      // * then I : "I"
  pat.LIM.EMAX(4) = 5.0f, pat.LIM.EMIN(4) = 5.0f;  // both limits: "*"
  EXPECT_EQ(plot_cells(1), cells({{26, '+'}}));
  EXPECT_EQ(plot_cells(2), cells({{26, '+'}}));
  EXPECT_EQ(plot_cells(3), cells({{26, 'I'}}));
  EXPECT_EQ(plot_cells(4), cells({{26, '*'}}));
  for (int c = 1; c <= 121; ++c) EXPECT_EQ(PLOTLN(c), ' ') << c;
}

TEST_F(TaplotFixture, HoldDownToNearestQuarterFoot) {
  // The distance prints to the nearest quarter foot: 12.3 becomes 12.25 and 12.4 becomes 12.50.
  for (auto [hdist, printed] : {std::pair{12.3f, "12.25"}, std::pair{12.4f, "12.50"},
                                std::pair{0.0f, " 0.00"}}) {
    pat.HDIST = hdist;
    EXPECT_NE(page().find(std::string("POINT IS ") + printed + " FEET"), std::string::npos)
        << hdist;
  }
}

}  // namespace
