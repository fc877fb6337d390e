// Losses of prestress of the bottom and top strands at midspan: elastic
// shortening, shrinkage, creep of the concrete and relaxation of the strands.
// Stresses in ksi, forces in kips, section values in inches, span in feet.
#include "prestress/loss.h"

#include <cmath>

#include "io/power.h"

namespace {

// Modulus of elasticity of the prestressing strands, ksi.
constexpr float ESTRAND = 28000.0f;

// Relaxation factor of low-relaxation strands, chosen by the initial pull
// ratio of the bottom strands as read from the card (exact values only).
float relaxation_factor(float RBFPU) {
  if (RBFPU == 0.76f) return 1.05f;
  if (RBFPU == 0.77f) return 1.11f;
  if (RBFPU == 0.78f) return 1.16f;
  if (RBFPU == 0.79f) return 1.22f;
  if (RBFPU == 0.80f) return 1.28f;
  return 1.0f;
}

// Concrete stress at the strand centroid at release, ksi: prestress PTOT at
// eccentricity ECL less the self-weight moment W L^2 / 8 (kip-in).
float fcir(float PTOT, float ECL, const Section& sec, float L) {
  return PTOT * (ECL * ECL) / sec.I + PTOT / sec.A - sec.W * 12.0f * (L * L) * ECL / (sec.I * 8.0f);
}

}  // namespace

void LOSS(const Deck& deck, const Section& sec, LoadEffects& le, const Pattern& pat,
          Prestress& ps) {
  // Losses given on the loss card: nothing to estimate.
  if (deck.ADDBLOSS != 0.0f) return;

  if (ps.KLOSS == 0) {
    // First estimate: 16 percent of a jacking stress already reduced by a
    // 10 percent initial loss.
    ps.ADDLB = deck.RBFPU * deck.BFPU * 0.9f * 0.16f;
    ps.ADDLT = deck.NST == 0 ? 0.0f : deck.RTFPU * deck.TFPU * 0.9f * 0.16f;
    ps.RATB = 0.84f;
    ps.RATT = 0.84f;
    return;
  }

  const float L = deck.LENGTH;
  ps.PTOT = ps.PBTOT + ps.PTTOT;

  // Modulus of the concrete at release, ksi (unit weight in pcf and strength
  // in psi inside the formula).
  const float ECI =
      33.0f * POWF(deck.WTC * 1000.0f, 1.5f) * std::sqrt(deck.FCI * 1000.0f) / 1000.0f;

  const float FCIR = fcir(ps.PTOT, ps.ECL, sec, L);
  const float ES = ESTRAND * FCIR / ECI;  // elastic shortening
  const float SH = 6.5f;                  // shrinkage

  // The P-load moments are kept as their running maximum along the half span,
  // so that element 11 is the largest P-load moment wherever it occurs.
  for (int i = 2; i <= NSTATIONS; ++i)
    if (le.MPLOADL(i - 1) > le.MPLOADL(i)) le.MPLOADL(i) = le.MPLOADL(i - 1);
  const float MPMAX = le.MPLOADL(NSTATIONS);

  // Concrete stress at the strand centroid from the superimposed dead loads.
  const float FCDS = deck.WDLNC * 12.0f * (L * L) * ps.ECL / (8.0f * sec.I) +
                     deck.WDLC * 12.0f * (L * L) * (sec.YBC - sec.YB + ps.ECL) / (8.0f * sec.IC) +
                     MPMAX * 12.0f * ps.ECL / sec.I;
  const float CRC = 12.0f * FCIR - 7.0f * FCDS;  // creep of the concrete

  const float F = relaxation_factor(deck.RBFPU);
  float CRS1 = 20.0f - 0.4f * ES - 0.2f * (SH + CRC);  // relaxation of the strands
  if (deck.LOWLAX == 1) CRS1 = CRS1 * F * 0.25f;

  // Mean jacking stress weighted by the strand counts at midspan, and the
  // share of the losses each strand group takes.
  const int NB = pat.NBOTS(NSTATIONS);
  const int NST = deck.NST;
  ps.FPJAVG = (deck.BFPU * deck.RBFPU * static_cast<float>(NB) +
               deck.TFPU * deck.RTFPU * static_cast<float>(NST)) /
              static_cast<float>(NB + NST);
  const float RB = deck.RBFPU * deck.BFPU / ps.FPJAVG;
  const float RT = deck.RTFPU * deck.TFPU / ps.FPJAVG;

  // Stresses and forces after the initial losses (elastic shortening and 30
  // percent of the relaxation).
  ps.FSIB = deck.RBFPU * deck.BFPU - (0.3f * CRS1 + ES) * RB;
  ps.FSIT = deck.RTFPU * deck.TFPU - (0.3f * CRS1 + ES) * RT;
  if (ps.FSIT < 0.0f) ps.FSIT = 0.0001f;
  ps.PTI = ps.FSIT * deck.AST;
  ps.PBI = ps.FSIB * deck.ASB;
  ps.PBTOT = deck.ASB * static_cast<float>(NB) * ps.FSIB;
  ps.PTTOT = deck.AST * static_cast<float>(NST) * ps.FSIT;
  ps.PTOT = ps.PBTOT + ps.PTTOT;

  // Creep and relaxation again with the prestress after the initial losses;
  // the elastic shortening keeps its first value.
  const float FCIR2 = fcir(ps.PTOT, ps.ECL, sec, L);
  const float CRC2 = 12.0f * FCIR2 - 7.0f * FCDS;
  float CRS2 = 20.0f - 0.4f * ES - 0.2f * (SH + CRC2);
  if (deck.LOWLAX == 1) CRS2 = CRS2 * F * 0.25f;

  ps.FINLB = (ES + CRC2 + SH + 0.3f * CRS1 + 0.7f * CRS2) * RB;
  ps.FINLT = (ES + CRC2 + SH + 0.3f * CRS1 + 0.7f * CRS2) * RT;
  ps.ADDLB = (CRC2 + SH + 0.7f * CRS2) * RB;
  ps.ADDLT = (CRC2 + SH + 0.7f * CRS2) * RT;
  ps.INILB = ps.FINLB - ps.ADDLB;
  ps.INILT = ps.FINLT - ps.ADDLT;

  ps.RATB = (ps.FPJAVG - (0.3f * CRS1 + ES) - (CRC2 + SH + 0.7f * CRS2)) /
            (ps.FPJAVG - (0.3f * CRS1 + ES));
  ps.RATT = ps.RATB;
}
