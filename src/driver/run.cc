#include "driver/run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

#include "deck/initial.h"
#include "deck/sdata.h"
#include "driver/console.h"
#include "driver/problem.h"
#include "driver/setup.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

namespace {

// A file name as typed: trailing blanks are not part of it.
std::string file_name(std::string reply) {
  while (!reply.empty() && reply.back() == ' ') reply.pop_back();
  return reply;
}

RunStamp take_stamp() {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char time[9];
  char date[10];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  std::snprintf(date, sizeof date, "%02d-%s-%02d", t.tm_mday, kMonths[t.tm_mon], t.tm_year % 100);
  RunStamp stamp;
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = time[k - 1];
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = date[k - 1];
  return stamp;
}

// A fresh problem: only the mode switch and the scanned first card remain.
void start_problem(Problem& p) {
  Deck carried = p.deck;
  p = Problem{};
  p.deck.ANALYSIS = carried.ANALYSIS;
  p.deck.head = carried.head;
  p.PLOTLN.fill(' ');
  INITIAL(p.deck);
}

// Reads forward to the next card with "*" in column 1, keeping it as the
// next problem's first card. Returns false at the end of the deck.
bool scan_to_next_problem(DeckReader& cards, FirstCard& head) {
  while (cards.next()) {
    cards.parse(first_card_layout(), "*", first_card_targets(head));
    if (head.CARDID == Word("*")) return true;
  }
  return false;
}

struct Files {
  std::FILE* deck = nullptr;
  std::FILE* report = nullptr;
  ~Files() {
    if (deck != nullptr) std::fclose(deck);
    if (report != nullptr) std::fclose(report);
  }
};

}  // namespace

void run_deck(DeckReader& cards, Report& report, const RunStamp& stamp) {
  auto p = std::make_unique<Problem>();
  p->deck.head.CARDID = Word(" ");  // the first problem's first card is unread
  do {
    start_problem(*p);
    SDATA(stamp, cards, report, p->deck, p->sec, p->STATUS, &p->read);
    if (SETUP(*p, report)) PASS(*p, report);
  } while (scan_to_next_problem(cards, p->deck.head));
}

int vorbelt_main() {
  Files files;
  std::string deck_name;
  std::string report_name;
  {
    Console console;
    std::string reply;
    if (!console.ask(" ENTER INPUT FILE NAME:", reply)) {
      std::fputs("vorbelt: no input file name was given\n", stderr);
      return 1;
    }
    deck_name = file_name(reply);
    if (!console.ask(" ENTER OUTPUT FILE NAME:", reply)) {
      std::fputs("vorbelt: no output file name was given\n", stderr);
      return 1;
    }
    report_name = file_name(reply);
  }

  struct stat deck_stat {};
  files.deck = std::fopen(deck_name.c_str(), "rb");
  if (files.deck == nullptr || fstat(fileno(files.deck), &deck_stat) != 0 ||
      S_ISDIR(deck_stat.st_mode)) {
    const char* why = files.deck == nullptr ? std::strerror(errno) : "it is a directory";
    std::fprintf(stderr, "vorbelt: cannot open the input deck \"%s\": %s\n", deck_name.c_str(), why);
    return 1;
  }

  struct stat report_stat {};
  if (stat(report_name.c_str(), &report_stat) == 0) {
    if (report_stat.st_dev == deck_stat.st_dev && report_stat.st_ino == deck_stat.st_ino) {
      std::fprintf(stderr, "vorbelt: the output file \"%s\" is the input deck itself; choose another name\n",
                   report_name.c_str());
      return 1;
    }
    std::fputs(" OUTPUT FILE ALREADY EXISTS.  DO YOU WISH TO DELETE IT [DEFAULT IS N]? (Y/N) \n", stdout);
    std::fflush(stdout);
    std::string answer;
    Console::read_line(stdin, answer);
    if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y')) {
      std::fputs(" EXITING PROGRAM\n", stdout);
      return 0;
    }
  }
  files.report = std::fopen(report_name.c_str(), "wb");
  if (files.report == nullptr) {
    std::fprintf(stderr, "vorbelt: cannot write the report \"%s\": %s\n", report_name.c_str(),
                 std::strerror(errno));
    return 1;
  }

  RunStamp stamp = take_stamp();
  DeckReader cards(files.deck, deck_name);
  Report report(files.report);
  int status = 0;
  try {
    run_deck(cards, report, stamp);
  } catch (const RunStop& stop) {
    std::fprintf(stderr, "%s\n", stop.what());
    status = 1;
  }
  if (!report.close()) {
    std::fprintf(stderr, "vorbelt: cannot write the report \"%s\"\n", report_name.c_str());
    status = 1;
  }
  return status;
}
