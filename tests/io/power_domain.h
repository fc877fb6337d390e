// The arguments the moduli of elasticity pass to POWF: every value the card
// reader can produce from the unit-weight field WTC (card 5, F4.3; 0.15 when
// blank) and the strength field FC (card 2, F5.3), times 1000. Shared by the
// test against glibc's powf and by the program that writes the correction
// table (tools/gen_power_table.sh).
#pragma once

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "io/card.h"
#include "io/layout.h"
#include "io/run_stop.h"

namespace power_domain {

inline std::uint32_t bits_of(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

inline float from_bits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// Every float an Fw.d field can hold, found by handing the reader every
// string it could accept. Blanks anywhere are dropped, so the non-blank
// characters of up to w columns are all that matter; a field is read only
// from digits, signs, one point and an exponent letter (D, d and e read as
// E), and any other character stops the run. So all strings of 0..w
// characters over "0123456789+-.E" cover the field.
inline std::set<std::uint32_t> field_values(int w, int d) {
  static const char kAlphabet[] = "0123456789+-.E";
  const int n = static_cast<int>(sizeof kAlphabet) - 1;
  std::string text;
  for (int len = 0; len <= w; ++len) {
    std::vector<int> digit(static_cast<size_t>(len), 0);
    for (;;) {
      text.append(static_cast<size_t>(w - len), ' ');
      for (int k = 0; k < len; ++k) text += kAlphabet[digit[static_cast<size_t>(k)]];
      text += '\n';
      int k = len - 1;
      while (k >= 0 && ++digit[static_cast<size_t>(k)] == n) digit[static_cast<size_t>(k--)] = 0;
      if (k < 0) break;
    }
  }
  std::string source = "F";  // built by appends: g++ 12 warns falsely on "F" + ...
  source += std::to_string(w);
  source += '.';
  source += std::to_string(d);
  const Layout layout(source);
  DeckReader reader(text, "field");
  float v = 0.0f;
  TargetList t;
  t("V", v);
  std::set<std::uint32_t> values;
  while (reader.next()) {
    try {
      reader.parse(layout, "x", t);
      values.insert(bits_of(v));
    } catch (const RunStop&) {
      // not a number the field can hold
    }
  }
  return values;
}

inline std::vector<float> times_1000(const std::set<std::uint32_t>& values) {
  std::set<std::uint32_t> args;
  for (std::uint32_t u : values) args.insert(bits_of(1000.0f * from_bits(u)));
  std::vector<float> out;
  for (std::uint32_t u : args) out.push_back(from_bits(u));
  return out;
}

// Arguments of the power 1.5: 1000 WTC.
inline std::vector<float> arguments_1_5() {
  std::set<std::uint32_t> wtc = field_values(4, 3);
  wtc.insert(bits_of(0.15f));
  return times_1000(wtc);
}

// Arguments of the power 0.5: 1000 FC.
inline std::vector<float> arguments_0_5() { return times_1000(field_values(5, 3)); }

}  // namespace power_domain
