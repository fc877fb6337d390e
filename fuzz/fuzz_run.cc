// libFuzzer target: the whole surface of the program on one deck held in
// memory. The run writes the report with every kind of output the command
// line offers attached as a real run attaches them (each kind's writer,
// behind the verdict stage, so they read the run's outcomes); then `check`
// and `explain` read the same deck.
// With VORBELT_FUZZ_QUICK unset the run is made again with three workers and
// every output must be the same byte for byte, and `explain` writes its text
// and its document (these are the slow parts). Asserted: the JSON documents
// parse, every CSV record is whole and as wide as the header, the page is
// closed. A stopped run (RunStop) is an ordinary outcome; anything else the
// sanitizers, a timeout or a failed assertion report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "check/check.h"
#include "check/follow.h"
#include "cli/side_outputs.h"
#include "deck/sdata.h"
#include "driver/run.h"
#include "explain/explain.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "platform/memory_file.h"
#include "verdict/stage.h"

namespace {

void fault(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz_run: %s\n%.*s\n", what, static_cast<int>(detail.size()),
               detail.data());
  std::abort();
}

struct Written {
  std::string report;
  std::map<std::string, std::string> side;  // by option: "--json", "--csv", ...
  int finished = 0;
  bool stopped = false;
};

Written run_all(const std::string& text, int workers) {
  RunStamp stamp;
  for (int k = 1; k <= 9; ++k) stamp.RUNDATE(k) = "14-DEC-26"[k - 1];
  for (int k = 1; k <= 8; ++k) stamp.RUNTIME(k) = "12:00:00"[k - 1];
  // Every kind of output, each its writer into memory, all behind the
  // verdict stage as the command line puts them.
  const std::vector<OutputKind>& kinds = output_kinds();
  std::vector<std::unique_ptr<MemoryFile>> files;
  std::vector<std::unique_ptr<FileOutput>> writers;
  std::vector<ProblemOutput*> given;
  for (const OutputKind& kind : kinds) {
    files.push_back(std::make_unique<MemoryFile>());
    // A kind this build lacks has no writer; "-" keeps any scratch files of
    // a writer in the current folder.
    writers.push_back(kind.writer != nullptr ? kind.writer(files.back()->stream(), "-") : nullptr);
    if (writers.back() != nullptr) given.push_back(writers.back().get());
  }
  JudgedOutputs judged(given);
  const std::vector<ProblemOutput*> outputs{&judged};
  const RunInfo info{"vorbelt", "0.0.0", "fuzz.dat", stamp, {}};
  for (ProblemOutput* o : outputs) o->begin_run(info);
  DeckReader cards(text, "fuzz.dat");
  Report report;
  Written w;
  try {
    run_deck(cards, report, stamp, outputs, w.finished, workers);
  } catch (const RunStop&) {
    w.stopped = true;
  }
  report.close();
  for (ProblemOutput* o : outputs) o->end_run(w.stopped);
  w.report = report.text();
  for (size_t k = 0; k < kinds.size(); ++k) {
    if (writers[k] != nullptr && !writers[k]->ok()) fault("an output in memory failed", kinds[k].option);
    w.side[kinds[k].option] = files[k]->take();
  }
  return w;
}

// RFC 4180 records: each whole (quotes closed, LF ended) and as wide as the
// header.
void expect_csv(const std::string& text, int problems) {
  size_t width = 0, fields = 1, records = 0;
  bool quoted = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"')
        ++k;
      else if (c == '"')
        quoted = false;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      ++fields;
    } else if (c == '\n') {
      if (records == 0) width = fields;
      if (fields != width) fault("a CSV record is not as wide as the header", text);
      ++records;
      fields = 1;
    }
  }
  if (quoted || (!text.empty() && text.back() != '\n')) fault("the CSV ends inside a record", text);
  if (records != static_cast<size_t>(problems) + 1) fault("not one CSV record per problem", text);
}

void expect_json(const std::string& text, const char* what) {
  if (!nlohmann::json::accept(text)) fault(what, text);
}

size_t count(const std::string& text, std::string_view part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The page ends, and deck text never opened or closed an element of its own.
void expect_html(const std::string& text) {
  const std::string_view end = "</script>\n</body>\n</html>\n";
  if (text.size() < end.size() || text.compare(text.size() - end.size(), end.size(), end) != 0)
    fault("the page is not closed", text);
  if (count(text, "<script") != count(text, "</script>") || count(text, "<tr") != count(text, "</tr>"))
    fault("the page's elements are not closed in pairs", text);
}

bool quick() {
  static const bool q = std::getenv("VORBELT_FUZZ_QUICK") != nullptr;
  return q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  Written one = run_all(text, 1);
  expect_json(one.side["--json"], "the results document does not parse");
  expect_csv(one.side["--csv"], one.finished);
  expect_html(one.side["--html"]);
  if (!quick()) {
    const Written three = run_all(text, 3);
    if (three.report != one.report) fault("the report differs with three workers");
    for (const auto& [option, written] : one.side)
      if (three.side.at(option) != written) fault("an output differs with three workers", option);
    if (three.stopped != one.stopped || three.finished != one.finished)
      fault("the run ends otherwise with three workers");
  }

  // check: every problem as the input stage sees it.
  {
    DeckReader cards(text, "fuzz.dat");
    try {
      follow_deck(cards, [](const SeenProblem& sp) {
        std::vector<Finding> found;
        check_problem(sp, found);
      });
    } catch (const RunStop&) {
    }
  }
  // explain: its text and its document.
  if (!quick()) {
    DeckReader cards(text, "fuzz.dat");
    MemoryFile out, doc;
    std::string failure;
    explain_deck(cards, "fuzz.dat", out.stream(), doc.stream(), failure);
    expect_json(doc.take(), "the explained document does not parse");
  }
  return 0;
}
