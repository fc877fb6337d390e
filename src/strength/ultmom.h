#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "io/indexed.h"
#include "state/prestress.h"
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

// Ultimate capacity at station s: MUF, FPSU, OMEGA, OMFAC, DNA(s), MCR(s).
void ULTMOM(int s, const Deck& deck, const Section& sec, const LoadEffects& le,
            const Prestress& ps, const UltInputs& in, Results& res);

// Strength count at midspan: the smallest total NSTRUT whose bottom strands,
// placed from row 1 up, give a midspan capacity of at least 1.2 times the
// cracking moment, with its DSTRAND and DNA(11). NBOTD, NTOPD: developed
// bottom and top strands at midspan (they fix the mean strand strength).
void STRENGTH_COUNT(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
                    float NBOTD, float NTOPD, Results& res);
