// Debonding search: from 0.45 L toward the bearing, strands are sleeved two
// at a time near the beam ends, row by row in a fixed order, first from the
// first selection and, when that is used up, from the second, until every
// station keeps its eccentricities within the CHECK limits.
#include <algorithm>

#include "design/design_state.h"
#include "io/numeric.h"

namespace {

// How one phase (one selection) of the search ends.
enum class PhaseEnd { Success, UsedUp, RestartBeyondMidspan };

// One phase of the search on selection `sel` (1 or 2), a state machine over
// the scan of the stations, the candidate in turn and the step on it.
PhaseEnd run_phase(DesignCall& d, int sel) {
  DesignWork& w = d.w;
  Pattern& pat = d.pat;
  const Rows<int>& ORDER = sel == 1 ? w.DBORDER1 : w.DBORDER2;
  const int NORDER = sel == 1 ? w.NORDER1 : w.NORDER2;
  RowsByStations<int>& NDB = sel == 1 ? w.NDB1ST : w.NDB2ST;
  const RowsByStations<int>& MAXDB = sel == 1 ? w.MAXDB1 : w.MAXDB2;
  RowsByStations<float>& RF = sel == 1 ? w.RF1 : w.RF2;
  RowsByStations<float>& RD = sel == 1 ? w.RD1 : w.RD2;
  RowsByStations<float>& RI = sel == 1 ? w.RI1 : w.RI2;
  // The second selection's strands develop beyond their debond end only
  // when the final transfer length is at least a hundredth of a foot.
  const bool ramps = sel == 1 || ITRUNC(d.ps.FTLEN * 100.0f) != 0;
  const RampLengths lengths{d.deck.LENGTH, d.ps.FTLEN, d.deck.DLENGTH, d.ps.ITLEN,
                            w.KFT, w.KDL2, w.KIT, true};

  w.DBEND.fill(0);
  w.DBRESTART.fill(0);

  enum class State { Scan, Candidate, Step };
  State state = State::Scan;
  int s = 10;  // midspan is satisfied by the strand count itself
  int c = 0;
  for (;;) {
    switch (state) {
      case State::Scan:
        EVALUATE(d, s, true);
        if (PASSES_DEBOND(pat, s)) {
          if (s == 1) return PhaseEnd::Success;
          s = s - 1;
        } else {
          c = 1;
          state = State::Candidate;
        }
        break;

      case State::Candidate: {
        if (c > NORDER) return PhaseEnd::UsedUp;
        if (w.DBEND(c) == 0) {
          CHOOSE_DBEND(s, w.KFT, w.KIT, w.DBEND(c), w.DBRESTART(c));
          w.SAVED = s;
          s = w.DBRESTART(c);
          if (s > NSTATIONS) return PhaseEnd::RestartBeyondMidspan;
        }
        const int r = ORDER(c);
        const int E = w.DBEND(c);
        // A step needs room under the row's maximum, and the row must still
        // hold the two strands after the strands of both selections already
        // debonded at the bearing.
        const bool room = NDB(r, E) < MAXDB(r, E) &&
                          w.NDB1ST(r, 1) + w.NDB2ST(r, 1) + 2 <= pat.NSACT(r);
        if (room) {
          state = State::Step;
        } else {
          c = c + 1;
          s = w.SAVED;
        }
        break;
      }

      case State::Step: {
        const int r = ORDER(c);
        const int E = w.DBEND(c);
        s = w.DBRESTART(c);
        NDB(r, E) = NDB(r, E) + 2;
        for (int k = 1; k <= E; ++k) NDB(r, k) = NDB(r, E);
        if (ramps)
          DEBOND_RAMPS(r, E, NDB(r, E), lengths, Ramps{RF, RD, RI});
        REBUILD_DEBOND(d);
        EVALUATE(d, s, true);
        if (PASSES_DEBOND(pat, s)) {
          if (s == 1) return PhaseEnd::Success;
          s = s - 1;
          state = State::Scan;
        } else {
          state = State::Candidate;
        }
        break;
      }
    }
  }
}

}  // namespace

void PREPARE_DEBOND(DesignCall& d) {
  Deck& deck = d.deck;
  const Pattern& pat = d.pat;
  DesignWork& w = d.w;

  // Maxima placed at the station where each selection's longest length
  // ends; a maximum above the strands of the row is capped at every station.
  for (int s = 1; s <= NSTATIONS; ++s) {
    const int p = 5 * (s - 1);
    for (int r = 1; r <= NROWMAX; ++r) {
      deck.NDRAPE(r) = 0;
      w.IDEBPCT1(r) = ITRUNC(deck.DEBLEN1(r) * 100.0f + 0.1f);
      w.IDEBPCT2(r) = ITRUNC(deck.DEBLEN2(r) * 100.0f + 0.1f);
      if (w.IDEBPCT1(r) == p) w.NEND1(r, s) = deck.NDEB1(r);
      if (deck.NDEB1(r) > pat.NSACT(r)) w.NEND1(r, s) = pat.NSACT(r);
      if (w.IDEBPCT2(r) == p) w.NEND2(r, s) = deck.NDEB2(r);
      if (deck.NDEB1(r) + deck.NDEB2(r) > pat.NSACT(r))
        w.NEND2(r, s) = pat.NSACT(r) - deck.NDEB1(r);
    }
  }

  // Most strands debonded at each station: the maximum of the last station
  // with one, from the bearing up to that station.
  for (int r = 1; r <= NROWMAX; ++r)
    for (int s = 1; s <= NSTATIONS; ++s)
      if (w.NEND1(r, s) != 0)
        for (int k = 1; k <= s; ++k) w.MAXDB1(r, k) = w.NEND1(r, s);
  for (int r = 1; r <= NROWMAX; ++r)
    for (int s = 1; s <= NSTATIONS; ++s)
      if (w.NEND2(r, s) != 0)
        for (int k = 1; k <= s; ++k) w.MAXDB2(r, k) = w.NEND2(r, s);

  // Candidates: longest length first, bottom row first within a length.
  w.NORDER1 = 0;
  w.NORDER2 = 0;
  for (int p = 50; p >= 5; p -= 5) {
    for (int r = 1; r <= pat.NROWS; ++r)
      if (w.IDEBPCT1(r) == p) w.DBORDER1(++w.NORDER1) = r;
    for (int r = 1; r <= pat.NROWS; ++r)
      if (w.IDEBPCT2(r) == p) w.DBORDER2(++w.NORDER2) = r;
  }
}

void CHOOSE_DBEND(int s, int KFT, int KIT, int& DBEND, int& DBRESTART) {
  const int KMIN = std::min(KFT, KIT);
  if (KMIN + 1 < s) {
    DBEND = KMIN == 1 ? s : s - KMIN + 2;
    DBRESTART = s + KFT;
  } else {
    DBEND = 2;
    DBRESTART = KFT + 2;
  }
}

void REBUILD_DEBOND(DesignCall& d) {
  Pattern& pat = d.pat;
  DesignWork& w = d.w;
  const int NROWS = pat.NROWS;
  for (int s = 1; s <= NSTATIONS; ++s) {
    for (int r = 1; r <= NROWS; ++r) {
      pat.NDBST(r, s) = w.NDB1ST(r, s) + w.NDB2ST(r, s);
      const float bonded = static_cast<float>(pat.NSACT(r) - w.NDB2ST(r, s) - w.NDB1ST(r, s));
      pat.NTOTF(r, s) = bonded - w.RF1(r, s) - w.RF2(r, s);
      w.NTOTI(r, s) = bonded - w.RI1(r, s) - w.RI2(r, s);
      w.NTOTD(r, s) = bonded - w.RD1(r, s) - w.RD2(r, s);
    }
  }
  // Strands bonded from the beam end take up their force over each length
  // from the end.
  const Span span{d.deck.LENGTH, d.deck.XDIST};
  REDUCE_EFFECTIVE(NROWS, span, {d.ps.FTLEN, w.KFT}, pat.NTOTF, w.DEFF, pat.NTOPF, pat.NTOPST,
                   d.report);
  REDUCE_EFFECTIVE(NROWS, span, {d.ps.ITLEN, w.KIT}, w.NTOTI, w.DEFI, pat.NTOPI, pat.NTOPST,
                   d.report);
  REDUCE_EFFECTIVE(NROWS, span, {d.deck.DLENGTH, w.KDL}, w.NTOTD, w.DEFD, pat.NTOPD, pat.NTOPST,
                   d.report);
}

void STORE_DEBOND(DesignCall& d) {
  Deck& deck = d.deck;
  const DesignWork& w = d.w;
  for (int r = 1; r <= d.pat.NROWS; ++r) {
    deck.NDEB1(r) = 0;
    deck.NDEB2(r) = 0;
    deck.DEBLEN1(r) = 0.0f;
    deck.DEBLEN2(r) = 0.0f;
    // The farthest station with debonded strands gives count and length.
    for (int s = NSTATIONS; s >= 1; --s) {
      if (w.NDB1ST(r, s) != 0) {
        deck.NDEB1(r) = w.NDB1ST(r, s);
        deck.DEBLEN1(r) = static_cast<float>(s - 1) * 0.05f;
        break;
      }
    }
    for (int s = NSTATIONS; s >= 1; --s) {
      if (w.NDB2ST(r, s) != 0) {
        deck.NDEB2(r) = w.NDB2ST(r, s);
        deck.DEBLEN2(r) = static_cast<float>(s - 1) * 0.05f;
        break;
      }
    }
  }
}

void DEBOND_SEARCH(DesignCall& d, int& PSTATUS) {
  static const Layout kRestart(R"L(/, " USING THE DATA PROVIDED DEBONDING ALONE WILL ", "NOT WORK, SO")L");
  static const Layout kUsedUp(R"L(" USING THE DATA PROVIDED DEBONDING ALONE WILL ", "NOT WORK, SO")L");

  PhaseEnd end = run_phase(d, 1);
  if (end == PhaseEnd::UsedUp) end = run_phase(d, 2);
  switch (end) {
    case PhaseEnd::Success:
      STORE_DEBOND(d);
      break;
    case PhaseEnd::RestartBeyondMidspan:
      // Nothing stored: the input maxima stay.
      d.report.write(kRestart);
      PSTATUS = PATTERN_NO_DESIGN;
      break;
    case PhaseEnd::UsedUp:
      d.report.write(kUsedUp);
      PSTATUS = PATTERN_NO_DESIGN;
      STORE_DEBOND(d);
      break;
  }
}
