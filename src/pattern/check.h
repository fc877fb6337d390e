#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "state/pattern.h"
#include "state/prestress.h"

// Effective strand counts a CHECK call works with: service (final) and
// release (initial) bottom and top strands.
struct CheckCounts {
  const Stations<float>& NBF;
  const Stations<float>& NTF;
  const Stations<float>& NBI;
  const Stations<float>& NTI;
};

// The band of eccentricities at station s that keeps the four fibre
// stresses within their allowable values; writes element s of `out`.
void CHECK(int s, const CheckCounts& counts, const Deck& deck, const Section& sec,
           const LoadEffects& le, const Prestress& ps, EccLimits& out);
