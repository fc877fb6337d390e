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
#include "platform/platform.h"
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

// Text for standard output: status 0, or 1 with a message when it could
// not be written (a full disk, a closed pipe).
int print_to_stdout(const std::string& text) {
  std::string error;
  if (platform::write_stdout(text, error)) return 0;
  std::fprintf(stderr, "vorbelt: cannot write to standard output: %s\n", error.c_str());
  return 1;
}

// The files a finished run wrote, as the summary's totals line names them.
std::vector<RunSummary::Written> written_files(const Options& options, bool written) {
  if (!written) return {};
  std::vector<RunSummary::Written> files{{"report", options.report}};
  for (const SideOutput& o : options.outputs) files.push_back({o.kind->label, o.name});
  return files;
}

}  // namespace

int run_options(const Options& options, const std::optional<std::time_t>& epoch) {
  // No output may be the deck or another output, in any spelling: checked
  // before anything is opened.
  std::vector<std::pair<std::string, std::string>> named = {{"REPORT", options.report}};
  for (const SideOutput& o : options.outputs) named.push_back({o.kind->option, o.name});
  std::string message;
  if (!outputs_are_apart(options.deck, named, message)) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kUsageError;
  }
  DeckInput deck;
  if (!deck.open(options.deck)) return 1;
  for (const auto& [option, name] : named) {
    if (!output_may_be_written(name, deck, options.replace, message)) {
      std::fprintf(stderr, "%s\n", message.c_str());
      return 1;
    }
  }
  RunSummary summary(options.quiet ? nullptr : stderr);
  summary.set_brief(options.brief);
  StopReason stop;
  int status = run_into_report(deck, options.report, epoch, options.outputs, {&summary},
                               workers_for(options.jobs), {options.project, options.designer, options.checker},
                               &stop);
  // Alone (--quiet) the reason a run stopped is its one line; otherwise the
  // summary's last line says it, after the problems that came before.
  if (options.quiet && !stop.message.empty()) std::fprintf(stderr, "%s\n", stop.message.c_str());
  summary.finish(written_files(options, stop.files_in_place), stop.message, stop.where, stop.reason);
  if (status == 0 && summary.any_failed()) status = kSomeProblemFailed;
  return status;
}

int vorbelt_main(int argc, char** argv, const std::vector<Command>& commands) {
  // A closed pipe makes a write fail (status 1 and a message) rather than
  // end the program.
  platform::ignore_broken_pipes();
  if (argc >= 2) {
    // Commands, each handed its own arguments with argv[0] the command's word.
    if (std::strcmp(argv[1], "explain") == 0) return explain_main(argc - 1, argv + 1);
    if (std::strcmp(argv[1], "check") == 0) return check_main(argc - 1, argv + 1);
    for (const Command& c : commands)
      if (std::strcmp(argv[1], c.word) == 0) return c.main(argc - 1, argv + 1);
  }

  Options options;
  if (argc >= 2) {
    std::string error;
    if (!parse_options(argc - 1, argv + 1, options, error)) {
      std::fprintf(stderr, "vorbelt: %s\n%sTry \"vorbelt --help\".\n", error.c_str(),
                   short_usage_text());
      return kUsageError;
    }
    if (options.action == Options::Help) return print_to_stdout(usage_text());
    if (options.action == Options::Version)
      return print_to_stdout(std::string("vorbelt ") + VORBELT_VERSION + "\n");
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
