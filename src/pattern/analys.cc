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
#include "pattern/outside.h"
#include "pattern/strlay.h"

namespace {


// Lengths in twentieth-points of the span.
struct Steps {
  int KFT = 0, KIT = 0, KDL = 0, KDL2 = 0;
  bool ITLON = false;  // an initial transfer length of at least 0.001 ft is present
};

// Effective strands of each row and station for the three states, split
// into straight and draped strands, and the strands bonded from the beam
// end and past the debond ends not yet effective.
struct Effective {
  RowsByStations<float> DEFI, DEFF, DEFD;
  RowsByStations<float> RI1, RF1, RD1, RI2, RF2, RD2;
  RowsByStations<float> NSTI, NSTF, NSTD;  // effective straight strands
  RowsByStations<float> NDRI, NDRF, NDRD;  // effective draped strands
};

// First pass: every bonded strand fully effective, from midspan towards the
// bearing until the bonded eccentricity leaves its band.
void bonded_pass(const Deck& deck, const Section& sec, const LoadEffects& le,
                 const Prestress& ps, Pattern& pat) {
  const float ASB = deck.ASB;
  const float AST = deck.AST;
  // Height of the top strands above the beam bottom, in.
  const float YTOPS = deck.DB - deck.TCL;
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
    pat.EBOND(s) = sec.YB - M / (deck.RBFPU * deck.BFPU * ASB * pat.NBOTS(s) +
                                 deck.RTFPU * deck.TFPU * AST * pat.NTOPST(s));
    CHECK(s, bonded, deck, sec, le, ps, first);
    if (outside(pat.EBOND(s), first.EMAX(s), true) || outside(pat.EBOND(s), first.EMIN(s), false))
      break;
  }
}

// Step counts of the three lengths (and of twice the development length for
// debonded strands). A length too long for half the span prints its
// message and gives false.
bool step_counts(const Deck& deck, const Prestress& ps, bool ANYDEB, Report& report, Steps& k) {
  static const Layout kFinalLong(R"L("0", /, /, " FINAL TRANSFER LENGTH TO LONG")L");
  static const Layout kInitialLong(R"L("0", /, /, " INITIAL TRANSFER LENGTH TO LONG")L");
  static const Layout kDevelLong(R"L("0", /, /, " DEVELOPMENT LENGTH TO LONG")L");
  const float LENGTH = deck.LENGTH;
  const float DLENGTH = deck.DLENGTH;
  k.KFT = STEPCOUNT(ps.FTLEN, LENGTH);
  if (k.KFT == STEPS_TOO_LONG) {
    report.write(kFinalLong);
    return false;
  }
  k.KIT = STEPCOUNT(ps.ITLEN, LENGTH);
  if (k.KIT == STEPS_TOO_LONG) {
    report.write(kInitialLong);
    return false;
  }
  k.KDL = STEPCOUNT(DLENGTH, LENGTH);
  if (k.KDL == STEPS_TOO_LONG) {
    report.write(kDevelLong);
    return false;
  }
  // Debonded strands develop over twice the development length.
  k.KDL2 = k.KDL;
  if (deck.DEBOND != 0 && ANYDEB) {
    k.KDL2 = STEPCOUNT(2.0f * DLENGTH, LENGTH);
    if (k.KDL2 == STEPS_TOO_LONG) {
      report.write(kDevelLong);
      return false;
    }
  }
  k.ITLON = ITRUNC(1000.0f * ps.ITLEN) != 0;
  return true;
}

// Debonded strands past the end of their debonding, developing linearly
// over at most five twentieth-points.
void debond_ramps(const Deck& deck, const Prestress& ps, const Pattern& pat, const Steps& k,
                  Effective& e, Report& report) {
  const RampLengths lengths{deck.LENGTH, ps.FTLEN, deck.DLENGTH, ps.ITLEN,
                            k.KFT, k.KDL2, k.KIT, k.ITLON};
  auto ramps = [&](const RowsByStations<int>& NEND, const Ramps& out) {
    for (int r = 1; r <= pat.NROWS; ++r)
      for (int s = 1; s <= 10; ++s)
        if (NEND(r, s) != 0) DEBOND_RAMPS(r, s, NEND(r, s), lengths, out, &report);
  };
  ramps(pat.NEND1, Ramps{e.RF1, e.RD1, e.RI1});
  ramps(pat.NEND2, Ramps{e.RF2, e.RD2, e.RI2});
}

// Strands bonded from the beam end, not yet effective within the
// development and transfer lengths. The counts handed to DEVEL are the
// bonded strands; only their bearing values are read.
void end_deficits(const Deck& deck, const Prestress& ps, Pattern& pat, const Steps& k,
                  Effective& e, Report& report) {
  const int NROWS = pat.NROWS;
  RowsByStations<float> QF;
  // The top strands start fully effective; this is done together with the
  // row counts, so that without rows in use they are left as they were.
  for (int r = 1; r <= NROWS; ++r) {
    for (int s = 1; s <= NSTATIONS; ++s) {
      const float nt = static_cast<float>(pat.NTOPST(s));
      pat.NTOPF(s) = pat.NTOPD(s) = pat.NTOPI(s) = nt;
      const float b = static_cast<float>(pat.NBOND(r, s));
      QF(r, s) = e.NSTI(r, s) = e.NSTD(r, s) = b;
    }
  }
  const float XDIST = deck.XDIST;
  const float LENGTH = deck.LENGTH;
  DEVEL(NROWS, e.NSTD, XDIST, deck.DLENGTH, e.DEFD, pat.NTOPD, pat.NTOPST, LENGTH, k.KDL, report);
  DEVEL(NROWS, QF, XDIST, ps.FTLEN, e.DEFF, pat.NTOPF, pat.NTOPST, LENGTH, k.KFT, report);
  if (k.ITLON)
    DEVEL(NROWS, e.NSTI, XDIST, ps.ITLEN, e.DEFI, pat.NTOPI, pat.NTOPST, LENGTH, k.KIT, report);
}

// Effective strands per row and station. The undeveloped end strands are
// shared between draped and straight strands in proportion; those past the
// end of debonding are all straight.
void effective_strands(const Deck& deck, Pattern& pat, Effective& e) {
  pat.NBOTD.fill(0.0f);
  pat.NBOTF.fill(0.0f);
  pat.NBOTI.fill(0.0f);
  for (int s = 1; s <= NSTATIONS; ++s) {
    for (int r = 1; r <= pat.NROWS; ++r) {
      if (pat.NSACT(r) == pat.NDBST(r, s)) {
        // Every strand of the row debonded here (or an empty row).
        e.NSTF(r, s) = e.NDRF(r, s) = e.NSTI(r, s) = e.NDRI(r, s) = e.NSTD(r, s) =
            e.NDRD(r, s) = 0.0f;
      } else {
        const float b = static_cast<float>(pat.NBOND(r, s));
        const float d = static_cast<float>(deck.NDRAPE(r));
        const float nbond = static_cast<float>(pat.NSACT(r) - pat.NDBST(r, s));
        e.NDRF(r, s) = d - d * (e.DEFF(r, s) / b);
        e.NSTF(r, s) = nbond - (e.DEFF(r, s) + e.RF1(r, s) + e.RF2(r, s)) - e.NDRF(r, s);
        e.NDRD(r, s) = d - d * (e.DEFD(r, s) / b);
        e.NSTD(r, s) = nbond - (e.DEFD(r, s) + e.RD1(r, s) + e.RD2(r, s)) - e.NDRD(r, s);
        e.NDRI(r, s) = d - d * (e.DEFI(r, s) / b);
        e.NSTI(r, s) = nbond - (e.DEFI(r, s) + e.RI1(r, s) + e.RI2(r, s)) - e.NDRI(r, s);
      }
      pat.NBOTF(s) += e.NSTF(r, s) + e.NDRF(r, s);
      pat.NBOTD(s) += e.NSTD(r, s) + e.NDRD(r, s);
      pat.NBOTI(s) += e.NSTI(r, s) + e.NDRI(r, s);
    }
  }
}

// Eccentricities of the effective strands: the developed strand areas
// (strength) and the prestress forces at release and in service.
void eccentricities(const Deck& deck, const Section& sec, Pattern& pat, const Effective& e) {
  const float ASB = deck.ASB;
  const float AST = deck.AST;
  const float YB = sec.YB;
  const float YTOPS = deck.DB - deck.TCL;   // top strands above the beam bottom, in
  const float FB = deck.RBFPU * deck.BFPU;  // jacking stress of a bottom strand, ksi
  const float FT = deck.RTFPU * deck.TFPU;  // jacking stress of a top strand, ksi
  for (int s = 1; s <= NSTATIONS; ++s) {
    float sumD = 0.0f, sumF = 0.0f, sumI = 0.0f;
    for (int r = 1; r <= pat.NROWS; ++r) {
      sumD += ASB * (e.NSTD(r, s) * pat.YSTR(r, s) + e.NDRD(r, s) * pat.YDRP(r, s));
      sumF += ASB * (e.NSTF(r, s) * pat.YSTR(r, s) + e.NDRF(r, s) * pat.YDRP(r, s));
      sumI += ASB * (e.NSTI(r, s) * pat.YSTR(r, s) + e.NDRI(r, s) * pat.YDRP(r, s));
    }
    pat.AYDEV(s) = sumD + AST * YTOPS * pat.NTOPD(s);
    pat.EDEV(s) = YB - pat.AYDEV(s) / (AST * pat.NTOPD(s) + ASB * pat.NBOTD(s));
    pat.EFIN(s) = YB - (FB * sumF + FT * AST * YTOPS * pat.NTOPF(s)) /
                           (FT * AST * pat.NTOPF(s) + FB * ASB * pat.NBOTF(s));
    pat.EINI(s) = YB - (FB * sumI + FT * AST * YTOPS * pat.NTOPI(s)) /
                           (FT * AST * pat.NTOPI(s) + FB * ASB * pat.NBOTI(s));
  }
}

// Limits of the effective pattern and the eccentricity requirement: only
// the first failing station, counted from midspan, is reported.
void verdict(const Deck& deck, const Section& sec, const LoadEffects& le, const Prestress& ps,
             Pattern& pat, Report& report) {
  static const Layout kNotMet(
      R"L("0", /, /, 2X, " *****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT ", F3.2, "L WERE NOT MET ")L");
  const CheckCounts effective{pat.NBOTF, pat.NTOPF, pat.NBOTI, pat.NTOPI};
  for (int s = NSTATIONS; s >= 1; --s) CHECK(s, effective, deck, sec, le, ps, pat.LIM);
  for (int s = NSTATIONS; s >= 1; --s) {
    if (outside(pat.EINI(s), pat.LIM.EMAX(s), true) ||
        outside(pat.EFIN(s), pat.LIM.EMIN(s), false)) {
      report.write(kNotMet, 0.05f * static_cast<float>(s - 1));
      break;
    }
  }
}

}  // namespace

bool ANALYS(Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps, Pattern& pat,
            Report& report, int& PSTATUS) {
  // Debonded strands given at all (before the layout may clear them).
  bool ANYDEB = false;
  for (int r = 1; r <= NROWMAX; ++r)
    if (deck.NDEB1(r) != 0 || deck.NDEB2(r) != 0) ANYDEB = true;
  PSTATUS = PATTERN_FOUND;
  STRLAY(deck, pat);

  bonded_pass(deck, sec, le, ps, pat);
  Steps k;
  if (!step_counts(deck, ps, ANYDEB, report, k)) return false;
  Effective e;
  debond_ramps(deck, ps, pat, k, e, report);
  end_deficits(deck, ps, pat, k, e, report);
  effective_strands(deck, pat, e);
  eccentricities(deck, sec, pat, e);
  verdict(deck, sec, le, ps, pat, report);
  return true;
}
