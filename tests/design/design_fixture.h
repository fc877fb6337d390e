// A small design problem set up by hand for the design tests.
//
// Span 100 ft, bearing 1 ft from the beam end, transfer and development
// lengths of 0.5 ft (one 0.05 L step, and shorter than XDIST, so no end
// reduction reaches the bearing). Two rows: 10 strands at 2 in. and 6 at
// 4 in., no top strands, YB = 20 in.: all bonded, the eccentricity is
// 20 - (10 x 2 + 6 x 4) / 16 = 17.25 in.
//
// Limits: A = 100, ST = SB = 1000, one kip per strand, no losses. The top
// release and both service conditions are far away (SIT = -100, SFT = 100,
// SFB = -100), so EMAX is the bottom release limit
//     e2 = (X - n / 100) x 1000 / n,   X = SIB - FBBEAM(s),
// with n the effective bottom strands. For the patterns of the tests:
//     16 strands (EINI 17.25):      passes for X > 0.436
//     14 (two debonded in row 1, EINI 17.1429): X > 0.38
//     12 (four debonded, EINI 17.0):            X > 0.324
// X = 1 passes every pattern (EMAX 52.5 with 16 strands); X = 0.41 fails 16
// and passes 14; X = 0.35 fails 14 and passes 12; X = 0 always fails.
#pragma once

#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "design/design.h"
#include "design/design_state.h"
#include "io/report.h"
#include "state/pattern.h"
#include "state/prestress.h"

struct DesignProblem {
  Deck deck;
  Section sec;
  LoadEffects le;
  Prestress ps;
  Pattern pat;
  Report report;
  int PSTATUS = 0;

  DesignProblem() {
    deck.LENGTH = 100.0f;
    deck.XDIST = 1.0f;
    deck.DB = 54.0f;
    deck.TCL = 2.0f;
    deck.SPAC = 2.0f;
    deck.BCL = 2.0f;
    deck.ASB = 0.153f;
    deck.AST = 0.153f;
    deck.BFPU = 270.0f;
    deck.TFPU = 270.0f;
    deck.RBFPU = 0.75f;
    deck.RTFPU = 0.75f;
    deck.NST = 0;
    deck.DLENGTH = 0.5f;
    for (int r = 1; r <= NROWMAX; ++r) deck.YROW(r) = 2.0f + 2.0f * static_cast<float>(r - 1);

    sec.A = 100.0f;
    sec.ST = 1000.0f;
    sec.SB = 1000.0f;
    sec.YB = 20.0f;

    ps.FTLEN = 0.5f;
    ps.ITLEN = 0.5f;
    ps.PBI = 1.0f;
    ps.PTI = 1.0f;
    ps.RATB = 1.0f;
    ps.RATT = 1.0f;
    ps.SIT = -100.0f;
    ps.SIB = 1.0f;
    ps.SFT = 100.0f;
    ps.SFB = -100.0f;
    ps.ETOP = deck.TCL + sec.YB - deck.DB;
    deck.SIT = ps.SIT;
    deck.SFB = ps.SFB;

    pat.NROWS = 2;
    pat.NSACT(1) = 10;
    pat.NSACT(2) = 6;
    for (int s = 1; s <= NSTATIONS; ++s) setX(s, 1.0f);
  }

  // Bottom release margin X = SIB - FBBEAM(s) at station s.
  void setX(int s, float X) { le.FBBEAM(s) = ps.SIB - X; }

  void debondRow1(int maximum, float length) {
    deck.DEBOND = 1;
    deck.NDEB1(1) = maximum;
    deck.DEBLEN1(1) = length;
  }

  void run() { DESIGN(deck, sec, le, ps, pat, report, PSTATUS); }
};
