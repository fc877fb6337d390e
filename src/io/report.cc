#include "io/report.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/run_stop.h"

namespace {
// Held records are written between problems once they reach this size; a
// single problem is allowed many times more before it is written mid-way.
constexpr size_t kFlushAt = 1 << 20;
constexpr size_t kHoldAtMost = 32 * kFlushAt;
constexpr size_t kMinBuffer = 1 << 15;
}  // namespace

std::atomic<int> run_interrupt{0};

int Report::advance(char control, char* out) const {
  switch (control) {
    case '1':
      out[0] = '\f';
      return 1;
    case '0':
      out[0] = out[1] = '\n';
      return any_record_ ? 2 : 1;
    case '+':
      return 0;
    default:
      out[0] = '\n';
      return any_record_ ? 1 : 0;
  }
}

// The buffer doubles as it grows, from a size that holds the usual problem;
// it is emptied into the file between problems. A report kept in memory
// (one problem of a run with several workers, many held at once) starts
// smaller.
void Report::grow(size_t n) {
  size_t size = std::max(2 * size_, file_ != nullptr ? kFlushAt + 4 * RecordSink::ROOM : 0);
  if (size < kMinBuffer) size = kMinBuffer;
  while (size - used_ < n) size *= 2;
  std::unique_ptr<char[]> larger(new char[size]);  // not cleared: written before it is read
  if (used_ > 0) std::memcpy(larger.get(), buffer_.get(), used_);
  buffer_ = std::move(larger);
  size_ = size;
}

char* Report::room(size_t n) {
  if (size_ - used_ < n) grow(n);
  return buffer_.get() + used_;
}

// The record goes where its line feeds end, its print control taking the
// place of the last of them; a record that starts otherwise is moved there
// once finished.
char* Report::place(char control) {
  char feeds[2];
  const int k = advance(control, feeds);
  return room(RecordSink::ROOM + 2) + (k > 0 ? k - 1 : 0);
}

void Report::placed(char* begin, char* end, bool) {
  char* at = buffer_.get() + used_;
  const char control = end == begin ? ' ' : *begin;
  const char* text = end == begin ? end : begin + 1;
  const size_t len = static_cast<size_t>(end - text);
  char feeds[2];
  const int k = advance(control, feeds);
  if (text != at + k) std::memmove(at + k, text, len);
  for (int i = 0; i < k; ++i) at[i] = feeds[i];
  if (capturing_) capture(std::string_view(at + k, len));
  used_ += static_cast<size_t>(k) + len;
  any_record_ = true;
  if (file_ != nullptr && used_ >= kHoldAtMost) flush();
}

void Report::record(std::string_view text, bool no_newline) {
  char* begin = room(text.size() + 2);
  std::memmove(begin, text.data(), text.size());
  placed(begin, begin + text.size(), no_newline);
}

// A message's records joined by one blank, without surrounding blanks.
void Report::capture(std::string_view rest) {
  size_t a = rest.find_first_not_of(' ');
  if (a == std::string_view::npos) return;
  std::string& m = messages_.back().text;
  if (!m.empty()) m += ' ';
  m.append(rest.substr(a, rest.find_last_not_of(' ') + 1 - a));
}

void Report::begin_message(const MessageKind* kind) {
  messages_.push_back(ReportMessage{kind, {}});
  capturing_ = true;
}

void Report::begin_problem() {
  if (file_ != nullptr && used_ >= kFlushAt) flush();
  problem_start_ = used_;
  messages_.clear();
}

void Report::format(const Layout& layout, const ValueList& values) {
  if (layout.message() != nullptr) begin_message(layout.message());
  format_records(layout, values, *this);
  capturing_ = false;
}

void Report::make_room_for_parts() {
  if (file_ != nullptr) room(kFlushAt + 4 * RecordSink::ROOM);
}

void Report::start_part(bool first) {
  used_ = 0;
  problem_start_ = 0;
  any_record_ = !first;
  closed_ = false;
  capturing_ = false;
  messages_.clear();
}

// What is held goes to the file before a part that would not fit beside
// it: the buffer, made at its full size before the first part, is not made
// larger (a copy of a megabyte, and pages touched for the first time, on
// the one thread that writes).
void Report::append_part(std::string_view text, bool any_record) {
  const size_t n = text.size();
  if (file_ != nullptr && used_ > 0 && size_ - used_ < n) flush();
  if (n > 0) {
    std::memcpy(room(n), text.data(), n);
    used_ += n;
  }
  any_record_ = any_record_ || any_record;
  problem_start_ = used_;
  if (file_ != nullptr && used_ >= kFlushAt) flush();
}

std::string_view Report::problem_text() const {
  return std::string_view(buffer_.get(), used_).substr(std::min(problem_start_, used_));
}

bool Report::flush() {
  if (file_ == nullptr || used_ == 0) return true;
  errno = 0;
  const size_t size = used_;
  const bool written = std::fwrite(buffer_.get(), 1, size, file_) == size;
  used_ = 0;
  problem_start_ = 0;
  flushed_ += size;
  if (!written || std::fflush(file_) != 0) {
    int e = errno;
    throw ReportWriteFailed("vorbelt: cannot write the report \"" + name_ + "\": " +
                            (e != 0 ? std::strerror(e) : "write error"));
  }
  return true;
}

bool Report::cut_to_whole() {
  if (whole_ < flushed_) return false;
  used_ = whole_ - flushed_;
  problem_start_ = std::min(problem_start_, used_);
  any_record_ = whole_any_record_;
  messages_.clear();
  return true;
}

bool Report::close() {
  if (closed_) return true;
  closed_ = true;
  if (any_record_) {
    *room(1) = '\n';
    ++used_;
  }
  return flush();
}
