/*
 * Runs the diff command: it parses the options and checks the JSON target against both runs. Run A
 * is then read on this thread and run B on a second thread, and each hands its problems to a
 * shared Pairing. The Pairing matches problems by number and occurrence and passes differing pairs
 * to comparer threads. Once both runs have ended, the gathered Comparison is printed as text,
 * optionally written as JSON, and turned into the exit status.
 */
#include "diff/diff.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "cli/job.h"
#include "diff/render.h"
#include "diff/source.h"
#include "platform/platform.h"

namespace {

// Statuses as diff and cmp give them; usage() and every failure path return kTrouble.
constexpr int kSame = 0, kDiffer = 1, kTrouble = 2;

const char kUsage[] =
    "usage: vorbelt diff A B [--tolerance X] [--json FILE [-f]] [-j N]\n";

const char kHelp[] =
    "Usage: vorbelt diff A B [--tolerance X] [--json FILE [-f]] [-j N]\n"
    "\n"
    "Compares two runs problem by problem. A and B are each a deck (run here,\n"
    "no report written) or a JSON document written by --json (a file that\n"
    "starts with \"{\"). Problems are paired by their number, then by their\n"
    "order among problems of the same number. For each pair that differs: the\n"
    "deck fields read differently (card, line and columns in each deck, the\n"
    "values before and after), the outcome and messages, every number of the\n"
    "results that differs, and for each station table its largest difference.\n"
    "Problems only in A are listed as removed, only in B as added.\n"
    "\n"
    "Options:\n"
    "      --tolerance X  results differ when they differ by more than X times\n"
    "                     the larger (by more than X when one is zero); without\n"
    "                     it, when the digits the report prints differ, or for\n"
    "                     numbers the report does not print by more than 1e-6\n"
    "                     times the larger (the deck's fields compare exactly)\n"
    "      --json FILE    also write the differences as a JSON document\n"
    "                     (\"-\" standard output, instead of the text)\n"
    "  -f, --replace      replace an existing FILE\n"
    "  -j, --jobs N       compute N problems of each deck side by side\n"
    "                     (default: half the cores, each deck its half)\n"
    "  -h, --help         this text\n"
    "\n"
    "Exit status (as diff and cmp give it):\n"
    "  0  the runs are the same\n"
    "  1  they differ\n"
    "  2  a usage error, a file that cannot be read or written, or a deck\n"
    "     whose run stops before its end (the reason on standard error)\n";

// `a` and `b` are the runs' paths as given; an empty `json` means no document is written.
struct DiffOptions {
  std::string a, b, json;
  Tolerance tolerance;
  bool replace = false;
  int jobs = 0;  // 0: half the cores
};

// Returns kTrouble so a caller can return its result directly, as diff_main does for a failed
// parse.
int usage(const std::string& why) {
  std::fprintf(stderr, "vorbelt diff: %s\n%sTry \"vorbelt diff --help\".\n", why.c_str(), kUsage);
  return kTrouble;
}

// The pairs are made as the two runs go: a problem waits until the other
// run gives the problem of its number and place. A pair whose texts are the
// same is counted at once; the others are compared by `comparers` threads.
class Pairing {
 public:
  // The comparer threads start at once and sleep on `changed_` until a pair is queued or stop() is
  // called. `tolerance_` is a reference, so the caller's Tolerance must outlive the Pairing.
  Pairing(const Tolerance& tolerance, int comparers) : tolerance_(tolerance) {
    for (int k = 0; k < comparers; ++k) threads_.emplace_back([this] { compare(); });
  }
  ~Pairing() { stop(); }

  void arrive(int side, RunProblem&& p) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A run far ahead of the other (a document read while a deck runs)
    // waits rather than hold every problem, unless both are waiting for
    // problems the other has not given yet (runs in different orders).
    changed_.wait(lock, [&] {
      // Example: side 0 holds 256 unpaired problems, side 1 holds 10 and is still running, so side
      // 0 waits. If side 1 also holds 256 or more, both go on, since neither could otherwise free
      // the other. Once the other side is done nothing more can be matched, so waiting is
      // pointless.
      return done_[1 - side] || waiting_[side].size() < kAhead || waiting_[1 - side].size() >= kAhead;
    });
    changed_.notify_all();
    // The newline joins number and occurrence, so the second problem numbered "12" gets the key
    // "12\n1" (occurrences count from 0).
    const std::string key = p.id + '\n' + std::to_string(p.occurrence);
    auto other = waiting_[1 - side].find(key);
    // No partner yet: the problem is held. Whatever is still held at finish() becomes removed
    // (side 0) or added (side 1).
    if (other == waiting_[1 - side].end()) {
      waiting_[side].emplace(key, std::move(p));
      return;
    }
    RunProblem q = std::move(other->second);
    waiting_[1 - side].erase(other);
    // The other side's held count fell, which may release a run blocked by kAhead.
    changed_.notify_all();
    // The text comparison runs without the lock so the other run and the comparers are not held up
    // by it.
    lock.unlock();
    // `a` is always the first run's problem, whichever side arrived second.
    RunProblem& a = side == 0 ? p : q;
    RunProblem& b = side == 0 ? q : p;
    const bool same = same_problem_text(a.text, b.text);
    lock.lock();
    if (same) {
      ++unchanged_;
      return;
    }
    // Backpressure: the arriving run blocks while kQueued pairs wait for a comparer.
    changed_.wait(lock, [&] { return pairs_.size() < kQueued; });
    pairs_.emplace_back(std::move(a), std::move(b));
    changed_.notify_all();
  }

  // No more problems come from `side`.
  void done(int side) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[side] = true;
    changed_.notify_all();
  }

  // Waits for the last pair compared; false with `error` when a problem's
  // text could not be compared.
  bool finish(Comparison& c, std::string& error) {
    // Call only after done() for both sides. The comparers empty the queue before they exit, so
    // every pair is counted once stop() returns.
    stop();
    // On a failed comparison nothing of `c` is filled in; only the first failure is reported.
    if (!error_.empty()) return error = error_, false;
    c.unchanged = unchanged_;
    c.changed = std::move(diffs_);
    // Comparers finish in any order, so the changed problems are put back in the first run's
    // order.
    std::sort(c.changed.begin(), c.changed.end(),
              [](const ProblemDiff& x, const ProblemDiff& y) { return x.a.position < y.a.position; });
    for (int side = 0; side < 2; ++side) {
      std::vector<RunProblem>& list = side == 0 ? c.removed : c.added;
      // Leftovers keep their position, id, occurrence and line but not their text.
      for (auto& [key, p] : waiting_[side]) list.push_back({p.position, p.id, p.occurrence, p.line, {}});
      std::sort(list.begin(), list.end(),
                [](const RunProblem& x, const RunProblem& y) { return x.position < y.position; });
    }
    return true;
  }

 private:
  // Called by both finish() and the destructor; the second call finds `threads_` empty and joins
  // nothing.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Set under the lock so that no comparer can test its predicate and then miss the wakeup.
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }

  void compare() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || !pairs_.empty(); });
      // Returns only when stopping and nothing is queued, so no queued pair is left uncompared.
      if (pairs_.empty()) return;
      auto [a, b] = std::move(pairs_.front());
      pairs_.pop_front();
      changed_.notify_all();
      lock.unlock();
      ProblemDiff d;
      std::string failed;
      try {
        compare_problem(a, b, tolerance_, d);
      } catch (const std::exception& e) {
        failed = "problem \"" + a.id + "\" (position " + std::to_string(a.position) + " of the first run): " +
                 e.what();
      }
      // The texts are dropped here, so a kept ProblemDiff no longer holds either problem's text.
      d.a = {a.position, a.id, a.occurrence, a.line, {}};
      d.b = {b.position, b.id, b.occurrence, b.line, {}};
      lock.lock();
      if (!failed.empty()) {
        // Only the first failure is kept; later pairs are still compared and counted.
        if (error_.empty()) error_ = failed;
      } else if (!d.changed()) {
        ++unchanged_;
      } else {
        diffs_.push_back(std::move(d));
      }
    }
  }

  const Tolerance& tolerance_;
  std::mutex mutex_;
  std::condition_variable changed_;
  static constexpr size_t kAhead = 256;   // problems a run may hold unpaired before it waits
  static constexpr size_t kQueued = 256;  // pairs waiting to be compared at most
  std::unordered_map<std::string, RunProblem> waiting_[2];
  std::deque<std::pair<RunProblem, RunProblem>> pairs_;
  bool done_[2] = {false, false};
  bool stopping_ = false;
  std::vector<ProblemDiff> diffs_;
  int unchanged_ = 0;
  std::string error_;  // the first pair that could not be compared
  std::vector<std::thread> threads_;
};

// Any argument not starting with "-" is a run name, and so is "-" alone because of the size check.
// A value is taken from the next argument even if it begins with "-".
bool parse(int argc, char** argv, DiffOptions& o, std::string& why) {
  std::vector<std::string> names;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto value = [&](std::string& out) {
      if (k + 1 >= argc) return why = arg + " needs a value", false;
      out = argv[++k];
      return true;
    };
    std::string v;
    if (arg == "--json") {
      if (!value(o.json)) return false;
    } else if (arg == "--tolerance") {
      if (!value(v)) return false;
      char* end = nullptr;
      const double x = std::strtod(v.c_str(), &end);
      // `!(x >= 0.0)` rejects negatives and NaN, and HUGE_VAL rejects overflow. "1e-3" passes;
      // "0.1x" fails because `end` stops at "x".
      if (v.empty() || *end != '\0' || !(x >= 0.0) || x == HUGE_VAL)
        return why = "--tolerance needs a number not below zero, not \"" + v + "\"", false;
      o.tolerance = {true, x};
    } else if (arg == "-f" || arg == "--replace") {
      o.replace = true;
    } else if (arg == "-j" || arg == "--jobs") {
      if (!value(v)) return false;
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 1 || n > 64)
        return why = arg + " needs a whole number from 1 to 64, not \"" + v + "\"", false;
      o.jobs = static_cast<int>(n);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return why = "unknown option " + arg, false;
    } else {
      names.push_back(arg);
    }
  }
  // Extra or missing names are reported only after every option has been read.
  if (names.size() != 2) return why = "two runs to compare are needed, A and B", false;
  o.a = names[0];
  o.b = names[1];
  return true;
}

// "-" writes straight to standard output. A file goes through platform::OutputFile and is
// discarded after a short write.
bool write_json(const std::string& name, const std::string& text, std::string& error) {
  if (name == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 || (error = "cannot write standard output", false);
  }
  platform::OutputFile out;
  if (!out.open(name, error)) return false;
  if (std::fwrite(text.data(), 1, text.size(), out.stream()) != text.size()) {
    out.discard();
    return error = "write failed", false;
  }
  return out.commit(error);
}

}  // namespace

int diff_main(int argc, char** argv) {
  // Help is looked for first, so "--help" wins even beside arguments that would fail to parse.
  for (int k = 1; k < argc; ++k)
    if (std::string(argv[k]) == "-h" || std::string(argv[k]) == "--help") {
      std::fputs(kHelp, stdout);
      return kSame;
    }
  DiffOptions o;
  std::string why;
  if (!parse(argc, argv, o, why)) return usage(why);
  // The document follows the rules of a run's outputs: not a run compared,
  // not a directory, an existing file only with --replace.
  if (!o.json.empty() && o.json != "-")
    for (const std::string& run : {o.a, o.b}) {
      // The target is checked against each run in turn, and the first refusal ends the command.
      DeckInput input;
      if (!input.open(run)) return kTrouble;
      std::string message;
      if (!output_may_be_written(o.json, input, o.replace, message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return kTrouble;
      }
    }
  // hardware_concurrency may return 0, and max keeps at least 1, so 8 cores give 4. The same count
  // sets the comparers and each run's workers.
  if (o.jobs == 0) o.jobs = std::max(1u, std::thread::hardware_concurrency() / 2);

  Comparison c;
  c.a = o.a;
  c.b = o.b;
  c.tolerance = o.tolerance;
  // Built before the reading threads; its destructor stops the comparers on every early return
  // below.
  Pairing pairing(o.tolerance, o.jobs);
  std::string error[2];
  bool ok[2] = {false, false};
  // Exceptions become the side's error, and done() is always called so the other run cannot stay
  // blocked in arrive() waiting for this side.
  auto run = [&](int side) {
    try {
      ok[side] = read_run(side == 0 ? o.a : o.b, o.jobs,
                          [&](RunProblem&& p) { pairing.arrive(side, std::move(p)); }, error[side]);
    } catch (const std::exception& e) {
      error[side] = (side == 0 ? o.a : o.b) + ": " + e.what();
    }
    pairing.done(side);
  };
  std::thread second(run, 1);
  run(0);
  second.join();
  // Side 0's failure is reported before side 1's; only one is printed.
  for (int side = 0; side < 2; ++side)
    if (!ok[side]) {
      // A stopped run's own message begins with the program's name.
      std::string& why = error[side];
      // The 9 bytes removed are the length of "vorbelt: ".
      if (why.rfind("vorbelt: ", 0) == 0) why.erase(0, 9);
      std::fprintf(stderr, "vorbelt diff: %s\n", why.c_str());
      return kTrouble;
    }
  std::string failed_pair;
  if (!pairing.finish(c, failed_pair)) {
    std::fprintf(stderr, "vorbelt diff: %s\n", failed_pair.c_str());
    return kTrouble;
  }
  const std::string text = comparison_text(c);
  // With "--json -" the text is left out, so standard output carries only the JSON document.
  if (o.json != "-") std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  if (!o.json.empty()) {
    std::string failed;
    if (!write_json(o.json, comparison_json(c), failed)) {
      std::fprintf(stderr, "vorbelt diff: cannot write \"%s\": %s\n", o.json.c_str(), failed.c_str());
      return kTrouble;
    }
  }
  // Read or compare errors have already returned kTrouble, so here only the differences decide the
  // status.
  return c.same() ? kSame : kDiffer;
}
