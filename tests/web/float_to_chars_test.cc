// The WebAssembly build's std::to_chars for float (web/compat) against the
// native library's: the same characters, plain and fixed, for card-like
// decimals, whole numbers past float's digits and arbitrary bit patterns.
#define VORBELT_FLOAT_TO_CHARS_TEST
#include "../../web/compat/float_to_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string library(float v, bool fixed) {
  char buf[64];
  auto r = fixed ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                 : std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string compat(float v, bool fixed) {
  char buf[64];
  auto r = vorbelt_compat::float_to_chars(buf, buf + sizeof buf, v, fixed);
  return std::string(buf, r.ptr);
}

void same(float v) {
  for (bool fixed : {false, true}) ASSERT_EQ(compat(v, fixed), library(v, fixed)) << "fixed " << fixed;
}

TEST(FloatToChars, HandPickedValues) {
  // value, plain form by hand: the shorter of fixed and scientific, fixed on a tie
  const struct { float v; const char* plain; } cases[] = {
      {0.1f, "0.1"}, {90.0f, "90"}, {1.455f, "1.455"}, {-0.2f, "-0.2"}, {100.0f, "100"},
      {1e-5f, "1e-05"}, {0.0001f, "1e-04"}, {0.001f, "0.001"}, {1e20f, "1e+20"}, {0.0f, "0"}, {-0.0f, "-0"},
      {3.4028235e38f, "3.4028235e+38"}, {16777216.0f, "16777216"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compat(c.v, false), c.plain);
    same(c.v);
  }
}

TEST(FloatToChars, AsTheLibraryWritesThem) {
  for (int i = -20000; i <= 20000; ++i) {
    same(static_cast<float>(i) / 1000.0f);  // the values of an F field with 3 decimals
    same(static_cast<float>(i) * 4099.0f);  // whole values past float's digits
  }
  // Every power of two: the values reading back as one reach twice as far
  // above it as below, so the shortest form need not be its rounding
  // (2^-96 is 1.2621775e-29, not 1.2621774e-29).
  for (int e = -149; e <= 127; ++e) same(std::ldexp(1.0f, e));
  EXPECT_EQ(compat(std::ldexp(1.0f, -96), false), "1.2621775e-29");
  std::mt19937 rng(17);
  for (int i = 0; i < 100000; ++i) {
    std::uint32_t bits = rng();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) same(v);
  }
}

}  // namespace
