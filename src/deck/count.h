#pragma once
#include "deck/deck.h"
#include "deck/status.h"
#include "io/report.h"

// Checks the hold-down point (analysis only), the debonded and draped counts
// against the rows and the debonded lengths; clears the counts of unused
// debonding or draping. STATUS 1 rejects the problem.
void COUNT(Deck& deck, Report& report, int& STATUS);
