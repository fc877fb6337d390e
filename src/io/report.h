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
    format_records(layout, values.data(), values.size(), *this);
  }

  void record(std::string_view text, bool no_newline = false) override;

  // Ends the last line and flushes everything to the file. Returns false
  // when the file could not be written.
  bool close();
  bool flush();

  const std::string& text() const { return buffer_; }

 private:
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool any_record_ = false;
  bool closed_ = false;
};
