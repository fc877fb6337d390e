#pragma once
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/status.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"
#include "strength/results.h"

// The results page. In a design whose ultimate moment falls short it prints
// nothing, restores NDRAPE from NDRSAVE and returns STATUS 4 (PSTATUS 4,
// KLOSS 1). Scales MCR by 1.2.
void PRRES(Deck& deck, const Section& sec, Prestress& ps, Pattern& pat, Results& res,
           Report& report, int& PSTATUS, int& STATUS);
