// Eccentricity limits at one station.
//
// With Pb, Pt the release forces of the effective bottom and top strands and
// Qb, Qt their service forces before the losses (scaled by RATB, RATT), the
// four fibre conditions
//     top at release     >= SIT      bottom at release  <= SIB
//     top in service     <= SFT      bottom in service  >= SFB
// each give an eccentricity e of the bottom strands at which the stress just
// reaches its allowable value. These are converted to the eccentricity of the
// whole prestress force (bottom and top strands weighted by their jacking
// forces). A station without effective bottom strands divides by a zero
// force: its limits are then undefined (not-a-number), which the callers
// treat as passing.
#include "pattern/check.h"

void CHECK(int s, const CheckCounts& counts, const Deck& deck, const Section& sec,
           const LoadEffects& le, const Prestress& ps, EccLimits& out) {
  const float A = sec.A;
  const float ST = sec.ST;
  const float SB = sec.SB;
  const float ETOP = ps.ETOP;

  // Release forces and service forces (before the final-to-initial ratios), kips.
  const float Pb = ps.PBI * counts.NBI(s);
  const float Pt = ps.PTI * counts.NTI(s);
  const float Qb = ps.PBI * counts.NBF(s);
  const float Qt = ps.PTI * counts.NTF(s);

  // Eccentricities of the bottom strands alone, in.
  const float e1 = ((le.FTBEAM(s) - ps.SIT) + (Pt / A - Pt * ETOP / ST) + Pb / A) * ST / Pb;
  const float e2 = ((ps.SIB - le.FBBEAM(s)) - (Pt / A + Pt * ETOP / SB) - Pb / A) * SB / Pb;
  const float e3 =
      ((le.FTTOTAL(s) - ps.SFT + ps.RATT * (Qt / A - Qt * ETOP / ST)) / ps.RATB + Qb / A) * ST /
      Qb;
  const float e4 =
      ((ps.SFB - le.FBTOTAL(s) - ps.RATT * (Qt / A + Qt * ETOP / SB)) / ps.RATB - Qb / A) * SB /
      Qb;

  // Jacking-force eccentricity, one of six copies: its own float order shows in printed digits.
  // Ratio of the jacking stress of a top strand to that of a bottom strand.
  const float k = (deck.TFPU * deck.RTFPU) / (deck.BFPU * deck.RBFPU);
  const float ASB = deck.ASB;
  const float AST = deck.AST;
  auto release = [&](float e) {
    return (ASB * counts.NBI(s) * e + k * AST * counts.NTI(s) * ETOP) /
           (ASB * counts.NBI(s) + k * AST * counts.NTI(s));
  };
  auto service = [&](float e) {
    return (ASB * counts.NBF(s) * e + k * AST * counts.NTF(s) * ETOP) /
           (ASB * counts.NBF(s) + k * AST * counts.NTF(s));
  };
  out.EMXSIT(s) = release(e1);
  out.EMXSIB(s) = release(e2);
  out.EMNSFT(s) = service(e3);
  out.EMNSFB(s) = service(e4);

  // At the bearing the self-weight moment vanishes and the top-fibre limit
  // can be enormous; it is capped for the plot and the tables.
  if (s == 1 && out.EMXSIT(1) > 1000.0f) out.EMXSIT(1) = 999.9f;

  // Governing limits; on a tie or an undefined value the bottom-fibre one.
  out.EMAX(s) = out.EMXSIB(s) > out.EMXSIT(s) ? out.EMXSIT(s) : out.EMXSIB(s);
  out.EMIN(s) = out.EMNSFB(s) < out.EMNSFT(s) ? out.EMNSFT(s) : out.EMNSFB(s);
}
