#pragma once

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
// derived value replaced them, with the problem's first card (which the
// forward scan overwrites in the deck); `cards` is the last card read in its
// place (2..9, 0 none).
// `echo[k - 2]` is the deck as it stood when card k's values were echoed on
// the first page (bit k of `echoed` set), since defaults and the set-up may
// change a value after its echo.
struct DeckAsRead {
  Deck values;
  int cards = 0;
  Deck echo[8];
  unsigned echoed = 0;
};

// Reads, checks and echoes the cards of one problem. STATUS: 0 all nine
// cards read in order, 1 rejected (message printed), 2 loss percentages of
// top and bottom strands differ. With `as_read`, every card's values are
// also kept there as they stood on the card.
void SDATA(const RunStamp& stamp, DeckReader& cards, Report& report, Deck& deck,
           int& STATUS, DeckAsRead* as_read = nullptr);
