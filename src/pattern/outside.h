// The pattern analysis's test of an eccentricity against one limit.
#pragma once

#include <cmath>

// True when `value` lies beyond `limit` on the failing side (above it for
// `above`, below it otherwise). A limit or value that is undefined (a station
// without effective bottom strands) never fails.
inline bool outside(float value, float limit, bool above) {
  if (!std::isfinite(value) || !std::isfinite(limit)) return false;
  return above ? value > limit : value < limit;
}
