// The one error that stops a run: a file that cannot be opened or written,
// the deck ending inside a problem, or a card field that cannot be read.
// It carries where it happened; main() prints what() as one line.
#pragma once

#include <stdexcept>
#include <string>

struct RunStop : std::runtime_error {
  explicit RunStop(const std::string& message) : std::runtime_error(message) {}
};

// `card` describes the card, e.g. card "2".
// "vorbelt: deck.dat, line 14 (card "2", columns 32-36, DB): "5x.00" is not a number"
RunStop field_error(const std::string& file, long line, const std::string& card, int first_col,
                    int last_col, const std::string& field, const std::string& text,
                    const std::string& problem);
