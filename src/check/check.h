// `vorbelt check DECK [--strict]`: takes every problem through reading and
// the set-up checks, writes no report, and prints in the compiler convention
// FILE:LINE:COLUMN: error|warning: text
// the rejections and stops a run would meet and the slips a report never
// mentions. Exit status: 0 nothing rejected and no stop (warnings allowed),
// 3 a problem would be rejected (with --strict also on a warning), 1 the run
// would stop, 2 usage.
#pragma once

#include <string>
#include <vector>

#include "check/follow.h"

// One finding about the deck.
struct Finding {
  long line = 0;
  int column = 1;
  bool error = false;
  std::string text;
};

// The findings about one problem as the input stage saw it.
void check_problem(const SeenProblem& problem, std::vector<Finding>& out);

// Findings about the bytes of the card images: tabs, non-ASCII and control bytes.
void check_bytes(const SeenCard& card, std::vector<Finding>& out);

// The text of `vorbelt check --help`.
const char* check_help_text();

int check_main(int argc, char** argv);
