// Working state of one DESIGN call, shared by the set-up (design.cc), the
// step counts and station evaluation (evaluate.cc), the debonding search
// (debond.cc) and the draping search (drape.cc), and the small steps of
// those searches, exposed so that they can be checked with hand values.
#pragma once

#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/status.h"
#include "io/indexed.h"
#include "io/report.h"
#include "pattern/geometry.h"
#include "state/pattern.h"
#include "state/prestress.h"

// Arrays that live only during one design call; all start at zero.
struct DesignWork {
  // Effective strands of a row at a station for the initial transfer length
  // and the development length (the final ones are the pattern's NTOTF).
  RowsByStations<float> NTOTI, NTOTD;
  // Effective draped strands for the final, initial and development length.
  RowsByStations<float> NDRF, NDRI, NDRD;
  // Strands bonded from the beam end not yet effective (final, initial,
  // development length).
  RowsByStations<float> DEFF, DEFI, DEFD;
  Stations<float> FYFIN, FYINI;  // first moment of the final / initial force about the bottom, k-in
  Stations<float> AYDEVB;        // bottom-strand part of AYDEV, in^3

  // 0.05 L steps covering the final transfer, initial transfer, development
  // length and twice the development length (debonded strands).
  int KFT = 0, KIT = 0, KDL = 0, KDL2 = 0;
  int ANYDEB = 0;  // 1: some row has a first- or second-selection count
  int NODB1 = 0;   // 1: debonding asked for but no first-selection count

  // Debonding search.
  Rows<int> IDEBPCT1, IDEBPCT2;          // longest debonded length, percent of span
  RowsByStations<int> NEND1, NEND2;      // maximum count placed where the length ends
  RowsByStations<int> MAXDB1, MAXDB2;    // most strands debonded at a station
  Rows<int> DBORDER1, DBORDER2;          // candidate rows in the order they are tried
  int NORDER1 = 0, NORDER2 = 0;          // candidates in each list
  Rows<int> DBEND;                       // station a candidate is debonded to (0: not chosen)
  Rows<int> DBRESTART;                   // station the test restarts from after a step
  int SAVED = 0;                         // failing station when the last DBEND was chosen
  RowsByStations<int> NDB1ST, NDB2ST;    // debonded strands of each selection
  // Debonded strands not yet effective past their debond end, per
  // selection: final transfer, initial transfer, twice the development length.
  RowsByStations<float> RF1, RI1, RD1;
  RowsByStations<float> RF2, RI2, RD2;

  // Draping search.
  Rows<float> RISE;   // end height of the draped strands above their row, in
  Rows<float> SLOPE;  // fall of the draped strands, in per in
};

// Everything one design call works on.
struct DesignCall {
  Deck& deck;
  const Section& sec;
  const LoadEffects& le;
  Prestress& ps;
  Pattern& pat;
  Report& report;
  DesignWork w;
};

// --- Step counts ---------------------------------------------------------

// KFT, KDL, KDL2, KIT in the debonding order, or KFT, KIT, KDL, KDL2 in the
// draping order. A length too long prints its message and returns false.
bool STEPS_DEBOND(DesignCall& d);
bool STEPS_DRAPE(DesignCall& d);

// --- Station evaluation --------------------------------------------------

// Effective strands, eccentricities and CHECK limits at station s; the
// development values at every station (allDev) or at s alone.
void EVALUATE(DesignCall& d, int s, bool allDev);

// Debonding test: fails on EINI > EMAX or EFIN < EMIN (equality passes, an
// undefined value passes).
bool PASSES_DEBOND(const Pattern& pat, int s);
// Draping test: passes only on EINI < EMAX and EFIN > EMIN (equality and
// undefined values fail).
bool PASSES_DRAPE(const Pattern& pat, int s);

// --- Debonding -----------------------------------------------------------

// Percentages, capped maxima, MAXDB1/2 and the candidate lists; clears
// NDRAPE.
void PREPARE_DEBOND(DesignCall& d);

// Debond end and restart station of a candidate chosen at failing station s.
void CHOOSE_DBEND(int s, int KFT, int KIT, int& DBEND, int& DBRESTART);

// Effective strands rebuilt from the debonding of both selections.
void REBUILD_DEBOND(DesignCall& d);

// The debonding search; sets PSTATUS to 1 or 2.
void DEBOND_SEARCH(DesignCall& d, int& PSTATUS);

// Designed counts and lengths into NDEB1, DEBLEN1, NDEB2, DEBLEN2.
void STORE_DEBOND(DesignCall& d);

// --- Draping -------------------------------------------------------------

// What a failing station leads to in the draping search.
enum class DrapeFail { MoreStrands, Raise, MoveHoldDown };

// T the top draped row (1 when nothing is draped), TOPGAP the gap from the
// beam top to its end height, EINIOVER whether EINI(s) > EMAX(s).
DrapeFail DRAPE_FAIL(int T, const Rows<int>& NDRAPE, int NST, float TCL, float SPAC,
                     float TOPGAP, bool EINIOVER);

// The draping search; sets PSTATUS to 1, 2 or 4.
void DRAPE_SEARCH(DesignCall& d, int& PSTATUS);
