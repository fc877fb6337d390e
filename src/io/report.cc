#include "io/report.h"

#include <cerrno>
#include <cstring>

#include "io/run_stop.h"

namespace {
// Held records are written between problems once they reach this size; a
// single problem is allowed many times more before it is written mid-way.
constexpr size_t kFlushAt = 1 << 20;
constexpr size_t kHoldAtMost = 32 * kFlushAt;
}  // namespace

volatile std::sig_atomic_t run_interrupt = 0;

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
  if (capturing_) {
    size_t a = rest.find_first_not_of(' ');
    if (a != std::string_view::npos) {
      std::string& m = messages_.back().text;
      if (!m.empty()) m += ' ';
      m.append(rest.substr(a, rest.find_last_not_of(' ') + 1 - a));
    }
  }
  if (file_ != nullptr && buffer_.size() >= kHoldAtMost) flush();
  if (run_interrupt != 0) throw RunInterrupted(static_cast<int>(run_interrupt));
}

void Report::begin_message(const MessageKind* kind) {
  messages_.push_back(ReportMessage{kind, {}});
  capturing_ = true;
}

void Report::begin_problem() {
  if (file_ != nullptr && buffer_.size() >= kFlushAt) flush();
  problem_start_ = buffer_.size();
  messages_.clear();
}

std::string_view Report::problem_text() const {
  return std::string_view(buffer_).substr(std::min(problem_start_, buffer_.size()));
}

bool Report::flush() {
  if (file_ == nullptr) return true;
  if (!buffer_.empty()) {
    errno = 0;
    const size_t size = buffer_.size();
    const bool written = std::fwrite(buffer_.data(), 1, size, file_) == size;
    buffer_.clear();
    problem_start_ = 0;
    if (!written || std::fflush(file_) != 0) {
      int e = errno;
      throw ReportWriteFailed("vorbelt: cannot write the report \"" + name_ + "\": " +
                    (e != 0 ? std::strerror(e) : "write error"));
    }
  }
  return true;
}

bool Report::close() {
  if (closed_) return true;
  closed_ = true;
  if (any_record_) buffer_ += '\n';
  return flush();
}
