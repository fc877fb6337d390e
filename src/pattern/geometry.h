// Strand geometry shared by the pattern analysis, the strand count and the
// pattern design: row heights, rows filled from the bottom, 0.05 L steps
// covering a length, the take-up of strand force near the beam end and past
// a debond end, and the drape profile. Heights in inches, lengths in feet.
#pragma once
#include "io/indexed.h"
#include "io/report.h"

// --- Rows ----------------------------------------------------------------

// Row heights above the beam bottom: row 1 at BCL, each next row SPAC higher.
void ROW_HEIGHTS(float BCL, float SPAC, Rows<float>& YROW);

// Places NB bottom strands from row 1 up, each row to its maximum NSROW, the
// last row taking the remainder; rows 1..min(NROWS, 20) of the previous
// arrangement are cleared first. Returns the last row used, or 0 when the
// 20 rows cannot hold NB (they are then all full and NROWS is unchanged).
int FILL_ROWS(int NB, const Rows<int>& NSROW, Rows<int>& NSACT, int& NROWS);

// --- Steps of the span ---------------------------------------------------

// Number of 0.05 L steps that cover `length` (ft): the first k = 1..10 with
// k x 0.05 x L (fractions summed in single precision) not less than the
// length; STEPS_TOO_LONG when ten steps do not reach it (or the length is
// undefined).
constexpr int STEPS_TOO_LONG = 11;
int STEPCOUNT(float length, float LENGTH);

// --- Take-up of the strand force -----------------------------------------

// The span and where the bearing lies, ft.
struct Span {
  float LENGTH;  // span
  float XDIST;   // beam end to the bearing
};

// A transfer or development length and the 0.05 L steps that cover it.
struct EndLength {
  float length;  // ft
  int K;         // steps, STEPCOUNT(length, LENGTH)
};

// Strands bonded from the beam end not yet effective within `length` (ft):
// for rows 1..NROWS and stations 1..min(K,10) within the length, D(r,j) =
// Q(r,1) (1 - x/length) and NT(j) = NTOPST(1) x / length, x the distance of
// station j from the beam end. Other entries are left untouched.
void DEVEL(int NROWS, const RowsByStations<float>& Q, float XDIST, float length,
           RowsByStations<float>& D, Stations<float>& NT, const Stations<int>& NTOPST,
           float LENGTH, int K, Report& report);

// Effective strands N of rows 1..NROWS reduced for one length: DEVEL on N's
// bearing counts into DEF (and the effective top strands NT), then DEF
// subtracted from N at every station (DEF holds zeros where DEVEL did not
// write).
void REDUCE_EFFECTIVE(int NROWS, const Span& span, const EndLength& len, RowsByStations<float>& N,
                      RowsByStations<float>& DEF, Stations<float>& NT,
                      const Stations<int>& NTOPST, Report& report);

// The lengths over which a debonded strand takes up its force past its
// debond end: final transfer, twice the development length, initial
// transfer.
struct RampLengths {
  float LENGTH;   // span, ft
  float FTLEN;    // final transfer length, ft
  float DLENGTH;  // development length, ft (the ramp covers twice it)
  float ITLEN;    // initial transfer length, ft
  int KFT, KDL2, KIT;  // 0.05 L steps covering FTLEN, 2 DLENGTH, ITLEN
  bool initial;   // false: no initial-transfer ramp
};

// The three arrays of strands not yet effective past the debond ends.
struct Ramps {
  RowsByStations<float>& RF;  // final transfer
  RowsByStations<float>& RD;  // twice the development length
  RowsByStations<float>& RI;  // initial transfer
};

// Debonded strands not yet effective past debond end E for ndb strands of
// row r, at most five stations and never beyond midspan. With a report,
// a ramp reaching midspan prints that the row does not fully develop there.
void DEBOND_RAMPS(int r, int E, int ndb, const RampLengths& len, const Ramps& out,
                  Report* report = nullptr);

// --- Drape ---------------------------------------------------------------

// End heights of the draped rows: row T at DB - TOPGAP, rows above T and
// rows without draped strands at their own height, draped rows below T one
// spacing under the row above.
void DRAPE_ENDS(int T, int NROWS, float DB, float TOPGAP, float SPAC, const Rows<int>& NDRAPE,
                const Rows<float>& YROW, Rows<float>& YDEND);

// Heights of the draped strands at the stations: straight from YDEND at the
// beam end to the row height at the hold-down point, level beyond.
void DRAPE_PROFILE(int NROWS, const Rows<int>& NDRAPE, const Rows<float>& YROW,
                   const Rows<float>& YDEND, float HOLDDOWN, float LENGTH, float XDIST,
                   Rows<float>& RISE, Rows<float>& SLOPE, float& RAISE,
                   RowsByStations<float>& YDRP);
