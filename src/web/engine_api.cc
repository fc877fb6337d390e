// The engine as the page's Web Worker (and node) calls it: a deck held in
// memory is run with a given banner stamp, and the report and the outputs
// beside it are kept here until the next run. Plain C entry points, so the
// script reads the bytes straight out of the module's memory.
#include "web/engine_api.h"

#include <ctime>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"

namespace {

// What the last run produced, indexed by WebResult.
std::string g_results[WEB_RESULT_COUNT];

RunStamp utc_stamp(double epoch) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t seconds = static_cast<std::time_t>(epoch);
  std::tm t{};
  gmtime_r(&seconds, &t);
  char time[9];
  char date[10];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  std::snprintf(date, sizeof date, "%02d-%s-%02d", t.tm_mday, kMonths[t.tm_mon], t.tm_year % 100);
  RunStamp stamp;
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = time[k - 1];
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = date[k - 1];
  return stamp;
}

}  // namespace

extern "C" {

int vorbelt_run(const char* deck, int size, double epoch, const char* deck_name) {
  for (std::string& r : g_results) r.clear();
  DeckReader cards(std::string_view(deck, static_cast<size_t>(size)), deck_name);
  Report report;
  int status = 0;
  try {
    run_deck(cards, report, utc_stamp(epoch));
  } catch (const RunStop& stop) {
    g_results[WEB_STOP] = stop.what();
    status = 1;
  }
  report.close();
  g_results[WEB_REPORT] = report.text();
  return status;
}

const char* vorbelt_result(int which) {
  if (which < 0 || which >= WEB_RESULT_COUNT) return "";
  return g_results[which].data();
}

int vorbelt_result_size(int which) {
  if (which < 0 || which >= WEB_RESULT_COUNT) return 0;
  return static_cast<int>(g_results[which].size());
}

}  // extern "C"
