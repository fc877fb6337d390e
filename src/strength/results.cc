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

void RESULTS(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
             const Pattern& pat, Results& res) {
  res.VSFLAG = 0;
  res.MUSHORT = 0;

  // Top of slab to the beam centroid, and the total composite depth (in).
  const float DT = sec.YT + deck.TF + deck.DF;
  const float H = DT + sec.YB;

  // Spacing at which two stirrup legs give the minimum shear reinforcement
  // (50 psi times the web width).
  const float SMINA = 2.0f * ps.ASTRP * deck.FSY * 1000.0f / (50.0f * deck.WS);

  // Final forces of the bottom and top strands effective at each station.
  Stations<float> PBF, PTF;
  for (int s = 1; s <= NSTATIONS; ++s) {
    PBF(s) = pat.NBOTF(s) * ps.PBI * ps.RATB;
    PTF(s) = pat.NTOPF(s) * ps.PTI * ps.RATT;
  }

  // Draped strands: their number, the rise of the topmost draped row from the
  // beam end to its row (ft) and the length of the sloped part (ft). Without
  // a draped row (none in the pattern, or a row number out of range) there is
  // no rise.
  int NDR = 0;
  for (int r = 1; r <= pat.NROWS && r <= NROWMAX; ++r) NDR += deck.NDRAPE(r);
  float RISE = 0.0f;
  if (deck.DRAPED == 1 && pat.IDRTOP >= 1 && pat.IDRTOP <= NROWMAX)
    RISE = (pat.YDRP(pat.IDRTOP, 1) - deck.YROW(pat.IDRTOP)) / 12.0f;
  const float HDL = deck.HOLDDOWN * deck.LENGTH;
  const float SLOPE = std::sqrt(RISE * RISE + HDL * HDL);
  const float NMID = pat.NBOTF(NSTATIONS) + pat.NTOPF(NSTATIONS);

  // sqrt(f'c) in ksi units and its multiples of the shear formulas.
  const float RT = std::sqrt(1000.0f * deck.FC) / 1000.0f;
  const float V6 = 6.0f * RT;
  const float V35 = 3.5f * RT;
  const float V06 = 0.6f * RT;

  const UltInputs ult{pat.NBOTD, pat.NTOPD, pat.NBOTF, pat.NTOPF, pat.EFIN};

  float X = 0.0f;  // station position, fraction of the span
  for (int i = 1; i <= NSTATIONS; ++i) {
    // Vertical component of the draped strands up to the hold-down point.
    float VP = 0.0f;
    if (deck.DRAPED == 1 && deck.HOLDDOWN >= X && RISE != 0.0f)
      VP = RISE * ps.PBI * (pat.NBOTF(i) + pat.NTOPF(i)) * ps.RATB * static_cast<float>(NDR) /
           (SLOPE * NMID);

    // Mean prestress over the area (final and developed strands), and the
    // distance of the composite centroid above the beam's over I.
    const float FPEA = (PBF(i) + PTF(i)) / sec.A;
    const float PDEV = pat.NBOTD(i) * ps.PBI * ps.RATB + pat.NTOPD(i) * ps.PTI * ps.RATT;
    const float FPDA = PDEV / sec.A;
    const float K = (sec.YBC - sec.YB) / sec.I;

    float SMAX = 0.75f * deck.DB;
    if (SMAX > 24.0f) SMAX = 24.0f;

    // Depth to the prestress, and the shear depth of at least 0.8 H.
    const float D = pat.EFIN(i) + DT;
    float DV = D;
    if (0.8f * H > DV) DV = 0.8f * H;

    // Dead effects; the sidewalk load counts as dead load here.
    const float MD = le.MTOTAL(i) - le.MLL(i);
    const float MDNC = le.MTOTAL(i) - le.MWDLC(i) - le.MLL(i);
    const float VD = le.VTOTAL(i) - le.VLL(i);

    // Moment that cracks the bottom fibre under the external loads, kip-in.
    const float MCRV = (V6 + FPDA + PDEV * pat.EFIN(i) / sec.SB - 12.0f * MDNC / sec.SB -
                        12.0f * le.MWDLC(i) / sec.SBC) *
                       (sec.IC / sec.YBC);

    // Factored shear and moment; the moment at the bearing is zero, so the
    // bearing uses the moment of the next station.
    const float VU = 1.3f * (1.66667f * le.VLL(i) + VD);
    float MU = 1.3f * (1.66667f * le.MLL(i) + MD);
    if (i == 1) MU = 1.3f * (1.66667f * le.MLL(2) + (le.MTOTAL(2) - le.MLL(2)));

    // Flexure-shear strength, with its lower bound 1.7 sqrt(f'c) bv d.
    float VCI = V06 * deck.WS * DV + VD + (VU * MCRV / MU) / 12.0f;
    if (VCI < 2.83333f * V06 * deck.WS * DV) VCI = 2.83333f * V06 * deck.WS * DV;

    // Web-shear strength from the compression at the composite centroid.
    const float FPC = 12.0f * K * (le.MBEAM(i) + le.MWDLNC(i)) + FPEA -
                      K * (PBF(i) + PTF(i)) * pat.EFIN(i);
    const float VCW = (0.3f * FPC + V35) * deck.WS * DV + VP;

    res.VBCAP(i) = VCW < VCI ? VCW : VCI;

    // Shear the stirrups carry, and their spacing.
    const float VS = VU / 0.9f - res.VBCAP(i);
    if (8.0f * RT * deck.WS * D < VS) res.VSFLAG = 1;
    float SSTRP = 2.0f * ps.ASTRP * deck.FSY * D / VS;
    if (4.0f * RT * deck.WS * D < VS) SMAX = SMAX * 0.5f;
    // A shear the stirrups need not carry, or an undefined one where no strand
    // is effective, takes the minimum-area spacing.
    if (!(VS > 0.0f)) SSTRP = SMINA;
    if (SMINA < SSTRP) SSTRP = SMINA;
    res.AVMIN(i) = 2.0f * ps.ASTRP * 12.0f / SSTRP;
    if (SMAX < SSTRP || SSTRP < 0.0f) SSTRP = SMAX;

    // Ultimate moment with the developed strands at their own depth.
    ps.DSTRAND = pat.EDEV(i) + DT;
    ULTMOM(i, deck, sec, le, ps, ult, res);
    res.RATMAX(i) = res.OMEGA;
    res.MUFURN(i) = res.MUF / 12.0f;

    res.MUREQ(i) = 1.3f * (le.MNCTOT(i) + le.MWDLC(i)) + 2.1667f * (le.MWSWK(i) + le.MLL(i));
    if (res.MUFURN(i) < res.MUREQ(i)) res.MUSHORT = 1;

    res.MCR(i) = res.MCR(i) / 12.0f;

    res.VUCOMP(i) = 1.3f * le.VWDLC(i) + 2.1667f * (le.VWSWK(i) + le.VLL(i));
    res.VUTOT(i) = 1.3f * le.VNCTOT(i) + res.VUCOMP(i);

    // Horizontal shear at the slab interface: contact width (less the panel
    // bearing strips), tie spacing limit, minimum tie area per foot and the
    // capacity of the roughened interface with minimum ties.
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

    if (SH < SSTRP) SSTRP = SH;
    if (SMAX > SSTRP) res.AVMIN(i) = 2.0f * ps.ASTRP * 12.0f / SSTRP;
    res.SSTRP(i) = SSTRP;

    X = X + 0.05f;
  }
}
