#include "io/report.h"

namespace {
constexpr size_t kFlushAt = 1 << 20;
}

void Report::record(std::string_view text, bool) {
  char control = text.empty() ? ' ' : text[0];
  std::string_view rest = text.empty() ? text : text.substr(1);
  switch (control) {
    case '1':
      buffer_ += '\f';
      break;
    case '0':
      buffer_ += any_record_ ? "\n\n" : "\n";
      break;
    case '+':
      break;
    default:
      if (any_record_) buffer_ += '\n';
      break;
  }
  buffer_.append(rest);
  any_record_ = true;
  if (file_ != nullptr && buffer_.size() >= kFlushAt) flush();
}

bool Report::flush() {
  if (file_ == nullptr || buffer_.empty()) return true;
  size_t n = std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
  bool ok = n == buffer_.size();
  buffer_.clear();
  return ok;
}

bool Report::close() {
  if (closed_) return true;
  closed_ = true;
  if (any_record_) buffer_ += '\n';
  bool ok = flush();
  if (file_ != nullptr) ok = std::fflush(file_) == 0 && ok;
  return ok;
}
