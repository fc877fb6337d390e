#pragma once

#include "analysis/section.h"
#include "deck/deck.h"
#include "io/card.h"
#include "io/report.h"

// Date and time of the run, taken once and printed in every banner.
struct RunStamp {
  Indexed<char, 9> RUNDATE;  // "14-DEC-26"
  Indexed<char, 8> RUNTIME;  // "17:58:55"
};

// The layout of a problem's first card ("*", deck code, problem number,
// title) and its fields; the forward scan reads cards with them too.
const Layout& first_card_layout();
TargetList first_card_targets(FirstCard& head);

// Reads, checks and echoes the cards of one problem. STATUS: 0 all nine
// cards read in order, 1 rejected (message printed), 2 loss percentages of
// top and bottom strands differ.
void SDATA(const RunStamp& stamp, DeckReader& cards, Report& report, Deck& deck, Section& sec,
           int& STATUS);
