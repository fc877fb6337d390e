#pragma once

// The whole run: dialogue, files, the loop over the problems of the deck.
// Returns the exit status: 0 at the end of the deck or when the engineer
// declines to replace the report, 1 when the run is stopped.
int vorbelt_main();

#include "deck/sdata.h"
#include "io/card.h"
#include "io/report.h"

struct Problem;

// A fresh problem: only the mode switch and the scanned first card remain.
void start_problem(Problem& p);

// Reads forward to the next card with "*" in column 1, keeping it as the
// next problem's first card. Returns false at the end of the deck.
bool scan_to_next_problem(DeckReader& cards, FirstCard& head);

// Every problem of the deck in turn, into the report, until the deck ends.
// Throws RunStop when the deck ends inside a problem or a field cannot be read.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp);
