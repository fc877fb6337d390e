// The one error that stops a run: a file that cannot be opened or written,
// the deck ending inside a problem, or a card field that cannot be read.
// It carries where it happened; main() prints what() as one line.
#pragma once

#include <csignal>
#include <stdexcept>
#include <string>

struct RunStop : std::runtime_error {
  explicit RunStop(const std::string& message) : std::runtime_error(message) {}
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
// from a signal handler; the report checks it after every record.
extern volatile std::sig_atomic_t run_interrupt;

// `card` describes the card, e.g. card "2".
// "vorbelt: deck.dat, line 14 (card "2", columns 32-36, DB): "5x.00" is not a number"
RunStop field_error(const std::string& file, long line, const std::string& card, int first_col,
                    int last_col, const std::string& field, const std::string& text,
                    const std::string& problem);
