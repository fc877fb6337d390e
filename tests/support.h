// Helpers shared by the tests: whole-text comparison that names the first
// differing line, and reading the example decks.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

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

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string example_deck(const std::string& name) {
  return read_file(std::string(VORBELT_SOURCE_DIR) + "/examples/" + name);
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
  std::string text;
  for (const std::string& s : c) text += s + "\n";
  return text;
}

