/*
 * Runs the check subcommand. It parses the arguments, opens the deck and follows every problem
 * through reading and set-up. For each problem it prints the findings in line and column order as
 * FILE:LINE:COLUMN lines. Errors, warnings and stops are tracked across all problems to choose the
 * exit status, and a stop outranks a rejection.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check/check.h"
#include "io/run_stop.h"
#include "platform/platform.h"

namespace {

// Exit status 2 marks a usage error.
int usage() {
  std::fputs("usage: vorbelt check DECK [--strict]\nTry \"vorbelt check --help\".\n", stderr);
  return 2;
}

}  // namespace

const char* check_help_text() {
  return R"(Usage: vorbelt check DECK [--strict]

Takes every problem of DECK through reading and the set-up checks without
writing a report, and prints one line for each rejection and stop a run
would meet and each slip the report never mentions (a value outside
practice, an HS number typed with a space, a stress of the wrong sign,
dimensions a built-in beam type replaces, an unknown live-load class):
  DECK:LINE:COLUMN: error: text
  DECK:LINE:COLUMN: warning: text

Options:
      --strict   exit with status 3 on a warning too
  -h, --help     this text

Exit status:
  0  no problem would be rejected and the run would not stop (warnings
     allowed)
  1  the deck cannot be opened, or the run would stop (a field that cannot
     be read, the deck ending inside a problem)
  2  a usage error
  3  a problem would be rejected (with --strict also: a warning)
)";
}

int check_main(int argc, char** argv) {
  std::string deck_name;
  bool strict = false;
  // Exactly one operand is taken. A lone "-" counts as a deck name; any other word starting with a
  // dash, or a second operand, is a usage error.
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      std::fputs(check_help_text(), stdout);
      return 0;
    }
    if (a == "--strict")
      strict = true;
    else if (a.size() > 1 && a[0] == '-')
      return usage();
    else if (deck_name.empty())
      deck_name = a;
    else
      return usage();
  }
  if (deck_name.empty()) return usage();
  std::FILE* file = open_deck(deck_name);
  // open_deck has already printed the reason.
  if (file == nullptr) return 1;
  bool rejected = false, stopped = false, warned = false;
  std::string text;
  try {
    DeckReader cards(file, deck_name);
    follow_deck(cards, [&](const SeenProblem& sp) {
      std::vector<Finding> found;
      check_problem(sp, found);
      // Findings are sorted per problem only, since problems already come in deck order. A stable
      // sort keeps check_problem's order among findings at the same place.
      std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
      });
      for (const Finding& f : found) {
        // The deck name and the text both pass through terminal_safe, so bytes from the deck reach
        // the terminal escaped.
        text += terminal_safe(deck_name) + ":" + std::to_string(f.line) + ":" +
                std::to_string(f.column) + (f.error ? ": error: " : ": warning: ") +
                terminal_safe(f.text) + "\n";
        (f.error ? rejected : warned) = true;
      }
      stopped = stopped || sp.stopped;
      // Output is flushed to stdout once it passes 65536 bytes, so a long deck's findings are not
      // all held at once. The remainder goes through write_stdout at the end.
      if (text.size() > (1u << 16)) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        text.clear();
      }
    });
  } catch (const RunStop& stop) {  // a read error of the file itself
    std::fprintf(stderr, "%s\n", stop.what());
    stopped = true;
  }
  std::fclose(file);
  std::string error;
  if (!platform::write_stdout(text, error)) {
    std::fprintf(stderr, "vorbelt: cannot write to standard output: %s\n", error.c_str());
    return 1;
  }
  if (stopped) return 1;
  if (rejected || (strict && warned)) return 3;
  return 0;
}
