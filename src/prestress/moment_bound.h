// Bounds on the first moment of the bottom strands over every pattern the
// strand search can reach by moving strands, so that a search that cannot
// meet the eccentricity limits runs out of moves without adding up each
// pattern's first moment.
//
// The search moves two strands from a lower row to a higher row that still
// has room, so while it moves, the strands in rows 1..n keep their total and
// no row holds more than the larger of its present count and NSROW + 1.
// Over all such patterns the float first moment, a row-by-row sum of the
// rounded terms NSACT ASB YROW, lies between the exact moments of the
// patterns with the strands packed to the bottom and to the top, widened by
// the rounding of 20 terms and their sum (below 2^-19 of the sum).
//
// The eccentricity the search computes, YB - (A + S BFPU RBFPU) / D, is a
// non-increasing function of the float S when BFPU, RBFPU and D are positive
// and everything is finite, because each rounded step is monotone in its
// operand. So when even the highest float S gives an eccentricity above
// EMAXCL, or the lowest one below EMINCL, no reachable pattern passes.
#pragma once

#include "io/indexed.h"

// ECL of a first moment S as the search writes it.
struct EccentricityOf {
  float YB;     // centroid height of the beam, in
  float A;      // NST (DB - TCL) AST TFPU RTFPU, kip-in
  float BFPU;   // ultimate stress of a bottom strand, ksi
  float RBFPU;  // its jacking ratio
  float D;      // total jacking force, kips
  float operator()(float S) const { return YB - (A + S * BFPU * RBFPU) / D; }
};

// Floats that bound the float first moment (in^3) of every pattern of TOTAL
// strands in rows 1..n with no row above the larger of NSACT and NSROW + 1:
// every pattern the moves reach from NSACT when TOTAL is its count. usable is
// false when the rows do not allow the argument (a non-positive, falling or
// non-finite height, a strand area or moment out of the normal float range).
struct MomentRange {
  bool usable = false;
  float SLOW = 0.0f;
  float SHIGH = 0.0f;
};

MomentRange reachable_moments(const Rows<int>& NSACT, const Rows<int>& NSROW,
                              const Rows<float>& YROW, float ASB, int n, long TOTAL);

// True when no first moment in the range can give an eccentricity within
// [EMINCL, EMAXCL].
bool none_passes(const MomentRange& range, const EccentricityOf& ecl, float EMINCL, float EMAXCL);
