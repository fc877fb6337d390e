#pragma once

// The whole run: dialogue, files, the loop over the problems of the deck.
// Returns the exit status: 0 at the end of the deck or when the engineer
// declines to replace the report, 1 when the run is stopped.
int vorbelt_main();

#include "deck/sdata.h"
#include "io/card.h"
#include "io/report.h"

// Every problem of the deck in turn, into the report, until the deck ends.
// Throws RunStop when the deck ends inside a problem or a field cannot be read.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp);
