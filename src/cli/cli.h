// The program's entry: the command line `vorbelt [options] DECK [REPORT]`,
// the commands, and the dialogue when no argument is given.
#pragma once

#include <ctime>
#include <optional>
#include <vector>

struct Options;

// A command that stands above the command line's own run and uses it
// (`vorbelt diff`, `vorbelt sweep`): main() hands them in, so that the
// command line needs none of them.
struct Command {
  const char* word;                     // the first argument that names it
  int (*main)(int argc, char** argv);   // given its own arguments, argv[0] the word
};

int vorbelt_main(int argc, char** argv, const std::vector<Command>& commands = {});

// One run as the command line asks for it: the deck into the report and the
// other outputs, the summary on standard error. Returns the exit status.
int run_options(const Options& options, const std::optional<std::time_t>& epoch);
