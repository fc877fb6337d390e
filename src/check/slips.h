// Slips that change the answer without a message in the report: a live-load
// class or number no truck has, an allowable tension written positive, beam
// dimensions a built-in TYPE replaces, and a TYPE 0 section that is a
// built-in type's as far as the fields' decimals can tell.
#pragma once

#include <vector>

#include "check/check.h"

void check_slips(const SeenProblem& problem, std::vector<Finding>& out);

// The built-in type (1 to 9) whose eight dimensions the card "2" fields
// `card` repeat, each equal to the table's value rounded to the field's own
// decimals (3.92 in an F4.2 field is Type V's 3.9231); 0 when none.
int builtin_twin(const SeenCard& card);
