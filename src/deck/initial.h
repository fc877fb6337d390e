#pragma once
#include "deck/deck.h"

// Clears every value of a problem before its cards are read; keeps only the
// mode switch ANALYSIS and the first card already read by the forward scan.
void INITIAL(Deck& deck);
