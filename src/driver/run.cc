#include "driver/run.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "deck/initial.h"
#include "deck/sdata.h"
#include "driver/problem.h"
#include "driver/setup.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

namespace {

// A fresh problem: only the mode switch and the scanned first card remain.
void start_problem(Problem& p) {
  Deck carried = p.deck;
  p = Problem{};
  p.deck.ANALYSIS = carried.ANALYSIS;
  p.deck.head = carried.head;
  p.PLOTLN.fill(' ');
  INITIAL(p.deck);
}

bool is_blank(std::string_view card) {
  return card.find_first_not_of(" \t") == std::string_view::npos;
}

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

}  // namespace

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
              const std::vector<ProblemOutput*>& outputs, int& finished) {
  auto p = std::make_unique<Problem>();
  p->deck.head.CARDID = Word(" ");  // the first problem's first card is unread
  finished = 0;
  bool more;
  do {
    report.begin_problem();
    start_problem(*p);
    const bool scanned = p->deck.head.CARDID == Word("*");
    const long first_line = scanned ? cards.line_number() : cards.line_number() + 1;
    SDATA(stamp, cards, report, p->deck, p->sec, p->STATUS);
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
    // The one place where a finished problem reaches the outputs.
    for (ProblemOutput* out : outputs) out->problem(done);
    if (stop) std::rethrow_exception(stop);
    p->deck.head = next_head;
  } while (more);
}

namespace {

// One problem on its way through a run with several workers.
struct Slot {
  enum State { free, read, computed };
  State state = free;
  std::unique_ptr<Problem> p = std::make_unique<Problem>();
  Report part;                     // its report text and message records
  long first_line = 0;
  bool read_whole = false;         // its cards read without a stop
  std::exception_ptr stop;         // the stop met while reading it or the scan after it
  std::exception_ptr failure;      // what ended its computation early
  FinishedProblem done;
};

class Jobs {
 public:
  Jobs(DeckReader& cards, const RunStamp& stamp, int workers)
      : cards_(cards), stamp_(stamp), slots_(static_cast<size_t>(workers) * 4) {
    reader_ = std::thread([this] { read_all(); });
    for (int k = 0; k < workers; ++k) workers_.emplace_back([this] { work(); });
  }

  ~Jobs() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      cancel_ = true;
    }
    changed_.notify_all();
    reader_.join();
    for (std::thread& t : workers_) t.join();
  }

  // The next problem in deck order once computed; nullptr after the last.
  Slot* next() {
    std::unique_lock<std::mutex> lock(mutex_);
    Slot& s = slot(written_);
    changed_.wait(lock, [&] { return s.state == Slot::computed || (reading_done_ && written_ == read_); });
    return s.state == Slot::computed ? &s : nullptr;
  }

  void release(Slot& s) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      s.state = Slot::free;
      ++written_;
    }
    changed_.notify_all();
  }

 private:
  Slot& slot(long k) { return slots_[static_cast<size_t>(k) % slots_.size()]; }

  void hand_on(Slot& s, Slot::State state) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      s.state = state;
      if (state == Slot::read) queue_.push_back(&s);
      ++read_;
    }
    changed_.notify_all();
  }

  // Deck order: each problem's cards, its echo pages and the forward scan to
  // the next problem's first card, exactly as one worker reads them.
  void read_all() {
    int analysis = 0;
    FirstCard head;
    head.CARDID = Word(" ");  // the first problem's first card is unread
    bool more = true;
    for (long k = 0; more && run_interrupt == 0; ++k) {
      Slot* s;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        s = &slot(k);
        changed_.wait(lock, [&] { return cancel_ || s->state == Slot::free; });
        if (cancel_) break;
      }
      Problem& p = *s->p;
      s->part.start_part(k == 0);
      s->part.begin_problem();
      s->stop = nullptr;
      s->failure = nullptr;
      s->read_whole = false;
      s->done = FinishedProblem{};
      p.deck.ANALYSIS = analysis;
      p.deck.head = head;
      start_problem(p);
      const bool scanned = p.deck.head.CARDID == Word("*");
      s->first_line = scanned ? cards_.line_number() : cards_.line_number() + 1;
      try {
        SDATA(stamp_, cards_, s->part, p.deck, p.sec, p.STATUS);
      } catch (...) {
        s->stop = std::current_exception();
        hand_on(*s, Slot::computed);  // its text so far is written, then the run stops
        break;
      }
      s->read_whole = true;
      for (long line : cards_.take_star_lines())
        if (line != s->first_line) s->done.consumed_first_cards.push_back(line);
      analysis = p.deck.ANALYSIS;
      head = p.deck.head;
      try {
        more = scan_to_next_problem(cards_, head, s->done.skipped_lines);
      } catch (...) {
        s->stop = std::current_exception();  // the problem is handed on first
        more = false;
      }
      cards_.take_star_lines();  // the next problem's first card
      hand_on(*s, Slot::read);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      reading_done_ = true;
    }
    changed_.notify_all();
  }

  void work() {
    for (;;) {
      Slot* s;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return cancel_ || !queue_.empty(); });
        if (cancel_) return;
        s = queue_.front();
        queue_.pop_front();
      }
      try {
        Problem& p = *s->p;
        if (SETUP(p, s->part)) PASS(p, s->part);
        std::vector<ReportMessage> messages = s->part.take_messages();
        s->done.outcome = decide_outcome(messages, s->done.deciding_message);
        s->done.messages.reserve(messages.size());
        for (ReportMessage& m : messages) s->done.messages.push_back(std::move(m.text));
      } catch (...) {
        s->failure = std::current_exception();
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        s->state = Slot::computed;
      }
      changed_.notify_all();
    }
  }

  DeckReader& cards_;
  const RunStamp& stamp_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Slot*> queue_;  // problems read, waiting for a worker
  long read_ = 0;            // problems handed on by the reader
  long written_ = 0;         // problems written
  bool reading_done_ = false;
  bool cancel_ = false;
  std::thread reader_;
  std::vector<std::thread> workers_;
};

}  // namespace

void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp,
              const std::vector<ProblemOutput*>& outputs, int& finished, int workers) {
  if (workers <= 1) return run_deck(cards, report, stamp, outputs, finished);
  finished = 0;
  Jobs jobs(cards, stamp, workers);
  while (Slot* s = jobs.next()) {
    report.append_part(s->part);
    if (s->failure) std::rethrow_exception(s->failure);
    if (s->read_whole) {
      FinishedProblem& done = s->done;
      done.position = finished + 1;
      done.first_line = s->first_line;
      done.state = s->p.get();
      done.report_text = s->part.problem_text();
      ++finished;
      for (ProblemOutput* out : outputs) out->problem(done);
    }
    if (s->stop) std::rethrow_exception(s->stop);
    jobs.release(*s);
    if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
  }
  if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
}
