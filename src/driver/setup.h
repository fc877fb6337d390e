#pragma once
#include "driver/problem.h"
#include "io/report.h"

// The problem set-up after the cards are read: factors, count checks, live
// load, section properties, transformed slab, maximum raise, the moments,
// shears and stresses pages and the allowable compressions. Returns false
// when the problem is abandoned.
bool SETUP(Problem& p, Report& report);

// The strand pass with its restarts, then the last pages of a completed
// problem. Returns when the problem is complete or abandoned.
void PASS(Problem& p, Report& report);
