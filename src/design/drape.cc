// Draping search: the strands counted in NDRAPE are held down at a
// hold-down point and raised straight toward the beam end. Starting with
// the hold-down point at midspan and no raise, the end of the draped strands
// is raised 2 in. at a time while a station fails; when the raise reaches
// its limit the hold-down point moves one station toward the end and the
// raise starts again from nothing.
#include "design/design_state.h"
#include "io/numeric.h"

namespace {

// End reduction of the draping path: the strands bonded from the beam end
// take up their force over the transfer and development lengths. The
// deficits are cleared afterwards so that the draped strands start from
// nothing.
void drape_end_reduction(DesignCall& d) {
  Pattern& pat = d.pat;
  DesignWork& w = d.w;
  const int NROWS = pat.NROWS;
  const Span span{d.deck.LENGTH, d.deck.XDIST};
  if (ITRUNC(d.ps.FTLEN * 100.0f) != 0) {
    REDUCE_EFFECTIVE(NROWS, span, {d.ps.FTLEN, w.KFT}, pat.NTOTF, w.DEFF, pat.NTOPF, pat.NTOPST,
                     d.report);
    w.DEFF.fill(0.0f);
  }
  if (ITRUNC(d.ps.ITLEN * 100.0f) != 0) {
    REDUCE_EFFECTIVE(NROWS, span, {d.ps.ITLEN, w.KIT}, w.NTOTI, w.DEFI, pat.NTOPI, pat.NTOPST,
                     d.report);
    w.DEFI.fill(0.0f);
  }
  REDUCE_EFFECTIVE(NROWS, span, {d.deck.DLENGTH, w.KDL}, w.NTOTD, w.DEFD, pat.NTOPD, pat.NTOPST,
                   d.report);
  w.DEFD.fill(0.0f);
}

// Effective draped strands for the development, initial and final length,
// in that order.
void draped_effective(DesignCall& d) {
  Pattern& pat = d.pat;
  DesignWork& w = d.w;
  const int NROWS = pat.NROWS;
  w.NDRF.fill(0.0f);
  w.NDRI.fill(0.0f);
  w.NDRD.fill(0.0f);
  for (int r = 1; r <= NROWS; ++r) {
    const float n = static_cast<float>(d.deck.NDRAPE(r));
    for (int t = 1; t <= NSTATIONS; ++t) {
      w.NDRF(r, t) = n;
      w.NDRI(r, t) = n;
      w.NDRD(r, t) = n;
    }
  }
  const Span span{d.deck.LENGTH, d.deck.XDIST};
  REDUCE_EFFECTIVE(NROWS, span, {d.deck.DLENGTH, w.KDL}, w.NDRD, w.DEFD, pat.NTOPD, pat.NTOPST,
                   d.report);
  REDUCE_EFFECTIVE(NROWS, span, {d.ps.ITLEN, w.KIT}, w.NDRI, w.DEFI, pat.NTOPI, pat.NTOPST,
                   d.report);
  REDUCE_EFFECTIVE(NROWS, span, {d.ps.FTLEN, w.KFT}, w.NDRF, w.DEFF, pat.NTOPF, pat.NTOPST,
                   d.report);
}

// Back to straight strands: no rise, every draped strand at its row.
void clear_drape(DesignCall& d) {
  DesignWork& w = d.w;
  for (int r = 1; r <= NROWMAX; ++r) {
    w.RISE(r) = 0.0f;
    w.SLOPE(r) = 0.0f;
    for (int t = 1; t <= NSTATIONS; ++t) d.pat.YDRP(r, t) = d.deck.YROW(r);
  }
  w.NDRF.fill(0.0f);
  w.NDRI.fill(0.0f);
  w.NDRD.fill(0.0f);
}

void no_design(DesignCall& d) {
  static const Layout kDraped(R"L(" NOT ENOUGH STRANDS DRAPED-NO DESIGN POSSIBLE")L");
  static const Layout kDebonded(R"L(" NOT ENOUGH STRANDS DEBONDED- NO DESIGN POSSIBLE")L");
  if (d.w.NODB1 == 1)
    d.report.write(kDebonded);
  else
    d.report.write(kDraped);
}

}  // namespace

DrapeFail DRAPE_FAIL(int T, const Rows<int>& NDRAPE, int NST, float TCL, float SPAC,
                     float TOPGAP, bool EINIOVER) {
  if (T == 1 && NDRAPE(1) == 0) return DrapeFail::MoreStrands;
  // The draped strands may end no higher than 2 in. under the top strands'
  // row (one spacing under them when there are top strands).
  if (NST != 0 && 2.0f + TCL + SPAC > TOPGAP && EINIOVER) return DrapeFail::MoreStrands;
  if (2.0f + TCL > TOPGAP && EINIOVER) return DrapeFail::MoreStrands;
  // A gap so large that 2 in. no longer changes it (never a real beam) would
  // raise for ever: it moves the hold-down point instead.
  if (2.0f + TCL < TOPGAP && TOPGAP - 2.0f < TOPGAP) return DrapeFail::Raise;
  return DrapeFail::MoveHoldDown;
}

void DRAPE_SEARCH(DesignCall& d, int& PSTATUS) {
  Deck& deck = d.deck;
  Pattern& pat = d.pat;
  DesignWork& w = d.w;
  const int NROWS = pat.NROWS;

  if (!STEPS_DRAPE(d)) {
    PSTATUS = PATTERN_NO_DESIGN;
    return;
  }
  drape_end_reduction(d);

  // Top draped row.
  int T = 1;
  for (int k = 1; k <= NROWS; ++k) {
    const int r = NROWS + 1 - k;
    if (deck.NDRAPE(r) != 0) {
      T = r;
      break;
    }
  }

  enum class State { Raise, Evaluate };
  State state = State::Raise;
  int s = NSTATIONS;
  float TOPGAP = deck.DB - pat.YSTR(T, 1);  // beam top to the end of row T, in
  float step = 0.0f;                        // raise of the next raise step, in
  bool holdSet = false;
  // The profile and the effective draped strands depend only on the raise
  // and the hold-down point: once built for them, building them again at
  // the next station would give the same arrays.
  bool profileBuilt = false;
  for (;;) {
    if (state == State::Raise) {
      TOPGAP = TOPGAP - step;
      step = 2.0f;
      state = State::Evaluate;
    }

    EVALUATE(d, s, false);
    if (PASSES_DRAPE(pat, s)) {
      if (s == 1) {
        PSTATUS = PATTERN_FOUND;
        return;
      }
      if (!holdSet) {
        pat.IHD = s;
        deck.HOLDDOWN = static_cast<float>(s - 1) * 0.05f;
        holdSet = true;
      }
      if (!profileBuilt) {
        DRAPE_ENDS(T, NROWS, deck.DB, TOPGAP, deck.SPAC, deck.NDRAPE, deck.YROW, pat.YDEND);
        pat.IDRTOP = T;
        DRAPE_PROFILE(NROWS, deck.NDRAPE, deck.YROW, pat.YDEND, deck.HOLDDOWN, deck.LENGTH,
                      deck.XDIST, w.RISE, w.SLOPE, pat.RAISE, pat.YDRP);
        draped_effective(d);
        profileBuilt = true;
      }
      s = s - 1;
      continue;
    }

    profileBuilt = false;  // the raise or the hold-down point changes now
    switch (DRAPE_FAIL(T, deck.NDRAPE, deck.NST, deck.TCL, deck.SPAC, TOPGAP,
                       pat.EINI(s) > pat.LIM.EMAX(s))) {
      case DrapeFail::MoreStrands:
        PSTATUS = PATTERN_MORE_STRANDS;
        return;
      case DrapeFail::Raise:
        // The strands end 2 in. higher; the stations are examined again
        // from the hold-down point down.
        clear_drape(d);
        s = pat.IHD;
        state = State::Raise;
        break;
      case DrapeFail::MoveHoldDown:
        clear_drape(d);
        s = pat.IHD - 1;
        pat.IHD = s;
        holdSet = false;
        TOPGAP = deck.DB - pat.YSTR(T, 1);
        break;
    }
    // No station left before the bearing (also when the first midspan
    // evaluation fails before any hold-down point was fixed).
    if (s <= 0) {
      no_design(d);
      PSTATUS = PATTERN_NO_DESIGN;
      return;
    }
  }
}
