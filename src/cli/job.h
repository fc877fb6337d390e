// One run of a deck into a report, shared by the dialogue and the command
// line: the deck opened, the report checked and written beside a temporary
// name, the problems run, the report put in place.
#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "driver/outputs.h"

// The run's date and time from SOURCE_DATE_EPOCH when it is set. Returns
// false with a message when its value is not a whole number of seconds.
bool stamp_time_from_environment(std::optional<std::time_t>& epoch, std::string& error);

class DeckInput {
 public:
  DeckInput() = default;
  ~DeckInput();
  DeckInput(const DeckInput&) = delete;
  DeckInput& operator=(const DeckInput&) = delete;
  // Opens `name` ("-": standard input); false after printing why not.
  bool open(const std::string& name);
  std::FILE* file() const { return file_; }
  const std::string& name() const { return name_; }  // as given
  bool is_stdin() const { return file_ == stdin; }

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
};

// Whether an output file (the report, and later the other outputs) may be
// written under `name`: not the deck itself, not a directory, and not an
// existing file unless `replace`. Otherwise false with the message to print.
bool output_may_be_written(const std::string& name, const DeckInput& deck, bool replace,
                           std::string& message);

// The message for a report that is the deck itself, or "" (any mode).
std::string deck_is_report_message(const std::string& name, const DeckInput& deck);

// Runs the deck into the report `report_name` ("-": standard output),
// handing each finished problem to `outputs`. Returns 0 at the end of the
// deck, 1 when the run was stopped (the message printed), or the status of
// an interrupt (after "interrupted after problem N").
int run_into_report(DeckInput& deck, const std::string& report_name,
                    const std::optional<std::time_t>& epoch,
                    const std::vector<ProblemOutput*>& outputs, int workers = 1,
                    const SheetNames& names = {});
