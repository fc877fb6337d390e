// The results document and the CSV summary against the report of the same
// run: every number the pages print is in the document as a value that the
// report's own fields format to the same digits.
#include "json/json_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "csv/csv_output.h"
#include "driver/run.h"
#include "io/format.h"
#include "json/run_with_outputs.h"
#include "support.h"

// The command line defines the outcome names; the test executable carries a
// stand-in that gives way to it when both are linked.
__attribute__((weak)) const char* outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::completed: return "completed";
    case Outcome::completed_with_warnings: return "completed with warnings";
    case Outcome::rejected: return "rejected";
    case Outcome::no_solution: return "no solution";
    case Outcome::abandoned: return "abandoned";
  }
  return "abandoned";
}

namespace {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

std::string file_text(std::FILE* f) {
  std::string s;
  std::rewind(f);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// A deck run with both outputs attached: the report, the document and the CSV.
struct Written {
  OutputsRun run;
  std::string json_text, csv_text;
  Json doc;
};

Written run_deck_text(const std::string& deck, const std::string& name) {
  Written w;
  std::FILE* jf = std::tmpfile();
  std::FILE* cf = std::tmpfile();
  JsonOutput json(jf);
  CsvOutput csv(cf);
  w.run = run_with_outputs(deck, name, {&json, &csv});
  EXPECT_TRUE(json.ok());
  EXPECT_TRUE(csv.ok());
  w.json_text = file_text(jf);
  w.csv_text = file_text(cf);
  std::fclose(jf);
  std::fclose(cf);
  w.doc = Json::parse(w.json_text);
  return w;
}

std::vector<std::string> decks_under_test() {
  std::vector<std::string> out;
  for (const char* dir : {"/examples", "/tests/decks/regress"})
    for (const auto& e : std::filesystem::directory_iterator(std::string(VORBELT_SOURCE_DIR) + dir))
      if (e.path().extension() == ".dat") out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string real(int w, int d, float x) {
  std::string s;
  format_real(s, w, d, x);
  return s;
}
std::string integer(int w, long long x) {
  std::string s;
  format_int(s, w, x);
  return s;
}
float f(const Json& v) { return v.is_null() ? std::numeric_limits<float>::quiet_NaN() : v.get<float>(); }
std::string pad(std::string s, size_t n) {
  s.resize(std::max(n, s.size()), ' ');
  return s;
}

// The eleven station values of a row through a field list such as
// {{10,3}} x 11 or F7.3, F9.3, 9F10.3.
std::string station_fields(const Json& values, int first_w, int second_w) {
  std::string s;
  int k = 0;
  for (const auto& [key, v] : values.items()) {
    s += real(k == 0 ? first_w : k == 1 ? second_w : 10, 3, f(v));
    ++k;
  }
  return s;
}

// Records end at a line feed or at the form feed of a new page.
std::string page_lines(std::string report) {
  for (char& c : report)
    if (c == '\f') c = '\n';
  return report;
}

bool has_line(const std::string& report, const std::string& line) {
  return ("\n" + page_lines(report) + "\n").find("\n" + line + "\n") != std::string::npos;
}

// Every station row of the document, printed with the report's fields,
// is a line of the problem's report.
void expect_station_rows(const Json& problem, const std::string& report) {
  for (const char* table : {"moments", "shears"})
    for (const Json& row : problem[table])
      EXPECT_TRUE(has_line(report, pad(row["row"].get<std::string>(), 20) + station_fields(row["values"], 10, 10)))
          << table << " " << row["name"];
  for (const Json& row : problem["stresses"]) {
    const bool top = row["fibre"] == "top";
    const std::string label = top ? pad(row["row"].get<std::string>(), 20) + "TOP" : std::string(20, ' ') + "BOT";
    EXPECT_TRUE(has_line(report, label + station_fields(row["values"], 7, 9))) << row["name"];
  }
  if (problem["results"].is_null()) return;
  for (const Json& row : problem["results"]["rows"]) {
    std::string label = pad(row["row"].get<std::string>(), 20);
    if (row.contains("fibre")) label = row["fibre"] == "top" ? pad(label.substr(0, 17) + "TOP", 20) : std::string(17, ' ') + "BOT";
    std::string line = label + station_fields(row["values"], 10, 10);
    if (row["name"] == "SSTRP") line.insert(30, "*"), line.erase(31, 1);
    EXPECT_TRUE(has_line(report, line)) << row["name"] << "\n" << line;
  }
  for (const Json& row : problem["eccentricities"]["rows"]) {
    std::string line = pad(row["row"].get<std::string>(), 13);
    if (row.contains("limit")) {
      line += integer(5, row["limit"].get<int>()) + station_fields(row["values"], 12, 10);
    } else {
      line = pad(line, 20) + station_fields(row["values"], 10, 10);
    }
    EXPECT_TRUE(has_line(report, line)) << row["name"] << "\n" << line;
  }
}

// Numeric tokens of the problem's pages: the banner and title lines, the
// station headings and the character plots (rulers and marks) left out.
std::vector<std::string> printed_numbers(const std::string& report, const std::string& title) {
  std::vector<std::string> out;
  std::vector<std::string> lines = split_lines(page_lines(report));
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (n < 6 && (line.find("PROB. NO.") != std::string::npos || line.find("REVISED:") != std::string::npos ||
                  line.find(":") == 1 || line.find(":") == 2))
      continue;
    if (!title.empty() && line.find(title) != std::string::npos) continue;
    if (line.find("BRNG") != std::string::npos && line.find("0.05 L") != std::string::npos) continue;
    if (line.find('*') == 0 || line.find(" *") == 0 || line.find("....") != std::string::npos) continue;
    if (line.find("E X 1,000,000") != std::string::npos) continue;
    if (line.find_first_not_of(" 0123456789") == std::string::npos && line.find("  ") != std::string::npos &&
        n + 1 < lines.size() && lines[n + 1].find("POINTS") != std::string::npos)
      continue;  // ruler of a plot
    if (line.find("STRAND ARRANGEMENT") == std::string::npos && line.find_first_of("+R D") != std::string::npos &&
        line.find_first_not_of(" +RD") == std::string::npos)
      continue;  // cross-section sketch
    size_t a = 0;
    while (a < line.size()) {
      while (a < line.size() && line[a] == ' ') ++a;
      size_t b = line.find(' ', a);
      if (b == std::string::npos) b = line.size();
      std::string tok = line.substr(a, b - a);
      a = b;
      // Marks printed against a number: 12.000*, 0.62%, 0.10L, 10.031", (D/4).
      while (!tok.empty() && (tok.back() == '*' || tok.back() == '%' || tok.back() == '"' || tok.back() == 'L'))
        tok.pop_back();
      if (tok.empty() || tok.find_first_not_of("-.0123456789") != std::string::npos) continue;
      if (tok.find_first_of("0123456789") == std::string::npos) continue;
      out.push_back(tok);
    }
  }
  return out;
}

void collect(const Json& v, std::vector<float>& reals, std::set<long long>& ints) {
  if (v.is_number_integer()) {
    ints.insert(v.get<long long>());
  } else if (v.is_number_float()) {
    reals.push_back(v.get<float>());
  } else if (v.is_structured()) {
    for (const auto& e : v) collect(e, reals, ints);
  }
}

// A printed token matches a value when the value, formatted with a field as
// wide as the token and its decimals, gives the token.
bool matches(const std::string& tok, const std::vector<float>& reals, const std::set<long long>& ints) {
  const size_t dot = tok.find('.');
  if (dot == std::string::npos) {
    const long long x = std::stoll(tok);
    if (ints.count(x) != 0) return true;
    for (float r : reals)
      if (r == static_cast<float>(x)) return true;
    return false;
  }
  const int w = static_cast<int>(tok.size()), d = static_cast<int>(tok.size() - dot - 1);
  for (float r : reals)
    if (real(w, d, r) == tok) return true;
  return false;
}

// ---- the key property: the document and the pages agree ---------------------

TEST(JsonOutput, EveryPrintedNumberIsInTheDocument) {
  for (const std::string& path : decks_under_test()) {
    SCOPED_TRACE(path);
    Written w = run_deck_text(read_file(path), path);
    const Json& problems = w.doc["problems"];
    ASSERT_EQ(problems.size(), w.run.reports.size());
    for (size_t k = 0; k < problems.size(); ++k) {
      const Json& problem = problems[k];
      const std::string& report = w.run.reports[k];
      SCOPED_TRACE("problem " + std::to_string(k + 1));
      if (!problem["moments"].is_null()) expect_station_rows(problem, report);
      std::vector<float> reals;
      std::set<long long> ints;
      collect(problem, reals, ints);
      for (const std::string& m : problem["messages"]) {
        // Numbers inside message records travel as the messages' text.
        for (const std::string& tok : printed_numbers(m, "")) ints.insert(tok.find('.') == std::string::npos ? std::stoll(tok) : 0), reals.push_back(std::stof(tok));
      }
      int missing = 0;
      for (const std::string& tok : printed_numbers(report, problem["title"].get<std::string>()))
        if (!matches(tok, reals, ints) && ++missing <= 5) ADD_FAILURE() << "printed " << tok << " is not in the document";
    }
  }
}

TEST(JsonOutput, ReportIsTheSameWithAndWithoutTheOutputs) {
  for (const std::string& path : decks_under_test()) {
    const std::string deck = read_file(path);
    Report plain;
    DeckReader cards(deck, path);
    run_deck(cards, plain, test_stamp());
    plain.close();
    Written w = run_deck_text(deck, path);
    EXPECT_TRUE(same_text(w.run.report, plain.text())) << path;
  }
}

}  // namespace
