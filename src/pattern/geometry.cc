// Strand geometry shared by the pattern analysis, the strand count and the
// pattern design.
//
// Transfer and development lengths: a strand bonded from the end of the
// beam builds up its force linearly over the transfer (or development)
// length: at a distance x from the beam end it is effective in the
// proportion x / length. For every station within the length the strands of
// a row not yet effective are
//     deficit = Q - (Q x) / length
// and the effective top strands are NTOPST(1) x / length. A debonded strand
// does the same from its debond end on.
#include "pattern/geometry.h"

#include <algorithm>

namespace {

// Fractions of the span from the bearing to stations 1..10; single-precision
// constants, so that the station distance is c L + XDIST rounded once.
constexpr float kStationFraction[10] = {0.0f,  0.05f, 0.10f, 0.15f, 0.20f,
                                        0.25f, 0.30f, 0.35f, 0.40f, 0.45f};

// Distance past a debond end, fraction of the span, for the five stations
// over which a debonded strand may take up its force.
constexpr float kRamp[5] = {0.05f, 0.10f, 0.15f, 0.20f, 0.25f};

}  // namespace

void ROW_HEIGHTS(float BCL, float SPAC, Rows<float>& YROW) {
  YROW(1) = BCL;
  for (int k = 2; k <= NROWMAX; ++k) YROW(k) = YROW(k - 1) + SPAC;
}

int FILL_ROWS(int NB, const Rows<int>& NSROW, Rows<int>& NSACT, int& NROWS) {
  const int nclear = NROWS < NROWMAX ? NROWS : NROWMAX;
  for (int k = 1; k <= nclear; ++k) NSACT(k) = 0;
  int total = 0;
  for (int k = 1; k <= NROWMAX; ++k) {
    const int before = total;
    total += NSROW(k);
    if (total >= NB) {
      NSACT(k) = NB - before;
      NROWS = k;
      return k;
    }
    NSACT(k) = NSROW(k);
  }
  return 0;
}

int STEPCOUNT(float length, float LENGTH) {
  float FRAC = 0.05f;
  int k = 1;
  for (;;) {
    const float x = FRAC * LENGTH;
    if (x >= length) return k;
    FRAC = FRAC + 0.05f;
    k = k + 1;
    if (k > 10) return STEPS_TOO_LONG;
  }
}

void DEVEL(int NROWS, const RowsByStations<float>& Q, float XDIST, float length,
           RowsByStations<float>& D, Stations<float>& NT, const Stations<int>& NTOPST,
           float LENGTH, int K, Report& report) {
  static const Layout kTooMuch(R"L("0", /, /, " DEVELOPMENT LENGTH TO MUCH")L");

  for (int i = 1; i <= NROWS; ++i) {
    for (int j = 1; j <= 10; ++j) {
      if (K < j) continue;
      // Distance of station j from the beam end, ft (the bearing is XDIST).
      float x = XDIST;
      if (j > 1) x = kStationFraction[j - 1] * LENGTH + XDIST;
      if (!(x <= length)) continue;
      const float q = Q(i, 1);
      D(i, j) = q - (q * x) / length;
      const float t = static_cast<float>(NTOPST(1));
      NT(j) = t * x / length;
    }
    if (K >= 11) report.write(kTooMuch);
  }
}

void REDUCE_EFFECTIVE(int NROWS, const Span& span, const EndLength& len, RowsByStations<float>& N,
                      RowsByStations<float>& DEF, Stations<float>& NT,
                      const Stations<int>& NTOPST, Report& report) {
  DEVEL(NROWS, N, span.XDIST, len.length, DEF, NT, NTOPST, span.LENGTH, len.K, report);
  for (int r = 1; r <= NROWS; ++r)
    for (int j = 1; j <= NSTATIONS; ++j) N(r, j) = N(r, j) - DEF(r, j);
}

void DEBOND_RAMPS(int r, int E, int ndb, const RampLengths& len, const Ramps& out,
                  Report* report) {
  static const Layout kRowFinal(
      R"L("0", /, /, " DEBONDED STRANDS IN ROW ", I2, " DO NOT FULLY ", "DEVELOPE AT CENTER SPAN WHEN CONSIDERING FINAL TRANSFER ", "LENGTH")L");
  static const Layout kRowDevel(
      R"L("0", /, /, " DEBONDED STRANDS IN ROW ", I2, " DO NOT FULLY ", "DEVELOPE AT CENTER SPAN WHEN CONSIDERING DEVELOPMENT ", "LENGTH")L");
  static const Layout kRowInitial(
      R"L("0", /, /, " DEBONDED STRANDS IN ROW ", I2, " DO NOT FULLY ", "DEVELOPE AT CENTER SPAN WHEN CONSIDERING INITIAL TRANSFER ", "LENGTH")L");
  const float n = static_cast<float>(ndb);
  const float L = len.LENGTH;
  // Linear take-up of the force over each length from the debond end.
  for (int m = 1; m <= 5; ++m) {
    const int t = E + m;
    if (t > NSTATIONS) break;
    const float c = kRamp[m - 1];
    const bool atMidspan = report != nullptr && t == NSTATIONS;
    if (len.KFT > m) {
      out.RF(r, t) = n - (n * c * L) / len.FTLEN;
      if (atMidspan) report->write(kRowFinal, r);
    }
    if (len.KDL2 > m) {
      out.RD(r, t) = n - (n * c * L) / (2.0f * len.DLENGTH);
      if (atMidspan) report->write(kRowDevel, r);
    }
    if (len.initial && len.KIT > m) {
      out.RI(r, t) = n - (n * c * L) / len.ITLEN;
      if (atMidspan) report->write(kRowInitial, r);
    }
  }
}

void DRAPE_ENDS(int T, int NROWS, float DB, float TOPGAP, float SPAC, const Rows<int>& NDRAPE,
                const Rows<float>& YROW, Rows<float>& YDEND) {
  YDEND(T) = DB - TOPGAP;
  for (int r = T + 1; r <= NROWS; ++r) YDEND(r) = YROW(r);
  for (int r = T - 1; r >= 1; --r) YDEND(r) = NDRAPE(r) == 0 ? YROW(r) : YDEND(r + 1) - SPAC;
}

void DRAPE_PROFILE(int NROWS, const Rows<int>& NDRAPE, const Rows<float>& YROW,
                   const Rows<float>& YDEND, float HOLDDOWN, float LENGTH, float XDIST,
                   Rows<float>& RISE, Rows<float>& SLOPE, float& RAISE,
                   RowsByStations<float>& YDRP) {
  float FRAC = 0.0f;  // station's distance from the bearing, fraction of span
  for (int t = 1; t <= NSTATIONS; ++t) {
    if (t > 1) FRAC = FRAC + 0.05f;
    for (int r = 1; r <= NROWS; ++r) {
      if (NDRAPE(r) == 0) {
        RISE(r) = 0.0f;
        SLOPE(r) = 0.0f;
        YDRP(r, t) = YROW(r);
        continue;
      }
      RISE(r) = YDEND(r) - YROW(r);
      RAISE = RISE(r);
      // Fall per inch from the beam end to the hold-down point.
      SLOPE(r) = RISE(r) / ((HOLDDOWN * LENGTH + XDIST) * 12.0f);
      YDRP(r, t) = YROW(r) + RISE(r) - FRAC * SLOPE(r) * LENGTH * 12.0f - SLOPE(r) * XDIST * 12.0f;
      if (HOLDDOWN <= FRAC) YDRP(r, t) = YROW(r);
    }
  }
}
