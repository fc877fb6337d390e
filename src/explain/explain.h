// `vorbelt explain DECK [--json FILE]`: every card of every problem, field by
// field, with its columns, meaning and unit, the text as written, the value
// as read and, for a blank field, the value then used; then the messages the
// reading and the set-up write. `vorbelt explain --cards`: the reference of
// every card from the field table. Exit status 0, 1 when the deck cannot be
// opened or a field cannot be read, 2 usage.
#pragma once

#include <string>

// The card reference, as `explain --cards` prints it.
std::string card_reference();

// The text of `vorbelt explain --help`.
const char* explain_help_text();

int explain_main(int argc, char** argv);
