/*
 * Holds the section tables of the built-in beam types and fills a deck's section dimensions and
 * per-row strand limits from them. BEAMDIMS copies a shape's eight dimensions into the deck.
 * ALLOWED fills NALLOW from ROWTAB for types 1 to 7, and otherwise from the section width at each
 * row height, so YROW and the dimensions must be set before it runs.
 */
#include "deck/beamtab.h"

#include "io/numeric.h"

// Row TYPE - 1 holds shape TYPE; BEAMDIMS reads only its first eight entries, the dimensions WT to
// DB.
const float BEAMTAB[9][14] = {
    {12.0f, 4.0f, 3.0f, 6.0f, 5.0f, 16.0f, 5.0f, 28.0f, 276.0f, 12.5893f, 15.4107f, 22746.35f,
     1476.01f, 1806.8f},
    {12.0f, 6.0f, 3.0f, 6.0f, 6.0f, 18.0f, 6.0f, 36.0f, 369.0f, 15.8292f, 20.1708f, 50978.72f,
     2527.352f, 3220.549f},
    {16.0f, 7.0f, 4.5f, 7.0f, 7.0f, 22.0f, 7.5f, 45.0f, 559.5f, 20.2734f, 24.7266f, 125390.3f,
     5071.07f, 6184.968f},
    {20.0f, 8.0f, 6.0f, 8.0f, 8.0f, 26.0f, 9.0f, 54.0f, 789.0f, 24.7338f, 29.2662f, 260740.6f,
     8909.273f, 10541.87f},
    {42.0f, 5.0f, 3.9231f, 8.0f, 8.0f, 28.0f, 10.0f, 63.0f, 1013.0f, 31.9528f, 31.0472f, 520999.7f,
     16780.89f, 16305.29f},
    {42.0f, 5.0f, 3.9231f, 8.0f, 8.0f, 28.0f, 10.0f, 72.0f, 1085.0f, 36.3771f, 35.6229f, 733123.0f,
     20580.1f, 20153.42f},
    {14.0f, 4.0f, 3.0f, 8.0f, 5.0f, 18.0f, 5.0f, 28.0f, 332.0f, 12.827f, 15.173f, 26495.5f, 1746.2f,
     2065.56f},
    {47.25f, 5.0f, 1.5f, 11.5f, 4.5f, 48.0f, 1.5f, 17.0f, 552.75f, 8.5811f, 8.4189f, 18357.18f,
     2180.47f, 2139.26f},
    {47.25f, 5.5f, 3.0f, 10.0f, 5.5f, 48.0f, 3.0f, 27.0f, 693.0f, 13.37f, 13.63f, 65941.0f, 4932.0f,
     4838.0f},
};

// Types 8 and 9 and card 2's own dimensions have no row here; ALLOWED computes their limits from
// the width.
const int ROWTAB[7][20] = {
    {6, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {8, 8, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {10, 10, 8, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {12, 12, 12, 10, 8, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {12, 12, 12, 10, 8, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {12, 12, 12, 12, 10, 8, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {8, 8, 6, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
};

void BEAMDIMS(Deck& deck) {
  // TYPE must be 1 to 9, since the row is taken without a range check.
  const float* t = BEAMTAB[deck.TYPE - 1];
  deck.WT = t[0];
  deck.HT = t[1];
  deck.FT = t[2];
  deck.WS = t[3];
  deck.HB = t[4];
  deck.WB = t[5];
  deck.FB = t[6];
  deck.DB = t[7];
}

void ALLOWED(Deck& deck) {
  if (deck.TYPE >= 1 && deck.TYPE <= 7) {
    for (int k = 1; k <= NROWMAX; ++k) deck.NALLOW(k) = ROWTAB[deck.TYPE - 1][k - 1];
    return;
  }
  for (int k = 1; k <= NROWMAX; ++k) {
    float y = deck.YROW(k);
    // Width of the section at the row: bottom flange, its taper narrowing
    // linearly from WB to WS, then the web (also within the top flange).
    float w;
    if (y < deck.HB) {
      w = deck.WB;
    } else if (y < deck.HB + deck.FB) {
      float t = (deck.WB - deck.WS) / 2.0f;
      // Example with WB = 26, WS = 8, HB = 8, FB = 9: t = 9, so at y = 8 the width is 8 + 18 = 26,
      // at y = 12.5 it is 8 + 2 * 4.5 = 17, and at y = 17 it reaches WS = 8.
      w = deck.WS + 2.0f * (t - t * (y - deck.HB) / deck.FB);
    } else {
      w = deck.WS;
    }
    // Strands at 2 in. spacing with 2 in. of cover each side; 0.001 protects
    // exact multiples against rounding. Strands go in pairs about the web.
    int n = ITRUNC((w - 4.0f) * 0.5f + 1.001f);
    // An odd count drops to the pair below it: w = 17 gives 7.501, a count of 7, kept as 6; w = 26
    // gives 12.001, kept as 12.
    deck.NALLOW(k) = n / 2 * 2;
  }
}
