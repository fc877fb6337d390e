// Bounds on the first moment of the strand patterns the search can reach,
// and the verdict that none of them meets the eccentricity limits: checked
// against every pattern of small beams, summed as the search sums them.
#include "prestress/moment_bound.h"

#include <functional>
#include <random>

#include <gtest/gtest.h>

namespace {

// The search's float first moment of rows 1..n.
float first_moment(const Rows<int>& NSACT, const Rows<float>& YROW, float ASB, int n) {
  float S = 0.0f;
  for (int k = 1; k <= n; ++k) S = S + static_cast<float>(NSACT(k)) * ASB * YROW(k);
  return S;
}

// Calls f with every pattern of `total` strands in rows 1..n, row k holding
// at most cap(k).
void each_pattern(const Rows<int>& cap, int n, int total, const std::function<void(const Rows<int>&)>& f) {
  Rows<int> p;
  std::function<void(int, int)> place = [&](int k, int left) {
    if (k > n) {
      if (left == 0) f(p);
      return;
    }
    for (int c = 0; c <= cap(k) && c <= left; ++c) {
      p(k) = c;
      place(k + 1, left - c);
    }
    p(k) = 0;
  };
  place(1, total);
}

struct Layout {
  float BCL, SPAC, ASB;
  int n;
  int NSROW[6];
  int total;
};

// Rows of standard spacing, odd heights and areas, a single row, a beam too
// shallow for its strands' count to spread.
const Layout kLayouts[] = {
    {2.0f, 2.0f, 0.153f, 4, {10, 8, 6, 2}, 14},
    {2.1f, 1.9f, 0.217f, 5, {6, 2, 2, 2, 2}, 9},
    {1.7f, 2.3f, 0.085f, 6, {4, 4, 3, 3, 2, 1}, 11},
    {2.0f, 2.0f, 0.153f, 1, {12}, 12},
    {3.3f, 0.7f, 0.1531f, 3, {2, 2, 2}, 7},
};

Rows<float> heights(const Layout& L) {
  Rows<float> Y;
  Y(1) = L.BCL;
  for (int k = 2; k <= NROWMAX; ++k) Y(k) = Y(k - 1) + L.SPAC;
  return Y;
}

// Every pattern within the caps has its float first moment inside the range,
// and the range is no wider than the packed extremes need (it is a bound that
// can decide something).
TEST(MomentBound, EveryReachablePatternLiesWithinTheRange) {
  for (const Layout& L : kLayouts) {
    Rows<int> NSROW, start, cap;
    for (int k = 1; k <= L.n; ++k) NSROW(k) = L.NSROW[k - 1];
    const Rows<float> Y = heights(L);
    const MomentRange range = reachable_moments(start, NSROW, Y, L.ASB, L.n, L.total);
    ASSERT_TRUE(range.usable);
    for (int k = 1; k <= L.n; ++k) cap(k) = NSROW(k) + 1;
    float lowest = 1e30f, highest = -1e30f;
    each_pattern(cap, L.n, L.total, [&](const Rows<int>& p) {
      const float S = first_moment(p, Y, L.ASB, L.n);
      EXPECT_GE(S, range.SLOW);
      EXPECT_LE(S, range.SHIGH);
      lowest = std::min(lowest, S);
      highest = std::max(highest, S);
    });
    EXPECT_NEAR(range.SLOW, lowest, lowest * 1e-4f) << L.n;
    EXPECT_NEAR(range.SHIGH, highest, highest * 1e-4f) << L.n;
  }
}

// Rows holding more than NSROW + 1 keep what they hold as their cap.
TEST(MomentBound, OverfullRowsKeepTheirCount) {
  const Layout L = kLayouts[0];
  Rows<int> NSROW, start;
  for (int k = 1; k <= L.n; ++k) NSROW(k) = L.NSROW[k - 1];
  start(4) = 9;  // above NSROW(4) + 1 = 3
  const Rows<float> Y = heights(L);
  const MomentRange range = reachable_moments(start, NSROW, Y, L.ASB, L.n, 9);
  // Packed to the top: all nine in row 4, 8 in up.
  EXPECT_NEAR(range.SHIGH, 9.0f * 0.153f * 8.0f, 1e-3f);
  // Packed to the bottom: the nine in row 1 (cap 11), 2 in up.
  EXPECT_NEAR(range.SLOW, 9.0f * 0.153f * 2.0f, 1e-3f);
}

TEST(MomentBound, RowsOutsideTheArgumentAreNotBounded) {
  Rows<int> NSROW, start;
  NSROW.fill(4);
  Rows<float> Y;
  for (int k = 1; k <= NROWMAX; ++k) Y(k) = 2.0f * static_cast<float>(k);
  EXPECT_TRUE(reachable_moments(start, NSROW, Y, 0.153f, 3, 6).usable);
  EXPECT_FALSE(reachable_moments(start, NSROW, Y, 0.0f, 3, 6).usable);
  EXPECT_FALSE(reachable_moments(start, NSROW, Y, 1e-40f, 3, 6).usable);
  Rows<float> falling = Y;
  falling(2) = 1.0f;  // below row 1
  EXPECT_FALSE(reachable_moments(start, NSROW, falling, 0.153f, 3, 6).usable);
  Rows<float> negative = Y;
  negative(1) = -2.0f;
  EXPECT_FALSE(reachable_moments(start, NSROW, negative, 0.153f, 3, 6).usable);
  // Three rows of at most five strands hold no pattern of 16.
  EXPECT_TRUE(reachable_moments(start, NSROW, Y, 0.153f, 3, 15).usable);
  EXPECT_FALSE(reachable_moments(start, NSROW, Y, 0.153f, 3, 16).usable);
}

// The beam of the strand-count tests: 36 in deep, YB = 18, two top strands
// 34 in up, 0.5 in strands at 0.75 x 270 ksi, rows 2, 4, 6 in up holding
// 10, 10, 8. Eight bottom strands: all in row 1 give e = 9.6 in, the most
// any arrangement gives, below the band 10.07..11.73, so none passes; twelve
// bottom strands reach e = 10.0 (2 + 10 in rows 1, 2), inside 5.48..10.09.
TEST(MomentBound, VerdictOnTheHandWorkedBeam) {
  Rows<int> NSROW, start;
  NSROW(1) = 10;
  NSROW(2) = 10;
  NSROW(3) = 8;
  Rows<float> Y;
  for (int k = 1; k <= NROWMAX; ++k) Y(k) = 2.0f * static_cast<float>(k);
  const float P = 0.153f * 270.0f * 0.75f;  // jacking force per strand, kips
  const auto ecl = [&](int NB) {
    return EccentricityOf{18.0f, 2.0f * 34.0f * 0.153f * 270.0f * 0.75f, 270.0f, 0.75f,
                          2.0f * P + static_cast<float>(NB) * P};
  };
  EXPECT_NEAR(ecl(8)(8.0f * 0.153f * 2.0f), 9.6f, 1e-5f);
  const MomentRange eight = reachable_moments(start, NSROW, Y, 0.153f, 3, 8);
  EXPECT_TRUE(none_passes(eight, ecl(8), 10.07f, 11.73f));
  const MomentRange twelve = reachable_moments(start, NSROW, Y, 0.153f, 3, 12);
  EXPECT_FALSE(none_passes(twelve, ecl(12), 5.48f, 10.09f));
}

// Random beams and limits: whenever the verdict is "none passes", no pattern
// within the caps has an eccentricity, computed as the search computes it,
// within the limits. The limits are drawn around the reachable eccentricities
// so that both verdicts occur often.
TEST(MomentBound, NoneStatedToPassEverPasses) {
  std::mt19937 rng(20261215);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int hopeless = 0, hopeful = 0;
  for (int trial = 0; trial < 400; ++trial) {
    const Layout& L = kLayouts[trial % 5];
    Rows<int> NSROW, start, cap;
    for (int k = 1; k <= L.n; ++k) NSROW(k) = L.NSROW[k - 1];
    for (int k = 1; k <= L.n; ++k) cap(k) = NSROW(k) + 1;
    const Rows<float> Y = heights(L);
    const int NST = trial % 3;
    const float P = L.ASB * 270.0f * 0.75f;
    const EccentricityOf ecl{10.0f + 20.0f * unit(rng),
                             static_cast<float>(NST) * (30.0f + unit(rng)) * L.ASB * 270.0f * 0.75f, 270.0f,
                             0.75f, static_cast<float>(NST + L.total) * P};
    float emin = 1e30f, emax = -1e30f;
    each_pattern(cap, L.n, L.total, [&](const Rows<int>& p) {
      const float e = ecl(first_moment(p, Y, L.ASB, L.n));
      emin = std::min(emin, e);
      emax = std::max(emax, e);
    });
    // A window near an end of the reachable eccentricities, just inside or just outside.
    const float span = emax - emin + 0.01f;
    const float edge = trial % 2 == 0 ? emin : emax;
    const float shift = (unit(rng) - 0.5f) * 0.02f * span;
    const float EMINCL = trial % 2 == 0 ? edge - span + shift : edge + shift;
    const float EMAXCL = trial % 2 == 0 ? edge + shift : edge + span + shift;
    const MomentRange range = reachable_moments(start, NSROW, Y, L.ASB, L.n, L.total);
    if (!none_passes(range, ecl, EMINCL, EMAXCL)) {
      ++hopeful;
      continue;
    }
    ++hopeless;
    each_pattern(cap, L.n, L.total, [&](const Rows<int>& p) {
      const float e = ecl(first_moment(p, Y, L.ASB, L.n));
      EXPECT_FALSE(EMINCL <= e && e <= EMAXCL) << "trial " << trial;
    });
  }
  EXPECT_GT(hopeless, 50);
  EXPECT_GT(hopeful, 50);
}

}  // namespace
