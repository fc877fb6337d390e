#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "io/indexed.h"
#include "prestress/prestress.h"
#include "strength/results.h"

// Strand counts and eccentricity ULTMOM works with at a station: developed
// strands for the capacity, bonded (or final-transfer) strands for the
// prestress of the cracking moment, and the final eccentricity.
struct UltInputs {
  const Stations<float>& NBOTD;
  const Stations<float>& NTOPD;
  const Stations<float>& NBOTR;
  const Stations<float>& NTOPR;
  const Stations<float>& EFIN;
};

// mode 1: strength count at midspan (NSTRUT, DSTRAND, DNA(11));
// otherwise: capacity at station s (MUF, FPSU, OMEGA, OMFAC, DNA(s), MCR(s)).
void ULTMOM(int s, int mode, const Deck& deck, const Section& sec, const LoadEffects& le,
            Prestress& ps, const UltInputs& in, Results& res);
