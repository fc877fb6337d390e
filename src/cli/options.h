// The command line: `vorbelt [options] DECK [REPORT]`.
#pragma once

#include <string>
#include <vector>

#include "cli/side_outputs.h"

struct Options {
  enum Action { Run, Help, Version } action = Run;
  std::string deck;    // "-": standard input
  std::string report;  // "-": standard output; defaulted from the deck's name
  std::vector<SideOutput> outputs;  // --json FILE, --csv FILE, ...: in the order given
  std::string project;   // --project TEXT: printed on every sheet of the HTML page, in the JSON
  std::string designer;  // --designer TEXT: likewise
  std::string checker;   // --checker TEXT: likewise
  bool replace = false;
  bool quiet = false;
  bool brief = false;  // --brief: the summary lists only problems that did not complete cleanly
  int jobs = 1;        // workers computing problems side by side; 0: one per core
};

// Whether `word` as the first argument names a command (`explain`, `check`,
// `diff`, `sweep`) rather than a deck.
bool is_command(const std::string& word);

// The number of workers `jobs` asks for (0: one per core, at least one).
int workers_for(int jobs);

// The value of -j/--jobs: a whole number from 0 to 256 (more workers gain
// nothing). False with the reason in `error` otherwise.
bool parse_jobs(const std::string& text, int& jobs, std::string& error);

// Parses the arguments after the program's name. Returns false with a short
// reason in `error` (a usage error).
bool parse_options(int argc, char** argv, Options& options, std::string& error);

// The report's default name: the deck's with its extension replaced by
// ".out" ("beam.dat" gives "beam.out", "beam" gives "beam.out").
std::string default_report_name(const std::string& deck);

// The whole usage text (--help) and the short one (after a usage error).
const char* usage_text();
const char* short_usage_text();
