// The state of one problem, owned by the driver and reset at the start of
// every problem (only ANALYSIS and the scanned first card carry over) by
// start_problem(), which every loop over problems uses: a new member is
// reset there.
#pragma once

#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/sdata.h"
#include "deck/status.h"
#include "state/pattern.h"
#include "state/prestress.h"
#include "strength/results.h"

struct Problem {
  Deck deck;
  DeckAsRead read;   // the cards' values before defaults replaced them
  Section sec;
  LiveLoad ll;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Results res;
  PlotLine PLOTLN;   // shared print line, blank between uses
  int STATUS = READ_OK;          // outcome of SDATA, COUNT, PROP, NUMSTR, PRRES
  int PSTATUS = PATTERN_UNSET;   // pattern status of NUMSTR, ANALYS, DESIGN, PRRES
  int PAGES = 0;     // pages printed: 0 the card echo only, 1 also the load pages,
                     // 2 also the results, deflection, eccentricity and arrangement pages
};

// A fresh problem: everything starts afresh, each member cleared where it
// stands (copying a problem aside and back would move some 20 KB per
// problem), but the mode switch and the scanned first card, which INITIAL
// keeps.
void start_problem(Problem& p);
