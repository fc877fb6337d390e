#include "deck/initial.h"

void INITIAL(Deck& deck) {
  // Everything a problem reads or derives starts at zero; the mode switch is
  // inherited from the previous problem and the first card has already been
  // read by the forward scan.
  int analysis = deck.ANALYSIS;
  FirstCard head = deck.head;
  deck = Deck{};
  deck.ANALYSIS = analysis;
  deck.head = head;
}
