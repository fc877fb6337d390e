// The deck as the page's forms show it: every problem's cards field by
// field (name, meaning, unit, columns, text as written, value as read, the
// default of a blank field) with the check's findings, and the card
// reference of every card for new problems. JSON for the page's script.
#pragma once

#include <string>
#include <string_view>

// The deck `text` (named `name` in messages) as the input stage reads it.
std::string deck_view_json(std::string_view text, const std::string& name);

// Every card of a problem with its fields' columns, names and meanings.
std::string card_table_json();
