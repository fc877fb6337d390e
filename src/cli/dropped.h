// A deck dropped onto vorbelt.exe: Explorer starts the program with the
// deck's name as its one argument, in a console window opened for it alone.
// The report DECK.out and the page DECK.html are written beside the deck;
// outputs that exist are replaced only after "Y"; the window waits for
// Enter before it closes, so that the summary can be read.
#pragma once

#include <ctime>
#include <optional>
#include <string>

// Whether the arguments are a dropped deck: one argument, not an option or
// a command, and a console opened for the program alone.
bool is_dropped_deck(int argc, char** argv, bool own_console);

int run_dropped_deck(const std::string& deck, const std::optional<std::time_t>& epoch);
