#include "report/arrang.h"

#include <algorithm>

#include "io/numeric.h"

float draped_end_height(const Deck& deck, const Pattern& pat, int r) {
  return pat.YDRP(r, 1) + (pat.YDRP(r, 1) - pat.YDRP(r, 2)) * deck.XDIST / (deck.LENGTH * 0.05f);
}

namespace {

// Elevation cell of a strand height y (in): two cells per inch, cell 1 at
// 0 in, cell 121 at 60 in. Returns 0 when the height falls off the ruler
// (NaN and huge values included).
int elevation_cell(float y) {
  const int c = ITRUNC(2.0f * y + 1.5f);
  return (0 < c && c < NCELLS + 1) ? c : 0;
}

// Marks the straight (or debonded) and the draped strands of row r at one
// height each on the elevation line.
void mark_row(const Deck& deck, const Pattern& pat, int r, float ystr, int ndbst, float ydrp,
              PlotLine& PLOTLN) {
  if (pat.NSACT(r) - deck.NDRAPE(r) != 0) {
    const int c = elevation_cell(ystr);
    if (c != 0) PLOTLN(c) = ndbst == 0 ? '+' : 'D';
  }
  if (deck.NDRAPE(r) != 0) {
    const int c = elevation_cell(ydrp);
    if (c != 0) PLOTLN(c) = 'R';
  }
}

}  // namespace

void ARRANG(Deck& deck, const Pattern& pat, PlotLine& PLOTLN, Report& report) {
  // A design that both debonds and drapes shows no raised strands.
  if (deck.ANALYSIS == 0 && deck.DEBOND == 1 && deck.DRAPED == 1) {
    for (int r = 1; r <= 11; ++r) deck.NDRAPE(r) = 0;
  }

  static const Layout kRow(R"L("0", 4X, 20A2)L");
  const int nrows = std::clamp(pat.NROWS, 0, NROWMAX);
  for (int k = 1; k <= nrows; ++k) {
    const int r = nrows + 1 - k;  // top row first
    const int n = pat.NSACT(r);
    const int d = deck.NDRAPE(r);
    const int b1 = deck.NDEB1(r);
    const int b2 = deck.NDEB2(r);
    const int m = n - d - b2 - b1;  // straight bonded strands

    // Cells marked on this line, so that all of them are blanked again even
    // when inconsistent row data reach beyond the row's own cells.
    int lo = NCELLS + 1, hi = 0;
    auto mark = [&](int first, int last, char sym) {
      for (int c = first; c <= last; ++c) {
        if (c < 1 || c > NCELLS) continue;
        PLOTLN(c) = sym;
        lo = std::min(lo, c);
        hi = std::max(hi, c);
      }
    };

    // The row is centred on cells 10 and 11, one cell for every second
    // strand: straight, debonded, raised, debonded, straight.
    const int a = 11 - n / 2;
    const int z = 21 - a;
    int p = a;
    if (m != 0) {
      p = a + m / 2;
      mark(a, p - 1, '+');
    }
    int q = p;
    if (b1 + b2 != 0) {
      q = p + b2 / 2 + b1 / 2;
      mark(p, q - 1, 'D');
    }
    const int t = z - (n - d) / 2;
    if (d != 0) mark(q, t, 'R');
    int u = t;
    if (b1 + b2 != 0) {
      u = t + b2 / 2 + b1 / 2;
      mark(t + 1, u, 'D');
    }
    if (m != 0) mark(u + 1, u + m / 2, '+');

    report.write(kRow, slice(PLOTLN, 1, 20));

    lo = std::max(std::min(lo, a), 1);
    hi = std::min(std::max(hi, z), NCELLS);
    for (int c = lo; c <= hi; ++c) PLOTLN(c) = ' ';
  }
}

void ARRANG1(const Deck& deck, const Pattern& pat, PlotLine& PLOTLN, Report& report) {
  static const Layout kHead(R"L("1", /, /, " *  SPAN  *  *  *  *  *  *  *  *  *  *  *  *  *  *  *STRAND ARRANGEMENT (INCHES) *  *  *  *  *  *  *  *  *  *  *  *  *  *  *  *  * *", /, 31X, "1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3 3 3 3 3 3 3 3 3 4 4 4 4 4 4 4 4 4 4 5 5 5 5 5 5 5 5 5 5 6", /, " * POINTS *0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0")L");
  static const Layout kEnd(R"L(/, "0", "*  END   *", 121A1)L");
  static const Layout kBrng(R"L("0", "*  BRNG  *", 121A1)L");
  static const Layout kStationLine(R"L(/, /, "0", "*", F5.2, " L *", 121A1)L");
  report.write(kHead);

  const int nrows = std::clamp(pat.NROWS, 0, NROWMAX);

  // End of the beam (the deck checks make XDIST positive).
  if (deck.XDIST > 0.0f) {
    for (int r = 1; r <= nrows; ++r) {
      const float ye = deck.NDRAPE(r) != 0 ? draped_end_height(deck, pat, r) : 0.0f;
      mark_row(deck, pat, r, pat.YSTR(r, 1), pat.NDBST(r, 1), ye, PLOTLN);
    }
    report.write(kEnd, PLOTLN);
    PLOTLN.fill(' ');
  }

  // Stations, rows from the top; beyond the hold-down point the draped
  // strands' "R" lies on the row's own mark.
  for (int s = 1; s <= NSTATIONS; ++s) {
    for (int r = nrows; r >= 1; --r)
      mark_row(deck, pat, r, pat.YSTR(r, s), pat.NDBST(r, s), pat.YDRP(r, s), PLOTLN);
    if (s == 1)
      report.write(kBrng, PLOTLN);
    else
      report.write(kStationLine, static_cast<float>(s - 1) / 20.0f, PLOTLN);
    PLOTLN.fill(' ');
  }
}

void ARRANG2(Deck& deck, Prestress& ps, const Pattern& pat, Results& res, Report& report) {
  static const Layout kHead(R"L("1", /, /, 49X, "FINAL STRAND ARRANGEMENT AT END", /, /, 1X, "       TOTAL", /, 1X, "ROW  ", "  #STRDS * VER DIST-STRAIGHT STRDS * #RAISED STRDS   ", "VER DIST-RAISED STRDS * #DEB 1   DEB LENGTH 1 * #DEB 2", "   DEB LENGTH 2")L");
  static const Layout kSeparator(R"L(/, 15X, "*", 25X, "*", 39X, "*", 23X, "*")L");
  static const Layout kRow(R"L(/, 1X, I2, 6X, I2, 4X, "*", 10X, F7.3, 8X, "*", 6X, I2, 16X, F7.3, 8X, "*", 3X, I2, 8X, F7.2, "L", 2X, "*", 4X, I2, 8X, F7.2, "L")L");
  static const Layout kTop(R"L(/, /, 1X, "TOP", 5X, I2, 14X, F7.3)L");
  static const Layout kLengths(R"L(/, /, /, /, 1X, "INITIAL TRANSFER LENGTH =", F6.3, " FT", /, /, 1X, "FINAL TRANSFER LENGTH   =", F6.3, " FT", /, /, 1X, "DEVELOPMENT LENGTH      =", F6.3, " FT")L");
  static const Layout kTopLosses(R"L(/, /, "0", "   LOSSES (KSI)", /, " TOP STRANDS INITIAL LOSSES=", F7.3, 3X, "TOP STRANDS ADDITIONAL LOSSES=", F7.3, 3X, "TOP STRANDS FINAL LOSSES=", F7.3)L");
  static const Layout kBotLosses(R"L(/, " BOT STRANDS INITIAL LOSSES=", F7.3, 3X, "BOT STRANDS ADDITIONAL LOSSES=", F7.3, 3X, "BOT STRANDS FINAL LOSSES=", F7.3)L");
  static const Layout kTotal(R"L(/, " TOTAL LOSSES FOR ALL STRANDS=", F7.3)L");

  report.write(kHead);
  const int nrows = std::clamp(pat.NROWS, 0, NROWMAX);
  for (int r = 1; r <= nrows; ++r) {
    // Height of the raised strands at the end of the beam.
    const float yr = deck.NDRAPE(r) != 0 ? draped_end_height(deck, pat, r) : 0.0f;
    report.write(kSeparator);
    report.write(kRow, r, pat.NSACT(r), pat.YSTR(r, 1), deck.NDRAPE(r), yr, deck.NDEB1(r),
                 deck.DEBLEN1(r), deck.NDEB2(r), deck.DEBLEN2(r));
  }

  if (deck.NST != 0) {
    report.write(kTop, deck.NST, deck.DB - deck.TCL);
    // Top strands with neither debonding nor draping: no lengths are shown,
    // and none are kept.
    if (deck.DRAPED == 0 && deck.DEBOND == 0) {
      ps.ITLEN = 0.0f;
      ps.FTLEN = 0.0f;
      deck.DLENGTH = 0.0f;
    }
  }
  report.write(kLengths, ps.ITLEN, ps.FTLEN, deck.DLENGTH);

  report.write(kTopLosses, ps.INILT, ps.ADDLT, ps.FINLT);
  report.write(kBotLosses, ps.INILB, ps.ADDLB, ps.FINLB);
  // Final loss averaged over the bottom strands at midspan and the top strands.
  const float NST = static_cast<float>(deck.NST);
  res.FINLAVG = (pat.NBOTR(NSTATIONS) * ps.FINLB + NST * ps.FINLT) / (pat.NBOTR(NSTATIONS) + NST);
  report.write(kTotal, res.FINLAVG);
}
