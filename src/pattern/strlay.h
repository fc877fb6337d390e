#pragma once
#include "deck/deck.h"
#include "state/pattern.h"

// Lays the engineer's pattern out at the stations: debonded, bonded and
// end-of-debonding counts, straight and draped strand heights, hold-down
// station, top draped row and raise. Clears NDRAPE without draping and the
// debond counts when only draping is used.
void STRLAY(Deck& deck, Pattern& pat);
