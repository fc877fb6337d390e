#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"
#include "strength/results.h"

// Midspan deflections of every load, prestress, net values and camber, and
// their page.
void DEFLEC(const Deck& deck, const Section& sec, const LiveLoad& ll, const LoadEffects& le,
            const Prestress& ps, const Pattern& pat, Results& res, Report& report);
