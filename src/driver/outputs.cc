#include "driver/outputs.h"

const char* outcome_name(Outcome outcome) {
  switch (outcome) {
    case Outcome::completed: return "completed";
    case Outcome::completed_with_warnings: return "completed with warnings";
    case Outcome::rejected: return "rejected";
    case Outcome::no_solution: return "no solution";
    case Outcome::abandoned: return "abandoned";
  }
  return "";
}
