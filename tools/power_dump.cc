// Prints POWF for every argument the unit-weight and strength fields can give
// (argument and result as bit patterns, one per line), and on standard error
// how many of them the C library's own powf rounds differently. The Windows
// check runs it natively and under Wine and compares the two listings.
#include <cmath>
#include <cstdio>
#include <vector>

#include "io/power.h"
#include "io/power_domain.h"

namespace {

float (*volatile c_powf)(float, float) = ::powf;

void dump(float y, const std::vector<float>& args) {
  int differ = 0;
  for (float x : args) {
    const float p = POWF(x, y), c = c_powf(x, y);
    if (power_domain::bits_of(p) != power_domain::bits_of(c) && !(std::isnan(p) && std::isnan(c)))
      ++differ;
    // NaNs are printed as one pattern: their sign is not part of the result.
    std::printf("%g %08x %08x\n", static_cast<double>(y), power_domain::bits_of(x),
                std::isnan(p) ? 0x7fc00000u : power_domain::bits_of(p));
  }
  std::fprintf(stderr, "exponent %g: the C library's powf differs at %d of %zu arguments\n",
               static_cast<double>(y), differ, args.size());
}

}  // namespace

int main() {
  dump(1.5f, power_domain::arguments_1_5());
  dump(0.5f, power_domain::arguments_0_5());
}
