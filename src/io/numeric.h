// Conversions of single-precision values to integers that are defined for
// every value a deck can produce (huge, infinite or not-a-number included).
#pragma once

#include <cmath>

constexpr float ITRUNC_LIMIT = 1000000.0f;

// Truncation toward zero, as an integer field or count needs it; values
// beyond +-1,000,000 (infinities included) are taken as that bound, and a
// value that is not a number gives 0 (callers that must treat it otherwise
// test std::isnan first).
inline int ITRUNC(float x) {
  if (std::isnan(x)) return 0;
  if (x > ITRUNC_LIMIT) return static_cast<int>(ITRUNC_LIMIT);
  if (x < -ITRUNC_LIMIT) return -static_cast<int>(ITRUNC_LIMIT);
  return static_cast<int>(x);
}
