#include "cli/summary.h"

#include "io/card.h"
#include "rating/rating.h"
#include "verdict/verdict.h"

namespace {

std::string trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') + 1 - a));
}

// The governing check of a problem with results: ": flexure at 0.45 L, 1.089"
// ("; ..." after a message).
std::string governing_part(const FinishedProblem& f) {
  const Verdict v = judge(f);
  if (v.governing < 0) return "";
  const char* sep = f.deciding_message >= 0 && f.outcome != Outcome::fails_a_check ? "; " : ": ";
  return sep + governing_text(v.checks[static_cast<size_t>(v.governing)]);
}

}  // namespace

std::string summary_line(const FinishedProblem& f) {
  const Deck& deck = f.state->deck;
  std::string id = quoted_card_text(trimmed(std::string_view(deck.head.PROBNO.c, 4)));
  std::string line = "problem " + std::to_string(f.position) + " (";
  if (!id.empty()) line += id + ", ";
  line += "line " + std::to_string(f.first_line);
  if (deck.DA == Word("A")) line += ", analysis";
  if (deck.DA == Word("D")) line += ", design";
  line += "): ";
  line += outcome_name(f.outcome);
  const bool judged = has_results(f.outcome);
  if (f.deciding_message >= 0 && f.outcome != Outcome::fails_a_check)
    line += ": " + quoted_card_text(f.messages[static_cast<size_t>(f.deciding_message)]);
  if (judged) line += governing_part(f);
  if (f.outcome == Outcome::no_solution) line += "; " + quoted_card_text(judge(f).no_solution_reason);
  line += rating_summary(rate_problem(f));
  return line;
}

std::string totals_line(int problems, const int counts[kOutcomes]) {
  std::string line = std::to_string(problems) + (problems == 1 ? " problem:" : " problems:");
  const char* sep = " ";
  for (int k = 0; k < kOutcomes; ++k) {
    if (counts[k] == 0) continue;
    line += sep + std::to_string(counts[k]) + " " + outcome_name(static_cast<Outcome>(k));
    sep = ", ";
  }
  return line;
}

void RunSummary::begin_run(const RunInfo& info) { deck_ = info.deck_name; }

void RunSummary::problem(const FinishedProblem& f) {
  ++problems_;
  ++counts_[static_cast<int>(f.outcome)];
  if (out_ == nullptr) return;
  std::fprintf(out_, "%s\n", summary_line(f).c_str());
  for (long line : f.consumed_first_cards)
    std::fprintf(out_,
                 "line %ld: the first card of another problem was read as a card of problem %d; "
                 "that problem was not run\n",
                 line, f.position);
  // Runs of consecutive skipped lines are named together.
  const std::vector<long>& skipped = f.skipped_lines;
  for (size_t k = 0; k < skipped.size();) {
    size_t end = k + 1;
    while (end < skipped.size() && skipped[end] == skipped[end - 1] + 1) ++end;
    if (end - k == 1)
      std::fprintf(out_, "line %ld: card skipped, not the first card of a problem\n", skipped[k]);
    else
      std::fprintf(out_, "lines %ld-%ld: %zu cards skipped, none the first card of a problem\n",
                   skipped[k], skipped[end - 1], end - k);
    k = end;
  }
}

void RunSummary::end_run(bool) {
  if (out_ == nullptr) return;
  std::fprintf(out_, "%s\n", totals_line(problems_, counts_).c_str());
  std::fflush(out_);
}

bool RunSummary::any_failed() const {
  return counts_[static_cast<int>(Outcome::rejected)] + counts_[static_cast<int>(Outcome::no_solution)] +
             counts_[static_cast<int>(Outcome::abandoned)] +
             counts_[static_cast<int>(Outcome::fails_a_check)] >
         0;
}
