// Live load and impact of the span, per wheel line (half a lane or half a
// track), and the span constants shared by the moment computations.
#include "analysis/lload.h"

#include <algorithm>

void LLOAD(const Deck& deck, LiveLoad& ll) {
  const float L = deck.LENGTH;

  // Left-support reaction of the concentrated dead loads, kips.
  ll.RPLOAD = 0.0f;
  const int npl = std::min(deck.NPL, NPLMAX);
  for (int j = 1; j <= npl; ++j) ll.RPLOAD = ll.RPLOAD + (L - deck.XP(j)) * deck.P(j) / L;

  ll.DX = L / 20.0f;
  ll.HALFL = L * 0.5f;
  ll.FCIALLOW = 0.6f * deck.FCM;
  ll.TWOL = 2.0f * L;

  const float N = static_cast<float>(deck.LLNUM);  // class number, 20 of HS 20

  if (deck.LLCLASS == Word("RR")) {
    // Railroad: the E72 train scaled to class E N and to the wheel lines
    // carried for moment and shear. No impact.
    ll.RRSCALE = deck.DFM * N * deck.DFV / 72.0f;
    for (int k = 1; k <= NTRAIN; ++k) ll.RRLOAD(k) = TRAIN_LOAD[k - 1] * ll.RRSCALE;
    return;
  }

  // Impact fraction of the span, at most 30 percent.
  float impact = 50.0f / (L + 125.0f);
  if (impact > 0.3f) impact = 0.3f;
  ll.IMPACT = impact + 1.0f;

  // Heavy axle per wheel line: 16 kips for class 20, i.e. 0.8 N.
  const float PWHEEL = N * 0.8f * ll.IMPACT;
  ll.PTRUCKM = PWHEEL * deck.DFM;
  ll.PTRUCKV = PWHEEL * deck.DFV;

  // Lane: 0.32 k/ft with 9 kips (moment) or 13 kips (shear) for class 20;
  // military: two 12-kip axles 4 ft apart.
  ll.WLANE = ll.PTRUCKM / 50.0f;
  ll.PLANEM = ll.PTRUCKM * 0.5625f;
  ll.PLANEV = ll.PTRUCKV * 0.8125f;
  ll.PLANEVM = ll.PTRUCKM * 0.8125f;
  ll.PMILM = ll.PTRUCKM * 0.75f;
  ll.PMILV = ll.PTRUCKV * 0.75f;

  // HS: heavy, heavy and quarter-weight axles at 14 ft; any other class is a
  // two-axle truck, heavy axle and a quarter-weight axle 14 ft away.
  ll.PAXLE2 = ll.PTRUCKM;
  ll.PAXLE3 = ll.PTRUCKM * 0.25f;
  if (!(deck.LLCLASS == Word("HS"))) {
    ll.PAXLE2 = ll.PAXLE3;
    ll.PAXLE3 = 0.0f;
  }
}
