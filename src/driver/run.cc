#include "driver/run.h"

#include <algorithm>
#include <atomic>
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

namespace {

// Reads a problem's cards into `p` (fresh but for the mode switch and, after
// the deck's first problem, its first card, already scanned), echoing them
// into the report. A stop (an unreadable field, the deck ending inside the
// problem) is thrown.
void read_cards(DeckReader& cards, const RunStamp& stamp, Report& report, Problem& p,
                bool keep_read, FinishedProblem& done) {
  const bool scanned = p.deck.head.CARDID == Word("*");
  done.first_line = scanned ? cards.line_number() : cards.line_number() + 1;
  // The cards as read are kept for the outputs beside the report.
  SDATA(stamp, cards, report, p.deck, p.STATUS, keep_read ? &p.read : nullptr);
  for (long line : cards.take_star_lines())
    if (line != done.first_line) done.consumed_first_cards.push_back(line);
}

// Sets up and passes a problem read; its outcome from the messages printed.
void pass_problem(Problem& p, Report& report, FinishedProblem& done) {
  if (SETUP(p, report)) PASS(p, report);
  done.state = &p;
  std::vector<ReportMessage> messages = report.take_messages();
  done.outcome = decide_outcome(messages, done.deciding_message);
  done.messages.reserve(messages.size());
  for (ReportMessage& m : messages) done.messages.push_back(std::move(m.text));
}

// The scan past a problem to the next one's first card (into `head`);
// false at the end of the deck. A stop met on the way is kept in `stop`:
// the problem is handed on first.
bool scan_past(DeckReader& cards, FirstCard& head, FinishedProblem& done, std::exception_ptr& stop) {
  bool more;
  try {
    more = scan_to_next_problem(cards, head, done.skipped_lines);
  } catch (const RunStop&) {
    stop = std::current_exception();
    more = false;
  }
  cards.take_star_lines();  // the next problem's first card
  return more;
}

}  // namespace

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
    FinishedProblem done;
    read_cards(cards, stamp, report, *p, !outputs.empty(), done);
    pass_problem(*p, report, done);
    FirstCard next_head = p->deck.head;
    std::exception_ptr stop;
    more = scan_past(cards, next_head, done, stop);
    done.position = ++finished;
    done.report_text = report.problem_text();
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
  // Set by the reading thread: the problem's lines as they stand in the
  // deck, from its first card to the line before the next problem's.
  std::string lines;
  long first_line = 0;            // deck line of the first of them
  bool deck_start = false;        // the deck's first problem
  bool ends_deck = false;         // no line follows them
  std::exception_ptr cut;         // what ended the reading of the deck after them
  // Set by the worker. The problem is made by the first worker to use the
  // slot (made by the reader, which fills the ring first, the problems held
  // up the first workers).
  std::unique_ptr<Problem> p;
  std::string text;               // its report text
  bool any_record = false;        // it wrote a record (the deck's first problem may not)
  int mode_assumed = 0;           // the mode switch it was read with
  bool mode_own = false;          // its card "1" set the mode switch: the one assumed played no part
  bool read_past = false;         // it took lines past its own as cards
  bool read_whole = false;        // its cards read without a stop
  bool more = false;              // another problem follows it
  long next_line = 0;             // the deck line where the next problem starts
  std::exception_ptr stop;        // the stop met while reading it or the scan after it
  std::exception_ptr failure;     // what ended its computation early
  FinishedProblem done;
  // Per output, the bytes its worker formatted (nullopt: the output takes
  // the problem itself on the writing thread).
  std::vector<std::optional<std::string>> formatted;
};

// Problems travel in batches: a problem takes tens of microseconds, too
// little to hand each on by itself.
constexpr int kBatch = 16;

struct Batch {
  enum State { free, cut, computed };
  State state = free;
  std::vector<Slot> slots;  // kBatch of them once the batch is first used
  int count = 0;    // problems in it; fewer than kBatch only in the run's last batch
  long number = 0;  // 0 for the run's first batch
};

// Where a problem starts is known for certain only once the problem before
// it has been read (a problem short of cards takes the next lines as its
// cards, whatever they hold), and its mode switch is the one the previous
// problem left unless its card "1" sets it. So the reading thread only cuts
// the deck before every line with "*" in column 1, where the next problem
// starts unless a problem runs short of cards, and each worker reads and
// computes the problems of a batch from their own lines, with the mode
// switch its previous problem left. The writing thread takes the problems
// in deck order and knows both for certain: a problem that took lines past
// its own, or was read with another mode switch that it did not set
// itself, is read and computed again there from the deck's lines as they
// follow, and the lines it took are passed over; a problem whose place in
// the run changed so is formatted again for the outputs. Every problem is
// read exactly as one worker reads the deck.
class Jobs {
 public:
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

  // Problem k of the batch being written, read and computed again on the
  // writing thread as problem `position` with the mode switch `mode`: from
  // its own lines and, as far as it takes them, the lines cut after them.
  void redo(Slot& s, int k, int mode, int position) {
    long ahead = written_ * kBatch + k;  // whose lines are given next
    bool ended = false;
    std::exception_ptr cut;
    DeckReader cards(
        [&]() -> std::optional<std::string_view> {
          if (ended) {
            if (cut) std::rethrow_exception(cut);
            return std::nullopt;
          }
          const Slot* t = cut_after(ahead++);
          if (t == nullptr) return ended = true, std::nullopt;
          if (t->ends_deck) {
            ended = true;
            cut = t->cut;
          }
          return std::string_view(t->lines);
        },
        cards_.name());
    cards.count_lines_from(s.first_line);
    run_slot(s, cards, mode, position, nullptr, redo_part_);
  }

  // A problem whose place in the run is not the one its worker took it
  // for (problems before it took lines as cards): formatted again.
  void reformat(Slot& s, int position) const {
    try {
      format(s, position);
    } catch (...) {
      s.failure = std::current_exception();
    }
  }

  // Lines cut apart that a problem before took as cards: the problems
  // after them are one place earlier in the run than their workers take
  // them for, from now on.
  void passed_over() { ++passed_over_; }

 private:
  Batch& batch(long k) { return batches_[static_cast<size_t>(k) % batches_.size()]; }

  // The deck cut into problems, in order, a batch at a time.
  void read_all() {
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
      b->number = k;
      b->count = 0;
      while (more && b->count < kBatch) {
        Slot& s = b->slots[static_cast<size_t>(b->count)];
        s.deck_start = k == 0 && b->count == 0;
        s.cut = nullptr;
        try {
          // The first problem is read even from an empty deck (it says so).
          if (!cards_.next_part(s.lines, s.first_line, s.ends_deck) && !s.deck_start) {
            more = false;
            break;
          }
        } catch (...) {
          s.cut = std::current_exception();  // its reader meets it after the lines cut so far
          s.ends_deck = true;
        }
        ++b->count;
        more = !s.ends_deck;
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        b->state = Batch::cut;
        queue_.push_back(b);
        ++read_;
      }
      queued_.notify_one();
      cut_.notify_one();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reading_done_ = true;
    }
    computed_.notify_one();
    cut_.notify_one();
  }

  // Problem `n` of the run (0 the first) once the reading thread has cut
  // its lines; nullptr when the deck ended before it.
  const Slot* cut_after(long n) {
    const long b = n / kBatch;
    std::unique_lock<std::mutex> lock(mutex_);
    while (b >= read_) {
      if (reading_done_) return nullptr;
      if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
      cut_.wait_for(lock, std::chrono::milliseconds(10));
    }
    const Batch& at = batch(b);
    const int k = static_cast<int>(n % kBatch);
    return k < at.count ? &at.slots[static_cast<size_t>(k)] : nullptr;
  }

  void work() {
    Report part;   // this worker's report text, one problem at a time
    int mode = 0;  // the mode switch the last problem computed here left
    for (;;) {
      Batch* b;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        queued_.wait(lock, [&] { return cancel_ || !queue_.empty(); });
        if (cancel_) return;
        b = queue_.front();
        queue_.pop_front();
      }
      // Every batch before holds as many problems, but for the lines found
      // taken as cards so far.
      const long first = b->number * kBatch + 1 - passed_over_;
      for (int k = 0; k < b->count; ++k) {
        Slot& s = b->slots[static_cast<size_t>(k)];
        run_alone(s, mode, static_cast<int>(first + k), part);
        if (s.p != nullptr) mode = s.p->deck.ANALYSIS;
      }
      bool awaited;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        b->state = Batch::computed;
        awaited = b->number == written_;
      }
      // The writer waits only for the next batch in deck order; waking it
      // for a batch after that costs a wake-up and finds nothing to do.
      if (awaited) computed_.notify_one();
    }
  }

  // A problem read from its own lines only.
  void run_alone(Slot& s, int mode, int position, Report& part) const {
    bool given = false;
    bool past = false;
    DeckReader cards(
        [&]() -> std::optional<std::string_view> {
          if (!given) return given = true, std::string_view(s.lines);
          if (s.cut) std::rethrow_exception(s.cut);
          if (!s.ends_deck) past = true;
          return std::nullopt;
        },
        cards_.name());
    cards.count_lines_from(s.first_line);
    run_slot(s, cards, mode, position, &past, part);
  }

  // Reads, sets up and passes one problem, judges it and formats it for the
  // outputs, into its slot, as problem `position` of the run. `past`: set
  // once the reader was asked for lines past those given (nullptr: the
  // reader has the rest of the deck). The report text is written into
  // `part`, the thread's own, which stays in the processor's caches from
  // one problem to the next, and then copied into the slot: written into
  // each slot's own memory directly, the same text takes a third longer.
  void run_slot(Slot& s, DeckReader& cards, int mode, int position, const bool* past,
                Report& part) const {
    s.mode_assumed = mode;
    s.read_past = s.read_whole = s.more = false;
    s.stop = s.failure = nullptr;
    s.done = FinishedProblem{};
    s.formatted.clear();
    part.start_part(s.deck_start);
    part.begin_problem();
    try {
      read_and_pass(s, cards, past, part);
    } catch (...) {
      s.failure = std::current_exception();
    }
    // The slot's text is made with room for one twice this size: a deck's
    // problems write texts of much the same size, and a text made larger
    // again and again lands each time in memory never touched before.
    const std::string_view text = part.problem_text();
    if (s.text.capacity() < text.size()) s.text.reserve(2 * text.size());
    s.text.assign(text);
    s.any_record = part.any_record();
    if (!s.read_whole || s.failure) return;
    s.done.report_text = s.text;
    try {
      if (judge_ != nullptr) judge_(s.done);
      format(s, position);
    } catch (...) {
      s.failure = std::current_exception();
    }
  }

  void read_and_pass(Slot& s, DeckReader& cards, const bool* past, Report& part) const {
    if (s.p == nullptr) s.p = std::make_unique<Problem>();
    Problem& p = *s.p;
    // Its first card, which the previous problem's scan read (the deck's
    // first problem reads its own).
    FirstCard head;
    head.CARDID = Word(" ");
    if (!s.deck_start) {
      cards.next();
      cards.parse(first_card_layout(), "*", first_card_targets(head));
      cards.take_star_lines();
    }
    p.deck.ANALYSIS = s.mode_assumed;
    p.deck.head = head;
    start_problem(p);
    try {
      read_cards(cards, stamp_, part, p, keep_read_, s.done);
    } catch (...) {
      s.stop = std::current_exception();  // its text so far is written, then the run stops
    }
    s.mode_own = p.deck.DA == Word("D") || p.deck.DA == Word("A");
    s.read_past = past != nullptr && *past;
    if (s.read_past || s.stop) return;
    s.read_whole = true;
    FirstCard next_head = p.deck.head;
    s.more = scan_past(cards, next_head, s.done, s.stop);
    s.next_line = cards.line_number();
    // Read from its own lines, the scan ends with them: the next line is
    // the next problem's first card.
    if (past != nullptr && !s.ends_deck && !s.stop) {
      s.more = true;
      s.next_line = cards.line_number() + 1;
    }
    pass_problem(p, part, s.done);
  }

  // Formatted where it was computed, so that the writer only writes bytes.
  void format(Slot& s, int position) const {
    s.done.position = position;
    s.formatted.resize(outputs_.size());
    for (size_t k = 0; k < outputs_.size(); ++k) s.formatted[k] = outputs_[k]->format(s.done);
  }

  DeckReader& cards_;
  const RunStamp& stamp_;
  const bool keep_read_;
  const std::vector<ProblemOutput*>& outputs_;
  const ProblemJudge judge_;
  std::vector<Batch> batches_;
  Report redo_part_;  // the writing thread's report text of a problem read again
  std::mutex mutex_;
  std::condition_variable free_;      // a batch was written: the reader may fill it
  std::condition_variable queued_;    // a batch was cut: a worker may compute it
  std::condition_variable cut_;       // a batch was cut, or the reading ended
  std::condition_variable computed_;  // a batch was computed, or the reading ended
  std::deque<Batch*> queue_;          // batches cut, waiting for a worker
  long read_ = 0;                     // batches handed on by the reader
  long written_ = 0;                  // batches written
  bool reading_done_ = false;
  bool cancel_ = false;
  std::atomic<long> passed_over_{0};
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
  report.make_room_for_parts();
  long next_line = 1;  // the deck line where the next problem starts
  int mode = 0;        // the mode switch the last problem left
  while (Batch* b = jobs.next()) {
    for (int k = 0; k < b->count; ++k) {
      Slot& s = b->slots[static_cast<size_t>(k)];
      if (s.first_line < next_line) {
        jobs.passed_over();
        continue;
      }
      // The run ends after the last whole problem written; a problem whose
      // reading the interrupt cut short is never written.
      if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
      if (s.read_past || (s.mode_assumed != mode && !s.mode_own)) {
        jobs.redo(s, k, mode, finished + 1);
        if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
      } else if (s.read_whole && !s.failure && s.done.position != finished + 1) {
        jobs.reformat(s, finished + 1);
      }
      report.append_part(s.text, s.any_record);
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
      if (!s.more) return;
      mode = s.p->deck.ANALYSIS;
      next_line = s.next_line;
    }
    jobs.release(*b);
  }
  if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
}
