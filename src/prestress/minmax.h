#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "state/pattern.h"
#include "state/prestress.h"

// Midspan eccentricity limits ESFT, ESFB, ESIT, ESIB, EMINCL, EMAXCL for the
// trial count NSTOT; sets every NBOTS to the trial bottom count; PMEANI, PMEANF.
void MINMAX(const Deck& deck, const Section& sec, const LoadEffects& le, Prestress& ps,
            Pattern& pat);

// Places NSUSED - NST bottom strands in the rows from the bottom and gives the
// midspan eccentricity ECL. NTOPY = NST (DB - TCL). Returns the last row filled.
int ECC(const Deck& deck, const Section& sec, Prestress& ps, Pattern& pat, float NTOPY);
