// The steps the debonding and the draping search share: the step counts of
// the three lengths and the evaluation and test of one station.
#include "design/design_state.h"
#include "pattern/check.h"

namespace {

// The three lengths a design can find too long for ten 0.05 L steps.
enum class TooLong { Final, Initial, Development };

// Prints the message of a length too long; the design then has no result.
bool length_too_long(Report& report, TooLong which) {
  static const Layout kFinal(R"L(" FINAL TRANSFER LENGTH IS TO LONG")L");
  static const Layout kInitial(R"L(" INITIAL TRANSFER LENGTH IS TO LONG")L");
  static const Layout kDevelopment(R"L(" DEVELOPMENT LENGTH TO LONG")L");
  switch (which) {
    case TooLong::Final: report.write(kFinal); break;
    case TooLong::Initial: report.write(kInitial); break;
    case TooLong::Development: report.write(kDevelopment); break;
  }
  return false;
}

// A step count taken: false, after the message, when its length is too long.
bool counted(Report& report, int steps, TooLong which) {
  return steps != STEPS_TOO_LONG || length_too_long(report, which);
}

// KDL2 covers twice the development length when strands are debonded (a
// debonded strand develops over twice the length), else it equals KDL.
int kdl2(const DesignCall& d) {
  if (d.w.ANYDEB == 1) return STEPCOUNT(2.0f * d.deck.DLENGTH, d.deck.LENGTH);
  return d.w.KDL;
}

}  // namespace

bool STEPS_DEBOND(DesignCall& d) {
  DesignWork& w = d.w;
  const float L = d.deck.LENGTH;
  return counted(d.report, w.KFT = STEPCOUNT(d.ps.FTLEN, L), TooLong::Final) &&
         counted(d.report, w.KDL = STEPCOUNT(d.deck.DLENGTH, L), TooLong::Development) &&
         counted(d.report, w.KDL2 = kdl2(d), TooLong::Development) &&
         counted(d.report, w.KIT = STEPCOUNT(d.ps.ITLEN, L), TooLong::Initial);
}

bool STEPS_DRAPE(DesignCall& d) {
  DesignWork& w = d.w;
  const float L = d.deck.LENGTH;
  return counted(d.report, w.KFT = STEPCOUNT(d.ps.FTLEN, L), TooLong::Final) &&
         counted(d.report, w.KIT = STEPCOUNT(d.ps.ITLEN, L), TooLong::Initial) &&
         counted(d.report, w.KDL = STEPCOUNT(d.deck.DLENGTH, L), TooLong::Development) &&
         counted(d.report, w.KDL2 = kdl2(d), TooLong::Development);
}

void EVALUATE(DesignCall& d, int s, bool allDev) {
  const Deck& deck = d.deck;
  Pattern& pat = d.pat;
  DesignWork& w = d.w;
  const int NROWS = pat.NROWS;
  // Top strands act at DB - TCL above the bottom.
  const float YTOP = deck.DB - deck.TCL;

  // Developed strand areas: their count, first moment about the bottom and
  // eccentricity.
  const int tFirst = allDev ? 1 : s;
  const int tLast = allDev ? NSTATIONS : s;
  for (int t = tFirst; t <= tLast; ++t) {
    float nb = 0.0f;
    float ay = 0.0f;
    for (int r = 1; r <= NROWS; ++r) {
      nb = nb + w.NTOTD(r, t);
      ay = ay + ((w.NTOTD(r, t) - w.NDRD(r, t)) * pat.YSTR(r, t) + w.NDRD(r, t) * pat.YDRP(r, t)) *
                    deck.ASB;
    }
    pat.NBOTD(t) = nb;
    w.AYDEVB(t) = ay;
    pat.AYDEV(t) = pat.NTOPD(t) * YTOP * deck.AST + w.AYDEVB(t);
    pat.EDEV(t) = d.sec.YB - pat.AYDEV(t) / (pat.NTOPD(t) * deck.AST + pat.NBOTD(t) * deck.ASB);
  }

  // Jacking-force eccentricity, one of six copies: its own float order shows in printed digits.
  // Final and initial prestress: the centroid of the jacking forces, bottom
  // strands weighted RBFPU BFPU ASB, top strands RTFPU TFPU AST. A row's
  // straight strands lie at YSTR, its effective draped strands at YDRP.
  auto rowMoment = [&](float ntot, float ndr, int r) {
    return ((ntot - ndr) * pat.YSTR(r, s) + ndr * pat.YDRP(r, s)) * deck.ASB;
  };
  float nbf = 0.0f, fyf = 0.0f;
  float nbi = 0.0f, fyi = 0.0f;
  for (int r = 1; r <= NROWS; ++r) {
    nbf = nbf + pat.NTOTF(r, s);
    fyf = fyf + rowMoment(pat.NTOTF(r, s), w.NDRF(r, s), r);
    nbi = nbi + w.NTOTI(r, s);
    fyi = fyi + rowMoment(w.NTOTI(r, s), w.NDRI(r, s), r);
  }
  pat.NBOTF(s) = nbf;
  w.FYFIN(s) =
      fyf * deck.BFPU * deck.RBFPU + pat.NTOPF(s) * YTOP * deck.AST * deck.TFPU * deck.RTFPU;
  pat.EFIN(s) = d.sec.YB - w.FYFIN(s) / (pat.NTOPF(s) * deck.AST * deck.RTFPU * deck.TFPU +
                                          pat.NBOTF(s) * deck.ASB * deck.BFPU * deck.RBFPU);
  pat.NBOTI(s) = nbi;
  w.FYINI(s) =
      fyi * deck.BFPU * deck.RBFPU + pat.NTOPI(s) * YTOP * deck.AST * deck.TFPU * deck.RTFPU;
  pat.EINI(s) = d.sec.YB - w.FYINI(s) / (pat.NTOPI(s) * deck.AST * deck.RTFPU * deck.TFPU +
                                          pat.NBOTI(s) * deck.ASB * deck.BFPU * deck.RBFPU);

  CHECK(s, CheckCounts{pat.NBOTF, pat.NTOPF, pat.NBOTI, pat.NTOPI}, d.deck, d.sec, d.le, d.ps,
        pat.LIM);
}

// The bearing station is judged by its ordinary test like every other
// station.
bool PASSES_DEBOND(const Pattern& pat, int s) {
  const bool fails = pat.EINI(s) > pat.LIM.EMAX(s) || pat.EFIN(s) < pat.LIM.EMIN(s);
  return !fails;
}

bool PASSES_DRAPE(const Pattern& pat, int s) {
  return pat.EINI(s) < pat.LIM.EMAX(s) && pat.EFIN(s) > pat.LIM.EMIN(s);
}
