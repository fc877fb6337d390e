// Ultimate flexural capacity of the composite section at a station, with the
// strand stress at ultimate, the depth of the compression block and the
// cracking moment; or the smallest bottom-strand count whose midspan
// capacity reaches 1.2 times the cracking moment. Inches, sq in, ksi,
// moments in kip-in (the station moments in kip-ft are multiplied by 12).
#include "strength/ultmom.h"

#include <cmath>

namespace {

// One trial of the strength count: NS bottom strands placed from the bottom
// row up, with the depth of their centroid and the cracking moment they give.
struct Trial {
  float DSTRAND;  // top of slab to the centroid of all strands, in
  float MCR12;    // 1.2 times the cracking moment at midspan, kip-in
  float AS;       // area of all strands, sq in
};

Trial strength_trial(int NS, const Deck& deck, const Section& sec, const LoadEffects& le,
                     const Prestress& ps, float FRS) {
  const float NSf = static_cast<float>(NS);
  const float NST = static_cast<float>(deck.NST);

  // First moment of the bottom strand areas about the beam bottom.
  float SUMAY = 0.0f;
  int left = NS;
  for (int k = 1; k <= NROWMAX && left > 0; ++k) {
    const int n = deck.NSROW(k) < left ? deck.NSROW(k) : left;
    SUMAY = SUMAY + static_cast<float>(n) * deck.ASB * deck.YROW(k);
    left -= n;
  }

  Trial t;
  t.DSTRAND = (deck.DB + deck.TF + deck.DF) -
              ((sec.YB - ps.ETOP) * deck.AST * NST + SUMAY) / (NSf * deck.ASB + NST * deck.AST);
  // Jacking-force eccentricity, one of six copies: its own float order shows in printed digits.
  // Eccentricity of the jacking forces.
  const float E = sec.YB - (SUMAY * deck.BFPU * deck.RBFPU +
                            NST * deck.AST * deck.TFPU * deck.RTFPU * (sec.YB - ps.ETOP)) /
                               (NST * deck.AST * deck.TFPU * deck.RTFPU +
                                NSf * deck.ASB * deck.BFPU * deck.RBFPU);
  // Final prestress and the cracking moment of the composite section.
  const float PE = NSf * ps.PBI * ps.RATB + NST * ps.PTI * ps.RATT;
  t.MCR12 = 1.2f * ((PE / sec.A + PE * E / sec.SB) * sec.SBC + FRS -
                    le.MNCTOT(NSTATIONS) * 12.0f * (sec.SBC / sec.SB - 1.0f));
  t.AS = NSf * deck.ASB + NST * deck.AST;
  return t;
}

// Width of the web part of a flanged compression zone: the beam's top
// flange, or its web when the block reaches below the flange.
float web_width(const Deck& deck, float a) {
  return deck.TF + deck.DF + deck.HT < a ? deck.WS : deck.WT;
}

// Moment of the modulus of rupture on the composite bottom fibre, kip-in.
float rupture_moment(const Deck& deck, const Section& sec) {
  // Modulus of rupture, ksi.
  const float FR = 7.5f * std::sqrt(deck.FC * 1000.0f) / 1000.0f;
  return FR * sec.SBC;
}

}  // namespace

void ULTMOM(int s, const Deck& deck, const Section& sec, const LoadEffects& le,
            const Prestress& ps, const UltInputs& in, Results& res) {
  const float FC = deck.FC;
  const float BETA1 = ps.BETA1;
  const float WF = deck.WF;
  const float TF = deck.TF;

  // Capacity at the reinforcement limit, per unit of b d^2.
  const float C1 = (0.36f * BETA1 - 0.08f * (BETA1 * BETA1)) * FC;
  const float FRS = rupture_moment(deck, sec);

  const float NBOTD = in.NBOTD(s), NTOPD = in.NTOPD(s);
  const float D = ps.DSTRAND;
  // Strand area effective at the station and its ratio to the slab.
  const float AS = NBOTD * deck.ASB + NTOPD * deck.AST;
  const float RHO = AS / (D * WF);
  const float FPU = (deck.BFPU * NBOTD * deck.ASB + deck.TFPU * NTOPD * deck.AST) / AS;
  const float G = (ps.GAMMAS / BETA1) * FPU / FC;
  res.FPSU = FPU * (1.0f - G * RHO);
  res.OMEGA = res.FPSU * RHO / FC;
  const float a = AS * res.FPSU / (0.85f * FC * WF);

  // Effective prestress after all losses and the cracking moment.
  const float PE = (deck.RBFPU * deck.BFPU - ps.INILB - ps.ADDLB) * deck.ASB * in.NBOTR(s) +
                   (deck.RTFPU * deck.TFPU - ps.INILT - ps.ADDLT) * deck.AST * in.NTOPR(s);
  res.MCR(s) = (PE / sec.A + PE * in.EFIN(s) / sec.SB) * sec.SBC + FRS -
               le.MNCTOT(s) * 12.0f * (sec.SBC / sec.SB - 1.0f);

  float BP;         // width of the compression zone used by the limit
  float FM = 0.0f;  // moment of the flange overhangs, kip-in
  if (!(a > TF)) {
    res.OMFAC = 1.0f - 0.6f * res.OMEGA;
    res.MUF = AS * res.FPSU * res.OMFAC * D;
    BP = WF;
  } else {
    BP = web_width(deck, a);
    // Overhangs of the slab (slab thickness only) carry FF; the rest of
    // the strands balance the web part.
    const float FF = 0.85f * FC * (WF - BP) * TF;
    const float ASF = FF / res.FPSU;
    const float ASR = AS - ASF;
    res.OMEGA = ASR * res.FPSU / (BP * D * FC);
    res.OMFAC = 1.0f - 0.6f * res.OMEGA;
    FM = FF * (D - sec.HTF);
    res.MUF = res.FPSU * ASR * res.OMFAC * D + FM;
  }
  // Over-reinforced: the capacity of the concrete governs.
  if (res.OMEGA > 0.36f * BETA1) res.MUF = BP * (D * D) * C1 + FM;
  res.DNA(s) = a;
}

void STRENGTH_COUNT(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
                    float NBOTD, float NTOPD, Results& res) {
  const float FC = deck.FC;
  const float BETA1 = ps.BETA1;
  const float WF = deck.WF;
  const float TF = deck.TF;
  const float FRS = rupture_moment(deck, sec);

  // The strand count of each trial is bounded by what the rows hold.
  int total = 0;
  for (int k = 1; k <= NROWMAX; ++k) total += deck.NSROW(k);

  float FPU = 0.0f, G = 0.0f, a = 0.0f;
  bool found = false;
  bool flanged = false;
  int NS = 0;

  // Rectangular compression zone while the block stays in the slab.
  while (NS < total) {
    NS = NS + 1;
    const Trial t = strength_trial(NS, deck, sec, le, ps, FRS);
    ps.DSTRAND = t.DSTRAND;
    const float RHO = t.AS / (t.DSTRAND * WF);
    FPU = (deck.BFPU * NBOTD * deck.ASB + deck.TFPU * NTOPD * deck.AST) / t.AS;
    G = (ps.GAMMAS / BETA1) * FPU / FC;
    res.FPSU = FPU * (1.0f - G * RHO);
    res.OMEGA = res.FPSU * RHO / FC;
    a = t.AS * res.FPSU / (0.85f * FC * WF);
    res.OMFAC = 1.0f - 0.6f * res.OMEGA;
    if (a > TF) {
      flanged = true;
      break;
    }
    res.MUF = t.AS * res.FPSU * res.OMFAC * t.DSTRAND;
    if (!(res.MUF < t.MCR12)) {
      found = true;
      break;
    }
  }

  // Flanged zone: FPU, G and the web width from the last rectangular trial.
  if (flanged) {
    const float BP = web_width(deck, a);
    NS = 0;
    while (NS < total) {
      NS = NS + 1;
      const Trial t = strength_trial(NS, deck, sec, le, ps, FRS);
      ps.DSTRAND = t.DSTRAND;
      const float RHO = t.AS / (t.DSTRAND * WF);
      res.FPSU = FPU * (1.0f - G * RHO);
      const float FF = 0.85f * FC * (WF - BP) * TF;
      const float ASF = FF / res.FPSU;
      const float ASR = t.AS - ASF;
      res.OMEGA = ASR * res.FPSU / (BP * t.DSTRAND * FC);
      res.OMFAC = 1.0f - 0.6f * res.OMEGA;
      const float FM = FF * (t.DSTRAND - sec.HTF);
      res.MUF = res.FPSU * ASR * res.OMFAC * t.DSTRAND + FM;
      if (!(res.MUF < t.MCR12)) {
        found = true;
        break;
      }
    }
  }

  res.DNA(NSTATIONS) = a;
  // Rows full without reaching the cracking-moment margin: one strand more
  // than the rows hold, which the strand count then rejects.
  ps.NSTRUT = found ? deck.NST + NS : deck.NST + total + 1;
}
