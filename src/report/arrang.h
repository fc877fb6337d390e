#pragma once
#include "deck/deck.h"
#include "io/report.h"
#include "pattern/pattern.h"
#include "prestress/prestress.h"

// Cross-section sketch of the rows (may clear NDRAPE rows 1..11 in a design
// with both switches). Leaves PLOTLN blank.
void ARRANG(Deck& deck, const Pattern& pat, PlotLine& PLOTLN, Report& report);

// Elevation of the strands against a ruler in inches. Leaves PLOTLN blank.
void ARRANG1(const Deck& deck, const Pattern& pat, PlotLine& PLOTLN, Report& report);

// Final arrangement at the end, transfer and development lengths, losses.
// May clear ITLEN, FTLEN and DLENGTH (top strands, neither switch).
void ARRANG2(Deck& deck, Prestress& ps, const Pattern& pat, Report& report);
