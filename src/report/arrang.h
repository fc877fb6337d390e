#pragma once
#include "deck/deck.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"
#include "strength/results.h"

// Cross-section sketch of the rows (may clear NDRAPE rows 1..11 in a design
// with both switches). Leaves PLOTLN blank.
void ARRANG(Deck& deck, const Pattern& pat, PlotLine& PLOTLN, Report& report);

// Elevation of the strands against a ruler in inches. Leaves PLOTLN blank.
void ARRANG1(const Deck& deck, const Pattern& pat, PlotLine& PLOTLN, Report& report);

// Final arrangement at the end, transfer and development lengths, losses.
// May clear ITLEN, FTLEN and DLENGTH (top strands, neither switch).
// Keeps the averaged final loss it prints in FINLAVG.
void ARRANG2(Deck& deck, Prestress& ps, const Pattern& pat, Results& res, Report& report);

// Height of a row's draped strands at the end of the beam, extrapolated
// from the bearing and the first station beyond it, in.
float draped_end_height(const Deck& deck, const Pattern& pat, int r);
