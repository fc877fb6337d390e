#pragma once

// The loop over the problems of a deck. The dialogue, the command line and
// the files around it are the front end's (src/cli).

#include <ctime>
#include <thread>
#include <vector>

#include "deck/sdata.h"
#include "driver/outputs.h"
#include "io/card.h"
#include "io/report.h"

// Set by the front end: makes a read of the deck blocked on `thread` return
// early once an interrupt was caught (a signal to that thread), so that an
// interrupt is acted on while the deck is still arriving on a pipe.
// nullptr: the read ends when its input does.
extern void (*wake_blocked_reader)(std::thread& thread);

// The banners' date and time from a broken-down time ("14-DEC-26", "17:58:55").
RunStamp run_stamp(const std::tm& t);

// Reads forward to the next card with "*" in column 1, keeping it as the
// next problem's first card; the other cards it passes over that are not
// blank go to `skipped`. Returns false at the end of the deck.
bool scan_to_next_problem(DeckReader& cards, FirstCard& head, std::vector<long>& skipped);

// Every problem of the deck in turn, into the report, until the deck ends.
// Throws RunStop when the deck ends inside a problem or a field cannot be read.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp);

// The same, handing each finished problem to every output in `outputs`, in
// deck order. `finished` counts the problems finished so far, also when the
// run is stopped. `judge`, when given, settles each problem before the
// outputs see it.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp,
              const std::vector<ProblemOutput*>& outputs, int& finished,
              ProblemJudge judge = nullptr);

// The same with `workers` threads computing problems side by side (1: the
// loop above). One thread cuts the deck before every line with "*" in
// column 1; the workers read, set up and pass the problems from those
// lines, each into a report of its own, and judge and format each for every
// output that offers format(); the calling thread writes those reports and
// bytes and hands the problems to the outputs in deck order, reading again
// itself, from the lines that follow, a problem that was short of cards or
// inherits a mode switch its worker did not know, so that every problem is
// read exactly as by one worker. At most a few problems per worker are held
// at once. A stop (an unreadable field, the deck ending inside a problem)
// writes every problem before it, the stopped problem's text so far, and
// none after it; an interrupt stops the run after the last whole problem
// written, as with one worker.
void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp,
              const std::vector<ProblemOutput*>& outputs, int& finished, int workers,
              ProblemJudge judge = nullptr);
