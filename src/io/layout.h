// A card or report layout in the field notation of the program
// ("0", 3X, A1, 6X, A2, I2, 20(I2, 1X, F3.2), /, ...), parsed once into a
// flat list of edit descriptors. Repeat counts and groups are expanded at
// parse time; `revert` marks where the last top-level group starts, which is
// where the layout starts again when it runs out while values remain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "io/messages.h"

struct Item {
  enum Kind { Text, Skip, Slash, Dollar, Int, Real, Chars };
  Kind kind;
  int w = 0;          // field width (Int, Real, Chars) or blanks to skip (Skip)
  int d = 0;          // decimals (Real)
  std::string text;   // the quoted text (Text), doubled quotes already undone
  int run = 1;        // identical value fields following from here (a repeat)
  bool takes_value() const { return kind == Int || kind == Real || kind == Chars; }
};

class Layout {
 public:
  // Parses `source`; a malformed layout is a programming error and throws
  // std::logic_error naming the layout.
  explicit Layout(std::string_view source);

  const std::vector<Item>& items() const { return items_; }
  size_t revert() const { return revert_; }
  bool has_fields() const { return has_fields_; }
  const std::string& source() const { return source_; }
  // The report message this layout prints, or nullptr for any other layout.
  const MessageKind* message() const { return message_; }

 private:
  std::string source_;
  std::vector<Item> items_;
  size_t revert_ = 0;
  bool has_fields_ = false;
  const MessageKind* message_ = nullptr;
};
