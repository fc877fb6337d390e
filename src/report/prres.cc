// The results page: beam properties, the strand and miscellaneous data line,
// the table of ultimate moments, shears, stirrup spacing, stresses and strand
// counts at the 11 stations, the strength warnings of an analysis and the
// note on the end-zone stirrups.
#include "report/prres.h"

#include "io/numeric.h"

namespace {

// End-zone stirrups: how many locations of two size-5 (0.62 sq in) or two
// size-6 (0.88 sq in) bars provide ASE within a quarter of the depth from the
// top of the beam to the prestress force at the end, and their spacing with
// 2 in of clear cover from the end of the beam.
void end_zone_note(const Section& sec, const Prestress& ps, const Pattern& pat, Results& res,
                   Report& report) {
  static const Layout kBoth(
      R"L(/, "0", "* - FOR ""ASE"" REQUIREMENTS WITHIN A MAXIMUM ", "DISTANCE OF ", F7.3, """", " (D/4)", " FROM THE END OF BEAM USE ", "EITHER", /, 9X, I2, " LOCATIONS OF 2-#5 STIRRUPS AT A MAXIMUM SPACING OF ", F7.3, """", " OR", /, 9X, I2, " LOCATIONS OF 2-#6 STIRRUPS AT A MAXIMUM SPACING OF ", F7.3, """", "  USING 2", """", " CL. FROM END OF BEAM")L");
  static const Layout kSize5(
      R"L(/, "0", "* - FOR ""ASE"" REQUIREMENTS WITHIN A MAXIMUM ", "DISTANCE OF ", F7.3, """", " (D/4)", " FROM THE END OF BEAM USE ", /, 9X, I2, " LOCATIONS OF 2-#5 STIRRUPS AT A MAXIMUM SPACING OF ", F7.3, """", "  USING 2", """", " CL. FROM END OF BEAM")L");
  static const Layout kMet(R"L(/, "0", "* - ""ASE"" REQUIREMENTS ARE MET USING THIS ", "SPACING")L");

  const float D4 = (sec.YT + pat.EBOND(1)) * 0.25f;
  const int p = ITRUNC(ps.ASE / 0.62f + 1.0f);
  const int q = ITRUNC(ps.ASE / 0.88f + 1.0f);
  res.D4 = D4, res.EZP = p, res.EZQ = q;
  res.EZSP = res.EZSQ = 0.0f;
  if (p > 1) res.EZSP = (D4 - 2.0f) / static_cast<float>(p - 1);
  if (q > 1) res.EZSQ = (D4 - 2.0f) / static_cast<float>(q - 1);
  if (p > 1 && q > 1) {
    report.write(kBoth, D4, p, res.EZSP, q, res.EZSQ);
  } else if (p > 1) {
    report.write(kSize5, D4, p, res.EZSP);
  } else {
    report.write(kMet);
  }
}

}  // namespace

void PRRES(Deck& deck, const Section& sec, Prestress& ps, Pattern& pat, Results& res,
           Report& report, int& PSTATUS, int& STATUS) {
  STATUS = RESULTS_PRINTED;
  // A design whose furnished ultimate moment falls short is done again with
  // more strands and the draped strands as they were before the design.
  if (deck.ANALYSIS == 0 && res.MUSHORT == 1) {
    PSTATUS = PATTERN_MORE_STRANDS;
    ps.KLOSS = 1;
    for (int r = 1; r <= pat.NROWS && r <= NROWMAX; ++r) deck.NDRAPE(r) = pat.NDRSAVE(r);
    STATUS = RESULTS_REDO;
    return;
  }

  static const Layout kProps(
      R"L("1", 58X, "BEAM PROPERTIES", /, 3X, "*  *  *  *  * NON-COMPOSITE BEAM PROPERTIES *  *  *  *  *  *  *  *  *  *  *  *  *  COMPOSITE BEAM PROPERTIES  *  *  *  *  *  *  *", /, 6X, "I        YT       YB       ST       SB        A       W    *      I        YT       YB       ST       SB        A        QS", /, 1X, F9.1, 2F9.3, 2F9.1, F10.2, F7.3, "  *", F10.1, 2F9.3, 2F9.1, 2F10.2)L");
  report.write(kProps, sec.I, sec.YT, sec.YB, sec.ST, sec.SB, sec.A, sec.W, sec.IC, sec.YTC,
               sec.YBC, sec.STC, sec.SBC, sec.AC, sec.QS);

  static const Layout kStrands(
      R"L("0", /, 55X, "STRAND AND MISC. DATA", /, " ", "MAX # STRDS * ACT # STRDS * MIN # STRDS * E @ C.L. * E @ END *  PS  *  ASE  *  NS(EACT-EEND) *  BPI   *  BPF   *  TPI   *  TPF  ", /, ",", 4X, I2, 12X, I2, 12X, I2, 8X, F7.3, 3X, F7.3, F8.2, "%", F6.2, 6X, F8.3, 4X, F10.3, F9.3, 2(F9.3))L");
  report.write(kStrands, ps.NSMAX, ps.NSUSED, ps.NSMIN, ps.ECL, pat.EBOND(1), ps.PS, ps.ASE,
               pat.NSEDIF, ps.PBTOT, ps.BPF, ps.PTTOT, ps.TPF);

  static const Layout kTitle(
      R"L("0", /, 15X, "         MOMENTS(K-FT.) AND SHEARS(KIPS), STIRRUP SPACING, STRESSES(KSI) AT SPAN TWENTIETH POINTS")L");
  static const Layout kColumns(
      R"L(7X, "LOADS", 13X, "BRNG    0.05 L    0.10 L    0.15 L    0.20 L    0.25 L    0.30 L    0.35 L    0.40 L    0.45 L    0.50 L")L");
  report.write(kTitle);
  report.write(kColumns);

  static const Layout kMureq(R"L("0", "ULT. MOMENT REQD.   ", 11F10.3)L");
  static const Layout kMufurn(R"L("0", "ULT. MOMENT FURN.   ", 11F10.3)L");
  report.write(kMureq, res.MUREQ);
  report.write(kMufurn, res.MUFURN);

  if (deck.ANALYSIS == 1 && res.MUSHORT == 1) {
    static const Layout kShort(
        R"L("0", "**** ULTIMATE MOMENT FURNISHED IS LESS THAN ULTIMATE MOMENT REQUIRED SOMEWHERE ALONG THE BEAM", /, "           *** ADD MORE STRANDS ***")L");
    report.write(kShort);
  }

  // The furnished moment must reach 1.2 times the cracking moment.
  for (int s = 1; s <= NSTATIONS; ++s) res.MCR(s) = 1.2f * res.MCR(s);
  static const Layout kMcr(R"L("0", "1.2*CRACKING MOMENT ", 11F10.3)L");
  report.write(kMcr, res.MCR);

  if (deck.ANALYSIS == 1 && res.MUFURN(NSTATIONS) < res.MCR(NSTATIONS)) {
    static const Layout kCrack(
        R"L("0", "**** ULTIMATE MOMENT FURNISHED IS LESS THAN 1.2*CRACKING MOMENT AT CENTER OF BEAM", /, "*** ADD MORE STRANDS ***")L");
    report.write(kCrack);
  }

  static const Layout kDna(R"L("0", "DIST. TO N.A.(IN.)  ", 11F10.3)L");
  static const Layout kRatmax(R"L("0", "MAX STEEL RATIO     ", 11F10.3)L");
  static const Layout kVucomp(R"L("0", "ULT. COMP. SHEAR    ", 11F10.3)L");
  static const Layout kVutot(R"L("0", "ULT. TOTAL SHEAR    ", 11F10.3)L");
  static const Layout kVbcap(R"L("0", "BEAM SHEAR CAPACITY ", 11F10.3)L");
  static const Layout kAvmin(R"L("0", "MIN. STIRRUP AREA   ", 11F10.3)L");
  report.write(kDna, res.DNA);
  report.write(kRatmax, res.RATMAX);
  report.write(kVucomp, res.VUCOMP);
  report.write(kVutot, res.VUTOT);
  report.write(kVbcap, res.VBCAP);
  report.write(kAvmin, res.AVMIN);

  // Spacing of size-5 or size-4 stirrups; none is printed for size 6. The
  // mark after the bearing value refers to the end-zone note.
  static const Layout kStrp5(R"L("0", "STRP.(#5) SPAC.(IN.)", F10.3, "*", F9.3, 9F10.3)L");
  static const Layout kStrp4(R"L("0", "STRP.(#4) SPAC.(IN.)", F10.3, "*", F9.3, 9F10.3)L");
  if (ps.ASTRP == 0.31f) {
    report.write(kStrp5, res.SSTRP);
  } else if (ps.ASTRP == 0.20f) {
    report.write(kStrp4, res.SSTRP);
  }

  static const Layout kFptop(R"L("0", "PRESTRESS STRESS TOP", 11F10.3)L");
  static const Layout kBot(R"L("0", 17X, "BOT", 11F10.3)L");
  static const Layout kFitop(R"L("0", "INITIAL STRESSES TOP", 11F10.3)L");
  static const Layout kFftop(R"L("0", "FINAL STRESSES   TOP", 11F10.3)L");
  report.write(kFptop, res.FPTOP);
  report.write(kBot, res.FPBOT);
  report.write(kFitop, res.FITOP);
  report.write(kBot, res.FIBOT);
  report.write(kFftop, res.FFTOP);
  report.write(kBot, res.FFBOT);

  static const Layout kNtopf(R"L("0", "FINAL # TOP STRANDS ", 11F10.3)L");
  static const Layout kNbotf(R"L("0", "FINAL # BOT STRANDS ", 11F10.3)L");
  static const Layout kNtopd(R"L("0", "DEVELOP. # TOP STRDS", 11F10.3)L");
  static const Layout kNbotd(R"L("0", "DEVELOP. # BOT STRDS", 11F10.3)L");
  report.write(kNtopf, pat.NTOPF);
  report.write(kNbotf, pat.NBOTF);
  report.write(kNtopd, pat.NTOPD);
  report.write(kNbotd, pat.NBOTD);

  end_zone_note(sec, ps, pat, res, report);
}
