// The report file: formatted records with their print-control characters
// translated into line feeds and form feeds.
//   " " (or any other character): one line advance before the text
//   "0": two line advances (an empty line before the text)
//   "1": a form feed (new page)
//   "+": no advance
// The first record of the file gets no line feed for single spacing; closing
// the report ends the last line with a line feed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "io/format.h"
#include "io/layout.h"
#include "io/values.h"

class Report : public RecordSink {
 public:
  // A report kept in memory (tests read it back with text()).
  Report() = default;
  // A report written to an open file, which the caller owns.
  explicit Report(std::FILE* file) : file_(file) {}
  ~Report() override = default;

  template <class... Args>
  void write(const Layout& layout, const Args&... args) {
    ValueList values;
    (values.add(args), ...);
    format_records(layout, values, *this);
  }

  void record(std::string_view text, bool no_newline = false) override;
  // Records are formatted in place in the report's buffer.
  char* place(char control) override;
  void placed(char* begin, char* end, bool no_newline) override;

  // Ends the last line and flushes everything to the file. Returns false
  // when the file could not be written.
  bool close();
  bool flush();

  // What the report holds that has not gone to the file.
  const std::string& text() const {
    buffer_.resize(used_);
    return buffer_;
  }

 private:
  // Line feeds and form feeds a record with print control `control` starts
  // with; returns how many were stored in `out`.
  int advance(char control, char* out) const;
  // Makes room for n characters after the report text.
  char* room(size_t n);
  [[gnu::noinline]] void grow(size_t n);

  std::FILE* file_ = nullptr;
  // The report text is buffer_[0, used_); the rest of the buffer is room
  // for the next record.
  mutable std::string buffer_;
  size_t used_ = 0;
  bool any_record_ = false;
  bool closed_ = false;
};
