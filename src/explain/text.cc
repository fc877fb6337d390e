/*
 * Lays out the card reference as text: table_row pads columns, field, form and unit to fixed
 * widths behind a two-space indent, and wrap_at fills each line after that head with the meaning,
 * word by word.
 */
#include "explain/text.h"

namespace {

std::string pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

std::string wrap_at(const std::string& head, const std::string& text, size_t column) {
  std::string out;
  std::string line;
  if (head.size() >= column) {
    if (text.empty()) return head + "\n";
    out += head + "\n";
    line = std::string(column, ' ');
  } else {
    line = pad(head, column);
  }
  bool line_empty = true;
  size_t k = 0;
  while (k <= text.size()) {
    size_t end = text.find(' ', k);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(k, end - k);
    k = end + 1;
    if (word.empty()) continue;
    // A word is never split: one longer than the room left starts a fresh line and may run past
    // kWidth; with column 38 a line holds 42 characters of text.
    if (!line_empty && line.size() + 1 + word.size() > kWidth) {
      out += line + "\n";
      line = std::string(column, ' ');
      line_empty = true;
    }
    if (!line_empty) line += ' ';
    line += word;
    line_empty = false;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return out + line + "\n";
}

std::string table_row(const std::string& columns, const std::string& field, const std::string& form,
                      const std::string& unit, const std::string& meaning) {
  std::string head = "  " + pad(columns, 8) + pad(field, 12) + pad(form, 6) + unit;
  return wrap_at(head, meaning, kMeaningColumn);
}
