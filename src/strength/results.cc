// Shear capacity of the concrete, stirrup spacing, horizontal shear ties at
// the slab interface, ultimate moments furnished and required, and the
// cracking moment at the 11 stations (Group I load factors 1.3 and 5/3).
#include "strength/results.h"

#include <cmath>

#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "pattern/pattern.h"
#include "prestress/prestress.h"
#include "strength/ultmom.h"

namespace {

// Values of the problem the station loop shares.
struct ShearBasis {
  float DT = 0;     // top of slab to the beam centroid, in
  float H = 0;      // total composite depth, in
  float SMINA = 0;  // stirrup spacing of the minimum shear reinforcement, in
  Stations<float> PBF, PTF;  // final forces of the effective bottom / top strands, kips
  int NDR = 0;      // draped strands
  float RISE = 0;   // rise of the topmost draped row from the beam end to its row, ft
  float SLOPE = 0;  // length of the sloped part of the draped strands, ft
  float NMID = 0;   // effective strands at midspan
  float RT = 0, V6 = 0, V35 = 0, V06 = 0;  // sqrt(f'c) in ksi units and its multiples
};

ShearBasis shear_basis(const Deck& deck, const Section& sec, const Prestress& ps,
                       const Pattern& pat) {
  ShearBasis b;
  // Top of slab to the beam centroid, and the total composite depth (in).
  b.DT = sec.YT + deck.TF + deck.DF;
  b.H = b.DT + sec.YB;

  // Spacing at which two stirrup legs give the minimum shear reinforcement
  // (50 psi times the web width).
  b.SMINA = 2.0f * ps.ASTRP * deck.FSY * 1000.0f / (50.0f * deck.WS);

  // Final forces of the bottom and top strands effective at each station.
  for (int s = 1; s <= NSTATIONS; ++s) {
    b.PBF(s) = pat.NBOTF(s) * ps.PBI * ps.RATB;
    b.PTF(s) = pat.NTOPF(s) * ps.PTI * ps.RATT;
  }

  // Draped strands: their number, the rise of the topmost draped row from the
  // beam end to its row (ft) and the length of the sloped part (ft). Without
  // a draped row (none in the pattern, or a row number out of range) there is
  // no rise.
  for (int r = 1; r <= pat.NROWS && r <= NROWMAX; ++r) b.NDR += deck.NDRAPE(r);
  if (deck.DRAPED == 1 && pat.IDRTOP >= 1 && pat.IDRTOP <= NROWMAX)
    b.RISE = (pat.YDRP(pat.IDRTOP, 1) - deck.YROW(pat.IDRTOP)) / 12.0f;
  const float HDL = deck.HOLDDOWN * deck.LENGTH;
  b.SLOPE = std::sqrt(b.RISE * b.RISE + HDL * HDL);
  b.NMID = pat.NBOTF(NSTATIONS) + pat.NTOPF(NSTATIONS);

  b.RT = std::sqrt(1000.0f * deck.FC) / 1000.0f;
  b.V6 = 6.0f * b.RT;
  b.V35 = 3.5f * b.RT;
  b.V06 = 0.6f * b.RT;
  return b;
}

// Shear capacity of the concrete at station i (X its fraction of the span)
// and the stirrup spacing it needs; D the depth to the prestress, SMAX the
// largest spacing, halved when the stirrup shear is high.
float stirrup_spacing(int i, float X, float D, const ShearBasis& b, const Deck& deck,
                      const Section& sec, const LoadEffects& le, const Prestress& ps,
                      const Pattern& pat, Results& res, float& SMAX) {
  const float RISE = b.RISE;
  // Vertical component of the draped strands up to the hold-down point.
  float VP = 0.0f;
  if (deck.DRAPED == 1 && deck.HOLDDOWN >= X && RISE != 0.0f)
    VP = RISE * ps.PBI * (pat.NBOTF(i) + pat.NTOPF(i)) * ps.RATB * static_cast<float>(b.NDR) /
         (b.SLOPE * b.NMID);

  // Mean prestress over the area (final and developed strands), and the
  // distance of the composite centroid above the beam's over I.
  const float FPEA = (b.PBF(i) + b.PTF(i)) / sec.A;
  const float PDEV = pat.NBOTD(i) * ps.PBI * ps.RATB + pat.NTOPD(i) * ps.PTI * ps.RATT;
  const float FPDA = PDEV / sec.A;
  const float K = (sec.YBC - sec.YB) / sec.I;

  // Shear depth of at least 0.8 H.
  float DV = D;
  if (0.8f * b.H > DV) DV = 0.8f * b.H;

  // Dead effects; the sidewalk load counts as dead load here.
  const float MD = le.MTOTAL(i) - le.MLL(i);
  const float MDNC = le.MTOTAL(i) - le.MWDLC(i) - le.MLL(i);
  const float VD = le.VTOTAL(i) - le.VLL(i);

  // Moment that cracks the bottom fibre under the external loads, kip-in.
  const float MCRV = (b.V6 + FPDA + PDEV * pat.EFIN(i) / sec.SB - 12.0f * MDNC / sec.SB -
                      12.0f * le.MWDLC(i) / sec.SBC) *
                     (sec.IC / sec.YBC);

  // Factored shear and moment; the moment at the bearing is zero, so the
  // bearing uses the moment of the next station.
  const float VU = 1.3f * (1.66667f * le.VLL(i) + VD);
  float MU = 1.3f * (1.66667f * le.MLL(i) + MD);
  if (i == 1) MU = 1.3f * (1.66667f * le.MLL(2) + (le.MTOTAL(2) - le.MLL(2)));

  // Flexure-shear strength, with its lower bound 1.7 sqrt(f'c) bv d.
  const float V06 = b.V06;
  float VCI = V06 * deck.WS * DV + VD + (VU * MCRV / MU) / 12.0f;
  if (VCI < 2.83333f * V06 * deck.WS * DV) VCI = 2.83333f * V06 * deck.WS * DV;

  // Web-shear strength from the compression at the composite centroid.
  const float FPC = 12.0f * K * (le.MBEAM(i) + le.MWDLNC(i)) + FPEA -
                    K * (b.PBF(i) + b.PTF(i)) * pat.EFIN(i);
  const float VCW = (0.3f * FPC + b.V35) * deck.WS * DV + VP;

  res.VBCAP(i) = VCW < VCI ? VCW : VCI;

  // Shear the stirrups carry, and their spacing.
  const float VS = VU / 0.9f - res.VBCAP(i);
  const float VSLIM = 8.0f * b.RT * deck.WS * D;
  res.VS(i) = VS;
  res.VSLIM(i) = VSLIM;
  if (VSLIM < VS) res.VSFLAG = 1;
  float SSTRP = 2.0f * ps.ASTRP * deck.FSY * D / VS;
  if (4.0f * b.RT * deck.WS * D < VS) SMAX = SMAX * 0.5f;
  // A shear the stirrups need not carry, or an undefined one where no strand
  // is effective, takes the minimum-area spacing.
  if (!(VS > 0.0f)) SSTRP = b.SMINA;
  if (b.SMINA < SSTRP) SSTRP = b.SMINA;
  res.AVMIN(i) = 2.0f * ps.ASTRP * 12.0f / SSTRP;
  if (SMAX < SSTRP || SSTRP < 0.0f) SSTRP = SMAX;
  return SSTRP;
}

// Spacing of the horizontal shear ties at the slab interface: contact width
// (less the panel bearing strips), tie spacing limit, minimum tie area per
// foot and the capacity of the roughened interface with minimum ties.
float tie_spacing(int i, float D, const Deck& deck, const Prestress& ps, const Results& res) {
  const float BV = deck.PANEL == 1 ? deck.WT - 6.0f : deck.WT;
  float SH = 4.0f * deck.WS;
  if (SH > 24.0f) SH = 24.0f;
  const float AMIN = 50.0f * BV * 12.0f / (deck.FSY * 1000.0f);
  const float VNH = 0.315f * BV * D;
  if (VNH < res.VUCOMP(i)) {
    // Percent of ties beyond the minimum, and the tie area per foot.
    const float PCT = (res.VUCOMP(i) - VNH) / (0.144f * BV * D * (deck.FSY / 40.0f));
    const float AH = PCT * 0.01f * BV * 12.0f + AMIN;
    SH = 2.0f * ps.ASTRP * 12.0f / AH;
  }
  return SH;
}

}  // namespace

void RESULTS(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
             const Pattern& pat, Results& res) {
  res.VSFLAG = 0;
  res.MUSHORT = 0;
  const ShearBasis b = shear_basis(deck, sec, ps, pat);
  const UltInputs ult{pat.NBOTD, pat.NTOPD, pat.NBOTF, pat.NTOPF, pat.EFIN};

  float X = 0.0f;  // station position, fraction of the span
  for (int i = 1; i <= NSTATIONS; ++i) {
    float SMAX = 0.75f * deck.DB;
    if (SMAX > 24.0f) SMAX = 24.0f;
    // Depth to the prestress.
    const float D = pat.EFIN(i) + b.DT;
    float SSTRP = stirrup_spacing(i, X, D, b, deck, sec, le, ps, pat, res, SMAX);

    // Ultimate moment with the developed strands at their own depth.
    ps.DSTRAND = pat.EDEV(i) + b.DT;
    ULTMOM(i, deck, sec, le, ps, ult, res);
    res.RATMAX(i) = res.OMEGA;
    res.MUFURN(i) = res.MUF / 12.0f;

    res.MUREQ(i) = 1.3f * (le.MNCTOT(i) + le.MWDLC(i)) + 2.1667f * (le.MWSWK(i) + le.MLL(i));
    if (res.MUFURN(i) < res.MUREQ(i)) res.MUSHORT = 1;

    res.MCR(i) = res.MCR(i) / 12.0f;

    res.VUCOMP(i) = 1.3f * le.VWDLC(i) + 2.1667f * (le.VWSWK(i) + le.VLL(i));
    res.VUTOT(i) = 1.3f * le.VNCTOT(i) + res.VUCOMP(i);

    const float SH = tie_spacing(i, D, deck, ps, res);
    if (SH < SSTRP) SSTRP = SH;
    if (SMAX > SSTRP) res.AVMIN(i) = 2.0f * ps.ASTRP * 12.0f / SSTRP;
    res.SSTRP(i) = SSTRP;

    X = X + 0.05f;
  }
}
