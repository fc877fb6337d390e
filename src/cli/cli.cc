#include "cli/cli.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/dialogue.h"
#include "cli/dropped.h"
#include "cli/job.h"
#include "cli/options.h"
#include "cli/side_outputs.h"
#include "cli/summary.h"
#include "check/check.h"
#include "explain/explain.h"
#include "platform/platform.h"

#ifndef VORBELT_VERSION
#define VORBELT_VERSION "0.0.0"
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kSomeProblemFailed = 3;

// The files a finished run wrote, as the summary's totals line names them.
std::vector<RunSummary::Written> written_files(const Options& options, bool sides_written) {
  std::vector<RunSummary::Written> written{{"report", options.report}};
  if (!sides_written) return written;
  if (!options.json.empty()) written.push_back({"JSON", options.json});
  if (!options.csv.empty()) written.push_back({"CSV", options.csv});
  if (!options.html.empty()) written.push_back({"HTML", options.html});
  return written;
}

}  // namespace

int run_options(const Options& options, const std::optional<std::time_t>& epoch) {
  DeckInput deck;
  if (!deck.open(options.deck)) return 1;
  std::string message;
  if (!output_may_be_written(options.report, deck, options.replace, message) ||
      !SideOutputs::may_be_written(options, deck, message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
  }
  SideOutputs sides;
  if (!sides.open(options)) return 1;
  RunSummary summary(options.quiet ? nullptr : stderr);
  summary.set_brief(options.brief);
  std::vector<ProblemOutput*> outputs = sides.outputs();
  outputs.push_back(&summary);
  StopReason stop;
  int status = run_into_report(deck, options.report, epoch, outputs, workers_for(options.jobs),
                               &stop);
  // Alone (--quiet) the reason a run stopped is its one line; otherwise the
  // summary's last line says it, after the problems that came before.
  if (options.quiet && !stop.message.empty()) std::fprintf(stderr, "%s\n", stop.message.c_str());
  const bool sides_written = sides.finish();
  if (!sides_written && status == 0) status = 1;
  summary.finish(written_files(options, sides_written), stop.message, stop.where, stop.reason);
  if (status == 0 && summary.any_failed()) status = kSomeProblemFailed;
  return status;
}

int vorbelt_main(int argc, char** argv) {
  if (argc >= 2) {
    // Commands, each handed its own arguments with argv[0] the command's word.
    if (std::strcmp(argv[1], "explain") == 0) return explain_main(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "check") == 0) return check_main(argc - 1, argv + 1);
  }

  Options options;
  if (argc >= 2) {
    std::string error;
    if (!parse_options(argc - 1, argv + 1, options, error)) {
      std::fprintf(stderr, "vorbelt: %s\n%sTry \"vorbelt --help\".\n", error.c_str(),
                   short_usage_text());
      return kUsageError;
    }
    if (options.action == Options::Help) {
      std::fputs(usage_text(), stdout);
      return 0;
    }
    if (options.action == Options::Version) {
      std::printf("vorbelt %s\n", VORBELT_VERSION);
      return 0;
    }
  }

  std::optional<std::time_t> epoch;
  std::string error;
  if (!stamp_time_from_environment(epoch, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kUsageError;
  }
  if (argc < 2) return run_dialogue(epoch);
  if (is_dropped_deck(argc, argv, platform::console_is_the_programs_own()))
    return run_dropped_deck(options.deck, epoch);
  return run_options(options, epoch);
}
