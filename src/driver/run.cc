#include "driver/run.h"

#include <algorithm>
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

// A fresh problem: only the mode switch and the scanned first card remain.
void start_problem(Problem& p) {
  Deck carried = p.deck;
  p = Problem{};
  p.deck.ANALYSIS = carried.ANALYSIS;
  p.deck.head = carried.head;
  p.PLOTLN.fill(' ');
  INITIAL(p.deck);
}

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
    SDATA(stamp, cards, report, p->deck, p->sec, p->STATUS, &p->read);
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
