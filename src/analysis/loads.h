// The live-load model of the span and the load effects at the 11 stations.
// Moments in kip-ft, shears in kips, stresses in ksi (compression positive).
#pragma once

#include "io/indexed.h"

// The axles' spacings, ft, written once: the truck's axles (heavy, second,
// third) stand TRUCK_AXLE_SPACING apart, the military loading's two axles
// MILITARY_AXLE_SPACING apart. LLOAD sets the axles' loads; the moments and
// shears (MSS) and the deflections (DEFLEC) place them with these.
constexpr float TRUCK_AXLE_SPACING = 14.0f;
constexpr float MILITARY_AXLE_SPACING = 4.0f;

// Live load and impact (per wheel line, with impact and distribution).
struct LiveLoad {
  float RPLOAD = 0;    // left reaction of the P-loads, kips
  float DX = 0;        // station spacing L/20, ft
  float HALFL = 0;     // L/2, ft
  float TWOL = 0;      // 2L, ft
  float FCIALLOW = 0;  // allowable compression at release 0.6 FCM, ksi
  float IMPACT = 0;    // 1 + impact fraction of the span
  float PTRUCKM = 0;   // heavy axle with impact times DFM, kips
  float PTRUCKV = 0;   // heavy axle with impact times DFV, kips
  float PAXLE2 = 0;    // second axle, 14 ft from the heavy axle, kips
  float PAXLE3 = 0;    // third axle, 28 ft from the heavy axle, kips
  float WLANE = 0;     // uniform lane load, k/ft
  float PLANEM = 0;    // lane concentrated load for moment, kips
  float PLANEV = 0;    // lane concentrated load for shear, kips
  float PLANEVM = 0;   // lane concentrated load for shear on DFM, kips
  float PMILM = 0;     // military axle on DFM, kips
  float PMILV = 0;     // military axle on DFV, kips
  float RRSCALE = 0;   // railroad: DFM N DFV / 72
  Indexed<float, 19> RRLOAD;  // railroad: scaled wheel loads; 19 is w/2, k/ft
};

struct LoadEffects {
  Stations<float> MBEAM, VBEAM;    // beam self-weight
  Stations<float> MWDLNC, VWDLNC;  // dead load on the non-composite beam
  Stations<float> MPLOAD, VPLOAD;  // concentrated loads
  Stations<float> MPLOADL;         // copy of MPLOAD; the losses keep its running maximum
  Stations<float> MWDLC, VWDLC;    // dead load on the composite section
  Stations<float> MWSWK, VWSWK;    // sidewalk live load
  Stations<float> MLL, VLL;        // live load envelope (with impact)
  Stations<float> MNCTOT, VNCTOT;  // non-composite total
  Stations<float> MTOTAL, VTOTAL;  // total dead and live
  Stations<float> FTBEAM, FBBEAM;  // stresses of the self-weight, bare beam
  Stations<float> FTNC, FBNC;        // stresses of the non-composite total, bare beam
  Stations<float> FTCL, FBCL;        // stresses of the composite loads, composite section
  Stations<float> FTTOTAL, FBTOTAL;  // stresses of all loads
};
