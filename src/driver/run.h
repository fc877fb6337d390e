#pragma once

// The loop over the problems of a deck. The dialogue, the command line and
// the files around it are the front end's (src/cli).

#include <ctime>
#include <vector>

#include "deck/sdata.h"
#include "driver/outputs.h"
#include "io/card.h"
#include "io/report.h"

// The banners' date and time from a broken-down time ("14-DEC-26", "17:58:55").
RunStamp run_stamp(const std::tm& t);

struct Problem;

// A fresh problem: only the mode switch and the scanned first card remain.
void start_problem(Problem& p);

// Reads forward to the next card with "*" in column 1, keeping it as the
// next problem's first card; the other cards it passes over that are not
// blank go to `skipped`. Returns false at the end of the deck.
bool scan_to_next_problem(DeckReader& cards, FirstCard& head, std::vector<long>& skipped);

// Every problem of the deck in turn, into the report, until the deck ends.
// Throws RunStop when the deck ends inside a problem or a field cannot be read.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp);

// The same, handing each finished problem to every output in `outputs`, in
// deck order. `finished` counts the problems finished so far, also when the
// run is stopped.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp,
              const std::vector<ProblemOutput*>& outputs, int& finished);
