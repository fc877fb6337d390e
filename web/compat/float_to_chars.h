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
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#if defined(VORBELT_FLOAT_TO_CHARS_TEST) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000)

namespace vorbelt_compat {

// A positive number as its exact decimal digits (no leading or trailing
// zeros) and the power of ten of the first digit.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// The exact decimal form of a finite v > 0. v = M 2^E with an integer M;
// for E < 0 that is M 5^-E 10^E, so the digits are those of the integer
// M 2^E or M 5^-E, worked out in base 10^9.
inline Decimal exact_decimal(double v) {
  int E = 0;
  std::uint64_t M = static_cast<std::uint64_t>(std::ldexp(std::frexp(v, &E), 53));
  E -= 53;
  while (M % 2 == 0) M /= 2, ++E;
  constexpr std::uint64_t kBase = 1000000000;
  // Little-endian limbs, each below kBase: the longest, M 5^151 with M below
  // 2^25 (a midpoint next to the smallest normal floats), has 114 digits.
  std::uint64_t limbs[16];
  size_t n = 0;
  for (std::uint64_t m = M; m != 0; m /= kBase) limbs[n++] = m % kBase;
  const auto times = [&](std::uint64_t k) {  // k below 2^31
    std::uint64_t carry = 0;
    for (size_t i = 0; i < n; ++i) {
      const std::uint64_t t = limbs[i] * k + carry;
      limbs[i] = t % kBase;
      carry = t / kBase;
    }
    for (; carry != 0; carry /= kBase) limbs[n++] = carry % kBase;
  };
  // 2^30 and 5^13 in steps, the rest one at a time.
  for (int n = E >= 0 ? E : -E; n > 0;) {
    const int step = E >= 0 ? (n >= 30 ? 30 : n) : (n >= 13 ? 13 : n);
    std::uint64_t k = 1;
    for (int i = 0; i < step; ++i) k *= E >= 0 ? 2 : 5;
    times(k);
    n -= step;
  }
  Decimal d;
  d.digits = std::to_string(limbs[n - 1]);
  for (size_t i = n - 1; i-- > 0;) {
    char nine[9];
    std::uint64_t w = limbs[i];
    for (int k = 8; k >= 0; --k, w /= 10) nine[k] = static_cast<char>('0' + w % 10);
    d.digits.append(nine, 9);
  }
  d.exponent = static_cast<int>(d.digits.size()) - 1 + (E < 0 ? E : 0);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// -1, 0 or 1 as a is below, equal to or above b (both positive).
inline int compare(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const int c = a.digits.compare(b.digits);  // a longer string has more nonzero digits
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// d moved by one unit in its p-th significant digit, up or down (d > 0).
inline Decimal step(const Decimal& d, size_t p, bool up) {
  Decimal r{d.digits + std::string(p - d.digits.size(), '0'), d.exponent};
  size_t i = p;
  if (up) {
    while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
    if (i == 0) {
      r.digits.insert(r.digits.begin(), '1');
      ++r.exponent;
    } else {
      ++r.digits[i - 1];
    }
  } else {
    while (r.digits[i - 1] == '0') r.digits[--i] = '9';
    --r.digits[i - 1];
    if (r.digits[0] == '0') {
      r.digits.erase(r.digits.begin());
      --r.exponent;
    }
  }
  while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
  return r;
}

// x rounded to p significant digits, halfway cases to even.
inline Decimal rounded(const Decimal& x, size_t p) {
  if (x.digits.size() <= p) return x;
  Decimal r{x.digits.substr(0, p), x.exponent};
  const char next = x.digits[p];
  const bool rest = x.digits.size() > p + 1;  // nonzero digits after it (no trailing zeros)
  if (next > '5' || (next == '5' && (rest || (r.digits.back() - '0') % 2 == 1)))
    return step(r, p, true);
  while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
  return r;
}

// The shortest digits that read back as `value` (finite, not zero), without
// the point, and the power of ten of the first digit: for 1, 2, ... 9 digits,
// the rounding of `value` if it lies within the values reading as `value`
// (its neighbours' midpoints, which belong to it when its last bit is even);
// at a power of two those reach twice as far above as below, so the
// neighbour of the rounding on the other side of `value` may lie within
// them when the rounding does not.
inline void shortest_digits(float value, std::string& digits, int& exponent) {
  const float x = std::fabs(value);
  const double X = static_cast<double>(x);
  const float below = std::nextafter(x, 0.0f);
  const float above = std::nextafter(x, std::numeric_limits<float>::infinity());
  // Float neighbours' midpoints are exact in double.
  const double low = (static_cast<double>(below) + X) / 2.0;
  const double high = std::isinf(above) ? X + (X - static_cast<double>(below)) / 2.0
                                        : (X + static_cast<double>(above)) / 2.0;
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const bool even = bits % 2 == 0;
  const Decimal exact = exact_decimal(X);
  const Decimal lo = exact_decimal(low);
  const Decimal hi = exact_decimal(high);
  const auto reads_back = [&](const Decimal& d) {
    const int a = compare(d, lo), b = compare(d, hi);
    return (a > 0 || (a == 0 && even)) && (b < 0 || (b == 0 && even));
  };
  Decimal d = exact;
  for (size_t p = 1; p <= 9; ++p) {
    d = rounded(exact, p);
    if (reads_back(d)) break;
    const Decimal other = step(d, p, compare(d, exact) < 0);
    if (reads_back(other)) {
      d = other;
      break;
    }
  }
  digits = d.digits;
  exponent = d.exponent;
}

// A whole value in fixed form is written with all its digits, exactly.
inline std::string fixed_form(const std::string& d, int e, float magnitude) {
  const int n = static_cast<int>(d.size());
  if (e < 0) return "0." + std::string(static_cast<size_t>(-e - 1), '0') + d;
  if (e + 1 >= n) {
    // Every digit of the whole value, which is exact.
    const Decimal whole = exact_decimal(static_cast<double>(magnitude));
    return whole.digits + std::string(static_cast<size_t>(whole.exponent + 1) - whole.digits.size(), '0');
  }
  return d.substr(0, static_cast<size_t>(e + 1)) + "." + d.substr(static_cast<size_t>(e + 1));
}

inline std::string scientific_form(const std::string& d, int e) {
  std::string out = d.substr(0, 1);
  if (d.size() > 1) {
    out += '.';
    out.append(d, 1);
  }
  // "e", the sign and at least two digits of the exponent.
  const int a = e < 0 ? -e : e;
  out += 'e';
  out += e < 0 ? '-' : '+';
  if (a < 10) out += '0';
  out += std::to_string(a);
  return out;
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
