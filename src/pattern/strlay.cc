// Layout of an analysis pattern at the stations: which strands of each row
// are debonded or bonded there, where each debonded group ends, and at what
// height the straight and the draped strands of each row lie.
#include "pattern/strlay.h"

#include "io/numeric.h"

namespace {

// Every strand of every row bonded at every station, none debonded.
void all_bonded(Pattern& pat) {
  for (int s = 1; s <= NSTATIONS; ++s) {
    int sum = 0;
    for (int r = 1; r <= NROWMAX; ++r) {
      pat.NBOND(r, s) = pat.NSACT(r);
      pat.NDBST(r, s) = 0;
      sum += pat.NSACT(r);
    }
    pat.NBOTS(s) = sum;
  }
}

}  // namespace

void STRLAY(Deck& deck, Pattern& pat) {
  // Straight strands stay at their row height; draped heights start empty.
  for (int r = 1; r <= NROWMAX; ++r) {
    for (int s = 1; s <= NSTATIONS; ++s) {
      pat.YSTR(r, s) = deck.YROW(r);
      pat.YDRP(r, s) = 0.0f;
    }
  }
  pat.IHD = 0;
  pat.IDRTOP = 0;
  if (deck.DRAPED != 1) deck.NDRAPE.fill(0);

  if (deck.DEBOND == 1) {
    // A debonded length (fraction of the span, a multiple of 0.05) ends at
    // the station at that fraction: 0.10 L is station 3. Lengths are
    // compared in hundredths of the span.
    for (int s = 1; s <= NSTATIONS; ++s) {
      const int k = 5 * (s - 1);
      for (int r = 1; r <= NROWMAX; ++r) {
        pat.NDBST(r, s) = 0;
        pat.NEND1(r, s) = 0;
        pat.NBOND(r, s) = 0;
        pat.NEND2(r, s) = 0;
        const int d1 = ITRUNC(100.0f * deck.DEBLEN1(r) + 0.1f);
        const int d2 = ITRUNC(100.0f * deck.DEBLEN2(r) + 0.1f);
        if (d1 == k) pat.NEND1(r, s) = deck.NDEB1(r);
        if (d2 == k) pat.NEND2(r, s) = deck.NDEB2(r);
      }
      pat.NBOTS(s) = 0;
    }
    // A strand is debonded from the bearing up to and including the station
    // where its debonded length ends.
    for (int r = 1; r <= NROWMAX; ++r)
      for (int s = 1; s <= NSTATIONS; ++s)
        if (pat.NEND1(r, s) != 0)
          for (int t = 1; t <= s; ++t) pat.NDBST(r, t) = pat.NEND1(r, s);
    for (int r = 1; r <= NROWMAX; ++r)
      for (int s = 1; s <= NSTATIONS; ++s)
        if (pat.NEND2(r, s) != 0)
          for (int t = 1; t <= s; ++t) pat.NDBST(r, t) += pat.NEND2(r, s);
    for (int s = 1; s <= NSTATIONS; ++s) {
      for (int r = 1; r <= NROWMAX; ++r) {
        pat.NBOND(r, s) = pat.NSACT(r) - pat.NDBST(r, s);
        pat.NBOTS(s) += pat.NBOND(r, s);
      }
    }
  }

  if (deck.DRAPED != 1) {
    // Neither debonded nor draped (a switch other than 0 or 1): every
    // strand is bonded and straight, so the bonded counts are the pattern's.
    if (deck.DEBOND != 1) all_bonded(pat);
    return;
  }

  if (deck.DEBOND != 1) {
    // Draping alone: every strand is bonded at every station.
    for (int r = 1; r <= NROWMAX; ++r) {
      deck.NDEB1(r) = 0;
      deck.NDEB2(r) = 0;
      pat.YDEND(r) = 0.0f;
    }
    all_bonded(pat);
  }

  // Station of the hold-down point (a multiple of 0.05 L from the bearing).
  const int h = ITRUNC(100.0f * deck.HOLDDOWN + 0.1f);
  pat.IHD = h / 5 + 1;

  // Topmost draped row: its strands leave the beam end at MAXRAISE; the
  // draped rows below follow one spacing apart, and a row without draped
  // strands restarts the stack at its own height.
  int r = NROWMAX;
  while (r > 1 && deck.NDRAPE(r) == 0) --r;
  pat.IDRTOP = r;
  pat.YDEND(r) = deck.MAXRAISE;
  for (int i = r - 1; i >= 1; --i) {
    pat.YDEND(i) = pat.YDEND(i + 1) - deck.SPAC;
    if (deck.NDRAPE(i) == 0) pat.YDEND(i) = deck.YROW(i);
  }

  // Drape profile: a straight line from YDEND at the beam end down to the row
  // height at the hold-down point, XDIST + HOLDDOWN L from the end, and flat
  // from there to midspan. Heights in inches, distances in feet (x 12).
  pat.RAISE = 0.0f;
  float x = 0.0f;
  for (int s = 1; s <= NSTATIONS; ++s) {
    for (int i = 1; i <= r; ++i) {
      if (deck.NDRAPE(i) == 0) continue;
      const float rise = pat.YDEND(i) - deck.YROW(i);
      pat.RAISE = rise;
      const float slope = rise / ((deck.XDIST + deck.HOLDDOWN * deck.LENGTH) * 12.0f);
      pat.YDRP(i, s) = deck.YROW(i) + rise - slope * deck.LENGTH * x * 12.0f -
                       slope * deck.XDIST * 12.0f;
      if (deck.HOLDDOWN <= x) pat.YDRP(i, s) = deck.YROW(i);
    }
    x += 0.05f;
  }
}
