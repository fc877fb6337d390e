// Reading the deck: card images (lines of up to 82 columns) read in order,
// and a layout applied to a card to fill typed targets.
//   Iw  integer; blanks anywhere are ignored, an optional sign, blank = 0
//   Fw.d real; blanks ignored; without a decimal point the digits carry d
//        implied decimals; an exponent (E or D, or a bare sign) may follow
//   Aw  w characters into a 4-character word, blank-padded
//   nX  skip n columns
// When the layout runs out while targets remain, the next card is read and
// the layout starts again at its last top-level group (P-load continuation).
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/indexed.h"
#include "io/layout.h"
#include "io/run_stop.h"
#include "io/word.h"

// Card text as it is quoted in a message: control and non-ASCII bytes are
// shown escaped (a tab as \t, others as \xNN, a backslash doubled), so that
// a message is one readable line that no NUL can cut short.
std::string quoted_card_text(std::string_view text);

// One variable a card field is read into, with its name for diagnostics.
struct Target {
  enum Kind { Int, Real, Text } kind;
  void* ptr;
  const char* name;
  int index;  // 0 for a scalar, else the array element
};

class TargetList {
 public:
  static constexpr int CAPACITY = 64;
  TargetList& operator()(const char* name, int& x) { return push({Target::Int, &x, name, 0}); }
  TargetList& operator()(const char* name, float& x) { return push({Target::Real, &x, name, 0}); }
  TargetList& operator()(const char* name, Word& x) { return push({Target::Text, &x, name, 0}); }
  template <int N>
  TargetList& operator()(const char* name, Indexed<int, N>& a, int count = N) {
    for (int k = 1; k <= count; ++k) push({Target::Int, &a(k), name, k});
    return *this;
  }
  template <int N>
  TargetList& operator()(const char* name, Indexed<float, N>& a, int count = N) {
    for (int k = 1; k <= count; ++k) push({Target::Real, &a(k), name, k});
    return *this;
  }
  template <int N>
  TargetList& operator()(const char* name, Indexed<Word, N>& a, int count = N) {
    for (int k = 1; k <= count; ++k) push({Target::Text, &a(k), name, k});
    return *this;
  }
  // Interleaved pairs a(1), b(1), a(2), b(2), ... for k = 1..count.
  template <class A, class B, int N>
  TargetList& pairs(const char* na, Indexed<A, N>& a, const char* nb, Indexed<B, N>& b, int count = N) {
    for (int k = 1; k <= count; ++k) {
      (*this)(na, a(k));
      targets_[n_ - 1].index = k;
      (*this)(nb, b(k));
      targets_[n_ - 1].index = k;
    }
    return *this;
  }

  // Element k of an array, pushed alone (interleaved fields of a card).
  TargetList& element(const char* name, int& x, int k) { return push({Target::Int, &x, name, k}); }
  TargetList& element(const char* name, float& x, int k) { return push({Target::Real, &x, name, k}); }
  TargetList& element(const char* name, Word& x, int k) { return push({Target::Text, &x, name, k}); }

  const Target* data() const { return targets_; }
  // The same members of another object of the type the targets lie in: each
  // target at the same offset from `to` as it lies from `from`.
  TargetList moved(const void* from, void* to) const;
  int size() const { return n_; }

 private:
  TargetList& push(const Target& t);
  Target targets_[CAPACITY];
  int n_ = 0;
};

class DeckReader;

// Sees every field a DeckReader reads, in order: what follows the reading
// (explaining or checking a deck) watches through it. `text` is the field's
// columns as written, blank beyond the end of the card; when `ok` the target
// already holds the value read, otherwise the run is about to stop on it.
class FieldWatch {
 public:
  virtual ~FieldWatch() = default;
  virtual void field(const DeckReader& cards, const char* expected, bool continuation,
                     const Item& item, int first, int last, const Target& target,
                     std::string_view text, bool ok) = 0;
};

class DeckReader {
 public:
  static constexpr int MAXCOLS = 82;  // columns of a card that are read

  // Reads from an open file (owned by the caller); `name` is used in messages.
  DeckReader(std::FILE* file, std::string name);
  // Reads card images from a copy of a text held in memory.
  DeckReader(std::string_view text, std::string name);
  // Reads card images from a text handed over in pieces, each read where it
  // lies, without copying: `next` gives the next piece, waiting for it as
  // need be, and nothing at the end of the deck (a generated deck of many
  // megabytes, read while it is made). The caller keeps every piece alive
  // and unchanged while the reader is used.
  using Pieces = std::function<std::optional<std::string_view>()>;
  DeckReader(Pieces pieces, std::string name);
  // The bytes being read may be the reader's own: it stays where it was made.
  DeckReader(const DeckReader&) = delete;
  DeckReader& operator=(const DeckReader&) = delete;

  // Reads the next card image; false at the end of the deck.
  bool next();
  // The deck cut into problems for a run with several workers: the lines as
  // they stand, from the next one up to the next line holding "*" in column
  // 1 (the first line is taken whatever it holds: the first problem starts
  // at the deck's first line), into `text`, with the deck line of the first.
  // `ends_deck`: no line follows them. False when no line is left. The
  // lines are read again, by a reader of their own, counting from there.
  bool next_part(std::string& text, long& first_line, bool& ends_deck);
  // For such a reader: its first line is deck line `first_line`, and a
  // byte-order mark was passed over already if there was one.
  void count_lines_from(long first_line) {
    line_ = first_line - 1;
    started_ = true;
  }
  // The current card image (at most 82 columns, without line end).
  std::string_view card() const { return card_; }
  long line_number() const { return line_; }
  const std::string& name() const { return name_; }
  // Lines read so far holding "*" in column 1, oldest first; emptied.
  std::vector<long> take_star_lines() { return std::move(star_lines_); }
  // Every field read from now on is shown to `watch` (nullptr: none).
  void watch(FieldWatch* watch) { watch_ = watch; }

  // Reads the next card and applies `layout` to it. `expected` names the card
  // in diagnostics (its id, e.g. "2"); the end of the deck stops the run.
  void read(const Layout& layout, const char* expected, const TargetList& targets);
  // Applies `layout` to the current card (continuations are read as needed).
  void parse(const Layout& layout, const char* expected, const TargetList& targets);

 private:
  bool fill();
  void skip_byte_order_mark();
  void show(FieldWatch& watch, const char* expected, bool continuation, const Item& item, int first,
            int last, const Target& target, bool ok) const;

  std::FILE* file_ = nullptr;
  std::string memory_;           // a copy of the text read from memory
  Pieces pieces_;                // or the text itself, in pieces
  size_t memory_pos_ = 0;
  std::string name_;
  std::string buf_;              // the last block read from the file
  std::string_view window_;      // the bytes being read: buf_, or the text in memory
  size_t buf_pos_ = 0;           // the next byte of window_
  bool eof_ = false;
  bool started_ = false;  // the first block of the deck has been read
  std::string card_;
  long line_ = 0;
  std::vector<long> star_lines_;
  FieldWatch* watch_ = nullptr;
};
