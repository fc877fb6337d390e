#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "state/pattern.h"
#include "state/prestress.h"
#include "strength/results.h"

// Fibre stresses of the final pattern at the stations: prestress alone at
// release, release with self-weight, final under all loads. Sets ETOP.
void PRSTRS(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
            const Pattern& pat, Results& res);
