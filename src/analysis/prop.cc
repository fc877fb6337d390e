// Section properties of the precast beam alone (user dimensions) and of the
// beam acting with the cast-in-place slab.
#include "analysis/prop.h"

#include "deck/beamtab.h"

// The beam is taken as five elements, heights y measured up from its bottom:
//   1 web over the full depth          a = DB WS,                 y = DB / 2
//   2 bottom flange outstands          a = (WB - WS) HB,          y = HB / 2
//   3 top flange outstands             a = (WT - WS) HT,          y = DB - HT / 2
//   4 bottom tapers (two triangles)    a = (WB - WS) FB / 2,      y = HB + FB / 3
//   5 top tapers (two triangles)       a = (WT - WS) FT / 2,      y = DB - HT - FT / 3
// Rectangles have their own inertia a h^2 / 12, triangles a h^2 / 18.
void PROP(const Deck& deck, Section& sec, Report& report, int& STATUS) {
  static const Layout kNoWeb(R"L(" ", "DB OR WS EQUALS ZERO ")L");
  static const Layout kNarrowTop(R"L(" ", "WT IS LESS THAN WS")L");

  const float DB = deck.DB;
  const float WS = deck.WS;
  const float WB = deck.WB;
  const float HB = deck.HB;
  const float FB = deck.FB;
  const float WT = deck.WT;
  const float HT = deck.HT;
  const float FT = deck.FT;

  STATUS = READ_OK;
  const float a1 = DB * WS;
  if (!(a1 > 0.0f)) {
    report.write(kNoWeb);
    STATUS = READ_REJECTED;
    return;
  }
  const float y1 = DB * 0.5f;

  // A bottom flange narrower than the web gives negative outstands; they are
  // used as computed.
  const float a2 = (WB - WS) * HB;
  const float y2 = HB * 0.5f;
  const float a4 = (WB - WS) * FB * 0.5f;
  const float y4 = HB + FB / 3.0f;

  if (WT - WS < 0.0f) {
    report.write(kNarrowTop);
    STATUS = READ_REJECTED;
    return;
  }
  const float a3 = (WT - WS) * HT;
  const float y3 = DB - HT * 0.5f;
  const float a5 = (WT - WS) * FT * 0.5f;
  const float y5 = DB - HT - FT / 3.0f;

  const float A = a1 + a2 + a3 + a4 + a5;
  const float YB = (a1 * y1 + a2 * y2 + a3 * y3 + a4 * y4 + a5 * y5) / A;
  const float YT = DB - YB;

  // Own inertias of the rectangles and the tapers, then the transfer terms.
  const float own = a1 * (DB * DB) / 12.0f + a2 * (HB * HB) / 12.0f + a3 * (HT * HT) / 12.0f;
  const float ownTaper = a4 * (FB * FB) / 18.0f + a5 * (FT * FT) / 18.0f;
  const float d1 = YB - y1;
  const float d2 = YB - y2;
  const float d3 = YB - y3;
  const float d4 = YB - y4;
  const float d5 = YB - y5;
  const float transfer =
      a1 * (d1 * d1) + a2 * (d2 * d2) + a3 * (d3 * d3) + a4 * (d4 * d4) + a5 * (d5 * d5);
  const float I = own + ownTaper + transfer;

  sec.A = A;
  sec.YB = YB;
  sec.YT = YT;
  sec.I = I;
  sec.SB = I / YB;
  sec.ST = I / YT;
}

// The slab, of transformed width WF and thickness TF, has its centroid
// DF + TF / 2 above the top of the beam. YTC and STC refer to the top of the
// precast beam, where the composite stresses are computed.
void COMPOS(const Deck& deck, Section& sec) {
  const float TF = deck.TF;
  const float DB = deck.DB;

  // Self-weight, kips per foot: area in sq in over 144 sq in per sq ft.
  sec.W = sec.A * deck.WTC / 144.0f;

  const float AS = deck.WF * TF;  // transformed slab area
  sec.AC = AS + sec.A;
  sec.HTF = TF * 0.5f;
  const float YSLAB = sec.HTF + DB + deck.DF;
  sec.YBC = (AS * YSLAB + sec.A * sec.YB) / sec.AC;
  sec.YTC = DB - sec.YBC;
  sec.QS = AS * (YSLAB - sec.YBC);
  const float ds = YSLAB - sec.YBC;
  const float db = sec.YBC - sec.YB;
  sec.IC = AS * (TF * TF) / 12.0f + sec.I + AS * (ds * ds) + sec.A * (db * db);
  sec.SBC = sec.IC / sec.YBC;
  sec.STC = sec.IC / sec.YTC;
}

void BEAMPROPS(int TYPE, Section& sec) {
  const float* t = BEAMTAB[TYPE - 1];
  sec.A = t[8];
  sec.YB = t[9];
  sec.YT = t[10];
  sec.I = t[11];
  sec.ST = t[12];
  sec.SB = t[13];
}
