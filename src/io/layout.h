// A card or report layout in the field notation of the program
// ("0", 3X, A1, 6X, A2, I2, 20(I2, 1X, F3.2), /, ...), parsed once into a
// flat list of edit descriptors. Repeat counts and groups are expanded at
// parse time; `revert` marks where the last top-level group starts, which is
// where the layout starts again when it runs out while values remain.
// Report writes use the same list condensed into steps: every stretch of
// texts and skips between two fields or record ends becomes one text.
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
  bool takes_value() const { return kind == Int || kind == Real || kind == Chars; }
};

// One step of a report write.
struct Step {
  enum Kind : unsigned char { Text, Slash, Dollar, Int, Real, Chars };
  Kind kind;
  unsigned char d = 0;  // decimals (Real)
  char control = 0;     // print control of a record that starts here, 0 when a value gives it
  int w = 0;            // field width (Int, Real, Chars); length of the text (Text)
  int run = 1;          // identical value fields following from here (a repeat)
  int text = 0;         // where the text starts in the layout's text pool (Text)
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

  // The layout as report writes apply it.
  const std::vector<Step>& steps() const { return steps_; }
  size_t step_revert() const { return step_revert_; }
  // The texts of the steps, followed by TEXT_PAD blanks so that they can be
  // copied in whole blocks of 16 characters.
  const char* text_pool() const { return pool_.data(); }
  static constexpr int TEXT_PAD = 16;

 private:
  void condense();

  std::string source_;
  std::vector<Item> items_;
  size_t revert_ = 0;
  bool has_fields_ = false;
  const MessageKind* message_ = nullptr;
  std::vector<Step> steps_;
  size_t step_revert_ = 0;
  std::string pool_;
};
