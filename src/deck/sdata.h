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

// The values of a problem's cards exactly as read, before any default or
// derived value replaced them; `cards` is the last card read (2..9, 0 none).
struct DeckAsRead {
  Deck values;
  int cards = 0;
};

// Reads, checks and echoes the cards of one problem. STATUS: 0 all nine
// cards read in order, 1 rejected (message printed), 2 loss percentages of
// top and bottom strands differ. With `as_read`, every card's values are
// also kept there as they stood on the card.
void SDATA(const RunStamp& stamp, DeckReader& cards, Report& report, Deck& deck, Section& sec,
           int& STATUS, DeckAsRead* as_read = nullptr);
