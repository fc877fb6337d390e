#pragma once
#include "analysis/loads.h"
#include "deck/deck.h"

// The Cooper E72 train per rail. Wheel k is followed, at SPACING[k], by
// wheel k + 1; POSITION is its distance behind wheel 1. Entry 19 is no wheel:
// it marks where the trailing uniform load starts, and its load is half that
// uniform load per foot (w / 2, k/ft). Arrays are indexed from 0 (wheel 1).
// Class E N is this train times N / 72.
constexpr int NTRAIN = 19;
inline constexpr float TRAIN_LOAD[NTRAIN] = {  // kips (entry 19: k/ft / 2)
    18.0f, 36.0f, 36.0f, 36.0f, 36.0f, 23.4f, 23.4f, 23.4f, 23.4f, 18.0f,
    36.0f, 36.0f, 36.0f, 36.0f, 23.4f, 23.4f, 23.4f, 23.4f, 1.8f};
inline constexpr float TRAIN_SPACING[NTRAIN] = {  // ft, to the next wheel
    8.0f, 5.0f, 5.0f, 5.0f, 9.0f, 5.0f, 6.0f, 5.0f, 8.0f, 8.0f,
    5.0f, 5.0f, 5.0f, 9.0f, 5.0f, 6.0f, 5.0f, 5.0f, 0.0f};
inline constexpr float TRAIN_POSITION[NTRAIN] = {  // ft, behind wheel 1
    0.0f,  8.0f,  13.0f, 18.0f, 23.0f, 32.0f, 37.0f, 43.0f, 48.0f, 56.0f,
    64.0f, 69.0f, 74.0f, 79.0f, 88.0f, 93.0f, 99.0f, 104.0f, 109.0f};

// Live load and impact for the span: truck, lane and military loads per
// wheel line with impact and distribution, or the scaled Cooper train.
void LLOAD(const Deck& deck, LiveLoad& ll);
