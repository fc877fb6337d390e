#include "design/design.h"
#include "driver/setup.h"
#include "pattern/analys.h"
#include "prestress/loss.h"
#include "prestress/numstr.h"
#include "report/arrang.h"
#include "report/prres.h"
#include "report/taplot.h"
#include "strength/deflec.h"
#include "strength/prstrs.h"
#include "strength/ultmom.h"

namespace {

// The driver's own message when a problem cannot be completed.
void no_solution(Report& report) {
  static const Layout kNoSolution(R"L(" NO SOLUTION POSSIBLE")L");
  report.write(kNoSolution);
}

// Change of the final eccentricity from the bearing to the beam end, by the
// slope between the first two stations; zero when XDIST was not given.
float end_change(const Deck& deck, const Pattern& pat) {
  if (deck.XDIST == 0.0001f) return 0.0f;
  return (pat.EFIN(2) - pat.EFIN(1)) * deck.XDIST / (0.05f * deck.LENGTH);
}

// Hold-down point measured from midspan, ft.
float hold_down_distance(const Deck& deck, const Pattern& pat) {
  return static_cast<float>(NSTATIONS - pat.IHD) * deck.LENGTH / 20.0f;
}

// Analysis branch. Returns false when the problem is abandoned.
bool analysis_branch(Problem& p, Report& report) {
  Deck& deck = p.deck;
  Pattern& pat = p.pat;
  if (!ANALYS(deck, p.sec, p.le, p.ps, pat, report, p.PSTATUS)) return false;
  pat.DEXT = end_change(deck, pat);
  pat.EDIF = pat.EFIN(NSTATIONS) - pat.EFIN(1) + pat.DEXT;
  if (deck.DRAPED != 1) pat.EDIF = 0.0f;
  pat.EBOND(1) = pat.EFIN(1) - pat.DEXT;
  pat.NSEDIF = p.ps.NSTOT * pat.EDIF;
  if (deck.DRAPED == 1) pat.HDIST = hold_down_distance(deck, pat);
  if (deck.HOLDDOWN == 0.0f) deck.HOLDDOWN = 0.5f;
  return true;
}

enum class Branch { Go, Restart, Abandon };

// What a pass hands on to the pattern design: the strand count and the
// pattern data of the deck that the routines of the pass may change. When a
// pass restarted for two more strands gets all of these exactly as the pass
// before had them, it would compute the same and ask again, for ever.
struct PassInputs {
  int NSUSED = -1;
  int NRAISED = 0;
  Rows<int> NDEB1, NDEB2, NDRAPE;
  Rows<float> DEBLEN1, DEBLEN2;
  float HOLDDOWN = 0;

  static PassInputs of(const Deck& deck, const Prestress& ps) {
    PassInputs in;
    in.NSUSED = ps.NSUSED;
    in.NRAISED = ps.NRAISED;
    in.NDEB1 = deck.NDEB1;
    in.NDEB2 = deck.NDEB2;
    in.NDRAPE = deck.NDRAPE;
    in.DEBLEN1 = deck.DEBLEN1;
    in.DEBLEN2 = deck.DEBLEN2;
    in.HOLDDOWN = deck.HOLDDOWN;
    return in;
  }
  bool operator==(const PassInputs& o) const {
    if (NSUSED != o.NSUSED || NRAISED != o.NRAISED || HOLDDOWN != o.HOLDDOWN) return false;
    for (int r = 1; r <= NROWMAX; ++r)
      if (NDEB1(r) != o.NDEB1(r) || NDEB2(r) != o.NDEB2(r) || NDRAPE(r) != o.NDRAPE(r) ||
          DEBLEN1(r) != o.DEBLEN1(r) || DEBLEN2(r) != o.DEBLEN2(r))
        return false;
    return true;
  }
};

// Design branch.
Branch design_branch(Problem& p, Report& report) {
  Deck& deck = p.deck;
  Prestress& ps = p.ps;
  Pattern& pat = p.pat;
  p.PSTATUS = PATTERN_UNSET;
  for (int r = 1; r <= pat.NROWS; ++r) pat.NDRSAVE(r) = deck.NDRAPE(r);
  DESIGN(deck, p.sec, p.le, ps, pat, report, p.PSTATUS);
  if (p.PSTATUS == PATTERN_MORE_STRANDS) {
    ps.KLOSS = 0;
    return Branch::Restart;
  }
  if (deck.DRAPED == 1) pat.HDIST = hold_down_distance(deck, pat);
  if (deck.DEBOND == 1) {
    // Midspan is not examined by the debonding search: its limits,
    // eccentricities and counts are those of the strand selection.
    pat.HDIST = 0.0f;
    EccLimits& lim = pat.LIM;
    lim.EMXSIB(NSTATIONS) = ps.ESIB;
    lim.EMXSIT(NSTATIONS) = ps.ESIT;
    lim.EMNSFT(NSTATIONS) = ps.ESFT;
    lim.EMNSFB(NSTATIONS) = ps.ESFB;
    lim.EMAX(NSTATIONS) = ps.ESIB < ps.ESIT ? ps.ESIB : ps.ESIT;
    lim.EMIN(NSTATIONS) = ps.ESFT > ps.ESFB ? ps.ESFT : ps.ESFB;
    pat.EFIN(NSTATIONS) = ps.ECL;
    pat.EDEV(NSTATIONS) = ps.ECL;
    pat.EINI(NSTATIONS) = ps.ECL;
    float nbot = ps.NSTOT - static_cast<float>(deck.NST);
    pat.NBOTI(NSTATIONS) = pat.NBOTF(NSTATIONS) = pat.NBOTD(NSTATIONS) = nbot;
    pat.NTOPI(NSTATIONS) = pat.NTOPF(NSTATIONS) = pat.NTOPD(NSTATIONS) = static_cast<float>(deck.NST);
  }
  pat.DEXT = end_change(deck, pat);
  pat.EBOND(1) = pat.EFIN(1) - pat.DEXT;
  pat.EDIF = pat.EFIN(NSTATIONS) - pat.EFIN(1) + pat.DEXT;
  if (deck.DEBOND != 1) pat.NSEDIF = ps.NSTOT * pat.EDIF;
  if (p.PSTATUS == PATTERN_NO_DESIGN) {
    no_solution(report);
    return Branch::Abandon;
  }
  return Branch::Go;
}

// Stress after the initial loss of a strand pulled to `ratio` x `fpu`: the
// given initial loss, or 10 percent assumed when the losses are computed.
float initial_stress(float ratio, float fpu, float initial_loss, float additional_loss) {
  float f = ratio * fpu;
  if (initial_loss != 0.0f) f = f * (1.0f - initial_loss / 100.0f);
  if (additional_loss == 0.0f && initial_loss == 0.0f) f = 0.9f * f;
  return f;
}

}  // namespace

void PASS(Problem& p, Report& report) {
  Deck& deck = p.deck;
  Section& sec = p.sec;
  Prestress& ps = p.ps;
  Pattern& pat = p.pat;
  Results& res = p.res;
  PassInputs previous;

  for (;;) {
    // 1-3. Initial prestress per strand; losses start again.
    ps.FSIB = initial_stress(deck.RBFPU, deck.BFPU, deck.IBLOSS, deck.ADDBLOSS);
    ps.PBI = ps.FSIB * deck.ASB;
    ps.FSIT = initial_stress(deck.RTFPU, deck.TFPU, deck.ITLOSS, deck.ADDTLOSS);
    ps.PTI = ps.FSIT * deck.AST;
    ps.INILB = ps.INILT = ps.ADDLB = ps.ADDLT = 0.0f;
    ps.KLOSS = 0;
    if (deck.NST == 0) deck.ITLOSS = deck.ADDTLOSS = 0.0f;

    // 4. Losses and strand count settle together.
    bool restart = false;
    for (;;) {
      LOSS(deck, sec, p.le, pat, ps);
      NUMSTR(deck, sec, p.ll, p.le, ps, pat, res, report, p.PSTATUS, p.STATUS);
      if (p.STATUS == COUNT_NO_SOLUTION) return;
      if (p.STATUS == COUNT_RAISED) {
        restart = true;
        break;
      }
      if (deck.ADDBLOSS != 0.0f && ps.KLOSS != 0) break;
      if (ps.KLOSS >= 3) break;
      ps.KLOSS = ps.KLOSS + 1;
    }
    if (restart) continue;

    // 5-6. Strands at the stations; mean strand area and stresses.
    for (int s = 1; s <= NSTATIONS; ++s) {
      pat.NTOPR(s) = static_cast<float>(pat.NTOPST(s));
      pat.NBOTR(s) = static_cast<float>(pat.NBOTS(s));
      pat.NTOPD(s) = static_cast<float>(pat.NTOPST(s));
      pat.NBOTD(s) = static_cast<float>(pat.NBOTS(s));
    }
    int nb = pat.NBOTS(NSTATIONS);
    ps.AVGAS = (deck.AST * static_cast<float>(deck.NST) + deck.ASB * static_cast<float>(nb)) /
               static_cast<float>(nb + deck.NST);
    ps.FSI = ps.PMEANI / ps.AVGAS;
    ps.FSE = ps.PMEANF / ps.AVGAS;

    // 7-8. Midspan ultimate moment.
    ULTMOM(NSTATIONS, deck, sec, p.le, ps, UltInputs{pat.NBOTD, pat.NTOPD, pat.NBOTR, pat.NTOPR, pat.EFIN},
           res);
    if (deck.NST == 0) ps.INILT = ps.FINLT = ps.ADDLT = 0.0f;
    ps.STPI = sec.ST / ps.PMEANI;
    ps.SBPI = sec.SB / ps.PMEANI;
    // A request for two more strands that the strand count could not meet
    // (it fell back to the most the stresses allow) would be repeated for
    // ever: the design cannot be completed.
    PassInputs inputs = PassInputs::of(deck, ps);
    if (p.PSTATUS == PATTERN_MORE_STRANDS && inputs == previous) {
      no_solution(report);
      return;
    }
    previous = inputs;
    ps.NSPREV = ps.NSUSED;

    // 9. Transfer lengths f d / 3 inches (here in feet) at the mean strand
    // stress after initial and after all losses, and the development length
    // (fpsu - 2/3 fse) d, which keeps its first pass's value.
    ps.ITLEN = ps.FSI * deck.DIAM / 36.0f;
    if (deck.ITLENGTH != 0.0f) ps.ITLEN = deck.ITLENGTH;
    ps.FTLEN = ps.FSE * deck.DIAM / 36.0f;
    if (deck.FTLENGTH != 0.0f) ps.FTLEN = deck.FTLENGTH;
    ps.DLCALC = (res.FPSU - 0.6666667f * ps.FSE) * deck.DIAM / 12.0f;
    if (deck.DLENGTH == 0.0f) deck.DLENGTH = ps.DLCALC;

    // 10. The pattern: analysis or design.
    if (deck.ANALYSIS != 0) {
      if (!analysis_branch(p, report)) return;
    } else {
      Branch b = design_branch(p, report);
      if (b == Branch::Abandon) return;
      if (b == Branch::Restart) continue;
    }

    // 11. Stresses, strength and the results page; a design short of
    // ultimate moment is done again with two more strands.
    PRSTRS(deck, sec, p.le, ps, pat, res);
    RESULTS(deck, sec, p.le, ps, pat, res);
    PRRES(deck, sec, ps, pat, res, report, p.PSTATUS, p.STATUS);
    if (p.STATUS == RESULTS_REDO) continue;

    // 12-14. The last pages.
    DEFLEC(deck, sec, p.ll, p.le, ps, pat, res, report);
    TAPLOT(deck, ps, pat, p.PLOTLN, report);
    ARRANG(deck, pat, p.PLOTLN, report);
    ARRANG1(deck, pat, p.PLOTLN, report);
    ARRANG2(deck, ps, pat, res, report);
    p.PAGES = 2;
    return;
  }
}
