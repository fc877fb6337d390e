// Design of the strand pattern near the beam ends: the set-up common to the
// debonding and the draping search, and the choice of the search (the
// steps both searches share are in evaluate.cc).
#include "design/design.h"

#include "design/design_state.h"

void DESIGN(Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps, Pattern& pat,
            Report& report, int& PSTATUS) {
  DesignCall d{deck, sec, le, ps, pat, report, {}};
  DesignWork& w = d.w;

  // Every strand straight and bonded over the whole beam.
  PSTATUS = PATTERN_FOUND;
  pat.IHD = 0;
  pat.IDRTOP = 0;
  w.ANYDEB = 0;
  for (int r = 1; r <= NROWMAX; ++r)
    if (deck.NDEB1(r) != 0 || deck.NDEB2(r) != 0) w.ANYDEB = 1;
  for (int s = 1; s <= NSTATIONS; ++s) {
    pat.NTOPF(s) = static_cast<float>(pat.NTOPST(s));
    pat.NTOPI(s) = static_cast<float>(pat.NTOPST(s));
    pat.NTOPD(s) = static_cast<float>(pat.NTOPST(s));
    for (int r = 1; r <= pat.NROWS; ++r) {
      pat.YSTR(r, s) = deck.YROW(r);
      pat.YDRP(r, s) = 0.0f;
      pat.NDBST(r, s) = 0;
      const float n = static_cast<float>(pat.NSACT(r));
      pat.NTOTF(r, s) = n;
      w.NTOTI(r, s) = n;
      w.NTOTD(r, s) = n;
    }
  }

  if (deck.DEBOND == 1) {
    PREPARE_DEBOND(d);
    if (!STEPS_DEBOND(d)) {
      PSTATUS = PATTERN_NO_DESIGN;
      return;
    }
    w.NODB1 = 1;
    for (int r = 1; r <= pat.NROWS; ++r)
      if (deck.NDEB1(r) != 0) w.NODB1 = 0;
    if (w.NODB1 == 1)
      DRAPE_SEARCH(d, PSTATUS);
    else
      DEBOND_SEARCH(d, PSTATUS);
  } else {
    w.NODB1 = 0;
    DRAPE_SEARCH(d, PSTATUS);
  }
}
