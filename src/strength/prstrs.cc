// Fibre stresses of the final strand pattern at the stations (ksi,
// compression positive): the prestress alone at release, release with the
// beam's own weight, and final under all loads after all losses. The release
// state counts the strands effective within the initial transfer length, the
// final state those within the final transfer length.
#include "strength/prstrs.h"

void PRSTRS(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
            const Pattern& pat, Results& res) {
  // Jacking-force eccentricity, one of six copies: its own float order shows in printed digits.
  // Jacking stress of a top strand over that of a bottom strand: the weight
  // of a top strand's area in the jacking-force centroid.
  const float R = (deck.RTFPU * deck.TFPU) / (deck.BFPU * deck.RBFPU);
  ps.ETOP = (sec.YB - deck.DB) + deck.TCL;

  for (int i = 1; i <= NSTATIONS; ++i) {
    res.ETOPST(i) = ps.ETOP;

    // Eccentricity of the bottom strands alone, out of the eccentricity of
    // the jacking-force centroid of all strands. Where no bottom strand is
    // effective there is no bottom force and no bottom eccentricity.
    float EBOTST = 0.0f;
    if (pat.NBOTF(i) != 0.0f)
      EBOTST = (pat.EFIN(i) * (pat.NBOTF(i) * deck.ASB + pat.NTOPF(i) * deck.AST * R) -
                res.ETOPST(i) * pat.NTOPF(i) * deck.AST * R) /
               (pat.NBOTF(i) * deck.ASB);
    res.EBOTST(i) = EBOTST;
    float EBI = 0.0f;
    if (pat.NBOTI(i) != 0.0f)
      EBI = (pat.EINI(i) * (pat.NBOTI(i) * deck.ASB + pat.NTOPI(i) * deck.AST * R) -
             res.ETOPST(i) * pat.NTOPI(i) * deck.AST * R) /
            (pat.NBOTI(i) * deck.ASB);

    // Moments of the strand forces about the beam centroid, kip-in.
    const float MBF = pat.NBOTF(i) * ps.PBI * EBOTST;
    const float MTF = pat.NTOPF(i) * ps.PTI * res.ETOPST(i);
    const float MBI = pat.NBOTI(i) * ps.PBI * EBI;
    const float MTI = pat.NTOPI(i) * ps.PTI * res.ETOPST(i);

    res.FPTOP(i) = pat.NBOTI(i) * ps.PBI / sec.A + pat.NTOPI(i) * ps.PTI / sec.A - MBI / sec.ST -
                   MTI / sec.ST;
    res.FPBOT(i) = pat.NBOTI(i) * ps.PBI / sec.A + pat.NTOPI(i) * ps.PTI / sec.A + MBI / sec.SB +
                   MTI / sec.SB;

    res.FITOP(i) = res.FPTOP(i) + le.FTBEAM(i);
    res.FIBOT(i) = res.FPBOT(i) + le.FBBEAM(i);

    // Final: bottom and top strands each keep their own share of the
    // initial prestress.
    res.FFTOP(i) = (pat.NTOPF(i) * ps.PTI / sec.A - MTF / sec.ST) * ps.RATT +
                   (pat.NBOTF(i) * ps.PBI / sec.A - MBF / sec.ST) * ps.RATB + le.FTTOTAL(i);
    res.FFBOT(i) = (pat.NTOPF(i) * ps.PTI / sec.A + MTF / sec.SB) * ps.RATT +
                   (pat.NBOTF(i) * ps.PBI / sec.A + MBF / sec.SB) * ps.RATB + le.FBTOTAL(i);
  }
}
