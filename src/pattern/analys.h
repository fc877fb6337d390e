#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/status.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"

// Analysis of a given pattern: effective strands, eccentricities and limits
// at every station, with its messages. PSTATUS is set to 1. Returns false
// when a transfer or development length is too long for the span (the
// problem is then abandoned).
bool ANALYS(Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps, Pattern& pat,
            Report& report, int& PSTATUS);
