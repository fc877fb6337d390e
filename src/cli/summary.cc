#include "cli/summary.h"

#include "cli/job.h"
#include "io/card.h"
#include "rating/rating.h"
#include "verdict/verdict.h"
#include "io/run_stop.h"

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

// A problem's lines: its summary line (with --brief only when it did not
// complete cleanly), then the cards its reading took or passed over.
std::string RunSummary::lines(const FinishedProblem& f) const {
  std::string text;
  char line[160];
  if (!brief_ || f.outcome != Outcome::completed) text += summary_line(f) + "\n";
  for (long at : f.consumed_first_cards) {
    std::snprintf(line, sizeof line,
                  "line %ld: the first card of another problem was read as a card of problem %d; "
                  "that problem was not run\n",
                  at, f.position);
    text += line;
  }
  // Runs of consecutive skipped lines are named together.
  const std::vector<long>& skipped = f.skipped_lines;
  for (size_t k = 0; k < skipped.size();) {
    size_t end = k + 1;
    while (end < skipped.size() && skipped[end] == skipped[end - 1] + 1) ++end;
    if (end - k == 1)
      std::snprintf(line, sizeof line, "line %ld: card skipped, not the first card of a problem\n", skipped[k]);
    else
      std::snprintf(line, sizeof line, "lines %ld-%ld: %zu cards skipped, none the first card of a problem\n",
                    skipped[k], skipped[end - 1], end - k);
    text += line;
    k = end;
  }
  return text;
}

void RunSummary::count(Outcome outcome) {
  ++problems_;
  ++counts_[static_cast<int>(outcome)];
}

void RunSummary::problem(const FinishedProblem& f) {
  count(f.outcome);
  if (out_ == nullptr) return;
  const std::string text = lines(f);
  std::fwrite(text.data(), 1, text.size(), out_);
}

// The outcome as one byte, then the lines: made by the worker that computed
// the problem (its verdict and rating factors are the summary line's cost),
// written in deck order by the writing thread.
std::optional<std::string> RunSummary::format(const FinishedProblem& f) const {
  std::string text(1, static_cast<char>(f.outcome));
  if (out_ != nullptr) text += lines(f);
  return text;
}

void RunSummary::write_formatted(std::string_view text) {
  count(static_cast<Outcome>(text.front()));
  if (out_ != nullptr) std::fwrite(text.data() + 1, 1, text.size() - 1, out_);
}

void RunSummary::end_run(bool) {
  // An interrupted run keeps its totals before "interrupted after problem N";
  // every other run ends in finish(), once its files are in place.
  if (out_ == nullptr || run_interrupt == 0) return;
  std::fprintf(out_, "%s\n", totals_line(problems_, counts_).c_str());
  std::fflush(out_);
  finished_ = true;
}

std::string written_totals_line(const std::string& totals,
                                const std::vector<RunSummary::Written>& written) {
  std::string line = totals;
  const char* sep = "; ";
  for (const RunSummary::Written& w : written) {
    line += sep + w.kind + " " + (w.name == "-" ? "on standard output" : file_name_text(w.name));
    sep = ", ";
  }
  return line;
}

std::string stopped_line(const std::string& totals, const std::string& message,
                         const std::string& where, const std::string& reason) {
  std::string line = "run stopped";
  if (!where.empty()) {
    line += " at " + where + ": " + reason;
  } else {
    // The message without the program's name, its lines joined.
    std::string text = message.rfind("vorbelt: ", 0) == 0 ? message.substr(9) : message;
    for (size_t nl; (nl = text.find("\nvorbelt: ")) != std::string::npos;) text.replace(nl, 10, "; ");
    line += ": " + text;
  }
  // "1 problem: 1 completed" becomes "1 problem before it: 1 completed".
  const size_t colon = totals.find(':');
  std::string before = totals.substr(0, colon) + " before it" + totals.substr(colon);
  if (before.back() == ':') before.pop_back();  // "0 problems before it"
  return line + "; " + before;
}

void RunSummary::finish(const std::vector<Written>& written, const std::string& stop_message,
                        const std::string& stop_where, const std::string& stop_reason) {
  if (out_ == nullptr || finished_) return;
  const std::string totals = totals_line(problems_, counts_);
  if (stop_message.empty())
    std::fprintf(out_, "%s\n", written_totals_line(totals, written).c_str());
  else
    std::fprintf(out_, "%s\n", stopped_line(totals, stop_message, stop_where, stop_reason).c_str());
  std::fflush(out_);
  finished_ = true;
}

bool RunSummary::any_failed() const {
  return counts_[static_cast<int>(Outcome::rejected)] + counts_[static_cast<int>(Outcome::no_solution)] +
             counts_[static_cast<int>(Outcome::abandoned)] +
             counts_[static_cast<int>(Outcome::fails_a_check)] >
         0;
}
