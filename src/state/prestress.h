// Prestress state of a problem: factors of the set-up, strand forces,
// losses, strand counts and the midspan eccentricity limits. Forces in kips,
// stresses in ksi, eccentricities in inches below the beam centroid.
#pragma once

struct Prestress {
  // Set-up factors.
  float GAMMAS = 0;   // strand-type factor for the ultimate moment
  float BETA1 = 0;    // stress-block depth factor
  float ASTRP = 0;    // area of one stirrup bar, sq in
  // Allowable stresses handed to the strand count and the pattern checks.
  float SIT = 0;      // top at release (tension negative), ksi
  float SIB = 0;      // bottom compression at release, 0.6 f'ci, ksi
  float SFT = 0;      // top compression in service, 0.4 f'c, ksi
  float SFB = 0;      // bottom in service (tension negative), ksi

  // Strand forces and losses.
  float FSIB = 0, FSIT = 0;  // stress in a bottom / top strand after initial losses, ksi
  float PBI = 0, PTI = 0;    // force of one bottom / top strand after initial losses, kips
  int KLOSS = 0;             // losses pass counter 0..3
  float INILB = 0, INILT = 0;  // initial losses, bottom / top strands, ksi
  float ADDLB = 0, ADDLT = 0;  // additional (time-dependent) losses, ksi
  float FINLB = 0, FINLT = 0;  // final (total) losses, ksi
  float PBTOT = 0, PTTOT = 0;  // total force after initial losses, bottom / top, kips
  float PTOT = 0;              // PBTOT + PTTOT, kips
  float FPJAVG = 0;            // mean jacking stress, ksi
  float RATB = 0, RATT = 0;    // final to initial prestress, bottom / top
  float BPF = 0, TPF = 0;      // final forces, bottom / top strands, kips

  // Strand counts (totals include the NST top strands).
  int NSMIN = 0, NSMAX = 0;  // allowed by the stresses
  int NSUSED = 0;            // count tried and finally used
  int NSTRUT = 0;            // count needed for strength
  int NSLOW = 0;             // NST + 2
  int NRAISED = 0;           // 1 once the count has been raised in this problem
  int NSPREV = 0;            // count of the previous pass
  float NSTOT = 0;           // NSUSED as a real

  // Midspan eccentricity and its limits.
  float ETOP = 0;            // eccentricity of the top strands, YB - DB + TCL, in
  float ECL = 0;             // eccentricity of the prestress at midspan, in
  float ESFT = 0, ESFB = 0;  // smallest allowed by the service stresses, in
  float ESIT = 0, ESIB = 0;  // largest allowed by the release stresses, in
  float EMINCL = 0, EMAXCL = 0;
  float PMEANI = 0, PMEANF = 0;  // mean initial / final force per strand, kips

  // Results of the strand count.
  float ASE = 0;      // end-zone stirrup area, sq in
  float ASTOT = 0;    // total strand area, sq in
  float PS = 0;       // strand area in percent of A
  float DSTRAND = 0;  // top of slab to the strand centroid, in

  // Values of the strand pass.
  float AVGAS = 0;    // mean area of one strand at midspan, sq in
  float FSI = 0;      // mean strand stress after initial losses, ksi
  float FSE = 0;      // mean strand stress after all losses, ksi
  float ITLEN = 0;    // initial transfer length in effect, ft
  float FTLEN = 0;    // final transfer length in effect, ft
  float DLCALC = 0;   // computed development length, ft
  float STPI = 0;     // ST per unit strand force, in^3/kip
  float SBPI = 0;     // SB per unit strand force, in^3/kip
};
