// The program's entry: the command line `vorbelt [options] DECK [REPORT]`,
// the commands, and the dialogue when no argument is given.
#pragma once

#include <ctime>
#include <optional>

struct Options;

int vorbelt_main(int argc, char** argv);

// One run as the command line asks for it: the deck into the report and the
// other outputs, the summary on standard error. Returns the exit status.
int run_options(const Options& options, const std::optional<std::time_t>& epoch);
