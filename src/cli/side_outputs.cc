#include "cli/side_outputs.h"

#include "csv/csv_output.h"
#include "html/html_output.h"
#include "json/json_output.h"

const std::vector<OutputKind>& output_kinds() {
  using Made = std::unique_ptr<FileOutput>;
  static const std::vector<OutputKind> kinds = {
      {"--json", "JSON", "the results as one JSON document (docs/json.md)",
       [](std::FILE* f) -> Made { return std::make_unique<JsonOutput>(f); }},
      {"--csv", "CSV", "one CSV row per problem",
       [](std::FILE* f) -> Made { return std::make_unique<CsvOutput>(f); }},
      {"--html", "HTML", "one HTML page with the charts and report pages",
       [](std::FILE* f) -> Made { return std::make_unique<HtmlOutput>(f, problem_json); }},
  };
  return kinds;
}

const OutputKind* find_output_kind(const std::string& option) {
  for (const OutputKind& k : output_kinds())
    if (option == k.option) return &k;
  return nullptr;
}
