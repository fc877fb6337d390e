// A 4-character text word, left-justified and blank-padded: card ids, codes,
// letters, problem numbers and title pieces are held and compared this way.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

struct Word {
  char c[4] = {' ', ' ', ' ', ' '};

  Word() = default;
  // From a short text: the first four characters, blank-padded.
  Word(const char* s) { assign(std::string_view(s)); }
  explicit Word(std::string_view s) { assign(s); }
  explicit Word(char ch) { c[0] = ch; }

  void assign(std::string_view s) {
    for (int k = 0; k < 4; ++k) c[k] = k < static_cast<int>(s.size()) ? s[k] : ' ';
  }
  bool operator==(const Word& o) const { return std::memcmp(c, o.c, 4) == 0; }
  std::string str() const { return std::string(c, 4); }
};
