// The two runs compared: a deck, run here in memory (its report discarded),
// or a JSON document a run wrote with --json. Either gives the same thing,
// every problem's JSON object as the document holds it, in deck order.
#pragma once

#include <functional>
#include <string>

// One problem of a run.
struct RunProblem {
  int position = 0;  // 1, 2, ... in the deck
  std::string id;    // the problem number as the document gives it
  int occurrence = 0;  // 0 for the run's first problem of this number, 1 the next ...
  long line = 0;     // deck line of its first card
  std::string text;  // its JSON object
};

using ProblemSink = std::function<void(RunProblem&&)>;

// Hands every problem of the run `path` to `sink`, from several threads
// and in no set order (`occurrence` keeps the deck order of problems of one
// number). A deck is run with `workers` threads computing problems and as
// many writing their JSON objects.
// False with `error` when the file cannot be read, is not a whole JSON
// document, or the run cannot reach the deck's end (or its document says
// it did not).
bool read_run(const std::string& path, int workers, const ProblemSink& sink, std::string& error);

// The first card, position and number of a problem object: read from the
// members the writer puts first, else from the whole object parsed.
bool problem_heading(const std::string& text, RunProblem& p);
