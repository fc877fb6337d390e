// The engine as the page's Web Worker (and node) calls it: a deck held in
// memory is run with a given banner stamp, and the report and the outputs
// beside it are kept here until the next call. Plain C entry points, so the
// script reads the bytes straight out of the module's memory.
#include "web/engine_api.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_output.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "json/json_output.h"
#include "platform/memory_file.h"
#include "verdict/stage.h"

#ifndef VORBELT_VERSION
#define VORBELT_VERSION "0.0.0"
#endif

namespace {

// What the last calls produced, indexed by WebResult.
std::string g_results[WEB_RESULT_COUNT];


}  // namespace

std::string& web_result(WebResult which) { return g_results[which]; }

extern "C" {

namespace {

// How far a run got, for the message when the page's memory runs out.
struct Progress {
  int finished = 0;  // problems finished
  long line = 0;     // deck line reached
};

int run_into_results(const char* deck, int size, double epoch, const char* deck_name,
                     Progress& progress) {
  const std::time_t seconds = static_cast<std::time_t>(epoch);
  std::tm when{};
  gmtime_r(&seconds, &when);
  const RunStamp stamp = run_stamp(when);

  MemoryFile json_file, csv_file;
  JsonOutput json(json_file.stream());
  CsvOutput csv(csv_file.stream());
  // Both read the outcome with the failed checks counted.
  JudgedOutputs judged({&json, &csv});
  const std::vector<ProblemOutput*> outputs{&judged};
  const RunInfo info{"vorbelt", VORBELT_VERSION, deck_name, stamp, {}};
  for (ProblemOutput* o : outputs) o->begin_run(info);

  DeckReader cards(std::string_view(deck, static_cast<size_t>(size)), deck_name);
  Report report;
  int status = 0;
  try {
    run_deck(cards, report, stamp, outputs, progress.finished);
  } catch (const RunStop& stop) {
    g_results[WEB_STOP] = stop.what();
    status = 1;
  } catch (const std::bad_alloc&) {
    progress.line = cards.line_number();
    throw;
  }
  progress.line = cards.line_number();
  report.close();
  for (ProblemOutput* o : outputs) o->end_run(status != 0);
  // Each result moved out before the next is taken: the memory holds one
  // copy of the outputs at a time.
  g_results[WEB_REPORT] = report.text();
  g_results[WEB_JSON] = json_file.take();
  g_results[WEB_CSV] = csv_file.take();
  if (!json.ok() || !csv.ok()) throw std::bad_alloc();
  return status;
}

}  // namespace

int vorbelt_run(const char* deck, int size, double epoch, const char* deck_name) {
  for (std::string& r : g_results) std::string().swap(r);
  Progress progress;
  try {
    return run_into_results(deck, size, epoch, deck_name, progress);
  } catch (const std::bad_alloc&) {
    // Everything the run held is given back by now; what it wrote is
    // dropped, being incomplete.
    for (std::string& r : g_results) std::string().swap(r);
    g_results[WEB_STOP] =
        "The deck is too big for the memory of this page: the run had finished " +
        std::to_string(progress.finished) + (progress.finished == 1 ? " problem" : " problems") +
        " and reached line " + std::to_string(progress.line) +
        " of the deck when the memory ran out. Run the deck with the command line program "
        "(vorbelt DECK REPORT), which has no such limit.";
    return 2;
  }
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
