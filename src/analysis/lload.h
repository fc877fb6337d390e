#pragma once
#include "analysis/loads.h"
#include "deck/deck.h"

// Live load and impact for the span: truck, lane and military loads per
// wheel line with impact and distribution, or the scaled Cooper train.
void LLOAD(const Deck& deck, LiveLoad& ll);
