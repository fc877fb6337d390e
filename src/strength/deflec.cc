#include "strength/deflec.h"

#include <algorithm>

namespace {

// Span quantities shared by the deflection formulas.
struct SpanTerms {
  float L;      // span, ft
  float EBEAM;  // modulus of the beam concrete (E = 1000 EBEAM ksi)
  float L2;     // span squared, sq in
  float Q;      // 3/4 L2
  float KC;     // 5 L^4 / 384 E of a uniform load per unit w, on the composite I
  float DR;     // DFD / DFM: the live loads carry DFM, deflections use DFD
};

// Live-load deflections on the composite section.
struct LiveDeflections {
  float DRR = 0.0f, DLANE = 0.0f, DMIL = 0.0f, DTRUCK = 0.0f;
};

// Concentrated loads on the bare beam; one beyond midspan is measured from
// the far support.
float point_loads(const SpanTerms& sp, const Deck& deck, const Section& sec, const LiveLoad& ll) {
  const float L = sp.L, EBEAM = sp.EBEAM, Q = sp.Q;
  float DPL = 0.0f;
  if (deck.NPL != 0) {
    const int npl = std::min(deck.NPL, NPLMAX);
    for (int j = 1; j <= npl; ++j) {
      float a = deck.XP(j);
      if (ll.HALFL < a) a = L - a;
      const float a12 = 12.0f * a;
      DPL = DPL + deck.P(j) * a12 * (Q - a12 * a12) / (12000.0f * EBEAM * sec.I);
    }
  }
  return DPL;
}

// Live loads on the composite section.
LiveDeflections live_loads(const SpanTerms& sp, const Deck& deck, const Section& sec,
                           const LiveLoad& ll, const LoadEffects& le) {
  const float L = sp.L, EBEAM = sp.EBEAM, L2 = sp.L2, Q = sp.Q, KC = sp.KC, DR = sp.DR;
  LiveDeflections d;
  float& DRR = d.DRR;
  float& DLANE = d.DLANE;
  float& DMIL = d.DMIL;
  float& DTRUCK = d.DTRUCK;
  if (deck.LLCLASS == Word("RR")) {
    // 5 M L^2 / 48 E I from the midspan live-load moment.
    DRR = L2 * le.MLL(NSTATIONS) * 1.25f / (EBEAM * sec.IC * 1000.0f);
  } else {
    if (deck.LLSK2 == 0) {
      // Concentrated lane load at midspan plus the uniform lane load.
      DLANE = DR * (L * L2 * ll.PLANEM / (EBEAM * sec.IC * 4000.0f) + KC * ll.WLANE);
    }
    if (deck.LLSK3 == 0) {
      // Two military axles 4 ft apart about midspan.
      const float a = (ll.HALFL - MILITARY_AXLE_SPACING / 2.0f) * 12.0f;
      DMIL = DR * (Q - a * a) * a * ll.PMILM * 2.0f / (12000.0f * EBEAM * sec.IC);
    }
    if (deck.LLSK1 == 0) {
      // Heavy axle at midspan, then 1 ft steps towards the left support;
      // the second axle 14 ft beyond it, the third 14 ft before it.
      float TMAX = 0.0f;
      for (int k = 1; k <= 8; ++k) {
        const float F = ll.HALFL - static_cast<float>(k - 1);
        float AH = F * 12.0f;
        float A2 = ((L - F) - TRUCK_AXLE_SPACING) * 12.0f;
        float A3 = (F - TRUCK_AXLE_SPACING) * 12.0f;
        if (AH < 0.0f) AH = 0.0f;
        if (A2 < 0.0f) A2 = 0.0f;
        if (A3 < 0.0f) A3 = 0.0f;
        const float T = ll.PAXLE3 * (Q - A3 * A3) * A3 + ll.PAXLE2 * (Q - A2 * A2) * A2 +
                        ll.PTRUCKM * (Q - AH * AH) * AH;
        if (T > TMAX) TMAX = T;
      }
      DTRUCK = DR * TMAX / (12000.0f * EBEAM * sec.IC);
    }
  }

  return d;
}

// Prestress on the bare beam: draped strands (end eccentricity plus the
// harped profile to the hold-down point), straight strands, top strands;
// negative (upward).
float prestress(const SpanTerms& sp, const Deck& deck, const Section& sec, const LiveLoad& ll,
                const Prestress& ps, const Pattern& pat) {
  const float L = sp.L, EBEAM = sp.EBEAM, L2 = sp.L2;
  const int nrows = std::clamp(pat.NROWS, 0, NROWMAX);
  int ND = 0, NS = 0;       // draped and straight bottom strands
  float SD = 0.0f, SS = 0.0f;  // first moments of their heights about the bottom
  for (int r = 1; r <= nrows; ++r) {
    const int nd = deck.NDRAPE(r);
    const int ns = pat.NSACT(r) - deck.NDRAPE(r);
    ND = ND + nd;
    NS = NS + ns;
    SD = SD + static_cast<float>(nd) * pat.YDRP(r, 1);
    SS = SS + static_cast<float>(ns) * pat.YSTR(r, NSTATIONS);
  }
  float DD = 0.0f, DS = 0.0f, DT = 0.0f;
  if (ND != 0) {
    const float fnd = static_cast<float>(ND);
    const float EEND = sec.YB - SD / fnd;
    // Distance from the end of the span to the hold-down point, in.
    const float B = (ll.HALFL - (0.5f - deck.HOLDDOWN) * L) * 12.0f;
    DD = (ps.PBI * fnd * EEND * L2 * 0.125f + ps.PBI * fnd * pat.RAISE * L2 * 0.125f -
          B * B * ps.PBI * fnd * pat.RAISE / 6.0f) /
         (1000.0f * sec.I * EBEAM);
  }
  if (SS != 0.0f) {
    const float fns = static_cast<float>(NS);
    const float ES = sec.YB - SS / fns;
    DS = ps.PBI * fns * ES * L2 / (8000.0f * sec.I * EBEAM);
  }
  if (deck.NST != 0) {
    DT = ps.PTTOT * ps.ETOP * L2 / (8000.0f * sec.I * EBEAM);
  }
  return -(DD + DS + DT);

}

}  // namespace

// Midspan deflections of the simple span, inches, downward positive. The
// precast beam alone carries its weight, the non-composite dead load, the
// P-loads and the prestress; the composite section carries the rest.
void DEFLEC(const Deck& deck, const Section& sec, const LiveLoad& ll, const LoadEffects& le,
            const Prestress& ps, const Pattern& pat, Results& res, Report& report) {
  const float L = deck.LENGTH;  // span, ft
  const float EBEAM = deck.EBEAM;

  // Span squared in square inches; a uniform load w (k/ft) deflects the
  // midspan by 5 w L^4 / 384 E I = KU w / I with E = 1000 EBEAM ksi.
  const float L2 = L * L * 144.0f;
  const float KU = L2 * L2 / (EBEAM * 921600.0f);
  const float KNC = KU / sec.I;
  const float KC = KU / sec.IC;
  // A concentrated load P at a (in) from the nearer support deflects the
  // midspan by P a (Q - a^2) / (12000 EBEAM I), Q = 3/4 L^2.
  const float Q = 0.75f * L2;
  // The live loads carry the moment distribution factor; deflections use DFD.
  const float DR = deck.DFD / deck.DFM;
  const SpanTerms sp{L, EBEAM, L2, Q, KC, DR};

  // Dead loads.
  res.DBEAM = KNC * sec.W;
  res.DWDLNC = KNC * deck.WDLNC;
  res.DWDLC = KC * deck.WDLC;
  const float DSW = KC * deck.WSWK;  // sidewalk, on the composite section

  const float DPL = point_loads(sp, deck, sec, ll);

  const LiveDeflections dl = live_loads(sp, deck, sec, ll, le);

  const float DPS = prestress(sp, deck, sec, ll, ps, pat);

  // Net values. RAV: mean of the initial and final prestress over the initial.
  const float RAV = 0.5f * (ps.PBTOT + ps.PTTOT + ps.BPF + ps.TPF) / (ps.PBTOT + ps.PTTOT);
  const float INITIAL = res.DBEAM + DPS;
  const float NB = static_cast<float>(pat.NBOTS(NSTATIONS));
  const float NT = static_cast<float>(pat.NTOPST(NSTATIONS));
  const float FINAL = (res.DBEAM + res.DWDLNC + DPL + res.DWDLC) +
                      DPS * (ps.RATB * NB + ps.RATT * NT) / (NB + NT);
  const float CAMBER = 2.0f * res.DBEAM + 2.0f * RAV * DPS;

  static const Layout kPage(R"L("1", 34X, "DEFLECTIONS(INCHES) AT CENTER LINE OF SPAN", /, /, 4X, "BEAM      WDLNC    P-LOADS    WDLC     INITIAL    FINAL   SIDEWALK    TRUCK     LANE    MILITARY  RAILROAD   PRESTR.    CAMBER", /, F9.3, 12F10.3)L");
  res.DPL = DPL, res.DSW = DSW, res.DTRUCK = dl.DTRUCK, res.DLANE = dl.DLANE, res.DMIL = dl.DMIL;
  res.DRR = dl.DRR, res.DPS = DPS, res.INITIAL = INITIAL, res.FINAL = FINAL, res.CAMBER = CAMBER;
  report.write(kPage, res.DBEAM, res.DWDLNC, res.DPL, res.DWDLC, res.INITIAL, res.FINAL, res.DSW,
               res.DTRUCK, res.DLANE, res.DMIL, res.DRR, res.DPS, res.CAMBER);
}
