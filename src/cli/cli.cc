#include "cli/cli.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cli/dialogue.h"
#include "cli/job.h"
#include "cli/options.h"
#include "cli/side_outputs.h"
#include "cli/summary.h"
#include "check/check.h"
#include "diff/diff.h"
#include "explain/explain.h"
#include "sweep/sweep.h"

#ifndef VORBELT_VERSION
#define VORBELT_VERSION "0.0.0"
#endif

namespace {

constexpr int kUsageError = 2;
constexpr int kSomeProblemFailed = 3;

int run_command_line(const Options& options, const std::optional<std::time_t>& epoch) {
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
  std::vector<ProblemOutput*> outputs = sides.outputs();
  outputs.push_back(&summary);
  int status = run_into_report(deck, options.report, epoch, outputs, workers_for(options.jobs),
                               {options.project, options.designer, options.checker});
  if (!sides.finish() && status == 0) status = 1;
  if (status == 0 && summary.any_failed()) status = kSomeProblemFailed;
  return status;
}

}  // namespace

int vorbelt_main(int argc, char** argv) {
  if (argc >= 2) {
    // Commands, each handed its own arguments with argv[0] the command's word.
    if (std::strcmp(argv[1], "explain") == 0) return explain_main(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "check") == 0) return check_main(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "diff") == 0) return diff_main(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "sweep") == 0) return sweep_main(argc - 1, argv + 1);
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
  return run_command_line(options, epoch);
}
