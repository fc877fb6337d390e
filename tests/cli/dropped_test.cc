// When the arguments are a deck dropped onto the program: one argument that
// is neither an option nor a command, in a console opened for it alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/dropped.h"

TEST(DroppedDeck, OneDeckInAConsoleOfItsOwn) {
  struct Case {
    std::vector<std::string> args;  // after the program's name
    bool own_console;
    bool dropped;
  };
  const Case cases[] = {
      {{"beam.dat"}, true, true},
      {{"C:\\bridges\\beam.dat"}, true, true},
      {{"beam.dat"}, false, false},  // typed in a shell's console
      {{}, true, false},             // the dialogue
      {{"beam.dat", "beam.out"}, true, false},
      {{"--help"}, true, false},
      {{"-"}, true, false},
      {{"check"}, true, false},
      {{"explain"}, true, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"vorbelt.exe"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    EXPECT_EQ(is_dropped_deck(static_cast<int>(argv.size()), argv.data(), c.own_console), c.dropped)
        << (c.args.empty() ? "(none)" : c.args[0]) << " own console " << c.own_console;
  }
}
