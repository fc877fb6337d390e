// Float-to-integer truncation that is defined for every float.
#include <gtest/gtest.h>

#include <limits>

#include "io/numeric.h"

namespace {

struct Case {
  float x;
  int want;
};

// ITRUNC truncates toward zero and clamps to plus or minus 1000000, infinities included. NaN gives
// 0. So 999999.875 gives 999999, while 1.0e30 gives 1000000.
TEST(Itrunc, Table) {
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {2.7f, 2},
      {-2.7f, -2},          // toward zero
      {-0.5f, 0},
      {0.0f, 0},
      {999999.875f, 999999},
      {1000000.0f, 1000000},
      {1.0e30f, 1000000},   // clamped
      {-1.0e30f, -1000000},
      {inf, 1000000},
      {-inf, -1000000},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ITRUNC(c.x), c.want) << c.x;
}

}  // namespace
