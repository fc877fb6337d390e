// Plain-text tables for an 80-column terminal: fixed columns on the left, a
// last column of words wrapped under itself.
#pragma once

#include <string>

constexpr size_t kWidth = 80;          // terminal width
constexpr size_t kMeaningColumn = 38;  // where the reference's meaning column starts

// `head` padded to `column`, then `text` wrapped to kWidth with every further
// line indented to `column`; a head too long for it gets a line of its own.
std::string wrap_at(const std::string& head, const std::string& text, size_t column);

// A row of the card reference.
std::string table_row(const std::string& columns, const std::string& field, const std::string& form,
                      const std::string& unit, const std::string& meaning);

// A text continuing the last column of the row above.
inline std::string wrap_cell(const std::string& head, const std::string& text, int, size_t column) {
  return wrap_at(head, text, column);
}
