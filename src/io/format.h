// Applying a layout to a list of values: the records it produces, each
// starting with its print-control character.
#pragma once

#include <string>
#include <string_view>

#include "io/layout.h"
#include "io/values.h"

// Receives each finished record of a formatted write.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // `no_newline` is set for a record ended by `$` (console prompts).
  virtual void record(std::string_view text, bool no_newline) = 0;
};

// Formats `values` through `layout`, handing every record to `sink`.
// A value of the wrong kind for its field throws std::logic_error.
void format_records(const Layout& layout, const Value* values, int count, RecordSink& sink);
