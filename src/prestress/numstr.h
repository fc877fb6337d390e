#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/status.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"
#include "strength/results.h"

// Required number of strands and their rows at midspan. STATUS 0 go on,
// 1 no solution (message printed), 2 the count was raised (restart the pass).
// PSTATUS 4 asks for NSPREV + 2 strands; the raise of INCREASE clears it.
void NUMSTR(Deck& deck, const Section& sec, const LiveLoad& ll, const LoadEffects& le,
            Prestress& ps, Pattern& pat, Results& res, Report& report, int& PSTATUS,
            int& STATUS);
