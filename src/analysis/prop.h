#pragma once
#include "analysis/section.h"
#include "deck/deck.h"
#include "deck/status.h"
#include "io/report.h"

// Bare-beam properties A, YB, YT, I, ST, SB from the eight dimensions of a
// user beam (TYPE 0). STATUS 1 with its message when the data are rejected.
void PROP(const Deck& deck, Section& sec, Report& report, int& STATUS);

// Composite properties and self-weight (first step of MSS): W, AC, HTF, YBC,
// YTC, QS, IC, SBC, STC from the bare beam and the transformed slab WF.
void COMPOS(const Deck& deck, Section& sec);

// Bare-beam properties A, YB, YT, I, ST, SB of built-in shape TYPE (1..9).
void BEAMPROPS(int TYPE, Section& sec);
