/*
 * Parses a layout string into a flat list of items, expanding repeat counts and groups, then
 * condenses that list into the steps that report writes run. Parser makes one pass over the string
 * with a single position that nested `list` calls share. The constructor runs it, builds the
 * literal text (quoted texts plus `#` per field) to look up a message, and only then calls
 * `condense`, which needs `revert_` already set. `condense` merges texts and skips, marks runs of
 * identical fields and sets each step's print control.
 */
#include "io/layout.h"

#include <cctype>
#include <stdexcept>

namespace {

// Recursive descent over `s_`; `whole_` is used only to name the layout in errors.
class Parser {
 public:
  Parser(std::string_view s, const std::string& whole) : s_(s), whole_(whole) {}

  // list := item { [,] item } up to ')' or the end.
  void list(std::vector<Item>& out, bool top, size_t& revert) {
    for (;;) {
      skip_separators();
      if (at_end() || peek() == ')') return;
      int repeat = 1;
      bool counted = false;
      if (std::isdigit(static_cast<unsigned char>(peek()))) {
        repeat = number();
        counted = true;
        skip_blanks();
      }
      if (at_end()) fail("layout ends after a count");
      char c = peek();
      if (c == '(') {
        ++pos_;
        std::vector<Item> inner;
        size_t unused = 0;
        list(inner, false, unused);
        skip_blanks();
        if (at_end() || peek() != ')') fail("unclosed group");
        ++pos_;
        // Each top-level group overwrites `revert`, so the last group wins; "I2, 2(F3.1)" gives
        // items I2, F3.1, F3.1 and revert 1, the first copy of the group.
        if (top) revert = out.size();
        for (int k = 0; k < repeat; ++k) out.insert(out.end(), inner.begin(), inner.end());
      } else if (c == '"') {
        // A count before a quoted text is an error rather than a repeat.
        if (counted) fail("count before a text");
        out.push_back(Item{Item::Text, 0, 0, quoted()});
      } else if (c == '/') {
        ++pos_;
        for (int k = 0; k < repeat; ++k) out.push_back(Item{Item::Slash, 0, 0, {}});
      } else if (c == '$') {
        ++pos_;
        out.push_back(Item{Item::Dollar, 0, 0, {}});
      } else {
        char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ++pos_;
        if (u == 'X') {
          if (!counted) fail("X without a count");
          out.push_back(Item{Item::Skip, repeat, 0, {}});
          // X takes its count as the number of blanks, not as a repeat.
          continue;
        }
        Item it{Item::Int, 0, 0, {}};
        if (u == 'I') it.kind = Item::Int;
        else if (u == 'F') it.kind = Item::Real;
        else if (u == 'A') it.kind = Item::Chars;
        else fail(std::string("unknown descriptor '") + c + "'");
        skip_blanks();
        it.w = number();
        if (it.kind == Item::Real) {
          skip_blanks();
          if (at_end() || peek() != '.') fail("F descriptor without decimals");
          ++pos_;
          it.d = number();
          if (it.d > 9) fail("more than 9 decimals");
        }
        // Checked after the decimals are parsed, so `F0.2` fails here.
        if (it.w <= 0) fail("zero field width");
        for (int k = 0; k < repeat; ++k) out.push_back(it);
      }
    }
  }

  bool at_end() const { return pos_ >= s_.size(); }
  char peek() const { return s_[pos_]; }
  [[noreturn]] void fail(const std::string& why) const {
    throw std::logic_error("malformed layout (" + why + "): " + whole_);
  }

 private:
  void skip_blanks() {
    while (!at_end() && std::isspace(static_cast<unsigned char>(peek()))) ++pos_;
  }
  void skip_separators() {
    while (!at_end() && (std::isspace(static_cast<unsigned char>(peek())) || peek() == ',')) ++pos_;
  }
  int number() {
    if (at_end() || !std::isdigit(static_cast<unsigned char>(peek()))) fail("number expected");
    int n = 0;
    while (!at_end() && std::isdigit(static_cast<unsigned char>(peek()))) {
      n = n * 10 + (peek() - '0');
      // Stops the digits before `n` can overflow an int.
      if (n > 100000) fail("number too large");
      ++pos_;
    }
    return n;
  }
  std::string quoted() {
    ++pos_;  // opening quote
    std::string text;
    for (;;) {
      if (at_end()) fail("unclosed text");
      char c = s_[pos_++];
      if (c == '"') {
        // A doubled quote inside a text stands for one quote: `"A""B"` yields A"B.
        if (!at_end() && peek() == '"') {
          text += '"';
          ++pos_;
          continue;
        }
        return text;
      }
      text += c;
    }
  }

  std::string_view s_;
  const std::string& whole_;
  size_t pos_ = 0;
};

}  // namespace

Layout::Layout(std::string_view source) : source_(source) {
  // Both views refer to the member copy, so the parser reads storage the Layout owns.
  Parser p(source_, source_);
  p.list(items_, true, revert_);
  // `list` stops at a `)` with no matching `(`; anything left over is that `)`.
  if (!p.at_end()) p.fail("unbalanced ')'");
  std::string literal;  // quoted texts in order, "#" for each value field
  for (const Item& it : items_) {
    has_fields_ = has_fields_ || it.takes_value();
    if (it.kind == Item::Text) literal += it.text;
    if (it.takes_value()) literal += '#';
  }
  message_ = find_message(literal);
  condense();
}

void Layout::condense() {
  // Runs to `items_.size()` inclusive so a revert at the very end still sets `step_revert_`.
  for (size_t k = 0; k <= items_.size(); ++k) {
    if (k == revert_) step_revert_ = steps_.size();
    if (k == items_.size()) break;
    const Item& it = items_[k];
    if (it.kind == Item::Text || it.kind == Item::Skip) {
      // Texts and skips in a row are one text, unless the layout starts
      // again between them.
      if (steps_.empty() || steps_.back().kind != Step::Text || k == revert_) {
        Step text{Step::Text};
        text.text = static_cast<int>(pool_.size());
        steps_.push_back(text);
      }
      if (it.kind == Item::Text)
        pool_ += it.text;
      else
        pool_.append(static_cast<size_t>(it.w), ' ');
      // The text's length is measured from its start in the pool, so it covers all texts and skips
      // merged so far.
      steps_.back().w = static_cast<int>(pool_.size()) - steps_.back().text;
      continue;
    }
    Step step{Step::Slash};
    switch (it.kind) {
      case Item::Slash: step.kind = Step::Slash; break;
      case Item::Dollar: step.kind = Step::Dollar; break;
      case Item::Int: step.kind = Step::Int; break;
      case Item::Real: step.kind = Step::Real; break;
      default: step.kind = Step::Chars; break;
    }
    step.w = it.w;
    step.d = static_cast<unsigned char>(it.d);
    steps_.push_back(step);
  }
  // Lets the last text be copied in whole 16-character blocks.
  pool_.append(TEXT_PAD, ' ');

  // Runs of identical value fields (11F10.3, 121A1) are formatted in one go.
  auto takes_value = [](const Step& s) { return s.kind >= Step::Int; };
  // Walking backwards lets counts accumulate: three identical F10.3 steps get runs 3, 2, 1. A run
  // never crosses `step_revert_`, so a restart begins a fresh run.
  for (size_t k = steps_.size(); k-- > 0;) {
    Step& s = steps_[k];
    if (!takes_value(s) || k + 1 == steps_.size()) continue;
    const Step& next = steps_[k + 1];
    if (next.kind == s.kind && next.w == s.w && next.d == s.d && k + 1 != step_revert_)
      s.run = next.run + 1;
  }

  // The print control of a record starting at each step: the first
  // character a text gives before the record ends; a record ending without
  // text is empty, which spaces like a blank.
  char control = ' ';
  // Walking backwards, each step takes the control of the nearest later text, slash or field; a
  // field gives 0 because its value supplies the first character.
  for (size_t k = steps_.size(); k-- > 0;) {
    Step& s = steps_[k];
    // An empty text gives no character, so the control from later steps carries through.
    if (s.kind == Step::Text && s.w > 0) control = pool_[static_cast<size_t>(s.text)];
    else if (s.kind == Step::Slash) control = ' ';
    else if (takes_value(s)) control = 0;
    s.control = control;
  }
}
