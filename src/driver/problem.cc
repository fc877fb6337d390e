/*
 * Clears each member in place for a new problem, the deck through INITIAL, and resets the statuses
 * and page count.
 */
#include "driver/problem.h"

#include "deck/initial.h"

void start_problem(Problem& p) {
  INITIAL(p.deck);
  p.read = DeckAsRead{};
  p.sec = Section{};
  p.STATUS = READ_OK;
  p.ll = LiveLoad{};
  p.le = LoadEffects{};
  p.ps = Prestress{};
  p.pat = Pattern{};
  p.res = Results{};
  p.PLOTLN.fill(' ');
  p.PSTATUS = PATTERN_UNSET;
  p.PAGES = 0;
}
