// The report file: formatted records with their print-control characters
// translated into line feeds and form feeds.
//   " " (or any other character): one line advance before the text
//   "0": two line advances (an empty line before the text)
//   "1": a form feed (new page)
//   "+": no advance
// The first record of the file gets no line feed for single spacing; closing
// the report ends the last line with a line feed.
//
// Records are held in memory and written to the file between problems (or
// when a very long problem fills the buffer). Every write is checked: the
// first one that fails stops the run (RunStop naming the report and the
// reason). An interrupt (run_interrupt, set by a signal) is acted on by the
// run between problems: the report then keeps whole problems only.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "io/format.h"
#include "io/layout.h"
#include "io/messages.h"
#include "io/values.h"

// A message record as the report carries it: its table entry and its text
// (print control and surrounding blanks removed, records joined by a blank).
struct ReportMessage {
  const MessageKind* kind;
  std::string text;
};

class Report : public RecordSink {
 public:
  // A report kept in memory (tests read it back with text()).
  Report() = default;
  // A report written to an open file, which the caller owns; `name` is
  // used in the message when a write fails.
  explicit Report(std::FILE* file, std::string name = "report")
      : file_(file), name_(std::move(name)) {}
  ~Report() override = default;

  template <class... Args>
  void write(const Layout& layout, const Args&... args) {
    ValueList values;
    (values.add(args), ...);
    format(layout, values);
  }

  void record(std::string_view text, bool no_newline = false) override;
  // Records are formatted in place in the report's buffer.
  char* place(char control) override;
  void placed(char* begin, char* end, bool no_newline) override;

  // Between problems: writes what is held when it has grown large, and
  // starts a new problem's text and messages.
  void begin_problem();
  // The bytes written since begin_problem() (complete unless the problem
  // alone outgrew the buffer) and its message records.
  std::string_view problem_text() const;
  std::vector<ReportMessage> take_messages() { return std::move(messages_); }

  // A report kept in memory that holds one problem of a run computed apart
  // from the others (several workers): starts empty again, with the first
  // record of the file getting no line feed only when `first` (the run's
  // first problem).
  void start_part(bool first);
  // Whether a record has been written (for a part, one of the file's).
  bool any_record() const { return any_record_; }
  // Appends a part's text (its problem_text(), and any_record()) to this
  // report, as if its records had been written here, and writes what is
  // held to the file once it is large.
  void append_part(std::string_view text, bool any_record);
  // Makes the buffer that appended parts fill (done while the first
  // problems are computed).
  void make_room_for_parts();

  // After a whole problem: marks where it ends. cut_to_whole() drops what
  // follows the last mark (the problem in hand when the run was
  // interrupted); false when that has already gone to the file (a problem
  // that alone outgrew the buffer).
  void mark_whole() {
    whole_ = flushed_ + used_;
    whole_any_record_ = any_record_;
  }
  bool cut_to_whole();

  // Ends the last line and writes everything to the file. Throws RunStop
  // when the file cannot be written; returns true otherwise.
  bool close();
  // Writes what is held to the file; throws RunStop when a write fails.
  bool flush();

  // What the report holds that has not gone to the file.
  std::string text() const { return std::string(buffer_.get(), used_); }

 private:
  void begin_message(const MessageKind* kind);
  void capture(std::string_view rest);
  // Line feeds and form feeds a record with print control `control` starts
  // with; returns how many were stored in `out`.
  int advance(char control, char* out) const;
  // Makes room for n characters after the report text.
  char* room(size_t n);
  [[gnu::noinline]] void grow(size_t n);
  // One write's records, a message's text captured as they are placed.
  void format(const Layout& layout, const ValueList& values);

  std::FILE* file_ = nullptr;
  // The report text is buffer_[0, used_); the rest of its size_ bytes is
  // room for the next record. Made without clearing it: a page of it is
  // first touched when the text reaches it (a run of one short problem
  // touches a few of the megabyte a file's buffer holds).
  std::unique_ptr<char[]> buffer_;
  size_t size_ = 0;
  size_t used_ = 0;
  std::string name_;
  size_t problem_start_ = 0;
  bool any_record_ = false;
  bool closed_ = false;
  bool capturing_ = false;
  size_t flushed_ = 0;  // bytes gone to the file
  size_t whole_ = 0;    // bytes of the report up to the end of the last whole problem
  bool whole_any_record_ = false;
  std::vector<ReportMessage> messages_;
};
