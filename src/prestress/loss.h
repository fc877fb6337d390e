#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "state/pattern.h"
#include "state/prestress.h"

// Losses of the bottom and top strands (first estimate at KLOSS 0, computed
// at midspan afterwards); does nothing when ADDBLOSS is given. Keeps the
// running maximum of the P-load moments in MPLOADL.
void LOSS(const Deck& deck, const Section& sec, LoadEffects& le, const Pattern& pat,
          Prestress& ps);
