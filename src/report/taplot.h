#pragma once
#include "deck/deck.h"
#include "io/report.h"
#include "pattern/pattern.h"
#include "prestress/prestress.h"

// Eccentricity table and character plot, hold-down distance and the heading
// of the arrangement prints. Leaves PLOTLN blank.
void TAPLOT(const Deck& deck, const Prestress& ps, const Pattern& pat, PlotLine& PLOTLN,
            Report& report);
