#include "prestress/moment_bound.h"

#include <cmath>

namespace {

// Rows' largest counts while strands move: a row only takes two more while
// it holds fewer than NSROW.
int most(const Rows<int>& NSACT, const Rows<int>& NSROW, int k) {
  return NSACT(k) > NSROW(k) + 1 ? NSACT(k) : NSROW(k) + 1;
}

// Sum of count x height (strand-in) with `total` strands packed into rows
// 1..n from the top (downward) or from the bottom, no row above its most.
// Each product is exact in double; the sum of 20 positive ones is within
// 20 x 2^-53 of the exact value.
double packed(const Rows<int>& NSACT, const Rows<int>& NSROW, const Rows<float>& YROW, int n,
              long total, bool from_top) {
  double sum = 0.0;
  for (int i = 0; i < n && total > 0; ++i) {
    const int k = from_top ? n - i : i + 1;
    const long take = total < most(NSACT, NSROW, k) ? total : most(NSACT, NSROW, k);
    sum += static_cast<double>(take) * static_cast<double>(YROW(k));
    total -= take;
  }
  return sum;
}

}  // namespace

MomentRange reachable_moments(const Rows<int>& NSACT, const Rows<int>& NSROW,
                              const Rows<float>& YROW, float ASB, int n, long TOTAL) {
  MomentRange range;
  if (!(ASB >= 1.0e-30f && ASB <= 1.0e30f) || TOTAL < 0) return range;
  long room = 0;  // strands the rows hold at their largest counts
  for (int k = 1; k <= n; ++k) {
    // Packing from the top gives the most moment only for heights that rise.
    const bool rising = k == 1 || YROW(k) >= YROW(k - 1);
    if (NSACT(k) < 0 || !(YROW(k) > 0.0f) || !std::isfinite(YROW(k)) || !rising) return range;
    room += most(NSACT, NSROW, k);
  }
  if (TOTAL > room) return range;  // no such pattern
  const double low = static_cast<double>(ASB) * packed(NSACT, NSROW, YROW, n, TOTAL, false);
  const double high = static_cast<double>(ASB) * packed(NSACT, NSROW, YROW, n, TOTAL, true);
  // Keep every product, term and sum in the normal float range, where each
  // rounding is within u = 2^-24 of its value: then each term is within
  // (1 + u)^2 of its exact product and the sum within 19 u of the sum of the
  // terms, together below 2^-19. Widen by 2^-17, four times that (which also
  // covers rounding the bounds to floats).
  const double smallest = static_cast<double>(ASB) * static_cast<double>(YROW(1));
  if (TOTAL > 1000000 || !(smallest >= 1.0e-30) || !(high <= 1.0e30)) return range;
  range.usable = true;
  range.SLOW = static_cast<float>(low * (1.0 - 0x1p-17));
  range.SHIGH = static_cast<float>(high * (1.0 + 0x1p-17));
  return range;
}

bool none_passes(const MomentRange& range, const EccentricityOf& ecl, float EMINCL, float EMAXCL) {
  if (!range.usable) return false;
  const bool finite = std::isfinite(ecl.YB) && std::isfinite(ecl.A) && std::isfinite(ecl.BFPU) &&
                      std::isfinite(ecl.RBFPU) && std::isfinite(ecl.D);
  if (!finite || !(ecl.BFPU > 0.0f) || !(ecl.RBFPU > 0.0f) || !(ecl.D > 0.0f)) return false;
  // The highest moment gives the least eccentricity, the lowest the most.
  return ecl(range.SHIGH) > EMAXCL || ecl(range.SLOW) < EMINCL;
}
