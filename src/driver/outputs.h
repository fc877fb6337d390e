// What the run hands to the outputs asked for beside the report (summary,
// JSON, CSV, HTML): one call per finished problem, in deck order, after its
// last report record was written. Outputs only read the problem's state.
#pragma once

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/sdata.h"
#include "driver/problem.h"
#include "io/report.h"

// How a problem ended, as an engineer reads it from its report.
enum class Outcome {
  completed,                // results pages printed, no message
  completed_with_warnings,  // results pages printed, with messages that did not end it
  rejected,                 // a reading, card-order, value, count or set-up check ended it
  no_solution,              // the strand count or the design found no strand pattern
  abandoned,                // any other message ended it without results
  fails_a_check,            // results pages printed, and a check of the strength, the
                            // eccentricities or the strand lengths failed (src/verdict)
};
constexpr int kOutcomes = 6;

// "completed", "completed with warnings", "rejected", "no solution", "abandoned",
// "fails a check".
const char* outcome_name(Outcome outcome);

// Whether a problem of this outcome printed its results pages (completed,
// with or without warnings, or failing a check).
bool has_results(Outcome outcome);

// The names an office files computer output under, given on the command
// line (--project, --designer, --checker) and printed on every sheet of the
// HTML page; empty when not given.
struct SheetNames {
  std::string project;   // the job or structure the beams belong to
  std::string designer;  // who prepared the calculation
  std::string checker;   // who checked it
  bool any() const { return !project.empty() || !designer.empty() || !checker.empty(); }
};

// The run as a whole, given once before the first problem.
struct RunInfo {
  std::string program;    // "vorbelt"
  std::string version;    // "X.Y.Z"
  std::string deck_name;  // as given on the command line or in the dialogue
  RunStamp stamp;         // date and time printed in every banner
  SheetNames names;       // who and what the printed sheets are for (blank when not given)
};

// One finished problem.
struct FinishedProblem {
  int position = 0;                        // 1, 2, ... in the deck
  long first_line = 0;                     // deck line of its first card
  const Problem* state = nullptr;          // everything read and computed for it
  std::vector<std::string> messages;       // each message record the report carries, in order
  Outcome outcome = Outcome::completed;
  int deciding_message = -1;               // index into `messages` of the message that decided
                                           // the outcome; -1 when completed without one
  std::string_view report_text;            // the report bytes written for this problem
  std::vector<long> skipped_lines;         // deck lines the forward scan passed over after it
                                           // (cards that are not blank)
  std::vector<long> consumed_first_cards;  // lines with "*" in column 1 read as one of this
                                           // problem's cards: another problem's first card
};

// The outcome of a problem from the message records its report carries,
// in order (the first message that ends a problem decides it; otherwise the
// first warning). `deciding` is set to that message's index, or -1. The
// front ends count the failed checks beside it (src/verdict: "fails a check").
Outcome decide_outcome(const std::vector<ReportMessage>& messages, int& deciding);

// Set by the front end: settles what the driver cannot decide for itself
// (the outcome with the failed checks counted), on the thread that computed
// the problem, before any output sees or formats it.
using ProblemJudge = void (*)(FinishedProblem& finished);

class ProblemOutput {
 public:
  virtual ~ProblemOutput() = default;
  virtual void begin_run(const RunInfo&) {}
  virtual void problem(const FinishedProblem& finished) = 0;
  // An output that offers this has each problem formatted (and compressed)
  // by the worker that computed it, when a run has several: the bytes come
  // back to write_formatted() on the writing thread, in deck order, in place
  // of a call to problem(). It reads only the problem, never the output's
  // own state, since many workers call it at once. Not offered (nullopt):
  // the problem comes to problem() as with one worker.
  virtual std::optional<std::string> format(const FinishedProblem& /*finished*/) const {
    return std::nullopt;
  }
  virtual void write_formatted(std::string_view /*text*/) {}
  // `stopped`: the run was stopped (a file, an unreadable field, the deck
  // ending inside a problem, an interrupt) rather than reaching the deck's end.
  virtual void end_run(bool /*stopped*/) {}
  // Before end_run when an interrupt ended the run after `problems` whole
  // problems (the outputs say that they are partial).
  virtual void interrupted(int /*problems*/) {}
};

// An output written to a file that the caller opens and closes: every write
// is checked, and after the first that fails nothing more is written.
class FileOutput : public ProblemOutput {
 public:
  explicit FileOutput(std::FILE* file) : file_(file) {}
  // What format() made, written as it is.
  void write_formatted(std::string_view text) override { put(text); }
  // False once a write to the file failed.
  bool ok() const { return ok_; }
  // The errno of the first write that failed (0: unknown or none).
  int error() const { return error_; }

 protected:
  void put(std::string_view text) {
    if (ok_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed();
  }
  void flush() {
    if (ok_ && std::fflush(file_) != 0) failed();
  }
  void failed() {
    if (ok_) error_ = errno;
    ok_ = false;
  }

 private:
  std::FILE* file_;
  bool ok_ = true;
  int error_ = 0;
};
