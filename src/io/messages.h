// Every message a problem's report can carry, with what it does to the
// problem. A report layout whose literal text is one of these messages is
// recognised once, when the layout is built, and the report then keeps the
// formatted text of each record written through it.
#pragma once

#include <string_view>

// What a message does to the problem that prints it.
enum class MessageEffect {
  carries_on,   // the problem goes on to its results (a warning)
  rejects,      // a reading, card-order, value, count or set-up check ended it
  no_solution,  // the strand count or the design found no strand pattern
  abandons,     // any other message that ends the problem without results
};

struct MessageKind {
  const char* text;  // the message's literal text, "#" for each value field
  MessageEffect effect;
};

// The message found in a layout's literal text (its quoted texts in order,
// "#" for each value field), or nullptr when the layout is not a message.
const MessageKind* find_message(std::string_view literal);

// The whole table, for tests.
const MessageKind* message_table_begin();
const MessageKind* message_table_end();
