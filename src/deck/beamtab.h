// The nine built-in beam shapes and the strands their rows may hold.
#pragma once

#include "deck/deck.h"

// Per type 1..9: WT, HT, FT, WS, HB, WB, FB, DB (in), A, YB, YT, I, ST, SB.
extern const float BEAMTAB[9][14];
// Per type 1..7: strands allowed in rows 1..20.
extern const int ROWTAB[7][20];

// Copies the eight dimensions WT ... DB of built-in shape deck.TYPE (1..9).
void BEAMDIMS(Deck& deck);

// NALLOW: ROWTAB for types 1..7, else the room at each row height for
// strands at 2 in. spacing with 2 in. cover each side, in pairs.
void ALLOWED(Deck& deck);
