// Strength, shear, stresses and deflections of the final pattern.
// Moments in kip-ft unless noted, shears in kips, stresses in ksi.
#pragma once

#include "io/indexed.h"

struct Results {
  // Ultimate moment at one station (last call).
  float MUF = 0;     // capacity, kip-in
  float FPSU = 0;    // mean strand stress at ultimate, ksi
  float OMEGA = 0;   // reinforcement index
  float OMFAC = 0;   // 1 - 0.6 OMEGA
  Stations<float> DNA;  // depth of the compression block, in
  Stations<float> MCR;  // cracking moment (kip-in from the capacity, kip-ft after RESULTS)

  // Shear, stirrups and ultimate strength at the stations.
  Stations<float> SSTRP;   // stirrup spacing, in
  Stations<float> AVMIN;   // stirrup area per foot, sq in
  Stations<float> VBCAP;   // concrete shear capacity Vc, kips
  Stations<float> VUCOMP;  // factored shear of the composite loads, kips
  Stations<float> VUTOT;   // factored total shear, kips
  Stations<float> MUFURN;  // ultimate moment furnished, kip-ft
  Stations<float> MUREQ;   // ultimate moment required, kip-ft
  Stations<float> RATMAX;  // reinforcement index
  int MUSHORT = 0;         // 1 when MUFURN < MUREQ somewhere
  int VSFLAG = 0;          // 1 when the stirrup shear exceeds 8 sqrt(f'c) bv d
  Stations<float> VS;      // shear the stirrups carry, Vu / 0.9 - Vc, kips
  Stations<float> VSLIM;   // its limit 8 sqrt(f'c) bv d (d to the prestress), kips;
                           // VSFLAG is set where VSLIM < VS

  // Prestress stresses.
  Stations<float> ETOPST, EBOTST;  // eccentricity of top / bottom strands, in
  Stations<float> FPTOP, FPBOT;    // prestress alone at release, ksi
  Stations<float> FITOP, FIBOT;    // release with self-weight, ksi
  Stations<float> FFTOP, FFBOT;    // final under all loads, ksi

  // Deflections at midspan, in, downward positive: dead loads, P-loads,
  // sidewalk, the live loadings, prestress (upward, negative), the net
  // values at release and in service, and the camber.
  float DBEAM = 0, DWDLNC = 0, DWDLC = 0;
  float DPL = 0, DSW = 0, DTRUCK = 0, DLANE = 0, DMIL = 0, DRR = 0, DPS = 0;
  float INITIAL = 0, FINAL = 0, CAMBER = 0;

  // End-zone stirrups: a quarter of the depth to the prestress force at the
  // end (in), locations of two size-5 bars and their spacing, the same for
  // two size-6 bars (counts of 1 or less: none needed of that size).
  float D4 = 0;
  int EZP = 0, EZQ = 0;
  float EZSP = 0, EZSQ = 0;

  // Final loss averaged over the midspan bottom strands and the top strands, ksi.
  float FINLAVG = 0;
};

struct Deck;
struct Section;
struct LoadEffects;
struct Prestress;
struct Pattern;

// Shear capacity, stirrup and tie spacing, ultimate moments furnished and
// required, and the cracking moment at the 11 stations. Calls ULTMOM per
// station; overwrites DSTRAND with the depth used at each station.
void RESULTS(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
             const Pattern& pat, Results& res);
