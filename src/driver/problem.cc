#include "driver/problem.h"

#include "deck/initial.h"

void fresh_for_reading(Problem& p) {
  INITIAL(p.deck);
  p.read = DeckAsRead{};
  p.sec = Section{};
  p.STATUS = READ_OK;
}

void fresh_but_read(Problem& p) {
  p.ll = LiveLoad{};
  p.le = LoadEffects{};
  p.ps = Prestress{};
  p.pat = Pattern{};
  p.res = Results{};
  p.PLOTLN.fill(' ');
  p.PSTATUS = PATTERN_UNSET;
  p.PAGES = 0;
}

void start_problem(Problem& p) {
  fresh_for_reading(p);
  fresh_but_read(p);
}
