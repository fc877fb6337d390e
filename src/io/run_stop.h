// The one error that stops a run: a file that cannot be opened or written,
// the deck ending inside a problem, or a card field that cannot be read.
// It carries where it happened; main() prints what() as one line.
#pragma once

#include <atomic>
#include <stdexcept>
#include <string>
#include <utility>

struct RunStop : std::runtime_error {
  explicit RunStop(const std::string& message, std::string where_ = "", std::string reason_ = "")
      : std::runtime_error(message), where(std::move(where_)), reason(std::move(reason_)) {}
  // For a field that cannot be read, the message in two parts for the run
  // summary: where ("beam.dat:11, columns 10-15 (card "1", LENGTH)") and why
  // ("\"6O.000\" is not a number"); both empty for other stops.
  std::string where;
  std::string reason;
};

// A write to the report failed (a full disk, a lost device): what was
// written is not a whole report and is not kept in place of an older one.
struct ReportWriteFailed : RunStop {
  explicit ReportWriteFailed(const std::string& message) : RunStop(message) {}
};

// The run stopped by an interrupt (Ctrl-C, a termination request): the
// record in hand is finished and what is complete is kept.
struct RunInterrupted : RunStop {
  explicit RunInterrupted(int signal_number)
      : RunStop("vorbelt: interrupted"), signal(signal_number) {}
  int signal;
};

// The number of the signal that asks the run to stop, 0 while none did. Set
// from a signal handler and read by every thread of the run (a lock-free
// atomic is safe for both; a volatile flag is not, for the threads).
extern std::atomic<int> run_interrupt;

// `card` describes the card, e.g. card "2".
// "vorbelt: deck.dat, line 14 (card "2", columns 32-36, DB): "5x.00" is not a number"
RunStop field_error(const std::string& file, long line, const std::string& card, int first_col,
                    int last_col, const std::string& field, const std::string& text,
                    const std::string& problem);
