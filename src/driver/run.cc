#include "driver/run.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "deck/sdata.h"
#include "driver/problem.h"
#include "driver/setup.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

void (*wake_blocked_reader)(std::thread& thread) = nullptr;

namespace {

bool is_blank(std::string_view card) {
  return card.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

// Reads forward to the next card with "*" in column 1, keeping it as the
// next problem's first card; the other cards it passes over that are not
// blank go to `skipped`. Returns false at the end of the deck.
bool scan_to_next_problem(DeckReader& cards, FirstCard& head, std::vector<long>& skipped) {
  while (cards.next()) {
    cards.parse(first_card_layout(), "*", first_card_targets(head));
    if (head.CARDID == Word("*")) return true;
    if (!is_blank(cards.card())) skipped.push_back(cards.line_number());
  }
  return false;
}

RunStamp run_stamp(const std::tm& t) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  char time[9];
  char date[10];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  std::snprintf(date, sizeof date, "%02d-%s-%02d", t.tm_mday, kMonths[(t.tm_mon % 12 + 12) % 12],
                (t.tm_year % 100 + 100) % 100);
  RunStamp stamp;
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = time[k - 1];
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = date[k - 1];
  return stamp;
}

void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp) {
  int finished = 0;
  run_deck(cards, report, stamp, {}, finished);
}

void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp,
              const std::vector<ProblemOutput*>& outputs, int& finished, ProblemJudge judge) {
  auto p = std::make_unique<Problem>();
  p->deck.head.CARDID = Word(" ");  // the first problem's first card is unread
  finished = 0;
  bool more;
  do {
    // An interrupt is acted on between problems: the report ends after the
    // last whole one, exactly as with several workers.
    if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
    report.begin_problem();
    start_problem(*p);
    const bool scanned = p->deck.head.CARDID == Word("*");
    const long first_line = scanned ? cards.line_number() : cards.line_number() + 1;
    // The cards as read are kept for the outputs beside the report.
    SDATA(stamp, cards, report, p->deck, p->STATUS, outputs.empty() ? nullptr : &p->read);
    if (SETUP(*p, report)) PASS(*p, report);

    // The problem is finished: what it printed, and what the scan passes over.
    FinishedProblem done;
    done.position = finished + 1;
    done.first_line = first_line;
    done.state = p.get();
    for (long line : cards.take_star_lines())
      if (line != first_line) done.consumed_first_cards.push_back(line);
    std::vector<ReportMessage> messages = report.take_messages();
    done.outcome = decide_outcome(messages, done.deciding_message);
    done.messages.reserve(messages.size());
    for (ReportMessage& m : messages) done.messages.push_back(std::move(m.text));
    FirstCard next_head = p->deck.head;
    std::exception_ptr stop;
    try {
      more = scan_to_next_problem(cards, next_head, done.skipped_lines);
    } catch (const RunStop&) {
      stop = std::current_exception();  // the problem is handed on first
      more = false;
    }
    cards.take_star_lines();  // the next problem's first card
    done.report_text = report.problem_text();
    ++finished;
    if (judge != nullptr) judge(done);
    // The one place where a finished problem reaches the outputs.
    for (ProblemOutput* out : outputs) out->problem(done);
    report.mark_whole();
    if (stop) std::rethrow_exception(stop);
    p->deck.head = next_head;
  } while (more);
}

namespace {

// One problem on its way through a run with several workers.
struct Slot {
  std::unique_ptr<Problem> p = std::make_unique<Problem>();
  Report part;                     // its report text and message records
  long first_line = 0;
  bool read_whole = false;         // its cards read without a stop
  std::exception_ptr stop;         // the stop met while reading it or the scan after it
  std::exception_ptr failure;      // what ended its computation early
  FinishedProblem done;
  // Per output, the bytes its worker formatted (nullopt: the output takes
  // the problem itself on the writing thread).
  std::vector<std::optional<std::string>> formatted;
};

// Problems travel in batches: a problem takes tens of microseconds, too
// little to hand each on by itself.
constexpr int kBatch = 16;

struct Batch {
  enum State { free, read, computed };
  State state = free;
  std::vector<Slot> slots;  // kBatch of them once the batch is first used
  int count = 0;  // problems in it; fewer than kBatch only in the run's last batch
};

class Jobs {
 public:
  // keep_read: keep the cards as read (for the outputs beside the report).
  Jobs(DeckReader& cards, const RunStamp& stamp, int workers,
       const std::vector<ProblemOutput*>& outputs, ProblemJudge judge)
      : cards_(cards), stamp_(stamp), keep_read_(!outputs.empty()), outputs_(outputs), judge_(judge),
        batches_(static_cast<size_t>(workers) * 2 + 2) {
    reader_ = std::thread([this] { read_all(); });
    for (int k = 0; k < workers; ++k) workers_.emplace_back([this] { work(); });
  }

  ~Jobs() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      cancel_ = true;
    }
    free_.notify_all();
    queued_.notify_all();
    // After an interrupt the reader may be waiting for more of the deck
    // (a pipe): it is woken until it has stopped.
    while (run_interrupt != 0 && wake_blocked_reader != nullptr) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (reading_done_) break;
      }
      wake_blocked_reader(reader_);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader_.join();
    for (std::thread& t : workers_) t.join();
  }

  // The next batch in deck order once computed; nullptr after the last, or
  // at once after an interrupt.
  Batch* next() {
    std::unique_lock<std::mutex> lock(mutex_);
    Batch& b = batch(written_);
    while (b.state != Batch::computed && !(reading_done_ && written_ == read_)) {
      if (run_interrupt != 0) return nullptr;
      // A signal cannot wake a waiting thread: the flag is looked at often.
      computed_.wait_for(lock, std::chrono::milliseconds(10));
    }
    return b.state == Batch::computed ? &b : nullptr;
  }

  void release(Batch& b) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      b.state = Batch::free;
      ++written_;
    }
    free_.notify_one();
  }

 private:
  Batch& batch(long k) { return batches_[static_cast<size_t>(k) % batches_.size()]; }

  // Deck order: each problem's cards, its echo pages and the forward scan to
  // the next problem's first card, exactly as one worker reads them. Returns
  // false when the reading ends with this problem.
  bool read_problem(Slot& s, bool first) {
    Problem& p = *s.p;
    s.part.start_part(first);
    s.part.begin_problem();
    // The echo pages are formatted by the problem's worker.
    s.part.defer_writes();
    s.stop = nullptr;
    s.failure = nullptr;
    s.read_whole = false;
    s.done = FinishedProblem{};
    s.formatted.clear();
    // What SDATA reads into starts fresh here; the rest of the problem's
    // state is reset by its worker (fresh_but_read: start_problem in two
    // halves).
    p.deck.ANALYSIS = analysis_;
    p.deck.head = head_;
    fresh_for_reading(p);
    const bool scanned = p.deck.head.CARDID == Word("*");
    s.first_line = scanned ? cards_.line_number() : cards_.line_number() + 1;
    try {
      SDATA(stamp_, cards_, s.part, p.deck, p.STATUS, keep_read_ ? &p.read : nullptr);
    } catch (...) {
      s.stop = std::current_exception();  // its text so far is written, then the run stops
      return false;
    }
    s.read_whole = true;
    // Problems read whole are numbered here, in deck order, as the writer
    // would count them: a problem not read whole ends the run.
    s.done.position = ++read_whole_;
    s.done.first_line = s.first_line;
    for (long line : cards_.take_star_lines())
      if (line != s.first_line) s.done.consumed_first_cards.push_back(line);
    analysis_ = p.deck.ANALYSIS;
    head_ = p.deck.head;
    bool more;
    try {
      more = scan_to_next_problem(cards_, head_, s.done.skipped_lines);
    } catch (...) {
      s.stop = std::current_exception();  // the problem is handed on first
      more = false;
    }
    cards_.take_star_lines();  // the next problem's first card
    return more;
  }

  void read_all() {
    head_.CARDID = Word(" ");  // the first problem's first card is unread
    bool more = true;
    for (long k = 0; more && run_interrupt == 0; ++k) {
      Batch* b;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        b = &batch(k);
        free_.wait(lock, [&] { return cancel_ || b->state == Batch::free; });
        if (cancel_) break;
      }
      if (b->slots.empty()) b->slots.resize(kBatch);
      b->count = 0;
      while (more && b->count < kBatch && run_interrupt == 0) {
        Slot& s = b->slots[static_cast<size_t>(b->count++)];
        more = read_problem(s, k == 0 && b->count == 1);
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        b->state = Batch::read;
        queue_.push_back(b);
        ++read_;
      }
      queued_.notify_one();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reading_done_ = true;
    }
    computed_.notify_one();
  }

  void compute(Slot& s) const {
    try {
      s.part.format_deferred();
      if (!s.read_whole) return;
      Problem& p = *s.p;
      fresh_but_read(p);
      if (SETUP(p, s.part)) PASS(p, s.part);
      std::vector<ReportMessage> messages = s.part.take_messages();
      s.done.outcome = decide_outcome(messages, s.done.deciding_message);
      s.done.messages.reserve(messages.size());
      for (ReportMessage& m : messages) s.done.messages.push_back(std::move(m.text));
      // Settled and formatted here, so that the writer only writes bytes.
      FinishedProblem& done = s.done;
      done.state = s.p.get();
      done.report_text = s.part.problem_text();
      if (judge_ != nullptr) judge_(done);
      s.formatted.resize(outputs_.size());
      for (size_t k = 0; k < outputs_.size(); ++k) s.formatted[k] = outputs_[k]->format(done);
    } catch (...) {
      s.failure = std::current_exception();
    }
  }

  void work() {
    for (;;) {
      Batch* b;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        queued_.wait(lock, [&] { return cancel_ || !queue_.empty(); });
        if (cancel_) return;
        b = queue_.front();
        queue_.pop_front();
      }
      for (int k = 0; k < b->count; ++k) compute(b->slots[static_cast<size_t>(k)]);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        b->state = Batch::computed;
      }
      computed_.notify_one();
    }
  }

  DeckReader& cards_;
  const RunStamp& stamp_;
  const bool keep_read_;
  const std::vector<ProblemOutput*>& outputs_;
  const ProblemJudge judge_;
  int read_whole_ = 0;  // problems read whole so far
  int analysis_ = 0;  // what the reader carries from one problem to the next
  FirstCard head_;
  std::vector<Batch> batches_;
  std::mutex mutex_;
  std::condition_variable free_;      // a batch was written: the reader may fill it
  std::condition_variable queued_;    // a batch was read: a worker may compute it
  std::condition_variable computed_;  // a batch was computed, or the reading ended
  std::deque<Batch*> queue_;          // batches read, waiting for a worker
  long read_ = 0;                     // batches handed on by the reader
  long written_ = 0;                  // batches written
  bool reading_done_ = false;
  bool cancel_ = false;
  std::thread reader_;
  std::vector<std::thread> workers_;
};

}  // namespace

void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp,
              const std::vector<ProblemOutput*>& outputs, int& finished, int workers,
              ProblemJudge judge) {
  if (workers <= 1) return run_deck(cards, report, stamp, outputs, finished, judge);
  finished = 0;
  Jobs jobs(cards, stamp, workers, outputs, judge);
  while (Batch* b = jobs.next()) {
    for (int k = 0; k < b->count; ++k) {
      Slot& s = b->slots[static_cast<size_t>(k)];
      // The run ends after the last whole problem written; a problem whose
      // reading the interrupt cut short is never written.
      if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
      report.append_part(s.part);
      if (s.failure) std::rethrow_exception(s.failure);
      if (s.read_whole) {
        ++finished;
        for (size_t k = 0; k < outputs.size(); ++k) {
          if (s.formatted[k])
            outputs[k]->write_formatted(*s.formatted[k]);
          else
            outputs[k]->problem(s.done);
        }
        report.mark_whole();
      }
      if (s.stop) std::rethrow_exception(s.stop);
    }
    jobs.release(*b);
  }
  if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
}
