// The checks a problem's results are judged by: one row per check, naming
// what the engine compared and the report messages that say it failed.
// Every front end (summary, JSON, CSV, HTML page, docs/verdicts.md) reads
// this one table.
#pragma once

#include <string_view>

enum class CheckKind {
  decides,  // a failure is the program's own decision: the outcome is "fails a check"
  reads,    // read beside the report only: a ratio above 1 is listed as a note
};

struct CheckRow {
  const char* name;      // "flexure", "shear_limit", ...
  CheckKind kind;
  const char* compares;  // what the engine compared, in the program's own names
  const char* messages[4];  // the report messages that say it failed ("#": a value), or nullptr
};

// The table, in the order the checks are listed.
const CheckRow* check_table_begin();
const CheckRow* check_table_end();
const CheckRow& check_row(std::string_view name);

// Messages a problem can carry on with that fail no check: notes.
const char* const* note_messages_begin();
const char* const* note_messages_end();

// The check whose failure `message` (a message as the report carries it)
// says, or nullptr.
const CheckRow* check_of_message(std::string_view message);
// Whether `message` matches `pattern` from its start ("#" matches any text).
bool message_matches(std::string_view message, std::string_view pattern);
