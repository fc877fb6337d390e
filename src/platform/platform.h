// What differs between operating systems: the terminal, the clock, files
// and signals. Everything else of the program uses the standard library only.
#pragma once

#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>

namespace platform {

// --- Terminal -------------------------------------------------------------

bool stdin_is_terminal();
bool stdout_is_terminal();

// The terminal itself (/dev/tty, or the console on Windows), one stream for
// reading and another for writing: a stream used both ways drops input it
// has already buffered when it is written to after a read.
class Terminal {
 public:
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  bool is_open() const { return in_ != nullptr && out_ != nullptr; }
  std::FILE* in() const { return in_; }
  std::FILE* out() const { return out_; }

 private:
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
};

// Bytes pass a standard stream unchanged (no line-end translation on
// Windows), for a deck read from standard input or a report written to
// standard output.
void use_binary_mode(std::FILE* stream);

// --- Clock ----------------------------------------------------------------

std::tm local_time(std::time_t t);
std::tm utc_time(std::time_t t);

// --- Files ----------------------------------------------------------------

// Whether two existing paths name one file (device and inode; on Windows
// the file system's own test).
bool same_file(const std::string& a, const std::string& b);
// Whether an existing path names a directory.
bool is_directory(const std::string& path);
// Whether `path` exists (a dangling symbolic link counts as existing).
bool exists(const std::string& path);
// The device that takes whatever is written and keeps nothing ("/dev/null",
// "NUL"): a report computed for its numbers only.
const char* null_device();

// A report being written. A regular file (or a name that does not exist
// yet) is written to a new temporary file in the same folder, created
// exclusively with the old file's permission bits (or the usual ones), and
// renamed into place by commit(): an existing file is never half
// overwritten, and two runs writing one name each leave a whole file. A
// device, a FIFO, standard output ("-") or a file with other hard links is
// written in place. A symbolic link keeps pointing where it did: its target
// is the file written.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // discards an uncommitted temporary file
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing; false with `error` (the reason) on failure.
  bool open(const std::string& path, std::string& error);
  std::FILE* stream() const { return file_; }
  // Closes the stream and puts the file in place; false with `error`.
  bool commit(std::string& error);
  // Closes the stream and removes the temporary file (an existing file
  // stays as it was). Harmless after commit() or for a file written in place.
  void discard();

 private:
  std::FILE* file_ = nullptr;
  std::string target_;     // the file finally written (symbolic links followed)
  std::string temporary_;  // empty when written in place
  bool is_stdout_ = false;
};

// --- Signals --------------------------------------------------------------

// Ctrl-C and termination requests set `*flag` to the signal's number
// instead of ending the program; a blocked read returns early.
void catch_interrupts(volatile std::sig_atomic_t* flag);
// The exit status a shell gives a program ended by `signal_number`.
int interrupted_status(int signal_number);

}  // namespace platform
