// std::to_chars for float, which the C++ library of Debian's emscripten
// (libc++ 14) does not provide: the shortest decimal that reads back as the
// same float, in the form the standard gives (plain: fixed unless the
// scientific form is shorter; fixed). Forced into the front ends of the
// WebAssembly build only (web/CMakeLists.txt); every other build uses its
// library's own. Checked against libstdc++ by tests/web/float_to_chars_test.cc.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(VORBELT_FLOAT_TO_CHARS_TEST) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000)

namespace vorbelt_compat {

// The shortest digits that read back as `value` (finite, not zero), without
// the point, and the power of ten of the first digit.
inline void shortest_digits(float value, std::string& digits, int& exponent) {
  char buf[40];
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  const char* s = buf[0] == '-' ? buf + 1 : buf;
  digits.clear();
  for (; *s != '\0' && *s != 'e'; ++s)
    if (*s != '.') digits += *s;
  exponent = std::atoi(s + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// A whole value in fixed form is written with all its digits, exactly.
inline std::string fixed_form(const std::string& d, int e, float magnitude) {
  const int n = static_cast<int>(d.size());
  if (e < 0) return "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
  if (e + 1 >= n) {
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
    return whole;
  }
  return d.substr(0, static_cast<size_t>(e + 1)) + "." + d.substr(static_cast<size_t>(e + 1));
}

inline std::string scientific_form(const std::string& d, int e) {
  std::string out = d.substr(0, 1);
  if (d.size() > 1) {
    out += '.';
    out.append(d, 1);
  }
  char tail[16];  // "e", a sign and up to ten digits
  std::snprintf(tail, sizeof tail, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return out + tail;
}

inline std::to_chars_result put(char* first, char* last, const std::string& s) {
  if (last - first < static_cast<std::ptrdiff_t>(s.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, s.data(), s.size());
  return {first + s.size(), std::errc{}};
}

inline std::to_chars_result float_to_chars(char* first, char* last, float value, bool fixed_only) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return put(first, last, sign + "nan");
  if (std::isinf(value)) return put(first, last, sign + "inf");
  if (value == 0.0f) return put(first, last, sign + "0");
  std::string digits;
  int exponent = 0;
  shortest_digits(value, digits, exponent);
  const std::string fixed = fixed_form(digits, exponent, std::fabs(value));
  if (fixed_only) return put(first, last, sign + fixed);
  const std::string scientific = scientific_form(digits, exponent);
  return put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

}  // namespace vorbelt_compat

#ifndef VORBELT_FLOAT_TO_CHARS_TEST
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  return vorbelt_compat::float_to_chars(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return vorbelt_compat::float_to_chars(first, last, value, format == chars_format::fixed);
}
}  // namespace std
#endif

#endif
