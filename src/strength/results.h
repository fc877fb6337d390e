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
  Stations<float> VUCOMP;  // factored shear of the composite loads
  Stations<float> VUTOT;   // factored total shear
  Stations<float> MUFURN;  // ultimate moment furnished
  Stations<float> MUREQ;   // ultimate moment required
  Stations<float> RATMAX;  // reinforcement index
  int MUSHORT = 0;         // 1 when MUFURN < MUREQ somewhere
  int VSFLAG = 0;          // 1 when the stirrup shear exceeds 8 sqrt(f'c) bv d

  // Prestress stresses.
  Stations<float> ETOPST, EBOTST;  // eccentricity of top / bottom strands
  Stations<float> FPTOP, FPBOT;    // prestress alone at release
  Stations<float> FITOP, FIBOT;    // release with self-weight
  Stations<float> FFTOP, FFBOT;    // final under all loads

  // Deflections at midspan, in.
  float DBEAM = 0, DWDLNC = 0, DWDLC = 0;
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
