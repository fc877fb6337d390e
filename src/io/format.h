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
  // The longest record, print control included.
  static constexpr int MAX_RECORD = 1024;
  // Characters a record is formatted in: fields and texts are stored in
  // blocks of up to 16 characters, the last of which may reach past the
  // record's end.
  static constexpr int ROOM = MAX_RECORD + 32;

  virtual ~RecordSink() = default;
  // `no_newline` is set for a record ended by `$` (console prompts).
  virtual void record(std::string_view text, bool no_newline) = 0;

  // A sink that keeps its records in a buffer of its own may have the next
  // record formatted there: `place` gives ROOM writable characters for it,
  // `control` being the print control it is expected to start with, and
  // `placed` takes the finished record [begin, end). The default gives
  // nullptr: records are formatted aside and handed to `record`.
  virtual char* place(char control) {
    (void)control;
    return nullptr;
  }
  virtual void placed(char* begin, char* end, bool no_newline) {
    (void)begin, (void)end, (void)no_newline;
  }
};

// Formats `values` through `layout`, handing every record to `sink`.
// A value of the wrong kind for its field throws std::logic_error.
void format_records(const Layout& layout, const ValueList& values, RecordSink& sink);

// One field as a report layout prints it (`Iw`, `Fw.d`), appended to `out`:
// for outputs beside the report that quote its printed digits.
void format_int(std::string& out, int w, int x);
void format_real(std::string& out, int w, int d, float x);
