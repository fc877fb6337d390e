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

int usage() {
  std::fputs("usage: vorbelt check DECK [--strict]\n", stderr);
  return 2;
}

}  // namespace

int check_main(int argc, char** argv) {
  std::string deck_name;
  bool strict = false;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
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
  if (file == nullptr) return 1;
  bool rejected = false, stopped = false, warned = false;
  std::string text;
  try {
    DeckReader cards(file, deck_name);
    follow_deck(cards, [&](const SeenProblem& sp) {
      std::vector<Finding> found;
      check_problem(sp, found);
      std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
      });
      for (const Finding& f : found) {
        text += terminal_safe(deck_name) + ":" + std::to_string(f.line) + ":" +
                std::to_string(f.column) + (f.error ? ": error: " : ": warning: ") +
                terminal_safe(f.text) + "\n";
        (f.error ? rejected : warned) = true;
      }
      stopped = stopped || sp.stopped;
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
