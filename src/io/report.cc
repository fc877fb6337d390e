#include "io/report.h"

#include <cstring>

namespace {
constexpr size_t kFlushAt = 1 << 20;
constexpr size_t kMinBuffer = 1 << 16;
}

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

// A report written to a file is flushed once it passes kFlushAt, so its
// buffer is sized once; one kept in memory doubles as it grows.
void Report::grow(size_t n) {
  size_t size = file_ != nullptr ? kFlushAt + 4 * RecordSink::ROOM : 2 * buffer_.size();
  if (size < kMinBuffer) size = kMinBuffer;
  while (size - used_ < n) size *= 2;
  buffer_.resize(size);
}

char* Report::room(size_t n) {
  if (buffer_.size() - used_ < n) grow(n);
  return buffer_.data() + used_;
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
  char* at = buffer_.data() + used_;
  const char control = end == begin ? ' ' : *begin;
  const char* text = end == begin ? end : begin + 1;
  const size_t len = static_cast<size_t>(end - text);
  char feeds[2];
  const int k = advance(control, feeds);
  if (text != at + k) std::memmove(at + k, text, len);
  for (int i = 0; i < k; ++i) at[i] = feeds[i];
  used_ += static_cast<size_t>(k) + len;
  any_record_ = true;
  if (used_ >= kFlushAt && file_ != nullptr) flush();
}

void Report::record(std::string_view text, bool no_newline) {
  char* begin = room(text.size() + 2);
  std::memcpy(begin, text.data(), text.size());
  placed(begin, begin + text.size(), no_newline);
}

bool Report::flush() {
  if (file_ == nullptr || used_ == 0) return true;
  size_t n = std::fwrite(buffer_.data(), 1, used_, file_);
  bool ok = n == used_;
  used_ = 0;
  return ok;
}

bool Report::close() {
  if (closed_) return true;
  closed_ = true;
  if (any_record_) {
    *room(1) = '\n';
    ++used_;
  }
  bool ok = flush();
  if (file_ != nullptr) ok = std::fflush(file_) == 0 && ok;
  return ok;
}
