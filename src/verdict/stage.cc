/*
 * Recomputes each finished problem's verdict and, only where it changes the outcome, replaces the
 * outcome and deciding message, in place for judge_outcome or on a copy handed to every next
 * output; run events pass straight through.
 */
#include "verdict/stage.h"

#include "verdict/verdict.h"

void judge_outcome(FinishedProblem& finished) {
  const Verdict v = judge(finished);
  if (v.outcome == finished.outcome) return;
  finished.outcome = v.outcome;
  finished.deciding_message = v.deciding_message;
}

void JudgedOutputs::begin_run(const RunInfo& info) {
  for (ProblemOutput* o : next_) o->begin_run(info);
}

void JudgedOutputs::problem(const FinishedProblem& finished) {
  const Verdict v = judge(finished);
  if (v.outcome == finished.outcome) {
    for (ProblemOutput* o : next_) o->problem(finished);
    return;
  }
  // A copy, since the problem arrives const and every next output must see the judged outcome.
  FinishedProblem judged = finished;
  judged.outcome = v.outcome;
  judged.deciding_message = v.deciding_message;
  for (ProblemOutput* o : next_) o->problem(judged);
}

void JudgedOutputs::end_run(bool stopped) {
  for (ProblemOutput* o : next_) o->end_run(stopped);
}

void JudgedOutputs::interrupted(int problems) {
  for (ProblemOutput* o : next_) o->interrupted(problems);
}
