#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/status.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"

// Design of the debonding or draping from midspan to the bearing. PSTATUS:
// 1 designed (pattern in `pat` and the deck's debond counts), 2 no design
// (message printed), 4 more strands needed.
void DESIGN(Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps, Pattern& pat,
            Report& report, int& PSTATUS);
