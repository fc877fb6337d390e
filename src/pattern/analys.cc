// Analysis of a strand pattern fixed by the engineer.
//
// Three development states are carried side by side: initial (initial
// transfer length, release stresses), final (final transfer length, service
// stresses) and development (development length, strength). For each state
// the strands not yet effective near the beam end and past the end of their
// debonding are discounted row by row; the eccentricity of what remains is
// compared with the band the allowable stresses permit at each station.
#include "pattern/analys.h"

#include <cmath>

#include "io/numeric.h"
#include "pattern/check.h"
#include "pattern/geometry.h"
#include "pattern/strlay.h"

namespace {

// True when `value` lies beyond `limit` on the failing side (above it for
// `above`, below it otherwise). A limit or value that is undefined (a station
// without effective bottom strands) never fails.
bool outside(float value, float limit, bool above) {
  if (!std::isfinite(value) || !std::isfinite(limit)) return false;
  return above ? value > limit : value < limit;
}

}  // namespace

bool ANALYS(Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps, Pattern& pat,
            Report& report, int& PSTATUS) {
  static const Layout kNotMet(
      R"L("0", /, /, 2X, " *****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT ", F3.2, "L WERE NOT MET ")L");
  static const Layout kFinalLong(R"L("0", /, /, " FINAL TRANSFER LENGTH TO LONG")L");
  static const Layout kInitialLong(R"L("0", /, /, " INITIAL TRANSFER LENGTH TO LONG")L");
  static const Layout kDevelLong(R"L("0", /, /, " DEVELOPMENT LENGTH TO LONG")L");

  const float LENGTH = deck.LENGTH;
  const float ITLEN = ps.ITLEN;
  const float FTLEN = ps.FTLEN;
  const float DLENGTH = deck.DLENGTH;
  const float ASB = deck.ASB;
  const float AST = deck.AST;
  const float YB = sec.YB;
  // Height of the top strands above the beam bottom, in.
  const float YTOPS = deck.DB - deck.TCL;

  // 1. Entry. Debonded strands given at all (before the layout may clear them).
  bool ANYDEB = false;
  for (int r = 1; r <= NROWMAX; ++r)
    if (deck.NDEB1(r) != 0 || deck.NDEB2(r) != 0) ANYDEB = true;
  PSTATUS = PATTERN_FOUND;
  STRLAY(deck, pat);
  const int NROWS = pat.NROWS;

  // 2. First pass: every bonded strand fully effective, from midspan towards
  // the bearing until the bonded eccentricity leaves its band.
  EccLimits first;
  const CheckCounts bonded{pat.NBOTR, pat.NTOPR, pat.NBOTI, pat.NTOPI};
  for (int s = NSTATIONS; s >= 1; --s) {
    const float nb = static_cast<float>(pat.NBOTS(s));
    const float nt = static_cast<float>(pat.NTOPST(s));
    pat.NBOTD(s) = pat.NBOTI(s) = pat.NBOTR(s) = nb;
    pat.NTOPD(s) = pat.NTOPI(s) = pat.NTOPR(s) = nt;
    float sum = 0.0f;
    for (int r = 1; r <= NROWMAX; ++r) {
      sum += ASB * (deck.NDRAPE(r) * pat.YDRP(r, s) +
                    (pat.NBOND(r, s) - deck.NDRAPE(r)) * pat.YSTR(r, s));
    }
    const float M = deck.RBFPU * deck.BFPU * sum +
                    deck.RTFPU * deck.TFPU * AST * pat.NTOPST(s) * YTOPS;
    pat.EBOND(s) = YB - M / (deck.RBFPU * deck.BFPU * ASB * pat.NBOTS(s) +
                             deck.RTFPU * deck.TFPU * AST * pat.NTOPST(s));
    CHECK(s, bonded, deck, sec, le, ps, first);
    if (outside(pat.EBOND(s), first.EMAX(s), true) || outside(pat.EBOND(s), first.EMIN(s), false))
      break;
  }

  // 3. Lengths in twentieth-points of the span.
  const int KFT = STEPCOUNT(FTLEN, LENGTH);
  if (KFT == STEPS_TOO_LONG) {
    report.write(kFinalLong);
    return false;
  }
  const int KIT = STEPCOUNT(ITLEN, LENGTH);
  if (KIT == STEPS_TOO_LONG) {
    report.write(kInitialLong);
    return false;
  }
  const int KDL = STEPCOUNT(DLENGTH, LENGTH);
  if (KDL == STEPS_TOO_LONG) {
    report.write(kDevelLong);
    return false;
  }
  // Debonded strands develop over twice the development length.
  int KDL2 = KDL;
  if (deck.DEBOND != 0 && ANYDEB) {
    KDL2 = STEPCOUNT(2.0f * DLENGTH, LENGTH);
    if (KDL2 == STEPS_TOO_LONG) {
      report.write(kDevelLong);
      return false;
    }
  }
  // An initial transfer length of at least 0.001 ft is present.
  const bool ITLON = ITRUNC(1000.0f * ITLEN) != 0;

  // 4. Debonded strands past the end of their debonding, developing linearly
  // over at most five twentieth-points.
  RowsByStations<float> DEFI, DEFF, DEFD;
  RowsByStations<float> RI1, RF1, RD1, RI2, RF2, RD2;
  const RampLengths lengths{LENGTH, FTLEN, DLENGTH, ITLEN, KFT, KDL2, KIT, ITLON};
  auto ramps = [&](const RowsByStations<int>& NEND, const Ramps& out) {
    for (int r = 1; r <= NROWS; ++r)
      for (int s = 1; s <= 10; ++s)
        if (NEND(r, s) != 0) DEBOND_RAMPS(r, s, NEND(r, s), lengths, out, &report);
  };
  ramps(pat.NEND1, Ramps{RF1, RD1, RI1});
  ramps(pat.NEND2, Ramps{RF2, RD2, RI2});

  // 5. Strands bonded from the beam end, not yet effective within the
  // development and transfer lengths. The counts handed to DEVEL are the
  // bonded strands; only their bearing values are read.
  RowsByStations<float> NSTI, NSTF, NSTD;  // effective straight strands
  RowsByStations<float> NDRI, NDRF, NDRD;  // effective draped strands
  RowsByStations<float> QF;
  // The top strands start fully effective; this is done together with the
  // row counts, so that without rows in use they are left as they were.
  for (int r = 1; r <= NROWS; ++r) {
    for (int s = 1; s <= NSTATIONS; ++s) {
      const float nt = static_cast<float>(pat.NTOPST(s));
      pat.NTOPF(s) = pat.NTOPD(s) = pat.NTOPI(s) = nt;
      const float b = static_cast<float>(pat.NBOND(r, s));
      QF(r, s) = NSTI(r, s) = NSTD(r, s) = b;
    }
  }
  DEVEL(NROWS, NSTD, deck.XDIST, DLENGTH, DEFD, pat.NTOPD, pat.NTOPST, LENGTH, KDL, report);
  DEVEL(NROWS, QF, deck.XDIST, FTLEN, DEFF, pat.NTOPF, pat.NTOPST, LENGTH, KFT, report);
  if (ITLON)
    DEVEL(NROWS, NSTI, deck.XDIST, ITLEN, DEFI, pat.NTOPI, pat.NTOPST, LENGTH, KIT, report);

  // 6. Effective strands per row and station. The undeveloped end strands
  // are shared between draped and straight strands in proportion; those past
  // the end of debonding are all straight.
  pat.NBOTD.fill(0.0f);
  pat.NBOTF.fill(0.0f);
  pat.NBOTI.fill(0.0f);
  for (int s = 1; s <= NSTATIONS; ++s) {
    for (int r = 1; r <= NROWS; ++r) {
      if (pat.NSACT(r) == pat.NDBST(r, s)) {
        // Every strand of the row debonded here (or an empty row).
        NSTF(r, s) = NDRF(r, s) = NSTI(r, s) = NDRI(r, s) = NSTD(r, s) = NDRD(r, s) = 0.0f;
      } else {
        const float b = static_cast<float>(pat.NBOND(r, s));
        const float d = static_cast<float>(deck.NDRAPE(r));
        const float nbond = static_cast<float>(pat.NSACT(r) - pat.NDBST(r, s));
        NDRF(r, s) = d - d * (DEFF(r, s) / b);
        NSTF(r, s) = nbond - (DEFF(r, s) + RF1(r, s) + RF2(r, s)) - NDRF(r, s);
        NDRD(r, s) = d - d * (DEFD(r, s) / b);
        NSTD(r, s) = nbond - (DEFD(r, s) + RD1(r, s) + RD2(r, s)) - NDRD(r, s);
        NDRI(r, s) = d - d * (DEFI(r, s) / b);
        NSTI(r, s) = nbond - (DEFI(r, s) + RI1(r, s) + RI2(r, s)) - NDRI(r, s);
      }
      pat.NBOTF(s) += NSTF(r, s) + NDRF(r, s);
      pat.NBOTD(s) += NSTD(r, s) + NDRD(r, s);
      pat.NBOTI(s) += NSTI(r, s) + NDRI(r, s);
    }
  }

  // 7. Eccentricities of the effective strands: the developed strand areas
  // (strength) and the prestress forces at release and in service.
  const float FB = deck.RBFPU * deck.BFPU;  // jacking stress of a bottom strand, ksi
  const float FT = deck.RTFPU * deck.TFPU;  // jacking stress of a top strand, ksi
  for (int s = 1; s <= NSTATIONS; ++s) {
    float sumD = 0.0f, sumF = 0.0f, sumI = 0.0f;
    for (int r = 1; r <= NROWS; ++r) {
      sumD += ASB * (NSTD(r, s) * pat.YSTR(r, s) + NDRD(r, s) * pat.YDRP(r, s));
      sumF += ASB * (NSTF(r, s) * pat.YSTR(r, s) + NDRF(r, s) * pat.YDRP(r, s));
      sumI += ASB * (NSTI(r, s) * pat.YSTR(r, s) + NDRI(r, s) * pat.YDRP(r, s));
    }
    pat.AYDEV(s) = sumD + AST * YTOPS * pat.NTOPD(s);
    pat.EDEV(s) = YB - pat.AYDEV(s) / (AST * pat.NTOPD(s) + ASB * pat.NBOTD(s));
    pat.EFIN(s) = YB - (FB * sumF + FT * AST * YTOPS * pat.NTOPF(s)) /
                           (FT * AST * pat.NTOPF(s) + FB * ASB * pat.NBOTF(s));
    pat.EINI(s) = YB - (FB * sumI + FT * AST * YTOPS * pat.NTOPI(s)) /
                           (FT * AST * pat.NTOPI(s) + FB * ASB * pat.NBOTI(s));
  }

  // 8. Limits of the effective pattern.
  const CheckCounts effective{pat.NBOTF, pat.NTOPF, pat.NBOTI, pat.NTOPI};
  for (int s = NSTATIONS; s >= 1; --s) CHECK(s, effective, deck, sec, le, ps, pat.LIM);

  // 9. Eccentricity requirement: only the first failing station, counted
  // from midspan, is reported.
  for (int s = NSTATIONS; s >= 1; --s) {
    if (outside(pat.EINI(s), pat.LIM.EMAX(s), true) ||
        outside(pat.EFIN(s), pat.LIM.EMIN(s), false)) {
      report.write(kNotMet, 0.05f * static_cast<float>(s - 1));
      break;
    }
  }
  return true;
}
