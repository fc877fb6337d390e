#include "report/taplot.h"

#include "io/numeric.h"

namespace {

// Plot cell of an eccentricity e (in): five cells per inch, cell 1 at 0 in,
// cell 121 at 24 in. Returns 0 when the value falls off the plot (NaN and
// huge values included), so the caller draws nothing.
int plot_cell(float e) {
  const int c = ITRUNC(5.0f * e + 1.5f);
  return (0 < c && c < NCELLS + 1) ? c : 0;
}

}  // namespace

LimitLabels limit_labels(const Prestress& ps) {
  return {ITRUNC(1000.0f * ps.SIT), ITRUNC(1000.0f * ps.SIB + 0.5f), ITRUNC(1000.0f * ps.SFT + 0.5f),
          ITRUNC(1000.0f * ps.SFB)};
}

float hold_down_label(const Pattern& pat) {
  return static_cast<float>(ITRUNC(4.0f * pat.HDIST + 0.5f)) * 0.25f;
}

void TAPLOT(const Deck& deck, const Prestress& ps, const Pattern& pat, PlotLine& PLOTLN,
            Report& report) {
  const EccLimits& lim = pat.LIM;

  // Table of the limits and the pattern's eccentricities; the allowable
  // stresses of the labels in psi (compression limits rounded, tension
  // limits truncated).
  static const Layout kTitle(R"L("0", 24X, "MAXIMUM, ACTUAL AND MINIMUM ECCENTRICITIES(INCHES)AT SPAN TWENTIETH POINTS")L");
  static const Layout kHead(R"L("0", 5X, "ITEM", 16X, "BRNG     0.05 L    0.10 L    0.15 L    0.20 L    0.25 L    0.30 L    0.35 L    0.40 L    0.45 L    0.50 L")L");
  static const Layout kSit(R"L("0", "MAX ECC, SIT=", I5, F12.3, 10F10.3)L");
  static const Layout kSib(R"L("0", "MAX ECC, SIB=", I5, F12.3, 10F10.3)L");
  static const Layout kIni(R"L("0", "INITIAL ECCENTRICITY", 11F10.3)L");
  static const Layout kFin(R"L("0", "FINAL   ECCENTRICITY", 11F10.3)L");
  static const Layout kSft(R"L("0", "MIN ECC, SFT=", I5, F12.3, 10F10.3)L");
  static const Layout kSfb(R"L("0", "MIN ECC, SFB=", I5, F12.3, 10F10.3)L");
  report.write(kTitle);
  report.write(kHead);
  const LimitLabels label = limit_labels(ps);
  report.write(kSit, label.SIT, lim.EMXSIT);
  report.write(kSib, label.SIB, lim.EMXSIB);
  report.write(kIni, pat.EINI);
  report.write(kFin, pat.EFIN);
  report.write(kSft, label.SFT, lim.EMNSFT);
  report.write(kSfb, label.SFB, lim.EMNSFB);

  // Plot heading with the ruler in inches: tens digits above, units below.
  static const Layout kPlotHead(R"L("0", /, /, " *  SPAN  *  *  *  *  *  *  *  *  *  *  *  *  *  *  * ECCENTRICITY PLOT (INCHES) *  *  *  *  *  *  *  *  *  *  *  *  *  *  *  *  * *", /, 61X, "1    1    1    1    1    1    1    1    1    1    2    2    2    2    2", /, " * POINTS *0....1....2....3....4....5....6....7....8....9....0....1....2....3....4....5....6....7....8....9....0....1....2....3....4")L");
  report.write(kPlotHead);

  // One line per station: the limits "*", the initial "I" and the final "+"
  // eccentricity; a later mark overwrites an earlier one in the same cell.
  static const Layout kLine(R"L("0", "*", F5.2, " L *", 121A1)L");
  for (int s = 1; s <= NSTATIONS; ++s) {
    const int cells[4] = {plot_cell(lim.EMAX(s)), plot_cell(lim.EMIN(s)), plot_cell(pat.EINI(s)),
                          plot_cell(pat.EFIN(s))};
    const char marks[4] = {'*', '*', 'I', '+'};
    for (int k = 0; k < 4; ++k)
      if (cells[k] != 0) PLOTLN(cells[k]) = marks[k];
    report.write(kLine, static_cast<float>(s - 1) / 20.0f, PLOTLN);
    for (int c : cells)
      if (c != 0) PLOTLN(c) = ' ';
  }

  // Hold-down point from midspan, to the nearest quarter foot.
  static const Layout kLegend(R"L("0", "*  *  *  *      * = MAX. AND MIN. ECCENTRICITY, + = ACTUAL ECCENTRICITY, HOLD-DOWN POINT IS", F6.2, " FEET FROM CENTER LINE OF SPAN")L");
  report.write(kLegend, hold_down_label(pat));

  static const Layout kArrHead(R"L("0", /, 5X, "STRAND ARRANGEMENT (TOP STRANDS NOT SHOWN)=", I3)L");
  report.write(kArrHead, deck.NST);
}
