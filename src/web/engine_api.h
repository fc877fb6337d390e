// Entry points of the WebAssembly build (src/web): run a deck held in
// memory and read back what the run wrote. The script copies the deck's
// bytes into the module's memory, calls vorbelt_run, then reads each result
// as bytes (vorbelt_result, vorbelt_result_size) before the next run.
#pragma once

#include <string>

enum WebResult {
  WEB_REPORT = 0,  // the report file's bytes
  WEB_JSON = 1,    // the results document
  WEB_CSV = 2,     // the CSV summary
  WEB_STOP = 3,    // why the run stopped (the command line's one line), else empty
  WEB_DECK = 4,    // the deck as the forms show it (vorbelt_read_deck)
  WEB_CARDS = 5,   // the card reference (vorbelt_cards)
  WEB_RESULT_COUNT
};

// The result kept for the script (for the entry points in other files).
std::string& web_result(WebResult which);

extern "C" {
// Runs every problem of the deck `deck` (`size` bytes, named `deck_name` in
// messages), with the banners' date and time taken from `epoch`, seconds
// since 1970-01-01 00:00 UTC. Returns 0 when the deck's end was reached,
// 1 when the run was stopped, 2 when the module's memory ran out (WEB_STOP
// then says in words how far the run got; the other results are empty).
int vorbelt_run(const char* deck, int size, double epoch, const char* deck_name);
// The deck `deck` (`size` bytes) as the page's forms show it: every card's
// fields with their names, columns, values as read and the check's findings
// (JSON, result WEB_DECK).
void vorbelt_read_deck(const char* deck, int size, const char* deck_name);
// The card reference: every card's fields with columns and meanings (JSON,
// result WEB_CARDS).
void vorbelt_cards();
// The bytes of a result of the last run (not terminated) and their count.
const char* vorbelt_result(int which);
int vorbelt_result_size(int which);
}
