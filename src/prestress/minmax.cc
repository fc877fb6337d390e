// Midspan eccentricity limits of the prestress for a trial strand count, and
// the placement of the bottom strands in the rows with the eccentricity they
// give. Eccentricities in inches below the beam centroid, stresses in ksi
// (compression positive), forces in kips.
#include "prestress/minmax.h"

#include <cmath>

#include "io/numeric.h"
#include "pattern/geometry.h"

void MINMAX(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
            Pattern& pat) {
  const int M = NSTATIONS;  // midspan
  const float NST = static_cast<float>(deck.NST);
  const float AST = deck.AST, ASB = deck.ASB;
  const float ETOP = ps.ETOP;
  const float PBI = ps.PBI, PTI = ps.PTI, RATB = ps.RATB, RATT = ps.RATT;
  const float A = sec.A, ST = sec.ST, SB = sec.SB;

  // Jacking stress of a top strand relative to a bottom strand, and the
  // same weight per strand area.
  const float R = (deck.RTFPU * deck.TFPU) / (deck.RBFPU * deck.BFPU);
  const float K = R * AST / ASB;

  // Trial bottom count: as a real for the mean forces, truncated for the
  // stress limits.
  const float NB = ps.NSTOT - NST;
  const int NBIi = ITRUNC(NB);
  const float NBI = static_cast<float>(NBIi);

  ps.PMEANF = ((K * NST * RATT + NB * RATB) / (K * NST + NB)) *
              ((K * NST * PTI + NB * PBI) / (K * NST + NB));

  // Bottom-strand eccentricities at which each allowable stress is just
  // reached; the top strands act with PTI at ETOP.
  const float E1 =  // service, top fibre
      ST *
      ((le.FTTOTAL(M) - ps.SFT + RATT * (NST * PTI / A - NST * PTI * ETOP / ST)) / RATB +
       NBI * PBI / A) /
      (NBI * PBI);
  const float E2 =  // service, bottom fibre
      SB *
      ((ps.SFB - le.FBTOTAL(M) - RATT * (NST * PTI / A + NST * PTI * ETOP / SB)) / RATB -
       NBI * PBI / A) /
      (NBI * PBI);
  const float E3 =  // release, top fibre
      ST * (le.FTBEAM(M) - ps.SIT + (NST * PTI / A - NST * PTI * ETOP / ST) + NBI * PBI / A) /
      (NBI * PBI);
  const float E4 =  // release, bottom fibre
      SB * ((ps.SIB - le.FBBEAM(M)) - (NST * PTI / A + NST * PTI * ETOP / SB) - NBI * PBI / A) /
      (NBI * PBI);

  // Eccentricity of the whole prestress, bottom and top strands weighted by
  // area times jacking stress.
  auto whole = [&](float E) {
    return (NBI * E * ASB + NST * ETOP * AST * R) / (NST * AST * R + NBI * ASB);
  };
  ps.ESFT = whole(E1);
  ps.ESFB = whole(E2);
  ps.ESIT = whole(E3);
  ps.ESIB = whole(E4);

  pat.NBOTS.fill(NBIi);
  ps.EMINCL = std::fmax(ps.ESFT, ps.ESFB);
  ps.PMEANI = (PBI * NBI + PTI * NST * K) / (NBI + NST * K);
  ps.EMAXCL = std::fmin(ps.ESIT, ps.ESIB);
}

int ECC(const Deck& deck, const Section& sec, Prestress& ps, Pattern& pat, float NTOPY) {
  const int NB = ps.NSUSED - deck.NST;
  pat.NBOTS.fill(NB);

  // Fill from the bottom, each row to its maximum, the last row taking the
  // remainder. When the 20 rows cannot hold NB they are all filled.
  int last = FILL_ROWS(NB, deck.NSROW, pat.NSACT, pat.NROWS);
  if (last == 0) last = NROWMAX;
  pat.NROWS = last;

  float S = 0.0f;  // first moment of the bottom strand areas about the beam bottom, in^3
  for (int k = 1; k <= pat.NROWS; ++k)
    S = S + deck.YROW(k) * deck.ASB * static_cast<float>(pat.NSACT(k));

  // Jacking-force eccentricity, one of six copies: its own float order shows in printed digits.
  // Eccentricity of the centroid of the jacking forces.
  const float NBf = static_cast<float>(NB);
  const float NSTf = static_cast<float>(deck.NST);
  ps.ECL = sec.YB - (deck.RTFPU * deck.TFPU * deck.AST * NTOPY + deck.RBFPU * deck.BFPU * S) /
                        (deck.RBFPU * deck.BFPU * deck.ASB * NBf +
                         deck.RTFPU * deck.TFPU * deck.AST * NSTf);
  return last;
}
