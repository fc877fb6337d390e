#include "cli/side_outputs.h"

#include <cstdio>

#include "csv/csv_output.h"
#include "html/html_output.h"
#include "io/card.h"
#include "json/json_output.h"

struct SideOutputs::Side {
  std::string name;
  platform::OutputFile file;
  std::unique_ptr<FileOutput> writer;
};

SideOutputs::SideOutputs() = default;
SideOutputs::~SideOutputs() = default;

namespace {

enum class Kind { json, csv, html };

struct Asked {
  const std::string* name;
  const char* option;
  Kind kind;
};

std::vector<Asked> asked(const Options& options) {
  std::vector<Asked> list;
  if (!options.json.empty()) list.push_back({&options.json, "--json", Kind::json});
  if (!options.csv.empty()) list.push_back({&options.csv, "--csv", Kind::csv});
  if (!options.html.empty()) list.push_back({&options.html, "--html", Kind::html});
  return list;
}

}  // namespace

bool SideOutputs::may_be_written(const Options& options, const DeckInput& deck,
                                 std::string& message) {
  for (const Asked& a : asked(options))
    if (!output_may_be_written(*a.name, deck, options.replace, message)) return false;
  return true;
}

bool SideOutputs::open(const Options& options) {
  for (const Asked& a : asked(options)) {
    auto side = std::make_unique<Side>();
    side->name = *a.name;
    std::string error;
    if (!side->file.open(side->name, error)) {
      std::fprintf(stderr, "vorbelt: cannot write \"%s\" (%s): %s\n",
                   file_name_text(side->name).c_str(), a.option, error.c_str());
      return false;
    }
    std::FILE* out = side->file.stream();
    if (a.kind == Kind::json) {
      side->writer = std::make_unique<JsonOutput>(out);
    } else if (a.kind == Kind::csv) {
      side->writer = std::make_unique<CsvOutput>(out);
    } else {
      side->writer = std::make_unique<HtmlOutput>(out, problem_json);
    }
    sides_.push_back(std::move(side));
  }
  return true;
}

std::vector<ProblemOutput*> SideOutputs::outputs() const {
  std::vector<ProblemOutput*> list;
  for (const auto& side : sides_) list.push_back(side->writer.get());
  return list;
}

bool SideOutputs::finish() {
  bool all = true;
  for (const auto& side : sides_) {
    std::string error = "write error";
    if (side->writer->ok() && std::fflush(side->file.stream()) == 0 &&
        side->file.commit(error))
      continue;
    side->file.discard();
    std::fprintf(stderr, "vorbelt: cannot write \"%s\": %s\n",
                 file_name_text(side->name).c_str(), error.c_str());
    all = false;
  }
  return all;
}
