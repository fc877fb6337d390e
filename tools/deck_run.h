// A whole deck run in-process, handing each finished problem to an output
// beside the in-memory report: what the tests and the page tool use until
// the command line's run loop hands out the same records.
#pragma once

#include <string>
#include <string_view>

#include "driver/outputs.h"

struct DeckRunResult {
  std::string report;     // the whole report text
  bool stopped = false;   // the run was stopped (RunStop)
};

// Runs `deck_text` (named `deck_name`) with a fixed stamp; `output` may be null.
DeckRunResult run_deck_text(std::string_view deck_text, const std::string& deck_name,
                            ProblemOutput* output);

// One problem's entry of the run's JSON document: the members the charts read
// (identity, outcome, section, load tables, results stresses and allowables,
// eccentricities, pattern). Stands in for the JSON writer's entry.
std::string chart_json(const FinishedProblem& finished);
