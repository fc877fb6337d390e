// Follows the input stage of a run over a whole deck: every problem is read
// by SDATA and taken through the set-up checks exactly as a run does, the
// report going to memory, while a watcher on the reader notes every card and
// field. The strand pass is never entered. What it sees of each problem is
// handed on for explaining or checking.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "deck/deck.h"
#include "deck/fields.h"
#include "io/card.h"

// One field as it was read.
struct SeenField {
  const FieldSpec* spec = nullptr;  // its row in the field table
  int element = 0;                  // 0 a scalar, else 1-based
  int first = 0, last = 0;          // columns
  Item::Kind kind = Item::Int;      // I, F or A
  int decimals = 0;                 // implied decimals of an F field
  std::string text;                 // the columns as written
  bool ok = true;                   // false: it could not be read (the run stops)
  // The value as read (I: i, F: f, A: the characters) and as the problem
  // then uses it, after the defaults of the reading (`used_known` false when
  // only the strand pass settles it).
  int i = 0;
  float f = 0.0f;
  std::string chars;
  int used_i = 0;
  float used_f = 0.0f;
  bool used_known = true;
  void* target = nullptr;

  std::string name() const;  // NAME or NAME(k), as the diagnostics name it
  bool blank() const { return text.find_first_not_of(' ') == std::string::npos; }
};

// What a blank field is taken as, the rule both encoders of a seen deck
// (explain's JSON and the page's deck view) share; `text` is the field's
// columns as shown (the words of a title joined).
enum class BlankGives {
  nothing,     // not blank, or not read: no default
  blanks,      // a blank text field: its blanks are its value
  table_word,  // a number whose value only the strand pass settles: the
               // field table's word for what a blank gives
  used,        // a number: the value the problem uses (used_i, used_f)
};
BlankGives blank_gives(const SeenField& f, std::string_view text);

// One card image as it was read.
struct SeenCard {
  long line = 0;
  std::string expected;       // the card the reader took it for: "*", "1" ... "8"
  bool continuation = false;  // a P-load card after the first, without id
  std::string image;          // the line (82 columns at most)
  std::vector<SeenField> fields;
};

// Consecutive deck lines `first` to `last`.
struct LineRun {
  long first = 0, last = 0;
};

// A stretch of consecutive lines, none blank, that the scan passed over.
struct SkippedRun {
  long first = 0, last = 0;
  std::string image;  // the first of them (82 columns at most)
};

// What was seen of one problem. Of the lines passed over after it only what
// is said about them is kept, so that a deck of a million comment lines is
// followed in the memory of one: their numbers as runs, the stretches that
// are not blank, and the few cards worth a word of their own.
struct SeenProblem {
  int number = 0;                     // 1 for the deck's first problem
  std::vector<SeenCard> cards;        // its first card, then as the reader took them
  std::vector<LineRun> skipped;       // the lines the scan passed over after it, blank ones too
  std::vector<SkippedRun> skipped_runs;  // of them, the stretches not blank
  // Of them, the cards (images only) holding a tab, a byte outside printable
  // ASCII, or a "*" after blanks.
  std::vector<SeenCard> skipped_odd;
  Deck deck;                          // the values after reading, defaults applied
  int status = 0;                     // SDATA's status word
  std::vector<std::string> messages;  // message records of reading and set-up, in order
  bool stopped = false;               // the run would stop inside this problem
  std::string stop;                   // why (the run's own diagnostic, without "vorbelt: ")
  long stop_line = 0;
  int stop_column = 1;
};

// Opens the deck `name` for reading; on failure prints the reason on the
// standard error and returns nullptr.
std::FILE* open_deck(const std::string& name);

// Every problem of the deck in turn; `seen` is called once per problem (also
// for the one a stop ends, after which nothing more is read). `passed`, when
// given, is shown each line the scan passes over after a problem as it is
// read (the problem read and set up so far, and the line), before `seen`.
void follow_deck(DeckReader& cards, const std::function<void(const SeenProblem&)>& seen,
                 const std::function<void(const SeenProblem&, const SeenCard&)>& passed = {});

// A card image worth a word of its own when passed over: it holds a tab, a
// byte outside printable ASCII, or a "*" after blanks.
bool odd_card(std::string_view image);

// A message that reading or the set-up writes into the report, with the card
// and field it concerns. In `text` "#" stands for a number the report fills in.
struct InputMessage {
  const char* text;
  const char* card;   // "*", "1" ... "8"
  const char* field;  // the field concerned; nullptr: the card as a whole
  bool rejects;       // the problem ends with it
};

// The message a report line (outer blanks trimmed) is, or nullptr; `row`
// gets the last number in it (the strand row of the row messages), else 0.
const InputMessage* match_message(const std::string& line, int& row);
// The follower's messages, for the test that holds each to the report's
// message table (io/messages.h): the same text, the same effect.
const InputMessage* input_messages_begin();
const InputMessage* input_messages_end();

// A value read from a real field, as short as reads back the same float and
// with at least the field's implied decimals: 90 read in F6.3 shows 0.090.
std::string shown_real(float value, int decimals);

// Deck text made safe for a terminal: control bytes, DEL and bytes above
// 127 are shown as \xNN, a backslash as \\.
std::string terminal_safe(const std::string& text);
