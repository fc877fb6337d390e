/*
 * Holds the single table of side-output kinds, built once, each row giving an option, its label,
 * its help line and a function that makes its writer on an open file. The option parser looks
 * kinds up by option text, the help text lists them in table order, and the run calls a kind's
 * writer. output_folder gives the workbook writer the folder where its named file lives.
 */
#include "cli/side_outputs.h"

#include <filesystem>

#include "csv/csv_output.h"
#include "html/html_output.h"
#include "json/json_output.h"
#include "platform/platform.h"
#ifdef VORBELT_HAVE_XLSX
#include "xlsx/xlsx_output.h"
#endif

std::string output_folder(const std::string& name) {
  // "-" and streams have no folder of their own, so the current folder is used. For a file, the
  // resolved path is used when known, otherwise the name as given. "out/r.xlsx" gives "out", and a
  // bare "r.xlsx" has an empty parent, which becomes ".".
  if (name == "-") return ".";
  const platform::Target t = platform::target_of(name);
  if (t.stream) return ".";
  const std::string folder = std::filesystem::path(t.path.empty() ? name : t.path).parent_path().string();
  return folder.empty() ? "." : folder;
}

const std::vector<OutputKind>& output_kinds() {
  using Made = std::unique_ptr<FileOutput>;
  // The vector is built once and never changed, so pointers to its rows stay valid. The lambdas
  // capture nothing, so they convert to the plain function pointer `writer`.
  static const std::vector<OutputKind> kinds = {
      {"--json", "JSON", "the results as one JSON document (docs/json.md)",
       [](std::FILE* f, const std::string&) -> Made { return std::make_unique<JsonOutput>(f); }},
      {"--csv", "CSV", "one CSV row per problem",
       [](std::FILE* f, const std::string&) -> Made { return std::make_unique<CsvOutput>(f); }},
      {"--html", "HTML", "one HTML page with the charts and report pages",
       [](std::FILE* f, const std::string&) -> Made { return std::make_unique<HtmlOutput>(f, problem_json); }},
#ifdef VORBELT_HAVE_XLSX
      {"--xlsx", "workbook", "a workbook of problems, checks and stations",
       [](std::FILE* f, const std::string& name) -> Made {
         return std::make_unique<XlsxOutput>(f, output_folder(name));
       }},
#else
      {"--xlsx", "workbook", "a workbook (not available in this build)", nullptr},
#endif
  };
  return kinds;
}

// The match is exact, so "--json=FILE" must be cut at '=' before the lookup.
const OutputKind* find_output_kind(const std::string& option) {
  for (const OutputKind& k : output_kinds())
    if (option == k.option) return &k;
  return nullptr;
}
