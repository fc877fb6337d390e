// Moments, shears and fibre stresses at the 11 stations of the half span,
// with the moments, stresses and shears pages.
#include "analysis/mss.h"

#include <cmath>

#include "analysis/lload.h"
#include "analysis/prop.h"

namespace {

// Impact fraction of a loaded length, at most 30 percent.
float impact_fraction(float length) {
  float f = 50.0f / (length + 125.0f);
  if (f > 0.3f) f = 0.3f;
  return f;
}

float larger(float p, float q) { return q > p ? q : p; }

// One pass of the railroad train over the station: wheel 1 over the station
// first, the rest towards the far support, then each following wheel brought
// over the station in turn, until the uniform load reaches it. x is the
// distance from the near support, a from the far one. Returns the largest
// moment and the largest shear magnitude.
void train_pass(float x, float a, float L, const LiveLoad& ll, float& Mmax, float& Vmax) {
  Mmax = 0.0f;
  Vmax = 0.0f;
  // d(k): distance of wheel k from the far support; d(19) is where the
  // uniform load starts (it extends from there over the far support).
  Indexed<float, NTRAIN> d;
  for (int k = 1; k <= NTRAIN; ++k) d(k) = a - TRAIN_POSITION[k - 1];

  for (int k = 1; k <= NTRAIN; ++k) {
    // Moment of the loads on the span about the far support.
    float S = 0.0f;
    bool uniform = true;
    for (int j = 1; j <= NTRAIN - 1; ++j) {
      if (d(j) <= 0.0f) {
        uniform = false;
        break;
      }
      if (d(j) <= L) S = S + d(j) * ll.RRLOAD(j);
    }
    // The uniform load w over length d(19) has moment (w / 2) d(19)^2.
    if (uniform && d(NTRAIN) > 0.0f) S = S + d(NTRAIN) * d(NTRAIN) * ll.RRLOAD(NTRAIN);

    const float R = S / L;
    float V = R;
    float M = R * x;
    // Wheels between the near support and the station (wheel k included).
    for (int j = 1; j <= k; ++j) {
      if (d(j) <= L) {
        M = M - ll.RRLOAD(j) * (d(j) - a);
        V = V - ll.RRLOAD(j);
      }
    }
    float W = ll.RRLOAD(k);
    if (k == NTRAIN) {  // the uniform-load entry is not a point load
      V = V + W;
      W = 0.0f;
    }
    // Shear just right (V) and just left (V + W) of the wheel over the station.
    Vmax = larger(larger(Vmax, std::fabs(V)), std::fabs(V + W));
    Mmax = larger(Mmax, M);

    if (k == NTRAIN) {
      // The uniform load alone: full span for moment, from the station to
      // the far support for shear.
      M = ll.RRLOAD(NTRAIN) * x * a;
      V = ll.RRLOAD(NTRAIN) * (a * a) / L;
      Vmax = larger(Vmax, std::fabs(V));
      Mmax = larger(Mmax, M);
      return;
    }
    // Move the train one spacing towards the near support.
    for (int m = 1; m <= NTRAIN; ++m) d(m) = d(m) + TRAIN_SPACING[k - 1];
  }
}

// Railroad live-load moment and shear at a station: the train run in both
// directions (the second pass on the mirrored pair).
void railroad(float x, float a, float L, const LiveLoad& ll, float& MLL, float& VLL) {
  float Mprev = 0.0f;
  float Vprev = 0.0f;
  for (;;) {
    float Mmax = 0.0f;
    float Vmax = 0.0f;
    train_pass(x, a, L, ll, Mmax, Vmax);
    if (a > x) {
      Mprev = Mmax;
      Vprev = Vmax;
      const float t = x;
      x = a;
      a = t;
      continue;
    }
    MLL = larger(Mmax, Mprev);
    VLL = larger(Vmax, Vprev);
    return;
  }
}

// Dead loads, sidewalk load and P-loads at station i, x ft from the left
// bearing and a ft from the far support.
void dead_loads(int i, float x, float a, const Deck& deck, const Section& sec, const LiveLoad& ll,
                LoadEffects& le) {
  // Uniform loads over the whole span; the sidewalk shear with the load
  // from the station to the far support only.
  const float m = x * a * 0.5f;
  const float v = ll.HALFL - x;
  le.MBEAM(i) = sec.W * m;
  le.VBEAM(i) = sec.W * v;
  le.MWDLNC(i) = deck.WDLNC * m;
  le.VWDLNC(i) = deck.WDLNC * v;
  le.MWDLC(i) = deck.WDLC * m;
  le.VWDLC(i) = deck.WDLC * v;
  le.MWSWK(i) = deck.WSWK * m;
  le.VWSWK(i) = deck.WSWK * (a * a) / ll.TWOL;

  // Concentrated loads left of the station; one exactly at the station is
  // not subtracted (the shear just to its left).
  if (deck.NPL > 0) {
    const int npl = deck.NPL < NPLMAX ? deck.NPL : NPLMAX;
    float V = ll.RPLOAD;
    float M = ll.RPLOAD * x;
    for (int j = 1; j <= npl; ++j) {
      if (deck.XP(j) < x) {
        V = V - deck.P(j);
        M = M - deck.P(j) * (x - deck.XP(j));
      }
    }
    le.VPLOAD(i) = V;
    le.MPLOAD(i) = M;
    le.MPLOADL(i) = M;
  }
}

// Highway live load with impact at station i: the largest of the lane,
// truck and military loadings not skipped.
void highway(int i, float x, float a, const Deck& deck, const LiveLoad& ll, float& MLL,
             float& VLL) {
  const float L = deck.LENGTH;
  const bool hs = deck.LLCLASS == Word("HS");
  const float m = x * a * 0.5f;
  float MLANE = 0.0f, VLANE = 0.0f, MTRUCK = 0.0f, VTRUCK = 0.0f, MMIL = 0.0f, VMIL = 0.0f;

  // The loads carry the span's impact; a shear at the station carries the
  // impact of the loaded length a instead.
  const float IMPRATIO = (1.0f + impact_fraction(a)) / ll.IMPACT;

  if (deck.LLSK2 == 0) {  // lane
    VLANE = IMPRATIO * (ll.WLANE * (a * a) / ll.TWOL + ll.PLANEVM * a / L);
    // Over the bearing the concentrated load is taken on the shear factor.
    if (i == 1) VLANE = VLANE + IMPRATIO * (ll.PLANEV - ll.PLANEVM);
    MLANE = ll.WLANE * m + ll.PLANEM * x * a / L;
  }

  if (deck.LLSK1 == 0) {  // truck
    float a14 = a - TRUCK_AXLE_SPACING;
    if (!(a14 > 0.0f)) a14 = 0.0f;
    float a28 = a - 2.0f * TRUCK_AXLE_SPACING;
    if (!(a28 > 0.0f)) a28 = 0.0f;
    // Heavy axle at the station, the others 14 and 28 ft towards the far
    // support: left reaction.
    float R = (ll.PTRUCKM * a + ll.PAXLE2 * a14 + ll.PAXLE3 * a28) / L;
    if (i == 1) R = R + ll.PTRUCKV - ll.PTRUCKM;
    VTRUCK = R * IMPRATIO;
    if (i <= 7 || !hs) {
      MTRUCK = R * x;
    } else {
      // Reversed HS truck near midspan: heavy axles at the station and
      // 14 ft towards the far support, the light axle 14 ft towards the
      // near support (c from the far support, at most L).
      float c = a + TRUCK_AXLE_SPACING;
      if (c > L) c = L;
      MTRUCK = ((a + a14) * ll.PTRUCKM + c * ll.PAXLE3) * x / L - ll.PAXLE3 * (c - a);
    }
  }

  if (deck.LLSK3 == 0) {  // military: two axles 4 ft apart
    float a4 = a - MILITARY_AXLE_SPACING;
    if (!(a4 > 0.0f)) a4 = 0.0f;
    float R = ll.PMILM * (a + a4) / L;
    if (i == 1) R = R + ll.PMILV - ll.PMILM;
    VMIL = R * IMPRATIO;
    MMIL = R * x;
  }

  MLL = larger(larger(MLANE, MTRUCK), MMIL);
  VLL = larger(larger(VLANE, VTRUCK), VMIL);
}

// Totals, non-composite and composite, and the fibre stresses; the
// composite part on the composite section moduli.
void totals_and_stresses(const Section& sec, LoadEffects& le) {
  Stations<float> MCLTOT, VCLTOT;
  for (int i = 1; i <= NSTATIONS; ++i) {
    le.MNCTOT(i) = le.MBEAM(i) + le.MWDLNC(i) + le.MPLOAD(i);
    MCLTOT(i) = le.MWDLC(i) + le.MWSWK(i) + le.MLL(i);
    le.MTOTAL(i) = le.MNCTOT(i) + MCLTOT(i);
    le.VNCTOT(i) = le.VBEAM(i) + le.VWDLNC(i) + le.VPLOAD(i);
    VCLTOT(i) = le.VWDLC(i) + le.VWSWK(i) + le.VLL(i);
    le.VTOTAL(i) = le.VNCTOT(i) + VCLTOT(i);
  }
  STRESS(le.FTBEAM, le.FBBEAM, le.MBEAM, sec.ST, sec.SB);
  STRESS(le.FTNC, le.FBNC, le.MNCTOT, sec.ST, sec.SB);
  STRESS(le.FTCL, le.FBCL, MCLTOT, sec.STC, sec.SBC);
  for (int i = 1; i <= NSTATIONS; ++i) {
    le.FTTOTAL(i) = le.FTNC(i) + le.FTCL(i);
    le.FBTOTAL(i) = le.FBNC(i) + le.FBCL(i);
  }
}

// The moments, stresses and shears pages.
void print_pages(const Deck& deck, const LoadEffects& le, Report& report) {
  static const Layout kTitle(
      R"L("1", "PRESTRESSED BEAM DESIGN - OUTPUT DATA FOR PROBLEM NO. ", A4, 1X, 18A4, /, /, 45X, "MOMENTS AT SPAN TWENTIETH POINTS - KIP-FEET")L");
  static const Layout kHeading(
      R"L("0", 7X, "LOADS", 13X, "BRNG    0.05 L    0.10 L    0.15 L    0.20 L    0.25 L    0.30 L    0.35 L    0.40 L    0.45 L    0.50 L")L");
  static const Layout kBeam(R"L("0", "UNIFORM D.L. BEAM   ", 11F10.3)L");
  static const Layout kNonComp(R"L("0", "UNIFORM D.L. NON-C. ", 11F10.3)L");
  static const Layout kPLoads(R"L("0", "CONCENTRATED P-LOADS", 11F10.3)L");
  static const Layout kComp(R"L("0", "UNIFORM D.L. COMP.  ", 11F10.3)L");
  static const Layout kSidewalk(R"L("0", "SIDEWALK LIVE LOAD  ", 11F10.3)L");
  static const Layout kLive(R"L("0", "LIVE LOAD + IMPACT  ", 11F10.3)L");
  static const Layout kTotal(R"L("0", "TOTAL D.L. + L.L.   ", 11F10.3)L");
  static const Layout kStressTitle(
      R"L("0", /, /, 41X, "STRESSES AT SPAN TWENTIETH POINTS - KIPS PER SQ.IN.")L");
  static const Layout kBeamTop(R"L("0", "UNIFORM D.L. BEAM   TOP", F7.3, F9.3, 9F10.3)L");
  static const Layout kNonCompTop(R"L("0", "TOTAL NONCOMP. D.L. TOP", F7.3, F9.3, 9F10.3)L");
  static const Layout kCompTop(R"L("0", "TOTAL COMP.D.L.+L.L.TOP", F7.3, F9.3, 9F10.3)L");
  static const Layout kTotalTop(R"L("0", "TOTAL COMP.+NONCOMP.TOP", F7.3, F9.3, 9F10.3)L");
  static const Layout kBot(R"L("0", "                    BOT", F7.3, F9.3, 9F10.3)L");
  static const Layout kShearTitle(
      R"L("0", /, /, 46X, "SHEARS AT SPAN TWENTIETH POINTS - KIPS")L");

  report.write(kTitle, deck.head.PROBNO, deck.head.TITLE);
  report.write(kHeading);
  report.write(kBeam, le.MBEAM);
  report.write(kNonComp, le.MWDLNC);
  if (deck.NPL != 0) report.write(kPLoads, le.MPLOAD);
  report.write(kComp, le.MWDLC);
  if (deck.WSWK != 0.0f) report.write(kSidewalk, le.MWSWK);
  report.write(kLive, le.MLL);
  report.write(kTotal, le.MTOTAL);

  report.write(kStressTitle);
  report.write(kHeading);
  report.write(kBeamTop, le.FTBEAM);
  report.write(kBot, le.FBBEAM);
  report.write(kNonCompTop, le.FTNC);
  report.write(kBot, le.FBNC);
  report.write(kCompTop, le.FTCL);
  report.write(kBot, le.FBCL);
  report.write(kTotalTop, le.FTTOTAL);
  report.write(kBot, le.FBTOTAL);

  report.write(kShearTitle);
  report.write(kHeading);
  report.write(kBeam, le.VBEAM);
  report.write(kNonComp, le.VWDLNC);
  if (deck.NPL != 0) report.write(kPLoads, le.VPLOAD);
  report.write(kComp, le.VWDLC);
  if (deck.WSWK != 0.0f) report.write(kSidewalk, le.VWSWK);
  report.write(kLive, le.VLL);
  report.write(kTotal, le.VTOTAL);
}

}  // namespace

void STRESS(Stations<float>& FTOP, Stations<float>& FBOT, const Stations<float>& M, float STOP,
            float SBOT) {
  for (int i = 1; i <= NSTATIONS; ++i) {
    FTOP(i) = M(i) * 12.0f / STOP;
    FBOT(i) = -(M(i) * 12.0f / SBOT);
  }
}

void MSS(const Deck& deck, Section& sec, const LiveLoad& ll, LoadEffects& le, Report& report) {
  // Composite properties and self-weight.
  COMPOS(deck, sec);

  // Live loadings and P-loads start at zero; a skipped or absent loading
  // keeps them there.
  le.MPLOAD.fill(0.0f);
  le.MPLOADL.fill(0.0f);
  le.VPLOAD.fill(0.0f);
  le.MLL.fill(0.0f);
  le.VLL.fill(0.0f);

  const float L = deck.LENGTH;
  const bool rr = deck.LLCLASS == Word("RR");
  for (int i = 1; i <= NSTATIONS; ++i) {
    const float x = static_cast<float>(i - 1) * ll.DX;  // from the left bearing, ft
    const float a = L - x;                               // to the far support, ft
    dead_loads(i, x, a, deck, sec, ll, le);
    if (rr)
      railroad(x, a, L, ll, le.MLL(i), le.VLL(i));
    else
      highway(i, x, a, deck, ll, le.MLL(i), le.VLL(i));
  }

  totals_and_stresses(sec, le);
  print_pages(deck, le, report);
}
