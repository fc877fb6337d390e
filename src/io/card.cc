/*
 * Reads a deck of card images and turns fields into typed values. fill loads window_ from one of
 * three sources: pieces handed over, a copy held in memory, or 64 KiB blocks of a file. next cuts
 * one line from it into card_, and next_part cuts whole problems as raw text. read and parse walk
 * a Layout's items alongside a TargetList, convert each field with read_int or read_real, show it
 * to any FieldWatch, and throw a RunStop built by field_error on the first bad field.
 */
#include "io/card.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

std::string quoted_card_text(std::string_view text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u >= 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      // Doubling the backslash keeps a card's own "\x41" apart from an escape this function
      // writes.
      if (c == '\\') out += '\\';
      out += c;
    }
  }
  return out;
}

RunStop field_error(const std::string& file, long line, const std::string& card, int first_col,
                    int last_col, const std::string& field, const std::string& text,
                    const std::string& problem) {
  const std::string columns = std::to_string(first_col) + "-" + std::to_string(last_col);
  std::string reason = "\"";
  reason += quoted_card_text(text);
  reason += "\" ";
  reason += problem;
  // A tab in the field gets its own hint, since a tab fills one column where blanks were meant.
  if (text.find('\t') != std::string::npos) reason += " (cards take blanks, not tabs)";
  const std::string at_line = std::to_string(line);
  // "deck.dat:14, columns 32-36 (card "2", DB)"
  std::string where;
  where.append(file).append(":").append(at_line).append(", columns ").append(columns);
  where.append(" (").append(card).append(", ").append(field).append(")");
  // "vorbelt: deck.dat, line 14 (card "2", columns 32-36, DB): "5x.00" is not a number"
  std::string m = "vorbelt: ";
  m.append(file).append(", line ").append(at_line).append(" (").append(card);
  m.append(", columns ").append(columns).append(", ").append(field).append("): ").append(reason);
  return RunStop(m, where, reason);
}

TargetList& TargetList::push(const Target& t) {
  // Overflow is a program error, not a deck error, so it is a logic_error rather than a RunStop.
  if (n_ >= CAPACITY) throw std::logic_error("too many card targets");
  targets_[n_++] = t;
  return *this;
}

// Every target must lie inside the object at `from`; each pointer keeps its byte offset, so one at
// from + 12 becomes to + 12.
TargetList TargetList::moved(const void* from, void* to) const {
  TargetList t = *this;
  const auto base = reinterpret_cast<std::uintptr_t>(from);
  auto* dest = static_cast<unsigned char*>(to);
  for (int k = 0; k < n_; ++k)
    t.targets_[k].ptr = dest + (reinterpret_cast<std::uintptr_t>(targets_[k].ptr) - base);
  return t;
}

DeckReader::DeckReader(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}

DeckReader::DeckReader(std::string_view text, std::string name)
    : memory_(text), name_(std::move(name)) {}

DeckReader::DeckReader(Pieces pieces, std::string name) : pieces_(std::move(pieces)), name_(std::move(name)) {}

// Sources are tried in a fixed order: pieces, then the memory copy, then the file. Once eof_ is
// set, no source is asked again. An interrupt is checked before any wait for a piece or a file
// block.
bool DeckReader::fill() {
  if (eof_) return false;
  if (pieces_) {
    if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
    std::optional<std::string_view> piece;
    do {
      piece = pieces_();
      // Empty pieces are passed over, so an empty window_ never reaches the callers.
      if (!piece) return eof_ = true, false;
    } while (piece->empty());
    window_ = *piece;
    buf_pos_ = 0;
    skip_byte_order_mark();
    return true;
  }
  if (file_ == nullptr) {
    // The whole copy at once, read where it lies.
    if (memory_pos_ >= memory_.size()) return eof_ = true, false;
    // The rest of the memory copy becomes one window, and memory_pos_ moves to its end, so the
    // next fill reports the end.
    window_ = std::string_view(memory_).substr(memory_pos_);
    memory_pos_ = memory_.size();
    buf_pos_ = 0;
    skip_byte_order_mark();
    return true;
  }
  if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
  buf_.resize(1 << 16);
  size_t n = std::fread(buf_.data(), 1, buf_.size(), file_);
  buf_.resize(n);
  window_ = buf_;
  buf_pos_ = 0;
  // A read that failed while an interrupt is pending is reported as the interrupt, not as a read
  // error.
  if (n == 0 && std::ferror(file_) && run_interrupt != 0)
    throw RunInterrupted(static_cast<int>(run_interrupt));
  if (n == 0) {
    if (std::ferror(file_)) throw RunStop("vorbelt: " + name_ + ": read error");
    eof_ = true;
    return false;
  }
  skip_byte_order_mark();
  return true;
}

void DeckReader::skip_byte_order_mark() {
  // Some editors start a UTF-8 file with a byte-order mark; it is not part
  // of the first card, any more than a line's carriage return is.
  if (line_ == 0 && buf_pos_ == 0 && !started_ && window_.substr(0, 3) == "\xEF\xBB\xBF")
    buf_pos_ = 3;
  started_ = true;
}

// A line may span several windows; the loop keeps appending until a newline or the end. At most
// MAXCOLS + 1 bytes are kept and the rest of a long line is skipped. False only when the end comes
// before any byte, so a last line without a newline still counts.
bool DeckReader::next() {
  card_.clear();
  bool any = false;  // something of this line has been seen
  size_t kept_max = MAXCOLS + 1;  // one extra column to recognise a final CR
  for (;;) {
    if (buf_pos_ >= window_.size() && !fill()) break;
    any = true;
    const char* start = window_.data() + buf_pos_;
    size_t avail = window_.size() - buf_pos_;
    const void* nl = std::memchr(start, '\n', avail);
    size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : avail;
    if (card_.size() < kept_max) card_.append(start, std::min(len, kept_max - card_.size()));
    buf_pos_ += len;
    if (nl) {
      ++buf_pos_;
      break;
    }
  }
  if (!any) return false;
  ++line_;
  // A line written on another system may end in a carriage return.
  if (!card_.empty() && card_.back() == '\r' && card_.size() <= MAXCOLS + 1) card_.pop_back();
  // After a trailing carriage return is dropped, the extra column is cut, so an 83-character line
  // keeps 82.
  if (card_.size() > MAXCOLS) card_.resize(MAXCOLS);
  if (!card_.empty() && card_[0] == '*') star_lines_.push_back(line_);
  return true;
}

bool DeckReader::next_part(std::string& text, long& first_line, bool& ends_deck) {
  text.clear();
  first_line = line_ + 1;
  ends_deck = false;
  bool any = false;
  bool line_start = true;  // the next byte starts a line
  for (;;) {
    if (buf_pos_ >= window_.size() && !fill()) {
      ends_deck = true;
      break;
    }
    const char* start = window_.data() + buf_pos_;
    if (any && line_start && *start == '*') break;  // the next problem's first card
    const size_t avail = window_.size() - buf_pos_;
    const void* nl = std::memchr(start, '\n', avail);
    const size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) + 1 : avail;
    text.append(start, len);
    buf_pos_ += len;
    any = true;
    line_start = nl != nullptr;
    if (line_start) ++line_;
  }
  if (any && !line_start) ++line_;  // the deck's last line, without a line end
  return any;
}

namespace {

// An array element is named with its index, so X with index 3 reads "X(3)".
std::string target_name(const Target& t) {
  return t.index > 0 ? std::string(t.name) + "(" + std::to_string(t.index) + ")" : t.name;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads an integer field (blanks already removed); returns false with `why`
// when it is not one.
bool read_int(const char* s, int n, int& out, const char*& why) {
  int k = 0;
  bool neg = false;
  if (k < n && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
  long long v = 0;
  for (; k < n; ++k) {
    if (!is_digit(s[k])) return why = "is not a whole number", false;
    v = v * 10 + (s[k] - '0');
    if (v > 1000000000LL) return why = "is out of range", false;
  }
  out = static_cast<int>(neg ? -v : v);
  return true;
}

// Every power up to 10^10 is exact in a float, since 5^10 is below 2^24.
const float kFloatPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                             1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Reads a real field (blanks already removed) with `d` implied decimals; the
// value is rounded once to single precision from its exact decimal form.
bool read_real(const char* s, int n, int d, float& out, const char*& why) {
  why = "is not a number";
  int k = 0;
  char digits[128];
  int nd = 0;
  long long whole = 0;  // the digits as an integer while they are few
  bool neg = false;
  if (k < n && (s[k] == '+' || s[k] == '-')) neg = s[k++] == '-';
  int frac = -1;  // digits after the point, -1 without a point
  for (; k < n; ++k) {
    char c = s[k];
    if (is_digit(c)) {
      if (nd < static_cast<int>(sizeof digits)) digits[nd] = c;
      ++nd;
      if (nd <= 18) whole = whole * 10 + (c - '0');
      if (frac >= 0) ++frac;
    } else if (c == '.' && frac < 0) {
      frac = 0;
    } else {
      break;
    }
  }
  long exponent = 0;
  if (k < n) {
    char c = s[k];
    bool has_letter = c == 'E' || c == 'e' || c == 'D' || c == 'd';
    if (has_letter) ++k;
    else if (c != '+' && c != '-') return false;
    bool eneg = false;
    if (k < n && (s[k] == '+' || s[k] == '-')) eneg = s[k++] == '-';
    // An exponent needs digits of its own and a digit before it, so "E5" and "1E" are not numbers.
    if (k >= n || nd == 0) return false;
    for (; k < n; ++k) {
      if (!is_digit(s[k])) return false;
      if (exponent < 100000) exponent = exponent * 10 + (s[k] - '0');
    }
    if (eneg) exponent = -exponent;
  }
  // Reached with no digits only without an exponent, so a blank field, "." or "-" reads as 0.
  if (nd == 0) {
    out = 0.0f;
    return true;
  }
  long scale = exponent - (frac >= 0 ? frac : d);
  // Few digits and a small scale: the integer and the power of ten are exact
  // floats, and one IEEE division or multiplication rounds correctly.
  if (nd <= 7 && scale >= -10 && scale <= 10) {
    float v = static_cast<float>(whole);
    v = scale < 0 ? v / kFloatPow10[-scale] : v * kFloatPow10[scale];
    if (std::isinf(v)) return why = "is out of range", false;
    out = neg ? -v : v;
    return true;
  }
  // The digit count goes on past 128 without storing, so a longer field is refused here.
  if (nd > static_cast<int>(sizeof digits)) return why = "is out of range", false;
  std::string text;
  if (neg) text += '-';
  text.append(digits, static_cast<size_t>(nd));
  text += 'e';
  text += std::to_string(scale);
  float v = std::strtof(text.c_str(), nullptr);
  if (std::isinf(v)) return why = "is out of range", false;
  out = v;
  return true;
}

}  // namespace

void DeckReader::read(const Layout& layout, const char* expected, const TargetList& targets) {
  if (!next()) {
    // line_ 0 means the deck held no line at all.
    if (line_ == 0) throw RunStop("vorbelt: " + name_ + ": the deck is empty");
    throw RunStop("vorbelt: " + name_ + ": the deck ends after line " + std::to_string(line_) +
                  " where card \"" + expected + "\" was expected");
  }
  parse(layout, expected, targets);
}

// col tracks the next card column. Skip items move it, while texts, '/' and '$' neither move it
// nor take a target. When the items run out while targets remain, the next card is read and the
// items restart at layout.revert(). A repeated part that took no value would read cards without
// end, so it is a logic_error.
void DeckReader::parse(const Layout& layout, const char* expected, const TargetList& targets) {
  const std::vector<Item>& items = layout.items();
  std::string label = "card \"" + std::string(expected) + "\"";
  size_t pos = 0;
  int col = 1;  // next column of the card to read
  int ti = 0;
  int taken_since_revert = 0;
  bool reverted = false;
  while (ti < targets.size()) {
    if (pos == items.size()) {
      if (reverted && taken_since_revert == 0) throw std::logic_error("card layout takes no values");
      if (!next())
        throw RunStop("vorbelt: " + name_ + ": the deck ends after line " + std::to_string(line_) +
                      " where a continuation of card \"" + expected + "\" was expected");
      label = "continuation of card \"" + std::string(expected) + "\"";
      pos = layout.revert();
      col = 1;
      reverted = true;
      taken_since_revert = 0;
      continue;
    }
    const Item& it = items[pos++];
    if (it.kind == Item::Skip) {
      col += it.w;
      continue;
    }
    if (!it.takes_value()) continue;  // texts, '/' and '$' have no meaning on cards
    const Target& t = targets.data()[ti++];
    ++taken_since_revert;
    int first = col;
    int last = col + it.w - 1;
    col += it.w;
    // The field's characters, blank beyond the end of the card.
    const int cardlen = static_cast<int>(card_.size());
    // Columns count from 1; a column past the card's end reads as a blank.
    auto at = [&](int c) { return c <= cardlen ? card_[static_cast<size_t>(c - 1)] : ' '; };
    if (it.kind == Item::Chars) {
      if (t.kind != Target::Text) throw std::logic_error("A field read into a number: " + layout.source());
      Word& w = *static_cast<Word*>(t.ptr);
      w = Word();
      // Only the first four columns of a wider A field are kept; any word positions left over stay
      // as Word() sets them.
      for (int k = 0; k < 4 && k < it.w; ++k) w.c[k] = at(first + k);
      if (watch_ != nullptr) show(*watch_, expected, reverted, it, first, last, t, true);
      continue;
    }
    // Blanks anywhere in a number are ignored.
    char field[128];
    int nf = 0;
    for (int c = first; c <= last && c <= cardlen; ++c) {
      char ch = card_[static_cast<size_t>(c - 1)];
      // Blanks are removed, and characters past 128 are dropped.
      if (ch != ' ' && nf < static_cast<int>(sizeof field)) field[nf++] = ch;
    }
    const char* why = nullptr;
    bool ok;
    if (it.kind == Item::Int) {
      if (t.kind != Target::Int) throw std::logic_error("I field read into a non-integer: " + layout.source());
      ok = read_int(field, nf, *static_cast<int*>(t.ptr), why);
    } else {
      if (t.kind != Target::Real) throw std::logic_error("F field read into a non-real: " + layout.source());
      ok = read_real(field, nf, it.d, *static_cast<float*>(t.ptr), why);
    }
    // The watch sees a failing field too, before the run stops on it.
    if (watch_ != nullptr) show(*watch_, expected, reverted, it, first, last, t, ok);
    if (!ok) {
      std::string raw;
      // The quoted text keeps its blanks, unlike the field that was converted.
      for (int c = first; c <= last; ++c) raw += at(c);
      std::string problem = why;
      // A card of another id where this one was expected: say so.
      const bool id_in_column_1 = items.front().kind == Item::Chars && items.front().w == 1;
      if (!reverted && id_in_column_1 && !card_.empty() && card_[0] != expected[0] &&
          (card_[0] == '*' || (card_[0] >= '1' && card_[0] <= '9')))
        problem += std::string("; the line holds card \"") + card_[0] + "\": cards out of order?";
      throw field_error(name_, line_, label, first, last, target_name(t), raw, problem);
    }
  }
}

void DeckReader::show(FieldWatch& watch, const char* expected, bool continuation, const Item& item,
                      int first, int last, const Target& target, bool ok) const {
  std::string text;
  for (int c = first; c <= last; ++c)
    text += c <= static_cast<int>(card_.size()) ? card_[static_cast<size_t>(c - 1)] : ' ';
  watch.field(*this, expected, continuation, item, first, last, target, text, ok);
}
