// The engine as the page's Web Worker (and node) calls it: a deck held in
// memory is run with a given banner stamp, and the report and the outputs
// beside it are kept here until the next call. Plain C entry points, so the
// script reads the bytes straight out of the module's memory.
#include "web/engine_api.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "csv/csv_output.h"
#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "json/json_output.h"
#include "verdict/stage.h"

#ifndef VORBELT_VERSION
#define VORBELT_VERSION "0.0.0"
#endif

namespace {

// What the last calls produced, indexed by WebResult.
std::string g_results[WEB_RESULT_COUNT];

// A stream writing into memory, read back once closed.
class MemoryFile {
 public:
  MemoryFile() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryFile() {
    close();
    std::free(data_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  std::FILE* stream() const { return file_; }
  std::string take() {
    close();
    return std::string(data_ != nullptr ? data_ : "", size_);
  }

 private:
  void close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};

}  // namespace

std::string& web_result(WebResult which) { return g_results[which]; }

extern "C" {

int vorbelt_run(const char* deck, int size, double epoch, const char* deck_name) {
  for (std::string& r : g_results) r.clear();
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
  int finished = 0;
  int status = 0;
  try {
    run_deck(cards, report, stamp, outputs, finished);
  } catch (const RunStop& stop) {
    g_results[WEB_STOP] = stop.what();
    status = 1;
  }
  report.close();
  for (ProblemOutput* o : outputs) o->end_run(status != 0);
  g_results[WEB_REPORT] = report.text();
  g_results[WEB_JSON] = json_file.take();
  g_results[WEB_CSV] = csv_file.take();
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
