// The number of strands the beam needs at midspan and, in a design, the
// spread of the bottom strands over the rows: the allowable stresses bracket
// the count, the ultimate strength raises its minimum, and strands are moved
// up or two more added until the eccentricity lies within its limits.
// Counts are strands (totals include the NST top strands), heights and
// eccentricities inches, stresses ksi, forces kips.
#include "prestress/numstr.h"

#include <cmath>

#include "io/numeric.h"
#include "prestress/minmax.h"
#include "strength/ultmom.h"

namespace {

void no_solution(Report& report, int& STATUS) {
  static const Layout kNoSolution(R"L("0", /, /, " NO SOLUTION POSSIBLE")L");
  report.write(kNoSolution);
  STATUS = COUNT_NO_SOLUTION;
}

// Even part of a count, rounding towards zero.
int even(int n) { return 2 * (n / 2); }

// First moment of the bottom strand areas in rows 1..NROWS about the beam
// bottom, in^3.
float first_moment(const Deck& deck, const Pattern& pat) {
  float S = 0.0f;
  const int n = pat.NROWS < NROWMAX ? pat.NROWS : NROWMAX;
  for (int k = 1; k <= n; ++k)
    S = S + static_cast<float>(pat.NSACT(k)) * deck.ASB * deck.YROW(k);
  return S;
}

}  // namespace

void NUMSTR(Deck& deck, const Section& sec, const LiveLoad& ll, const LoadEffects& le,
            Prestress& ps, Pattern& pat, Results& res, Report& report, int& PSTATUS,
            int& STATUS) {
  static const Layout kFcmZero(R"L(" FCM IS EQUAL TO ZERO")L");
  static const Layout kClearZero(R"L(" TCL OR BCL OR SPAC EQUALS ZERO")L");
  const int M = NSTATIONS;  // midspan
  const bool design = deck.ANALYSIS == 0;

  STATUS = COUNT_OK;
  int EXTRA = 0;  // extra top row opened by REARRANGE, 0 for none
  bool ACCEPT = false;

  // Losses given on the loss card, percent of the jacking stress.
  if (deck.ADDBLOSS != 0.0f) {
    ps.RATB = 1.0f - deck.ADDBLOSS / 100.0f;
    ps.FINLB = deck.BFPU * deck.RBFPU * deck.IBLOSS / 100.0f +
               deck.BFPU * deck.RBFPU * (1.0f - deck.IBLOSS / 100.0f) * deck.ADDBLOSS / 100.0f;
    ps.INILB = deck.RBFPU * deck.BFPU * deck.IBLOSS / 100.0f;
    ps.ADDLB = ps.FINLB - ps.INILB;
  }
  if (deck.ADDTLOSS != 0.0f) {
    ps.RATT = 1.0f - deck.ADDTLOSS / 100.0f;
    ps.FINLT = deck.TFPU * deck.RTFPU * deck.ITLOSS / 100.0f +
               deck.TFPU * deck.RTFPU * (1.0f - deck.ITLOSS / 100.0f) * deck.ADDTLOSS / 100.0f;
    ps.INILT = deck.RTFPU * deck.TFPU * deck.ITLOSS / 100.0f;
    ps.ADDLT = ps.FINLT - ps.INILT;
  }

  if (!(deck.FCM > 0.0f)) {
    report.write(kFcmZero);
    STATUS = COUNT_NO_SOLUTION;
    return;
  }
  if (!(deck.TCL * deck.BCL * deck.SPAC > 0.0f)) {
    report.write(kClearZero);
    STATUS = COUNT_NO_SOLUTION;
    return;
  }

  // Top strands times their height above the beam bottom; row heights.
  const float NTOPY = static_cast<float>(deck.NST) * (deck.DB - deck.TCL);
  deck.YROW(1) = deck.BCL;
  for (int k = 2; k <= NROWMAX; ++k) deck.YROW(k) = deck.YROW(k - 1) + deck.SPAC;

  for (int s = 1; s <= NSTATIONS; ++s) {
    pat.NTOPR(s) = static_cast<float>(pat.NTOPST(s));
    pat.NTOPD(s) = static_cast<float>(pat.NTOPST(s));
    pat.NBOTR(s) = static_cast<float>(pat.NBOTS(s));
    pat.NBOTD(s) = static_cast<float>(pat.NBOTS(s));
  }

  // Strands the ultimate strength needs: a first estimate of 0.2 percent of
  // the beam area, then the strength count at midspan.
  if (ps.KLOSS == 0) {
    ps.NSTRUT = ITRUNC(0.002f * sec.A / deck.ASB);
  } else {
    STRENGTH_COUNT(deck, sec, le, ps, pat.NBOTD(M), pat.NTOPD(M), res);
  }
  if (ps.NSTRUT % 2 != 0) ps.NSTRUT = ps.NSTRUT + 1;

  // Strands per unit of the four stress limits.
  ps.NSLOW = deck.NST + 2;
  const float KT = sec.ST / ps.PBI;
  const float KB = sec.SB / ps.PBI;
  const float RA = sec.ST / sec.A;
  const float RB = -sec.SB / sec.A;
  ps.SIB = ll.FCIALLOW;
  ps.SIT = deck.SIT;
  ps.SFB = deck.SFB;
  ps.ETOP = sec.YB - deck.DB + deck.TCL;
  pat.NROWS = 20;

  const float C1 = (KT / ps.RATB) * (le.FTTOTAL(M) - ps.SFT);
  const float C2 = KT * (le.FTBEAM(M) - ps.SIT);
  const float C3 = KB * (ps.SIB - le.FBBEAM(M));
  const float C4 = (KB / ps.RATB) * (ps.SFB - le.FBTOTAL(M));
  const float Q = ps.PTI * static_cast<float>(deck.NST) / ps.PBI;  // top strands as bottom ones
  const float T = ps.RATT / ps.RATB;
  const float ETOP = ps.ETOP;
  // Bottom strands where the release-top and service-bottom limits meet, and
  // where the release-bottom and service-top limits meet.
  const float NMINR =
      ((C4 - C2) + Q * ETOP * (1.0f - T) - RA * Q + RB * Q * T) / (RA - RB);
  const float NMAXR =
      ((C3 - C1) + RB * Q - RA * Q * T + Q * ETOP * (T - 1.0f)) / (RA - RB);
  if (std::isnan(NMINR) || std::isnan(NMAXR)) {
    no_solution(report, STATUS);
    return;
  }
  ps.NSMIN = deck.NST + even(ITRUNC(NMINR)) + 2;
  ps.NSMAX = deck.NST + even(ITRUNC(NMAXR));
  if (ps.NSLOW > ps.NSMIN) ps.NSMIN = ps.NSLOW;
  if (ps.NSTRUT > ps.NSMIN) ps.NSMIN = ps.NSTRUT;

  if (ps.NRAISED == 0) ps.NSUSED = ps.NSMIN;
  if (PSTATUS == PATTERN_MORE_STRANDS) ps.NSUSED = ps.NSPREV + 2;  // the pattern design asked for two more

  int rowsum = 0;  // bottom strands the rows can hold (design) or hold (analysis)
  int TOPROW = 0;  // highest row that may hold strands
  for (int k = 1; k <= NROWMAX; ++k) {
    rowsum += deck.NSROW(k);
    if (deck.NSROW(k) != 0) TOPROW = k;
  }

  if (design && ps.KLOSS == 3 && deck.NST + rowsum < ps.NSUSED) {
    no_solution(report, STATUS);
    return;
  }

  enum Step { MINMAX_STEP, FILL, ECCENTRICITY, REARRANGE, INCREASE, FINAL };
  Step step = MINMAX_STEP;

  if (!design) {
    ps.NSUSED = deck.NST + rowsum;
    for (int k = 1; k <= NROWMAX; ++k) pat.NSACT(k) = deck.NSROW(k);
    pat.NROWS = TOPROW;
  } else {
    if (rowsum < ps.NSUSED) {
      no_solution(report, STATUS);
      return;
    }
    if (ps.NSMAX < ps.NSMIN) {
      if (ps.KLOSS < 3) {
        if (ps.NRAISED == 0) ps.NSUSED = ps.NSMAX;
      } else {
        step = REARRANGE;
      }
    }
  }

  // The search below ends: REARRANGE only moves strands to higher rows (the
  // first moment of the counts about row 0 grows while the strands stay the
  // same), FILL is re-entered only with a higher EXTRA row (at most 20), and
  // INCREASE and FINAL return.
  for (;;) {
    switch (step) {
      case MINMAX_STEP: {
        ps.NSTOT = static_cast<float>(ps.NSUSED);
        MINMAX(deck, sec, le, ps, pat);
        if (!design) {
          step = ECCENTRICITY;
        } else if (ps.EMINCL > ps.EMAXCL) {
          if (ps.KLOSS == 0) {
            ACCEPT = true;
            step = FILL;
          } else {
            step = INCREASE;
          }
        } else {
          step = FILL;
        }
        break;
      }

      case FILL: {
        // Rows from the bottom, each to its maximum, until NB strands are placed.
        const int NB = pat.NBOTS(M);
        const int nclear = pat.NROWS < NROWMAX ? pat.NROWS : NROWMAX;
        for (int k = 1; k <= nclear; ++k) pat.NSACT(k) = 0;
        int total = 0;
        bool placed = false;
        for (int k = 1; k <= NROWMAX; ++k) {
          const int before = total;
          total += deck.NSROW(k);
          if (total >= NB) {
            pat.NSACT(k) = NB - before;
            pat.NROWS = k;
            placed = true;
            break;
          }
          pat.NSACT(k) = deck.NSROW(k);
        }
        if (!placed) {
          if (ps.KLOSS != 0) {
            no_solution(report, STATUS);
            return;
          }
          for (int k = 1; k <= NROWMAX; ++k) pat.NSACT(k) = deck.NSROW(k);
          pat.NROWS = TOPROW;
        }
        step = ECCENTRICITY;
        break;
      }

      case ECCENTRICITY: {
        if (EXTRA != 0) pat.NROWS = EXTRA;
        const int NB = pat.NBOTS(M);
        const float S = first_moment(deck, pat);
        ps.ECL = sec.YB - (NTOPY * deck.AST * deck.TFPU * deck.RTFPU +
                           S * deck.BFPU * deck.RBFPU) /
                              (static_cast<float>(deck.NST) * deck.AST * deck.TFPU * deck.RTFPU +
                               static_cast<float>(NB) * deck.ASB * deck.BFPU * deck.RBFPU);
        if (!design || ps.KLOSS == 0 || ACCEPT ||
            (ps.EMINCL <= ps.ECL && ps.ECL <= ps.EMAXCL)) {
          step = FINAL;
        } else if (deck.NST + NB < ps.NSMIN) {
          step = INCREASE;
        } else {
          step = REARRANGE;
        }
        break;
      }

      case REARRANGE: {
        // Move two strands up: the highest row (above row 1) with room takes
        // two from the nearest row below that holds more than two.
        int r = 0;
        for (int k = pat.NROWS < NROWMAX ? pat.NROWS : NROWMAX; k >= 2; --k) {
          if (pat.NSACT(k) < deck.NSROW(k)) {
            r = k;
            break;
          }
        }
        int giver = 0;
        if (r != 0) {
          pat.NSACT(r) = pat.NSACT(r) + 2;
          for (int k = r - 1; k >= 1; --k) {
            if (pat.NSACT(k) > 2) {
              giver = k;
              break;
            }
          }
        }
        if (giver != 0) {
          pat.NSACT(giver) = pat.NSACT(giver) - 2;
          step = ECCENTRICITY;
        } else if (TOPROW > pat.NROWS) {
          // Open the next row above and start the fill again.
          pat.NROWS = pat.NROWS + 1;
          EXTRA = pat.NROWS;
          step = FILL;
        } else {
          step = INCREASE;
        }
        break;
      }

      case INCREASE: {
        if (ps.NSUSED >= ps.NSMAX) {
          no_solution(report, STATUS);
          return;
        }
        ps.NSUSED = ps.NSUSED + 2;
        ECC(deck, sec, ps, pat, NTOPY);
        ps.NRAISED = 1;
        ps.KLOSS = 0;
        // The raise answers a request for two more strands as well.
        if (PSTATUS == PATTERN_MORE_STRANDS) PSTATUS = PATTERN_UNSET;
        STATUS = COUNT_RAISED;
        return;
      }

      case FINAL: {
        const int NB = pat.NBOTS(M);
        const float NBf = static_cast<float>(NB);
        const float NST = static_cast<float>(deck.NST);
        ps.PBTOT = NBf * ps.PBI;
        ps.BPF = ps.PBTOT * ps.RATB;
        ps.PTTOT = NST * ps.PTI;
        ps.TPF = ps.PTTOT * ps.RATT;
        // End-zone vertical stirrups: 4 percent of the initial prestress at 20 ksi.
        ps.ASE = (ps.PBTOT + ps.PTTOT) / 500.0f;
        ps.ASTOT = NST * deck.AST + NBf * deck.ASB;
        ps.PS = ps.ASTOT * 100.0f / sec.A;
        res.ETOPST(M) = ps.ETOP;
        const float S = first_moment(deck, pat);
        res.EBOTST(M) = sec.YB - S / (NBf * deck.ASB);
        ps.DSTRAND = deck.TF + deck.DF + sec.YT + sec.YB -
                     (NST * deck.AST * (deck.DB - deck.TCL) + S) / (NBf * deck.ASB + NST * deck.AST);
        return;
      }
    }
  }
}
