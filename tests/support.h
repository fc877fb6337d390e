// Helpers shared by the tests: whole-text comparison that names the first
// differing line, and reading the example decks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "deck/sdata.h"

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  lines.push_back(cur);
  return lines;
}

// Passes when the texts are equal; otherwise names the first differing line.
inline ::testing::AssertionResult same_text(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::vector<std::string> a = split_lines(actual), e = split_lines(expected);
  size_t n = std::min(a.size(), e.size());
  for (size_t k = 0; k < n; ++k)
    if (a[k] != e[k])
      return ::testing::AssertionFailure() << "first difference at line " << k + 1 << "\n  actual:   ["
                                           << a[k] << "]\n  expected: [" << e[k] << "]";
  return ::testing::AssertionFailure() << "line counts differ: actual " << a.size() << ", expected "
                                       << e.size();
}

// The lines of a text, without the empty one after its last line feed.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines = split_lines(text);
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The records of a CSV text (RFC 4180: quoted fields may hold commas,
// quotes doubled and line feeds), each a list of fields; no record after
// the last line feed.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
        records.back().back() += '"';
        ++k;
      } else if (c == '"') {
        quoted = false;
      } else {
        records.back().back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().emplace_back();
    } else if (c == '\n') {
      records.emplace_back(1);
    } else {
      records.back().back() += c;
    }
  }
  if (records.back().size() == 1 && records.back()[0].empty()) records.pop_back();
  return records;
}

// A banner stamp fixed for comparing whole reports: DATE as "DD-MON-YY",
// TIME as "HH:MM:SS".
inline RunStamp fixed_stamp(const char* date = "01-JAN-26", const char* time = "00:00:00") {
  RunStamp s;
  for (int k = 1; k <= 9; ++k) s.RUNDATE(k) = date[k - 1];
  for (int k = 1; k <= 8; ++k) s.RUNTIME(k) = time[k - 1];
  return s;
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string example_deck(const std::string& name) {
  return read_file(std::string(VORBELT_SOURCE_DIR) + "/examples/" + name);
}

// Everything written to a scratch file (std::tmpfile()), from its start.
inline std::string file_text(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
  return s;
}

// The decks (".dat") of the folders named, each a folder of the source tree
// ("tests/decks/pinned") or a whole path, in the order of their paths.
inline std::vector<std::string> deck_files(const std::vector<std::string>& folders) {
  std::vector<std::string> decks;
  for (const std::string& folder : folders) {
    const std::string dir = folder.front() == '/' ? folder : std::string(VORBELT_SOURCE_DIR) + "/" + folder;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() == ".dat") decks.push_back(e.path().string());
  }
  std::sort(decks.begin(), decks.end());
  return decks;
}

// The example, regression and pinned decks.
inline std::vector<std::string> test_decks() {
  return deck_files({"examples", "tests/decks/regress", "tests/decks/pinned"});
}

// The lines of a deck, each ended by a line feed.
inline std::string deck_of(const std::vector<std::string>& cards) {
  std::string text;
  for (const std::string& c : cards) {
    text += c;
    text += '\n';
  }
  return text;
}

// A short design problem on built-in type 3 whose every field is plausible.
// Card "1" columns: 10-15 LENGTH, 16-19 DFM, 20-23 DFV, 40-44 FC, 45-49 FCI,
// 55-56 NPL; card "3": 2 TYPE, 9-10 NSROW(1); card "4": 10-13 IBLOSS.
inline const std::vector<std::string> kSmallDesignCards = {
    "*QZ7T1  SMALL TEST BEAM",
    "1DHS20   60.000100010001.00.500.200    5.0004.000      0-.20-.42",
    "2                                   72.007.5001.00       5 060",
    "33 0.500                                        .153    .5002.02.02.0",
    "4.75270.0                        .1501",
    "50",
    "6",
    "70",
    "8",
};

// The three example decks as lines, which the seeded mutations start from.
inline std::vector<std::vector<std::string>> example_deck_lines() {
  return {lines_of(example_deck("p1_analysis_typeIV.dat")),
          lines_of(example_deck("p2_design_drape_typeV.dat")),
          lines_of(example_deck("p3_design_debond_typeIV.dat"))};
}

// The seeded-mutation decks of the robustness and worker tests.
// A few edits of the kind an engineer's typing makes: characters changed
// to digits, blanks, points or signs (now and then a letter), cards
// duplicated or dropped.
inline std::string mutate_deck(const std::vector<std::string>& cards, std::mt19937& rng) {
  static const char kChars[] = "0123456789      ..--+E*QZ7ADHSR";
  std::vector<std::string> c = cards;
  int edits = 1 + static_cast<int>(rng() % 6);
  for (int e = 0; e < edits && !c.empty(); ++e) {
    size_t line = rng() % c.size();
    unsigned what = rng() % 20;
    if (what == 0) {
      c.insert(c.begin() + static_cast<long>(line), c[line]);
    } else if (what == 1) {
      c.erase(c.begin() + static_cast<long>(line));
    } else {
      size_t col = rng() % 82;
      if (c[line].size() <= col) c[line].resize(col + 1, ' ');
      c[line][col] = kChars[rng() % (sizeof kChars - 1)];
    }
  }
  return deck_of(c);
}

// A Python that has openpyxl (the system's, when the first python3 on the
// path is another), or "" when there is none.
inline std::string openpyxl_python() {
  for (const char* p : {"python3", "/usr/bin/python3"})
    if (std::system((std::string(p) + " -c 'import openpyxl' 2>/dev/null").c_str()) == 0) return p;
  return "";
}
