// `vorbelt explain DECK [--json FILE]`: every card of every problem, field by
// field, with its columns, meaning and unit, the text as written, the value
// as read and, for a blank field, the value then used; then the messages the
// reading and the set-up write. `vorbelt explain --cards`: the reference of
// every card from the field table. Exit status 0, 1 when the deck cannot be
// opened or a field cannot be read, 2 usage.
#pragma once

#include <cstdio>
#include <string>

#include "io/card.h"

// The card reference, as `explain --cards` prints it.
std::string card_reference();

// Explains the deck `cards` (named `deck_name`): the text to `text` and the
// JSON document to `json`, each as it comes (nullptr: not written). Returns
// true when a run of the deck would stop; `failure` gets the diagnostic when
// the deck itself could not be read on; `text_error` and `json_error`, when
// given, the errno of the first write to each that failed (0: none).
bool explain_deck(DeckReader& cards, const std::string& deck_name, std::FILE* text,
                  std::FILE* json, std::string& failure, int* text_error = nullptr,
                  int* json_error = nullptr);
// The text of `vorbelt explain --help`.
const char* explain_help_text();

int explain_main(int argc, char** argv);
