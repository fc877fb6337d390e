// One run of a deck into a report, shared by the dialogue and the command
// line: the deck opened, the report checked and written beside a temporary
// name, the problems run, the report put in place.
#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/side_outputs.h"
#include "driver/outputs.h"
#include "io/card.h"

// A file name as the system writes it, for messages: only control bytes
// are escaped ("\\t", "\\x1b"); backslashes (Windows' separators), quotes and
// bytes of UTF-8 stay as they are.
std::string file_name_text(std::string_view name);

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
  // A deck held in memory under `name` (a deck the program makes itself,
  // read in pieces as they are made): the caller keeps the pieces alive.
  void hold(const std::string& name, DeckReader::Pieces pieces) {
    name_ = name;
    pieces_ = std::move(pieces);
    held_ = true;
  }
  bool is_held() const { return held_; }
  const DeckReader::Pieces& pieces() const { return pieces_; }
  std::FILE* file() const { return file_; }
  const std::string& name() const { return name_; }  // as given
  bool is_stdin() const { return file_ == stdin; }

 private:
  std::FILE* file_ = nullptr;
  std::string name_;
  DeckReader::Pieces pieces_;
  bool held_ = false;
};

// Whether the outputs of a run are apart from the deck and from each other
// by what their names refer to, not by spelling (platform::Target): "./r.out",
// the full path, a symbolic or hard link, "-" and "/dev/stdout" are each
// one file. `outputs` pairs the option that names each ("REPORT", "--json")
// with its name. Otherwise false with the message (a usage error).
bool outputs_are_apart(const std::string& deck_name,
                       const std::vector<std::pair<std::string, std::string>>& outputs,
                       std::string& message);

// Whether an output file may be written under `name`: not the deck itself,
// not a directory, and not an existing file unless `replace` (a device, a
// pipe or a descriptor is written in place, never replaced). Otherwise false
// with the message to print.
bool output_may_be_written(const std::string& name, const DeckInput& deck, bool replace,
                           std::string& message);

// The message for a report that is the deck itself, or "" (any mode).
std::string deck_is_report_message(const std::string& name, const DeckInput& deck);

// Why a run stopped, for the run summary: the message as printed alone, and
// for a field that cannot be read where and why (RunStop's parts).
struct StopReason {
  std::string message;  // "vorbelt: ..." (several lines when a later step failed too)
  std::string where;
  std::string reason;
  bool files_in_place = false;  // the report and every output were put in place
};

// Runs the deck into the report `report_name` ("-": standard output) and
// the outputs `sides` beside it, handing each finished problem to their
// writers and to `listeners` (the summary). Every file is opened before the
// first problem; at the end the files written beside a temporary name are
// put in place together, or none is when one could not be written. After
// an interrupt a file that would replace an older one is dropped and the
// older one kept; a new one keeps the problems finished, then says the run
// was interrupted. Returns 0 at the end of the deck, 1 when the run was
// stopped or a file could not be written (the message printed, or handed
// back in `stop` when it is given), or the status of an interrupt (after
// "interrupted after problem N").
int run_into_report(DeckInput& deck, const std::string& report_name,
                    const std::optional<std::time_t>& epoch, const std::vector<SideOutput>& sides,
                    const std::vector<ProblemOutput*>& listeners, int workers = 1,
                    const SheetNames& names = {}, StopReason* stop = nullptr);
