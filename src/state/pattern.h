// The strand pattern of a problem and its three development states, filled
// by the strand count, the pattern analysis or the design, and read by the
// strength, deflection and print routines. Heights and eccentricities in
// inches (eccentricities below the beam centroid positive), lengths in feet.
#pragma once

#include "io/indexed.h"

// The band of eccentricities the allowable stresses permit at each station.
struct EccLimits {
  Stations<float> EMXSIT, EMXSIB;  // largest, top / bottom fibre at release, in
  Stations<float> EMNSFT, EMNSFB;  // smallest, top / bottom fibre in service, in
  Stations<float> EMAX, EMIN;      // governing largest and smallest, in
};

struct Pattern {
  // Strands at midspan.
  Rows<int> NSACT;            // bottom strands placed in each row
  int NROWS = 0;              // rows in use
  Stations<int> NBOTS;        // bonded bottom strands at each station
  Stations<int> NTOPST;       // top strands at each station (all NST)

  // Layout at the stations.
  RowsByStations<int> NDBST;  // debonded strands of a row at a station
  RowsByStations<int> NEND1;  // first-selection strands whose debonding ends here
  RowsByStations<int> NEND2;  // second-selection strands whose debonding ends here
  RowsByStations<int> NBOND;  // bonded strands, NSACT - NDBST
  RowsByStations<float> YSTR;  // height of the straight strands, in
  RowsByStations<float> YDRP;  // height of the draped strands (0: none), in
  Rows<float> YDEND;          // height of the draped strands at the beam end, in
  int IHD = 0;                // station of the hold-down point
  int IDRTOP = 0;             // topmost row with draped strands
  float RAISE = 0;            // rise of that row at the beam end above YROW, in

  // Effective strands: bonded (first pass), initial transfer, final
  // transfer, development.
  Stations<float> NBOTR, NTOPR;
  Stations<float> NBOTI, NTOPI;
  Stations<float> NBOTF, NTOPF;
  Stations<float> NBOTD, NTOPD;
  RowsByStations<float> NTOTF;  // design: effective strands of a row, final

  // Eccentricities.
  Stations<float> EBOND;   // all bonded strands effective; (1) becomes the end value, in
  Stations<float> EINI;    // prestress at release (initial transfer length), in
  Stations<float> EFIN;    // prestress in service (final transfer length), in
  Stations<float> AYDEV;   // first moment of the developed strand areas, in^3
  Stations<float> EDEV;    // eccentricity of the developed strand areas, in

  // Limits of the allowable stresses on the eccentricity (CHECK).
  EccLimits LIM;

  // Values the driver derives from the pattern.
  float HDIST = 0;    // hold-down point from midspan, ft
  float DEXT = 0;     // change of the final eccentricity from bearing to beam end, in
  float EDIF = 0;     // midspan minus end eccentricity, in
  float NSEDIF = 0;   // NSTOT x EDIF, strand-in
  Rows<int> NDRSAVE;  // NDRAPE saved before a design
};
