// The comparison written out: for the terminal, and as a JSON document.
#pragma once

#include <string>
#include <vector>

#include "diff/compare.h"

struct Comparison {
  std::string a, b;                   // the runs' names as given
  Tolerance tolerance;
  std::vector<ProblemDiff> changed;   // in the order of the first run
  std::vector<RunProblem> removed;    // only in the first run (texts empty)
  std::vector<RunProblem> added;      // only in the second run
  int unchanged = 0;
  bool same() const { return changed.empty() && removed.empty() && added.empty(); }
};

// One block per changed problem, the removed and added problems, and the
// count of the others; nothing when the runs are the same.
std::string comparison_text(const Comparison& c);
std::string comparison_json(const Comparison& c);
