/*
 * Checks a deck's hold-down point, per-row debond and drape counts and debonded lengths, writing
 * one report line per fault and setting STATUS to READ_REJECTED. The checks run in stages, and a
 * stage that finds a fault ends the run after reporting all of its rows, so later stages are never
 * checked.
 */
#include "deck/count.h"

#include "io/numeric.h"

namespace {

// A fraction of the span given on a card must be a whole multiple of 0.05
// from 0 to 0.50; the 0.2 absorbs the rounding of values like .35.
bool multiple_of_05(float fraction) {
  // Example: 0.35 gives about 35.2, whole part 35, which passes; 0.37 gives 37, not a multiple of
  // 5; 0.55 gives 55, above 50; a negative fraction fails.
  int v = ITRUNC(100.0f * fraction + 0.2f);
  return v >= 0 && v <= 50 && v % 5 == 0;
}

}  // namespace

void COUNT(Deck& deck, Report& report, int& STATUS) {
  static const Layout kHoldDown(R"L("0", "THE HOLD DOWN POINT IS NOT A MULTIPLE OF .O5")L");
  static const Layout kRowExceeded(
      R"L("0", "THE NUMBER OF STRANDS IN ROW ", I2, " IS EXCEEDED BY THE SPECIFIED NUMBER OF STRANDS TO BE DEBONDED AND DRAPED")L");
  static const Layout kFirstLength(
      R"L("0", "THE FIRST SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW ", I2, " IS NOT A MULTIPLE OF .05")L");
  static const Layout kSecondLength(
      R"L("0", "THE SECOND SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW ", I2, " IS NOT A MULTIPLE OF .05")L");

  STATUS = READ_OK;
  // The hold-down point is checked only in analysis, and its fault returns before any count is
  // cleared.
  if (deck.ANALYSIS == 1 && !multiple_of_05(deck.HOLDDOWN)) {
    report.write(kHoldDown);
    STATUS = READ_REJECTED;
    return;
  }
  for (int k = 1; k <= NROWMAX; ++k) {
    // Counts whose switch is off are zeroed before the capacity check, so leftover entries on
    // cards 5 to 7 never count against a row.
    if (deck.DRAPED != 1) deck.NDRAPE(k) = 0;
    if (deck.DEBOND != 1) {
      deck.NDEB1(k) = 0;
      deck.NDEB2(k) = 0;
    }
    if (deck.NSROW(k) < deck.NDEB2(k) + deck.NDEB1(k) + deck.NDRAPE(k)) {
      report.write(kRowExceeded, k);
      STATUS = READ_REJECTED;
    }
  }
  if (STATUS == READ_REJECTED) return;
  for (int k = 1; k <= NROWMAX; ++k)
    if (!multiple_of_05(deck.DEBLEN1(k))) {
      report.write(kFirstLength, k);
      STATUS = READ_REJECTED;
    }
  if (STATUS == READ_REJECTED) return;
  for (int k = 1; k <= NROWMAX; ++k)
    if (!multiple_of_05(deck.DEBLEN2(k))) {
      report.write(kSecondLength, k);
      STATUS = READ_REJECTED;
    }
}
