#pragma once
#include "analysis/loads.h"
#include "analysis/section.h"
#include "deck/deck.h"
#include "io/report.h"

// Moments, shears and stresses at the 11 stations with their three pages;
// first computes the composite properties.
void MSS(const Deck& deck, Section& sec, const LiveLoad& ll, LoadEffects& le, Report& report);

// Top and bottom fibre stresses (ksi) of moments M (kip-ft) on section
// moduli STOP, SBOT (in^3): compression positive.
void STRESS(Stations<float>& FTOP, Stations<float>& FBOT, const Stations<float>& M, float STOP,
            float SBOT);
