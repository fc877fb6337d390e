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

}  // namespace

extern "C" {

int vorbelt_run(const char* deck, int size, double epoch, const char* deck_name) {
  for (std::string& r : g_results) r.clear();
  DeckReader cards(std::string_view(deck, static_cast<size_t>(size)), deck_name);
  Report report;
  int status = 0;
  try {
    const std::time_t seconds = static_cast<std::time_t>(epoch);
    std::tm when{};
    gmtime_r(&seconds, &when);
    run_deck(cards, report, run_stamp(when));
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
