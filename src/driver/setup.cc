#include "driver/setup.h"

#include "analysis/lload.h"
#include "analysis/mss.h"
#include "analysis/prop.h"
#include "deck/beamtab.h"
#include "deck/count.h"

bool SETUP(Problem& p, Report& report) {
  static const Layout kMaxRaise(
      R"L("0", "THE MAX RAISE IS MORE THAN HEIGHT OF THE BEAM MINUS THE TOP CLEARANCE")L");
  static const Layout kFciZero(R"L(" FCI EQUALS ZERO")L");
  static const Layout kFcZero(R"L(" FC EQUALS ZERO")L");
  Deck& deck = p.deck;
  Prestress& ps = p.ps;

  ps.GAMMAS = deck.LOWLAX == 1 ? 0.28f : 0.40f;
  ps.BETA1 = 0.85f - 0.05f * (deck.FC - 4.0f);
  ps.ASTRP = deck.STRPSIZE == 4 ? 0.20f : deck.STRPSIZE == 6 ? 0.44f : 0.31f;
  if (p.STATUS == READ_REJECTED || p.STATUS == READ_LOSSES_DIFFER) return false;

  COUNT(deck, report, p.STATUS);
  if (p.STATUS == READ_REJECTED) return false;
  LLOAD(deck, p.ll);
  if (deck.TYPE == 0) {
    PROP(deck, p.sec, report, p.STATUS);
    if (p.STATUS == READ_REJECTED) return false;
  } else {
    BEAMDIMS(deck);
    BEAMPROPS(deck.TYPE, p.sec);
  }
  // From here on WF is the slab width expressed in beam concrete.
  deck.WF = deck.WF * deck.ESLAB / deck.EBEAM;
  // A raise larger than the beam allows is taken as measured from the top.
  if (deck.MAXRAISE > deck.DB - deck.TCL) {
    deck.MAXRAISE = deck.DB - deck.MAXRAISE;
    if (deck.MAXRAISE > deck.DB - deck.TCL) {
      report.write(kMaxRaise);
      return false;
    }
  }
  MSS(deck, p.sec, p.ll, p.le, report);
  // Every station carries all the top strands.
  p.pat.NTOPST.fill(deck.NST);
  p.PAGES = 1;

  ps.SIT = deck.SIT;
  ps.SFB = deck.SFB;
  ps.SIB = 0.6f * deck.FCI;
  if (!(ps.SIB > 0.0f)) {
    report.write(kFciZero);
    return false;
  }
  ps.SFT = 0.4f * deck.FC;
  if (!(ps.SFT > 0.0f)) {
    report.write(kFcZero);
    return false;
  }
  ps.NRAISED = 0;
  p.PSTATUS = PATTERN_UNSET;
  ps.NSPREV = 0;
  return true;
}
