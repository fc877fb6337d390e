/*
 * Runs a deck dropped onto the program: it writes the default report and an HTML page beside the
 * deck through run_options. When either file exists, it asks first. It then waits for Enter, so
 * the window stays open until the summary is read. Prompts use the terminal when standard input is
 * one and it opens, otherwise standard input and output.
 */
#include "cli/dropped.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "cli/cli.h"
#include "cli/dialogue.h"
#include "cli/job.h"
#include "cli/options.h"
#include "cli/side_outputs.h"
#include "platform/platform.h"

bool is_dropped_deck(int argc, char** argv, bool own_console) {
  if (!own_console || argc != 2) return false;
  const std::string a = argv[1];
  // A leading '-' marks an option, and command words are left to their commands.
  return !a.empty() && a[0] != '-' && !is_command(a);
}

int run_dropped_deck(const std::string& deck, const std::optional<std::time_t>& epoch) {
  // The console itself, or standard input and output when they are not it.
  std::unique_ptr<platform::Terminal> terminal;
  std::FILE* in = stdin;
  std::FILE* out = stdout;
  if (platform::stdin_is_terminal()) {
    terminal = std::make_unique<platform::Terminal>();
    if (terminal->is_open()) {
      in = terminal->in();
      out = terminal->out();
    }
  }
  Options options;
  options.deck = deck;
  options.report = default_report_name(deck);
  // The page is outputs[0]: "bridge.dat" gives "bridge.html".
  options.outputs.push_back({find_output_kind("--html"), std::filesystem::path(deck).replace_extension(".html").string()});
  // The question below stands in for --replace.
  options.replace = true;

  std::vector<std::string> existing;
  for (const std::string* name : {&options.report, &options.outputs[0].name})
    if (platform::exists(*name)) existing.push_back(file_name_text(*name));
  int status = 0;
  bool run = true;
  if (!existing.empty()) {
    std::string names = "\"" + existing[0] + "\"";
    if (existing.size() == 2) names += " and \"" + existing[1] + "\"";
    std::fprintf(out, "%s already exist%s. Replace? (Y/N): ", names.c_str(), existing.size() == 1 ? "s" : "");
    std::fflush(out);
    std::string reply;
    read_line(in, reply);
    // Only "Y" or "y" runs; "yes" or an empty reply declines, and the status stays 0.
    run = reply == "Y" || reply == "y";
    if (!run) std::fprintf(out, "Nothing was written.\n");
  }
  if (run) {
    std::fflush(out);
    status = run_options(options, epoch);
  }
  // The summary on standard error appears before the closing prompt.
  std::fflush(stderr);
  std::fprintf(out, "\nPress Enter to close this window.");
  std::fflush(out);
  std::string ignored;
  read_line(in, ignored);
  return status;
}
