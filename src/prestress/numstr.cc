// The number of strands the beam needs at midspan and, in a design, the
// spread of the bottom strands over the rows: the allowable stresses bracket
// the count, the ultimate strength raises its minimum, and strands are moved
// up or two more added until the eccentricity lies within its limits.
// Counts are strands (totals include the NST top strands), heights and
// eccentricities inches, stresses ksi, forces kips.
#include "prestress/numstr.h"

#include <cmath>

#include "io/numeric.h"
#include "pattern/geometry.h"
#include "prestress/minmax.h"
#include "prestress/moment_bound.h"
#include "strength/ultmom.h"

namespace {

constexpr int MIDSPAN = NSTATIONS;  // the last station

void no_solution(Report& report, int& STATUS) {
  static const Layout kNoSolution(R"L("0", /, /, " NO SOLUTION POSSIBLE")L");
  report.write(kNoSolution);
  STATUS = COUNT_NO_SOLUTION;
}

// Even part of a count, rounding towards zero.
int even(int n) { return 2 * (n / 2); }

// Rows of the pattern that hold strands for the first moment.
int moment_rows(const Pattern& pat) { return pat.NROWS < NROWMAX ? pat.NROWS : NROWMAX; }

// First moment of the bottom strands of row k about the beam bottom, in^3.
float row_moment(const Deck& deck, const Pattern& pat, int k) {
  return static_cast<float>(pat.NSACT(k)) * deck.ASB * deck.YROW(k);
}

// First moment of the bottom strand areas in rows 1..NROWS about the beam
// bottom, in^3.
float first_moment(const Deck& deck, const Pattern& pat) {
  float S = 0.0f;
  const int n = moment_rows(pat);
  for (int k = 1; k <= n; ++k) S = S + row_moment(deck, pat, k);
  return S;
}

// Losses given on the loss card, percent of the jacking stress.
void given_losses(const Deck& deck, Prestress& ps) {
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
}

// Strands the ultimate strength needs (NSTRUT, even): a first estimate of
// 0.2 percent of the beam area, then the strength count at midspan.
void strength_need(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
                   Pattern& pat, Results& res) {
  for (int s = 1; s <= NSTATIONS; ++s) {
    pat.NTOPR(s) = static_cast<float>(pat.NTOPST(s));
    pat.NTOPD(s) = static_cast<float>(pat.NTOPST(s));
    pat.NBOTR(s) = static_cast<float>(pat.NBOTS(s));
    pat.NBOTD(s) = static_cast<float>(pat.NBOTS(s));
  }
  if (ps.KLOSS == 0) {
    ps.NSTRUT = ITRUNC(0.002f * sec.A / deck.ASB);
  } else {
    STRENGTH_COUNT(deck, sec, le, ps, pat.NBOTD(MIDSPAN), pat.NTOPD(MIDSPAN), res);
  }
  if (ps.NSTRUT % 2 != 0) ps.NSTRUT = ps.NSTRUT + 1;
}

// Strand counts NSMIN, NSMAX bracketed by the four stress limits at midspan
// (and NSMIN raised to NSLOW and NSTRUT). False when the limits give no
// number.
bool stress_bracket(const Deck& deck, const Section& sec, const LiveLoad& ll,
                    const LoadEffects& le, Prestress& ps) {
  const int M = MIDSPAN;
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
  if (std::isnan(NMINR) || std::isnan(NMAXR)) return false;
  ps.NSMIN = deck.NST + even(ITRUNC(NMINR)) + 2;
  ps.NSMAX = deck.NST + even(ITRUNC(NMAXR));
  if (ps.NSLOW > ps.NSMIN) ps.NSMIN = ps.NSLOW;
  if (ps.NSTRUT > ps.NSMIN) ps.NSMIN = ps.NSTRUT;
  return true;
}

// The search for the count and its rows, a state machine over its steps.
// It ends: REARRANGE only moves strands to higher rows (the first moment of
// the counts about row 0 grows while the strands stay the same), FILL is
// re-entered only with a higher EXTRA row (at most 20), and INCREASE and
// FINAL return.
class CountSearch {
 public:
  enum Step { MINMAX_STEP, FILL, ECCENTRICITY, REARRANGE, INCREASE, FINAL, DONE };

  CountSearch(Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps, Pattern& pat,
              Results& res, Report& report, int& PSTATUS, int& STATUS, int TOPROW)
      : deck(deck), sec(sec), le(le), ps(ps), pat(pat), res(res), report(report),
        PSTATUS(PSTATUS), STATUS(STATUS), TOPROW(TOPROW),
        // Top strands times their height above the beam bottom.
        NTOPY(static_cast<float>(deck.NST) * (deck.DB - deck.TCL)),
        design(deck.ANALYSIS == 0) {}

  void run(Step step) {
    while (step != DONE) {
      switch (step) {
        case MINMAX_STEP: step = minmax(); break;
        case FILL: step = fill(); break;
        case ECCENTRICITY: step = eccentricity(); break;
        case REARRANGE: step = rearrange(); break;
        case INCREASE: step = increase(); break;
        case FINAL: step = final(); break;
        case DONE: break;
      }
    }
  }

 private:
  Step minmax() {
    forget_pattern();
    ANY_FILL_NB = -1;
    ps.NSTOT = static_cast<float>(ps.NSUSED);
    MINMAX(deck, sec, le, ps, pat);
    if (!design) return ECCENTRICITY;
    if (ps.EMINCL > ps.EMAXCL) {
      if (ps.KLOSS != 0) return INCREASE;
      ACCEPT = true;
    }
    return FILL;
  }

  // Rows from the bottom, each to its maximum, until the bottom strands are
  // placed.
  Step fill() {
    forget_pattern();
    if (FILL_ROWS(pat.NBOTS(MIDSPAN), deck.NSROW, pat.NSACT, pat.NROWS) == 0) {
      if (ps.KLOSS != 0) return no_solution_found();
      // Every row is full.
      pat.NROWS = TOPROW;
    }
    return ECCENTRICITY;
  }

  Step eccentricity() {
    if (EXTRA != 0) pat.NROWS = EXTRA;
    const int NB = pat.NBOTS(MIDSPAN);
    const bool moving = design && ps.KLOSS != 0 && !ACCEPT && deck.NST + NB >= ps.NSMIN;
    if (moving && out_of_reach(NB)) {
      // ECL of this pattern is worked out only if the search stops on it.
      ECL_OWED = true;
      if (every_fill_hopeless(NB) && TOPROW > pat.NROWS) {
        // From here the search opens the rows above one by one up to TOPROW,
        // each fill clearing what the last one moved, and none can pass:
        // only the fill with every row open counts.
        pat.NROWS = TOPROW;
        EXTRA = TOPROW;
        return FILL;
      }
      return REARRANGE;
    }
    settle_ecl(NB);
    if (!design || ps.KLOSS == 0 || ACCEPT || (ps.EMINCL <= ps.ECL && ps.ECL <= ps.EMAXCL))
      return FINAL;
    if (deck.NST + NB < ps.NSMIN) return INCREASE;
    return REARRANGE;
  }

  // Eccentricity of the prestress at midspan for a first moment S, in.
  EccentricityOf eccentricity_of(int NB) const {
    return {sec.YB, NTOPY * deck.AST * deck.TFPU * deck.RTFPU, deck.BFPU, deck.RBFPU,
            static_cast<float>(deck.NST) * deck.AST * deck.TFPU * deck.RTFPU +
                static_cast<float>(NB) * deck.ASB * deck.BFPU * deck.RBFPU};
  }

  void settle_ecl(int NB) {
    ps.ECL = eccentricity_of(NB)(first_moment(deck, pat));
    ECL_OWED = false;
  }

  // True when no pattern the moves can reach from this one meets the
  // limits; worked out once after each fill. Patterns of the NB strands with
  // no row above NSROW + 1 (every fill of the count) have one verdict.
  bool out_of_reach(int NB) {
    const int n = moment_rows(pat);
    if (bounded_rows == n) return HOPELESS;
    bounded_rows = n;
    long total = 0;
    bool within = true;
    for (int k = 1; k <= n; ++k) {
      total += pat.NSACT(k);
      within = within && pat.NSACT(k) <= deck.NSROW(k) + 1;
    }
    if (within && total == NB && every_fill_hopeless(NB)) return HOPELESS = true;
    return HOPELESS = hopeless(pat.NSACT, n, total, NB);
  }

  // No pattern of the NB strands with no row above NSROW + 1 passes: no fill
  // of the count, nor any move from one.
  bool every_fill_hopeless(int NB) {
    if (ANY_FILL_NB != NB) {
      ANY_FILL_NB = NB;
      ANY_FILL_HOPELESS = hopeless(Rows<int>{}, NROWMAX, NB, NB);
    }
    return ANY_FILL_HOPELESS;
  }

  bool hopeless(const Rows<int>& from, int n, long total, int NB) const {
    const MomentRange range = reachable_moments(from, deck.NSROW, deck.YROW, deck.ASB, n, total);
    return none_passes(range, eccentricity_of(NB), ps.EMINCL, ps.EMAXCL);
  }

  // The rows are about to be filled afresh: what the moves kept of them no
  // longer holds.
  void forget_pattern() {
    bounded_rows = -1;
    scanned_rows = -1;
  }

  // Move two strands up: the highest row (above row 1) with room takes two
  // from the nearest row below that holds more than two. While no reachable
  // pattern can pass, the moves go on here, each pattern passed over as the
  // eccentricity step would pass it.
  Step rearrange() {
    for (;;) {
      const Move move = next_move();
      if (move.giver == 0) return out_of_moves(move.taker);
      pat.NSACT(move.taker) = pat.NSACT(move.taker) + 2;
      pat.NSACT(move.giver) = pat.NSACT(move.giver) - 2;
      if (!(HOPELESS && bounded_rows == moment_rows(pat))) return ECCENTRICITY;
      ECL_OWED = true;
    }
  }

  struct Move {
    int taker = 0;  // row that takes two strands, 0 for none
    int giver = 0;  // row that gives them, 0 for none
  };

  // Moves change only their two rows, so between fills the rows above the
  // last taker stay full and the rows between the last giver and taker keep
  // two strands or fewer: the scans start from those rows.
  Move next_move() {
    const int n = moment_rows(pat);
    const bool known = scanned_rows == n;
    Move move;
    for (int k = known ? last.taker : n; k >= 2; --k) {
      if (pat.NSACT(k) < deck.NSROW(k)) {
        move.taker = k;
        break;
      }
    }
    const int below = move.taker - 1;
    for (int k = known && last.giver < below ? last.giver : below; k >= 1; --k) {
      if (pat.NSACT(k) > 2) {
        move.giver = k;
        break;
      }
    }
    scanned_rows = move.giver != 0 ? n : -1;
    last = move;
    return move;
  }

  // No row can give: the search leaves the cycle on the last pattern tested.
  Step out_of_moves(int taker) {
    if (ECL_OWED) settle_ecl(pat.NBOTS(MIDSPAN));
    if (taker != 0) pat.NSACT(taker) = pat.NSACT(taker) + 2;
    if (TOPROW > pat.NROWS) {
      // Open the next row above and start the fill again.
      pat.NROWS = pat.NROWS + 1;
      EXTRA = pat.NROWS;
      return FILL;
    }
    return INCREASE;
  }

  Step increase() {
    if (ps.NSUSED >= ps.NSMAX) return no_solution_found();
    ps.NSUSED = ps.NSUSED + 2;
    ECC(deck, sec, ps, pat, NTOPY);
    ps.NRAISED = 1;
    ps.KLOSS = 0;
    // The raise answers a request for two more strands as well.
    if (PSTATUS == PATTERN_MORE_STRANDS) PSTATUS = PATTERN_UNSET;
    STATUS = COUNT_RAISED;
    return DONE;
  }

  // Forces, areas and depths of the count found.
  Step final() {
    const int NB = pat.NBOTS(MIDSPAN);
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
    res.ETOPST(MIDSPAN) = ps.ETOP;
    const float S = first_moment(deck, pat);
    res.EBOTST(MIDSPAN) = sec.YB - S / (NBf * deck.ASB);
    ps.DSTRAND = deck.TF + deck.DF + sec.YT + sec.YB -
                 (NST * deck.AST * (deck.DB - deck.TCL) + S) / (NBf * deck.ASB + NST * deck.AST);
    return DONE;
  }

  Step no_solution_found() {
    no_solution(report, STATUS);
    return DONE;
  }

  Deck& deck;
  const Section& sec;
  const LoadEffects& le;
  Prestress& ps;
  Pattern& pat;
  Results& res;
  Report& report;
  int& PSTATUS;
  int& STATUS;
  const int TOPROW;   // highest row that may hold strands
  const float NTOPY;  // NST (DB - TCL)
  const bool design;
  int EXTRA = 0;      // extra top row opened by REARRANGE, 0 for none
  bool ACCEPT = false;  // limits crossed on the first losses pass: take the fill as it is
  bool ECL_OWED = false;  // the last pattern tested was passed over without its ECL
  bool HOPELESS = false;  // no pattern reachable from the last fill passes
  int ANY_FILL_NB = -1;   // count ANY_FILL_HOPELESS was worked out for, -1 for none
  bool ANY_FILL_HOPELESS = false;  // no pattern of them, no row above NSROW + 1, passes
  int bounded_rows = -1;  // rows HOPELESS was worked out for, -1 for none
  int scanned_rows = -1;  // rows the last move's scans covered, -1 for none
  Move last;              // the last move
};

}  // namespace

void NUMSTR(Deck& deck, const Section& sec, const LiveLoad& ll, const LoadEffects& le,
            Prestress& ps, Pattern& pat, Results& res, Report& report, int& PSTATUS,
            int& STATUS) {
  static const Layout kFcmZero(R"L(" FCM IS EQUAL TO ZERO")L");
  static const Layout kClearZero(R"L(" TCL OR BCL OR SPAC EQUALS ZERO")L");
  const bool design = deck.ANALYSIS == 0;

  STATUS = COUNT_OK;
  given_losses(deck, ps);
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
  ROW_HEIGHTS(deck.BCL, deck.SPAC, deck.YROW);

  strength_need(deck, sec, le, ps, pat, res);
  pat.NROWS = 20;
  if (!stress_bracket(deck, sec, ll, le, ps)) return no_solution(report, STATUS);

  if (ps.NRAISED == 0) ps.NSUSED = ps.NSMIN;
  if (PSTATUS == PATTERN_MORE_STRANDS) ps.NSUSED = ps.NSPREV + 2;  // the design asked for two more

  int rowsum = 0;  // bottom strands the rows can hold (design) or hold (analysis)
  int TOPROW = 0;  // highest row that may hold strands
  for (int k = 1; k <= NROWMAX; ++k) {
    rowsum += deck.NSROW(k);
    if (deck.NSROW(k) != 0) TOPROW = k;
  }

  if (design && ps.KLOSS == 3 && deck.NST + rowsum < ps.NSUSED)
    return no_solution(report, STATUS);

  CountSearch::Step first = CountSearch::MINMAX_STEP;
  if (!design) {
    ps.NSUSED = deck.NST + rowsum;
    for (int k = 1; k <= NROWMAX; ++k) pat.NSACT(k) = deck.NSROW(k);
    pat.NROWS = TOPROW;
  } else {
    if (rowsum < ps.NSUSED) return no_solution(report, STATUS);
    if (ps.NSMAX < ps.NSMIN) {
      if (ps.KLOSS < 3) {
        if (ps.NRAISED == 0) ps.NSUSED = ps.NSMAX;
      } else {
        first = CountSearch::REARRANGE;
      }
    }
  }
  CountSearch(deck, sec, le, ps, pat, res, report, PSTATUS, STATUS, TOPROW).run(first);
}
