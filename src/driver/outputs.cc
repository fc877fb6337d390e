/*
 * Names the outcomes and decides a problem's outcome from its message records: the first message
 * that ends the problem decides at once, else the first one that carries on makes it a warning
 * outcome.
 */
#include "driver/outputs.h"

const char* outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::completed: return "completed";
    case Outcome::completed_with_warnings: return "completed with warnings";
    case Outcome::rejected: return "rejected";
    case Outcome::no_solution: return "no solution";
    case Outcome::abandoned: return "abandoned";
    case Outcome::fails_a_check: return "fails a check";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

Outcome decide_outcome(const std::vector<ReportMessage>& messages, int& deciding) {
  deciding = -1;
  for (size_t k = 0; k < messages.size(); ++k) {
    switch (messages[k].kind->effect) {
      case MessageEffect::carries_on:
        // Only the first warning is kept as deciding, and a later ending message replaces it: a
        // warning at 0 and a rejection at 2 give rejected, deciding 2.
        if (deciding < 0) deciding = static_cast<int>(k);
        break;
      case MessageEffect::rejects: deciding = static_cast<int>(k); return Outcome::rejected;
      case MessageEffect::no_solution: deciding = static_cast<int>(k); return Outcome::no_solution;
      case MessageEffect::abandons: deciding = static_cast<int>(k); return Outcome::abandoned;
    }
  }
  return deciding < 0 ? Outcome::completed : Outcome::completed_with_warnings;
}

bool has_results(Outcome outcome) {
  return outcome == Outcome::completed || outcome == Outcome::completed_with_warnings ||
         outcome == Outcome::fails_a_check;
}
