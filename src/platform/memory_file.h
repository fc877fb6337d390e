// A stream writing into memory (POSIX open_memstream), read back once
// closed: the outputs of a run kept in memory by the page's engine and by
// the fuzzing harness.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryFile {
 public:
  MemoryFile() : file_(open_memstream(&data_, &size_)) {}
  ~MemoryFile() {
    close();
    std::free(data_);
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  std::FILE* stream() const { return file_; }
  std::string take() {
    close();
    return std::string(data_ != nullptr ? data_ : "", size_);
  }

 private:
  void close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
  }
  char* data_ = nullptr;
  size_t size_ = 0;
  std::FILE* file_;
};
