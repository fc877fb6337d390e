// The results document and the CSV summary against the report of the same
// run: every number the pages print is in the document as a value that the
// report's own fields format to the same digits.
#include "json/json_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "command.h"
#include "csv/csv_output.h"
#include "driver/run.h"
#include "io/format.h"
#include "json/run_with_outputs.h"
#include "support.h"

namespace {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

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

// The example and regression decks, and those of the folder named by
// VORBELT_JSON_DECKS when it is set (a wider check by hand).
std::vector<std::string> decks_under_test() {
  std::vector<std::string> dirs = {"examples", "tests/decks/regress"};
  if (const char* more = std::getenv("VORBELT_JSON_DECKS")) dirs.push_back(std::filesystem::absolute(more).string());
  return deck_files(dirs);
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

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Marks a field whose value is null in the document (not a number or
// infinite): whatever the report printed there matches it.
constexpr char kAny = '\x01';

// The eleven station values of a row through a field list such as
// {{10,3}} x 11 or F7.3, F9.3, 9F10.3.
std::string station_fields(const Json& values, int first_w, int second_w) {
  std::string s;
  int k = 0;
  for (const auto& [key, v] : values.items()) {
    const int w = k == 0 ? first_w : k == 1 ? second_w : 10;
    s += v.is_null() ? std::string(w, kAny) : real(w, 3, f(v));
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
  for (const std::string& printed : split_lines(page_lines(report))) {
    if (printed.size() != line.size()) continue;
    size_t k = 0;
    while (k < line.size() && (line[k] == kAny || line[k] == printed[k])) ++k;
    if (k == line.size()) return true;
  }
  return false;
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
    if (row.contains("fibre")) {
      const bool top = row["fibre"] == "top";
      label = top ? label.substr(0, 17) : std::string(17, ' ');
      label.append(top ? "TOP" : "BOT");
      label = pad(label, 20);
    }
    std::string line = label + station_fields(row["values"], 10, 10);
    if (row["name"] == "SSTRP") line[30] = '*';  // the stirrup row marks its first field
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
// Fields printed without a blank between them ("95104.313134731.125") are
// left to the row checks.
struct Printed {
  std::string token, line;
  bool first_column;  // starts the record, where a print-control character may have been taken
};
std::vector<Printed> printed_numbers(const std::string& report, const std::string& title) {
  std::vector<Printed> out;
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
      const bool first_column = a == 0;
      a = b;
      // Marks printed against a number: 12.000*, 0.62%, 0.10L, 10.031", (D/4).
      while (!tok.empty() && (tok.back() == '*' || tok.back() == '%' || tok.back() == '"' || tok.back() == 'L'))
        tok.pop_back();
      if (tok.empty() || tok.find_first_not_of("-.0123456789") != std::string::npos) continue;
      if (tok.find_first_of("0123456789") == std::string::npos) continue;
      if (tok.find('.') != tok.rfind('.') || tok.find('-', 1) != std::string::npos) continue;
      out.push_back({tok, line, first_column});
    }
  }
  return out;
}

void collect(const Json& v, std::vector<float>& reals, std::set<long long>& ints) {
  if (v.is_string()) {
    // A text field that reads as a number (a live-load class "41").
    const std::string& t = v.get_ref<const std::string&>();
    if (!t.empty() && t.size() < 5 && t.find_first_not_of("0123456789") == std::string::npos)
      ints.insert(std::stoll(t));
  } else if (v.is_number_integer()) {
    ints.insert(v.get<long long>());
  } else if (v.is_number_float()) {
    reals.push_back(v.get<float>());
  } else if (v.is_structured()) {
    for (const auto& e : v) collect(e, reals, ints);
  }
}

// A printed token matches a value when the value, formatted with a field as
// wide as the token and its decimals, gives the token. The values of a
// problem formatted with each field width and decimals are kept.
struct Printable {
  std::vector<float> reals;
  std::set<long long> ints;
  std::map<std::pair<int, int>, std::set<std::string>> formatted;

  bool matches(const std::string& tok) {
    const size_t dot = tok.find('.');
    if (dot == std::string::npos) {
      const long long x = std::stoll(tok);
      if (ints.count(x) != 0) return true;
      for (float r : reals)
        if (r == static_cast<float>(x)) return true;
      return false;
    }
    if (printed_as(tok, static_cast<int>(tok.size() - dot - 1))) return true;
    // A real field run into the integer field after it (".15" then "82").
    for (size_t cut = dot + 2; cut < tok.size(); ++cut)
      if (printed_as(tok.substr(0, cut), static_cast<int>(cut - dot - 1)) && matches(tok.substr(cut))) return true;
    return false;
  }

  bool printed_as(const std::string& tok, int d) {
    auto [it, added] = formatted.try_emplace({static_cast<int>(tok.size()), d});
    if (added)
      for (float r : reals) it->second.insert(real(static_cast<int>(tok.size()), d, r));
    return it->second.count(tok) != 0;
  }
};

// A record whose first field has no blank before it (the deflection page's
// F9.3) loses its first character to print control: "10130.889" shows as a
// new page and "0130.889".
bool print_control_taken(Printable& values, const std::string& tok) {
  for (const char* c : {"1", "0", "-", "+"})
    if (values.matches(c + tok)) return true;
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
      Printable values;
      collect(problem, values.reals, values.ints);
      // Numbers inside message records travel as the messages' text.
      std::set<std::string> in_messages;
      for (const std::string m : problem["messages"]) in_messages.insert(std::string(trim(m)));
      int missing = 0;
      for (const Printed& n : printed_numbers(report, problem["title"].get<std::string>()))
        if (in_messages.count(std::string(trim(n.line))) == 0 && !values.matches(n.token) &&
            !(n.first_column && print_control_taken(values, n.token)) && ++missing <= 5)
          ADD_FAILURE() << "printed " << n.token << " is not in the document, on\n" << n.line;
    }
  }
}

TEST(JsonOutput, ReportIsTheSameWithAndWithoutTheOutputs) {
  for (const std::string& path : decks_under_test()) {
    const std::string deck = read_file(path);
    Report plain;
    DeckReader cards(deck, path);
    try {
      run_deck(cards, plain, test_stamp());
    } catch (const RunStop&) {
    }
    plain.close();
    Written w = run_deck_text(deck, path);
    EXPECT_TRUE(same_text(w.run.report, plain.text())) << path;
  }
}

}  // namespace

namespace {

// The document of every deck under test validates against docs/results.schema.json
// (python3-jsonschema).
TEST(JsonOutput, DocumentsValidateAgainstTheSchema) {
  const std::string dir = ::testing::TempDir();
  std::vector<std::string> files;
  int n = 0;
  for (const std::string& path : decks_under_test()) {
    Written w = run_deck_text(read_file(path), path);
    const std::string out =
        dir + "/vorbelt_json_" + std::to_string(getpid()) + "_" + std::to_string(n++) + ".json";
    std::FILE* f = std::fopen(out.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(w.json_text.data(), 1, w.json_text.size(), f);
    std::fclose(f);
    files.push_back(out);
  }
  std::string cmd = "python3 -c 'import json, sys, jsonschema\n"
                    "schema = json.load(open(sys.argv[1]))\n"
                    "v = jsonschema.Draft202012Validator(schema)\n"
                    "bad = 0\n"
                    "for name in sys.argv[2:]:\n"
                    "    for e in v.iter_errors(json.load(open(name))):\n"
                    "        bad += 1\n"
                    "        print(name, list(e.absolute_path)[:6], e.message[:200])\n"
                    "sys.exit(1 if bad else 0)' " +
                    std::string(VORBELT_SOURCE_DIR) + "/docs/results.schema.json";
  for (const std::string& f : files) cmd += " " + f;
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  for (const std::string& f : files) std::remove(f.c_str());
}

}  // namespace

namespace {

// The example analysis deck with another first card.
std::string with_first_card(const std::string& first_card) {
  std::string deck = example_deck("p1_analysis_typeIV.dat");
  return first_card + deck.substr(deck.find('\n'));
}


TEST(JsonOutput, TitleTextSurvivesJsonAndCsv) {
  // Quotes, commas, a backslash, control bytes, a byte that is not UTF-8
  // (Latin-1 e-acute) and a UTF-8 euro sign.
  const std::string title = "SAY \"HI\", THEN \\N\x01\x1f\t,\"\" \xE9 \xE2\x82\xAC END";
  Written w = run_deck_text(with_first_card("*QZ7T1  " + title), "title.dat");
  const Json& p = w.doc["problems"][0];
  EXPECT_EQ(p["id"], "T1");
  EXPECT_EQ(p["title"], "SAY \"HI\", THEN \\N\x01\x1f\t,\"\" \xC3\xA9 \xE2\x82\xAC END");
  EXPECT_EQ(p["outcome"], "completed");
  const auto rows = csv_rows(w.csv_text);
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[1].size(), rows[0].size());
  EXPECT_EQ(rows[1][1], "T1");
  EXPECT_EQ(rows[1][2], title);  // the CSV keeps the deck's bytes
  // LF line ends only.
  EXPECT_EQ(w.csv_text.find('\r'), std::string::npos);
}

TEST(JsonOutput, CsvColumnsAreThePrintedValues) {
  Written w = run_deck_text(example_deck("p1_analysis_typeIV.dat"), "p1.dat");
  const auto rows = csv_rows(w.csv_text);
  ASSERT_EQ(rows.size(), 2u);
  const std::vector<std::string>& h = rows[0];
  const std::vector<std::string>& r = rows[1];
  ASSERT_EQ(r.size(), h.size());
  auto col = [&](const std::string& name) {
    for (size_t k = 0; k < h.size(); ++k)
      if (h[k] == name) return r[k];
    ADD_FAILURE() << "no column " << name;
    return std::string();
  };
  // The figures of the example's pages, read off the report by hand.
  EXPECT_EQ(col("position"), "1");
  EXPECT_EQ(col("id"), "P1");
  EXPECT_EQ(col("mode"), "analysis");
  EXPECT_EQ(col("outcome"), "completed");
  // No message; the service eccentricity at midspan governs: EMIN 20.724 in.
  // (the larger of 14.774 and 20.724) against EFIN 20.859 in., 0.9935.
  EXPECT_EQ(col("message"), "");
  EXPECT_EQ(col("governing check"), "eccentricity");
  EXPECT_EQ(col("governing station"), "0.50");
  EXPECT_EQ(col("governing ratio"), "0.994");
  EXPECT_EQ(col("LENGTH (ft)"), "90.000");
  EXPECT_EQ(col("TYPE"), "4");
  EXPECT_EQ(col("MAX # STRDS"), "48");
  EXPECT_EQ(col("ACT # STRDS"), "32");
  EXPECT_EQ(col("MIN # STRDS"), "28");
  EXPECT_EQ(col("DEBONDED STRDS"), "0");
  EXPECT_EQ(col("DRAPED STRDS"), "8");  // 2 in each of rows 1-4
  EXPECT_EQ(col("E @ C.L. (in)"), "20.859");
  EXPECT_EQ(col("E @ END (in)"), "10.859");
  EXPECT_EQ(col("INITIAL STRESS TOP 0.50 L (ksi)"), "0.129");
  EXPECT_EQ(col("INITIAL STRESS BOT 0.50 L (ksi)"), "2.050");
  EXPECT_EQ(col("FINAL STRESS TOP 0.50 L (ksi)"), "1.849");
  EXPECT_EQ(col("FINAL STRESS BOT 0.50 L (ksi)"), "-0.455");
  // The allowables in ksi like the stresses beside them.
  EXPECT_EQ(col("SIT (ksi)"), "-0.200");
  EXPECT_EQ(col("SIB (ksi)"), "2.700");  // 0.6 x 4.5 ksi
  EXPECT_EQ(col("SFT (ksi)"), "2.400");  // 0.4 x 6.0 ksi
  EXPECT_EQ(col("SFB (ksi)"), "-0.465");
  EXPECT_EQ(col("ULT. MOMENT REQD. 0.50 L (kip-ft)"), "5317.361");
  EXPECT_EQ(col("ULT. MOMENT FURN. 0.50 L (kip-ft)"), "6173.908");
  EXPECT_EQ(col("INITIAL DEFLECTION (in)"), "-1.090");
  EXPECT_EQ(col("FINAL DEFLECTION (in)"), "0.373");
  EXPECT_EQ(col("CAMBER (in)"), "-1.918");
}

// Problems that end without results: their outcome and messages, and no
// table the run did not reach.
TEST(JsonOutput, UnfinishedProblemsCarryNoMadeUpNumbers) {
  std::string p1 = example_deck("p1_analysis_typeIV.dat");
  // A problem whose second card is missing, then the complete example.
  std::string missing = "*QZ7R1  NO SPAN CARD\n" + p1.substr(p1.find("\n2") + 1);
  missing = missing.substr(0, missing.find("\n8") + 3);
  const std::string deck = missing + p1;
  Written w = run_deck_text(deck, "rejected.dat");
  const auto rows = csv_rows(w.csv_text);
  ASSERT_EQ(w.doc["problems"].size(), 2u);
  const Json& r = w.doc["problems"][0];
  EXPECT_EQ(r["id"], "R1");
  EXPECT_NE(r["outcome"], "completed");
  EXPECT_EQ(r["outcome"], outcome_name(w.run.finished[0].outcome));
  ASSERT_FALSE(r["messages"].empty());
  EXPECT_EQ(r["messages"][0], "SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER");
  ASSERT_EQ(r["messages"].size(), w.run.finished[0].messages.size());
  EXPECT_EQ(w.doc["stopped"], false);
  for (size_t k = 0; k < r["messages"].size(); ++k) EXPECT_EQ(r["messages"][k], w.run.finished[0].messages[k]);
  for (const char* group : {"section", "moments", "shears", "stresses", "strands", "pattern", "eccentricities",
                            "results", "end_zone", "deflections", "end_arrangement"})
    EXPECT_TRUE(r[group].is_null()) << group;
  // No card after the first was read in its place: nothing as read or used.
  for (const auto& [name, input] : r["inputs"].items()) {
    EXPECT_TRUE(input["read"].is_null()) << name;
    EXPECT_TRUE(input["used"].is_null()) << name;
  }
  // The CSV row: identification and the message that rejected it filled,
  // every value column empty.
  ASSERT_EQ(rows.size(), 3u);
  ASSERT_EQ(rows[1].size(), rows[0].size());
  EXPECT_EQ(rows[1][1], "R1");
  ASSERT_EQ(rows[0][6], "message");
  EXPECT_EQ(rows[1][6], "SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER");
  // (The last, the rating note, says why there is no rating.)
  for (size_t k = 7; k + 1 < rows[1].size(); ++k) EXPECT_EQ(rows[1][k], "") << rows[0][k];
  EXPECT_EQ(rows[1].back(), "no results");
  EXPECT_TRUE(r["rating"].is_null());
  EXPECT_EQ(r["rating_note"], "no results");
  // The next problem is read and completed as usual.
  EXPECT_EQ(w.doc["problems"][1]["outcome"], "completed");
  ASSERT_EQ(rows[0][13], "ACT # STRDS");
  EXPECT_EQ(rows[2][13], "32");

  // A run stopped inside its second problem (the deck ends after its span
  // card): the document is still whole, with the finished problem only.
  const std::string cut = p1 + "*QZ7S1  DECK ENDS EARLY\n" + p1.substr(p1.find('\n') + 1, p1.find("\n2") - p1.find('\n'));
  Written s = run_deck_text(cut, "stopped.dat");
  EXPECT_EQ(s.doc["stopped"], true);
  ASSERT_EQ(s.doc["problems"].size(), 1u);
  EXPECT_EQ(s.doc["problems"][0]["outcome"], "completed");
  EXPECT_EQ(csv_rows(s.csv_text).size(), 2u);

  // A design that cannot be completed: the load pages were printed, nothing after.
  const std::string path = std::string(VORBELT_SOURCE_DIR) + "/tests/decks/regress/design_redo_without_more_strands.dat";
  Written d = run_deck_text(read_file(path), path);
  const Json& n = d.doc["problems"][0];
  EXPECT_EQ(n["outcome"], "no solution");
  ASSERT_FALSE(n["messages"].empty());
  EXPECT_EQ(n["messages"].back(), "NO SOLUTION POSSIBLE");
  EXPECT_FALSE(n["moments"].is_null());
  for (const char* group : {"section", "strands", "pattern", "eccentricities", "results", "deflections"})
    EXPECT_TRUE(n[group].is_null()) << group;
  EXPECT_TRUE(n["no_solution_reason"].is_string());
  const auto drows = csv_rows(d.csv_text);
  EXPECT_EQ(drows[1][6], "NO SOLUTION POSSIBLE");
  // Empty after the message but for LENGTH and TYPE, whose cards were read,
  // and the rating note at the end.
  for (size_t k = 7; k + 1 < drows[1].size(); ++k) {
    if (k == 10 || k == 11) continue;
    EXPECT_EQ(drows[1][k], "") << drows[0][k];
  }
  EXPECT_EQ(drows[1].back(), "no results");
  EXPECT_EQ(n["rating_note"], "no results");
}

// Reals are written as the shortest decimal that reads back as the same
// float: never the digits of the double nearest to it.
TEST(JsonOutput, RealsAreShortestFloatDecimals) {
  Written w = run_deck_text(example_deck("p2_design_drape_typeV.dat"), "p2.dat");
  const Json& inputs = w.doc["problems"][0]["inputs"];
  EXPECT_NE(w.json_text.find("\"FSY\":{\"unit\":\"ksi\",\"read\":"), std::string::npos);
  // Every number token has at most 9 significant digits (a float's most).
  size_t k = 0;
  int checked = 0;
  const std::string& t = w.json_text;
  while ((k = t.find_first_of("-0123456789", k)) != std::string::npos) {
    const bool in_number = k > 0 && (t[k - 1] == ':' || t[k - 1] == ',' || t[k - 1] == '[');
    size_t e = t.find_first_not_of("-+.0123456789eE", k);
    if (in_number) {
      const std::string tok = t.substr(k, e - k);
      int digits = 0;
      for (char c : tok.substr(0, tok.find_first_of("eE")))
        if (c >= '0' && c <= '9') ++digits;
      std::string mant = tok.substr(0, tok.find_first_of("eE"));
      const size_t first = mant.find_first_of("123456789");
      const size_t leading = first == std::string::npos ? 0 : std::count_if(mant.begin(), mant.begin() + first,
                                                                             [](char c) { return c >= '0' && c <= '9'; });
      EXPECT_LE(digits - static_cast<int>(leading), 9) << tok;
      ++checked;
    }
    k = e == std::string::npos ? t.size() : e;
  }
  EXPECT_GT(checked, 1000);
  EXPECT_EQ(inputs["WTC"]["used"].get<float>(), 0.15f);
}

}  // namespace

// Every input of the document carries the unit the card reference prints
// for its field (`explain --cards`, read by its own column heads), and every
// value field of the reference is in the document.
TEST(JsonOutput, InputUnitsAreTheCardReferences) {
  Command ref = run_vorbelt("explain --cards");
  ASSERT_EQ(ref.status, 0);
  std::map<std::string, std::string> unit_of;
  std::istringstream lines(ref.out);
  std::string line;
  size_t field = 0, form = 0, unit = 0, meaning = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("  columns field", 0) == 0) {
      field = line.find("field");
      form = line.find("form");
      unit = line.find("unit");
      meaning = line.find("meaning");
      continue;
    }
    // A field's line starts with its columns; continuation lines are blank there.
    if (meaning == 0 || line.size() <= meaning || line.rfind("  ", 0) != 0 ||
        std::isdigit(static_cast<unsigned char>(line[2])) == 0)
      continue;
    std::string name(trim(line.substr(field, form - field)));
    name = name.substr(0, name.find('('));  // NSROW(k) is NSROW
    if (name == "CARDID" || name == "DECKCODE" || name == "PROBNO" || name == "TITLE") continue;
    unit_of[name] = std::string(trim(line.substr(unit, meaning - unit)));
  }
  // Spot checks that the columns were read where they stand.
  EXPECT_EQ(unit_of["LENGTH"], "ft");
  EXPECT_EQ(unit_of["WDLNC"], "kip/ft");
  EXPECT_EQ(unit_of["WTC"], "kip/cu ft");
  EXPECT_EQ(unit_of["NSROW"], "strands");

  Written w = run_deck_text(read_file(std::string(VORBELT_SOURCE_DIR) +
                                      "/examples/p1_analysis_typeIV.dat"),
                            "p1");
  const Json& inputs = w.doc["problems"][0]["inputs"];
  std::set<std::string> seen;
  for (const auto& [name, entry] : inputs.items()) {
    SCOPED_TRACE(name);
    ASSERT_EQ(unit_of.count(name), 1u) << "not a field of the card reference";
    EXPECT_EQ(entry["unit"].get<std::string>(), unit_of[name]);
    seen.insert(name);
  }
  for (const auto& [name, u] : unit_of) EXPECT_EQ(seen.count(name), 1u) << name << " is not in inputs";
}
