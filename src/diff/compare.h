// What differs between two runs of one problem: the deck's fields read
// differently, then the results (outcome, messages, every number of the
// document's groups, the largest difference of every station table).
#pragma once

#include <string>
#include <vector>

#include "diff/source.h"

// When two numbers differ. Given: by more than `relative` times the larger
// magnitude (by more than `relative` itself when either is zero). Not given:
// when the report prints the quantity, a change in its printed digits;
// otherwise a relative change above 1e-6.
struct Tolerance {
  bool given = false;
  double relative = 0.0;
};

// A field of the deck read differently.
struct FieldChange {
  std::string name;          // NAME or NAME(k), as the field table names it
  std::string card;          // the card's id: "*", "1" ... "8"
  long line_a = 0, line_b = 0;  // its deck line in each run
  int first = 0, last = 0;   // its columns
  std::string before, after; // the values read
};

// A result that differs: one number or text, or a station table's largest
// difference.
struct ResultChange {
  std::string group;    // where it is: "deflections", "moments MLL", "pattern row 2"
  std::string name;     // the member within a group; "" for a station table
  std::string station;  // a table's station ("0.50") of the largest difference
  int stations = 0;     // a table's stations that differ
  std::string before, after;
};

struct ProblemDiff {
  RunProblem a, b;  // the pair (texts released once compared)
  std::string title;
  std::vector<FieldChange> fields;
  std::string outcome_a, outcome_b;  // both empty when the outcome is the same
  std::vector<std::string> messages_removed, messages_added;
  std::vector<ResultChange> results;
  bool changed() const {
    return !fields.empty() || !outcome_a.empty() || !messages_removed.empty() ||
           !messages_added.empty() || !results.empty();
  }
};

// Two problem texts that are the same from the title on (the deck line
// apart): the same problem, nothing to compare.
bool same_problem_text(const std::string& a, const std::string& b);

// Compares one problem's two runs. Throws (a std::exception) when a text
// is not one JSON object.
void compare_problem(const RunProblem& a, const RunProblem& b, const Tolerance& tolerance,
                     ProblemDiff& out);

// The decimals the report prints a quantity with (`group` the document's
// member holding it, `name` its member or row name), or -1 when the report
// does not print it.
int printed_decimals(const std::string& group, const std::string& name);
