#include "io/power.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// An argument whose glibc powf result is not the correctly rounded power, and
// that result (both as IEEE single-precision bit patterns).
struct PowerFix {
  std::uint32_t x;
  std::uint32_t result;
};

#include "io/power_table.inc"

std::uint32_t bits_of(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float from_bits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

template <std::size_t N>
bool corrected(const std::array<PowerFix, N>& table, float x, float& out) {
  const std::uint32_t key = bits_of(x);
  auto it = std::lower_bound(table.begin(), table.end(), key,
                             [](const PowerFix& f, std::uint32_t k) { return f.x < k; });
  if (it == table.end() || it->x != key) return false;
  out = from_bits(it->result);
  return true;
}

void check_exponent(float y) {
  if (y != 1.5f && y != 0.5f) throw std::logic_error("POWF takes the exponents 1.5 and 0.5 only");
}

}  // namespace

float ROUNDED_POWF(float x, float y) {
  check_exponent(y);
  // pow's special cases: +0 also for -0 (sqrt would keep the sign), and
  // +infinity for -infinity (sqrt would give a NaN).
  if (x == 0.0f) return 0.0f;
  if (std::isinf(x)) return std::numeric_limits<float>::infinity();
  if (y == 0.5f) return std::sqrt(x);  // correctly rounded by IEEE arithmetic
  // x sqrt(x) in double: the square root and the product each round once in
  // 53 bits, so the one rounding to float is the correctly rounded power for
  // every argument the cards give. A negative x gives a NaN.
  const double d = static_cast<double>(x);
  return static_cast<float>(d * std::sqrt(d));
}

float POWF(float x, float y) {
  check_exponent(y);
  float fixed;
  if (y == 1.5f ? corrected(kFix15, x, fixed) : corrected(kFix05, x, fixed)) return fixed;
  return ROUNDED_POWF(x, y);
}
