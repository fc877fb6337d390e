// The engine's own powers: hand values, and glibc's powf reproduced over
// every argument the unit-weight and strength fields can give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "io/power.h"
#include "io/power_domain.h"

namespace {

using power_domain::bits_of;

TEST(Powf, HandValues) {
  struct Case {
    float x, y, want;
  };
  const Case cases[] = {
      {4.0f, 1.5f, 8.0f},            // 4 sqrt 4
      {10000.0f, 1.5f, 1000000.0f},  // 100^3
      {150.0f, 1.5f, 1837.1173f},    // normal-weight concrete, 150 pcf
      {145.0f, 1.5f, 1746.0312f},
      {4000.0f, 0.5f, 63.245552f},   // f'c = 4000 psi
      {5000.0f, 0.5f, 70.710678f},
      {6250000.0f, 0.5f, 2500.0f},
      {0.0f, 1.5f, 0.0f},
      {0.0f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(POWF(c.x, c.y), c.want) << c.x << "^" << c.y;
  // A negative zero (a field holding "-0") gives +0 as pow does, not sqrt's -0.
  EXPECT_FALSE(std::signbit(POWF(-0.0f, 0.5f)));
  EXPECT_FALSE(std::signbit(POWF(-0.0f, 1.5f)));
  EXPECT_TRUE(std::isnan(POWF(-150.0f, 1.5f)));
  EXPECT_TRUE(std::isnan(POWF(-4000.0f, 0.5f)));
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(POWF(inf, 1.5f), inf);  // 1000 times a huge field value
  EXPECT_EQ(POWF(inf, 0.5f), inf);
  EXPECT_EQ(POWF(-inf, 1.5f), inf);  // as pow, not as x sqrt(x)
  EXPECT_EQ(POWF(-inf, 0.5f), inf);
  EXPECT_THROW(POWF(2.0f, 2.0f), std::logic_error);
}

#ifdef __GLIBC__
// Through a pointer, so that the compiler cannot evaluate powf itself.
float (*volatile c_powf)(float, float) = ::powf;

// POWF gives glibc's bits for every argument; the corrections it needs are
// exactly where glibc is one unit in the last place from the rounded power.
void same_as_glibc(float y, const std::vector<float>& args) {
  int mismatches = 0, corrected = 0;
  for (float x : args) {
    const float want = c_powf(x, y), got = POWF(x, y);
    const bool same = bits_of(got) == bits_of(want) || (std::isnan(got) && std::isnan(want));
    if (!same && ++mismatches <= 10)
      ADD_FAILURE() << x << "^" << y << ": " << got << " (0x" << std::hex << bits_of(got)
                    << "), glibc " << want << " (0x" << bits_of(want) << ")";
    const float rounded = ROUNDED_POWF(x, y);
    if (bits_of(rounded) != bits_of(got)) {
      ++corrected;
      EXPECT_EQ(std::nextafter(rounded, got), got) << x << "^" << y << " corrected by more than 1 ulp";
    }
  }
  EXPECT_EQ(mismatches, 0) << "run tools/gen_power_table.sh";
}

// Handing the reader 600,000 strings takes a second in the release build and
// twenty under the sanitizers, where it checks nothing more: the release run
// alone compares the values.
#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZERS() GTEST_SKIP() << "compared in the release build"
#else
#define SKIP_UNDER_SANITIZERS() (void)0
#endif

TEST(Powf, SameAsGlibcForEveryUnitWeight) {
  same_as_glibc(1.5f, power_domain::arguments_1_5());
}

TEST(Powf, SameAsGlibcForEveryStrength) {
  SKIP_UNDER_SANITIZERS();
  same_as_glibc(0.5f, power_domain::arguments_0_5());
}
#endif

}  // namespace
