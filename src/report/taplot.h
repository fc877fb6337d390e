#pragma once
#include "deck/deck.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"

// The allowable stresses as the eccentricity table's labels print them, psi:
// compression limits rounded, tension limits truncated.
struct LimitLabels {
  int SIT, SIB, SFT, SFB;
};
LimitLabels limit_labels(const Prestress& ps);

// The hold-down point's distance from midspan as the plot legend prints it,
// rounded to a quarter foot.
float hold_down_label(const Pattern& pat);

// Eccentricity table and character plot, hold-down distance and the heading
// of the arrangement prints. Leaves PLOTLN blank.
void TAPLOT(const Deck& deck, const Prestress& ps, const Pattern& pat, PlotLine& PLOTLN,
            Report& report);
