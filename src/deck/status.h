// Named values of the two status words that carry every outcome of a
// problem back to the driver. The words stay plain integers (they are
// carried from pass to pass and written by the routines as their last
// parameter); each family of routines has its own names for the values it
// writes, so that a test of a status reads what it means.
#pragma once

// STATUS from reading and checking a problem: SDATA, COUNT, PROP.
enum ReadStatus : int {
  READ_OK = 0,             // every card read and accepted
  READ_REJECTED = 1,       // problem abandoned, its message printed
  READ_LOSSES_DIFFER = 2,  // top and bottom loss percentages differ: abandoned
};

// STATUS from the strand count NUMSTR.
enum CountStatus : int {
  COUNT_OK = 0,           // count and rows found: go on
  COUNT_NO_SOLUTION = 1,  // " NO SOLUTION POSSIBLE" printed: abandon
  COUNT_RAISED = 2,       // two strands more: start the strand pass again
};

// STATUS from the results page PRRES.
enum ResultsStatus : int {
  RESULTS_PRINTED = 0,  // results printed: go on to the last pages
  RESULTS_REDO = 4,     // design short of ultimate moment: start the pass again
};

// PSTATUS, the strand-pattern status of NUMSTR, ANALYS, DESIGN and PRRES.
enum PatternStatus : int {
  PATTERN_UNSET = 0,         // no pattern examined yet in this problem
  PATTERN_FOUND = 1,         // pattern analysed or designed
  PATTERN_NO_DESIGN = 2,     // no design possible (message printed): abandon
  PATTERN_MORE_STRANDS = 4,  // two more strands needed: start the pass again
};
