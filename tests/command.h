// Runs the vorbelt executable with arguments on a deck written to a
// temporary folder, and returns its status and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support.h"

struct Command {
  int status = -1;
  std::string out, err;
};

// `vorbelt ARGS` run in a fresh folder holding `deck` as deck.dat.
inline Command run_vorbelt(const std::string& args, const std::string& deck = "") {
  namespace fs = std::filesystem;
  static int counter = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("vorbelt-cmd-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  if (!deck.empty()) std::ofstream(dir / "deck.dat", std::ios::binary) << deck;
  std::string cmd = "cd '" + dir.string() + "' && '" + VORBELT_BINARY + "' " + args +
                    " > stdout.txt 2> stderr.txt < /dev/null";
  int raw = std::system(cmd.c_str());
  Command r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file((dir / "stdout.txt").string());
  r.err = read_file((dir / "stderr.txt").string());
  fs::remove_all(dir);
  return r;
}
