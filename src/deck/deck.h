// Every value read from the cards of one problem, with the defaults and the
// values derived while reading. Distances along the span in feet, section
// dimensions in inches, loads in kips and kips per foot, stresses in ksi
// (compression positive, so allowable tensions are negative).
#pragma once

#include "io/indexed.h"
#include "io/word.h"

// The problem's first card, also what the forward scan leaves behind when it
// stops at the next problem.
struct FirstCard {
  Word CARDID;               // column 1: "*" marks the first card of a problem
  Word DECKCODE;             // columns 2-4: must be "QZ7"
  Word PROBNO;               // columns 5-8: problem number
  Indexed<Word, 18> TITLE;   // columns 9-80: problem title
};

struct Deck {
  FirstCard head;

  // Card 2 (id "1"): span data.
  Word CARDID;       // id of the card most recently read by SDATA
  Word DA;           // "D" design, "A" analysis (as read, "0"/"1" replaced)
  Word LLCLASS;      // live-load class letters, "HS", "H ", "RR" ...
  int LLNUM = 0;     // live-load class number (20 of HS 20)
  int LLSK1 = 0;     // nonzero skips the truck loading
  int LLSK2 = 0;     // nonzero skips the lane loading
  int LLSK3 = 0;     // nonzero skips the military loading
  float LENGTH = 0;  // span, ft
  float DFM = 0;     // distribution factor for moment, wheel lines per beam
  float DFV = 0;     // distribution factor for shear
  float DFD = 0;     // distribution factor for deflection
  float WDLNC = 0;   // dead load on the non-composite beam, k/ft
  float WDLC = 0;    // dead load on the composite section, k/ft
  float WSWK = 0;    // sidewalk live load, k/ft
  float FC = 0;      // concrete strength f'c, ksi
  float FCI = 0;     // concrete strength at transfer f'ci, ksi
  int NPL = 0;       // number of concentrated loads
  float SIT = 0;     // allowable top tension at transfer, ksi (negative)
  float SFB = 0;     // allowable bottom tension under final loads, ksi (negative)
  float SFTE = 0;    // allowable tension of the pattern checks, ksi (negative)

  // Card 3 (id "2"): beam and slab dimensions (in), moduli, stirrups.
  float WT = 0;        // top flange width
  float HT = 0;        // top flange straight part height
  float FT = 0;        // top flange taper height
  float WS = 0;        // web width
  float HB = 0;        // bottom flange straight part height
  float WB = 0;        // bottom flange width
  float FB = 0;        // bottom flange taper height
  float DB = 0;        // overall beam depth
  float WF = 0;        // slab width; transformed to beam concrete by the set-up
  float TF = 0;        // slab thickness
  float DF = 0;        // haunch: top of beam to underside of slab
  float EBEAM = 0;     // modulus of the beam concrete, millions of psi
  float ESLAB = 0;     // modulus of the slab concrete, millions of psi
  int STRPSIZE = 0;    // stirrup bar size 4, 5 or 6
  int PANEL = 0;       // deck panel switch (1: precast panels on the beam)
  float FSY = 0;       // stirrup yield strength, ksi

  // Card 4 (id "3"): beam type and strands.
  int TYPE = 0;        // 0 user dimensions, 1..9 built-in shape
  int NST = 0;         // number of top strands
  float XDIST = 0;     // bearing to beam end, ft (0.0001 marks "not given")
  Rows<int> NSROW;     // strands per row: actual (analysis) or maximum (design)
  float ASB = 0;       // area of one bottom strand, sq in
  float AST = 0;       // area of one top strand, sq in
  float DIAM = 0;      // strand diameter, in
  float TCL = 0;       // top of beam to the top strands, in
  float BCL = 0;       // height of row 1 above the beam bottom, in
  float SPAC = 0;      // vertical spacing of the rows, in

  // Card 5 (id "4"): prestressing steel and losses.
  float RBFPU = 0;     // initial pull of the bottom strands / their fpu
  float BFPU = 0;      // ultimate strength of the bottom strands, ksi
  float IBLOSS = 0;    // initial loss of the bottom strands, percent
  float FBLOSS = 0;    // final loss of the bottom strands, percent
  float RTFPU = 0;     // initial pull of the top strands / their fpu
  float TFPU = 0;      // ultimate strength of the top strands, ksi
  float ITLOSS = 0;    // initial loss of the top strands, percent
  float FTLOSS = 0;    // final loss of the top strands, percent
  float WTC = 0;       // unit weight of concrete, kcf
  int LOWLAX = 0;      // 1 for low-relaxation strands
  float ITLENGTH = 0;  // initial transfer length, ft (0: computed)
  float FTLENGTH = 0;  // final transfer length, ft (0: computed)
  float DLENGTH = 0;   // development length, ft (0: computed, then kept)

  // Card 6 (id "5") and card 7 (id "6"): debonding, two selections.
  int DEBOND = 0;          // 1 when strands may be or are debonded
  Rows<int> NDEB1;         // first selection: strands debonded per row
  Rows<float> DEBLEN1;     // their debonded length, fraction of the span
  Rows<int> NDEB2;         // second selection: strands debonded per row
  Rows<float> DEBLEN2;     // their debonded length, fraction of the span

  // Card 8 (id "7"): draping.
  int DRAPED = 0;          // 1 when strands may be or are draped
  float MAXRAISE = 0;      // end height of the top draped row, in
  float HOLDDOWN = 0;      // hold-down point from the bearing, fraction of span
  Rows<int> NDRAPE;        // strands draped per row

  // Card 9 and continuations (id "8"): concentrated loads.
  PLoads<float> XP;        // distance from the left support, ft
  PLoads<float> P;         // magnitude, kips

  // Derived while reading.
  int ANALYSIS = 0;        // 1 analysis, 0 design; the one value a problem inherits
  float FCM = 0;           // copy of FCI for the release compression limit, ksi
  float ADDBLOSS = 0;      // additional loss of the bottom strands, percent
  float ADDTLOSS = 0;      // additional loss of the top strands, percent
  Rows<float> YROW;        // height of each strand row above the bottom, in
  Rows<int> NALLOW;        // strands allowed in each row
};
