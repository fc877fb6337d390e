// The verdict on one finished problem: each check of verdict/checks.h with
// its governing station, demand, capacity and ratio, whether the beam
// passes, and why a problem without a strand pattern has none. Worked out
// from the problem state with the engine's own floats and comparisons, so
// it never contradicts a message of the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/outputs.h"

struct CheckResult {
  const char* check = "";          // the check's name (verdict/checks.h)
  int station = 0;                 // 1..11 as the report numbers them; 0: none
  std::optional<float> demand;     // what the beam must carry or hold
  std::optional<float> capacity;   // what it furnishes or allows
  const char* unit = "";           // "kip-ft", "kips", "in", "ksi", "ft", ""
  std::optional<float> ratio;      // demand / capacity (0 when of opposite signs)
  bool passes = true;              // false: the program decided it failed
  bool note = false;               // passes with a ratio above 1, or a check read only
};

struct Verdict {
  std::vector<CheckResult> checks;  // the checks that apply to the problem, in table order
  bool passes = true;               // no check failed
  int governing = -1;               // index in `checks` of the failing check with the
                                    // largest ratio, else of the largest ratio; -1: none
  std::string no_solution_reason;   // why a "no solution" problem has none; "" otherwise
  Outcome outcome = Outcome::completed;  // the problem's outcome with the checks counted
  int deciding_message = -1;        // the message that decided it, as in FinishedProblem
};

// The verdict of `finished` (its outcome as the messages decided it).
Verdict judge(const FinishedProblem& finished);

// "0.45 L" for station 10; the bearing is "0.00 L".
std::string station_label(int station);
// "0.45" for station 10, as the JSON's station keys.
std::string station_key(int station);
// "flexure at 0.45 L, 1.089"; "transfer_length, 1.200"; "debond_development at 0.50 L".
std::string governing_text(const CheckResult& check);
