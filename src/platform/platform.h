// What differs between operating systems: the terminal, the clock, files
// and signals. Everything else of the program uses the standard library only.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>
#include <string_view>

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

// Whether the console window was opened for this program alone, as when a
// file is dropped onto vorbelt.exe in Explorer (no shell shares it): it
// closes when the program ends. Always false outside Windows.
bool console_is_the_programs_own();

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

// What a file name refers to, to tell whether two names (the deck, the
// report, each other output) would read or write one file, whatever their
// spelling: "-", "/dev/stdout" and "/dev/fd/1" are standard output; an
// existing file is its device and inode (on Windows the file system's own
// identity); a name that does not exist yet is its folder, links followed,
// and its final name.
struct Target {
  bool exists = false;
  bool harmless = false;       // the null device: any number of outputs may share it
  bool stream = false;         // a descriptor, pipe or device: written in place, never replaced
  unsigned long long device = 0, inode = 0;  // an existing file (POSIX)
  std::string path;            // the folder and final name, links followed
};
// The target of an output name ("-": standard output).
Target target_of(const std::string& name);
// The target of an open descriptor (0: standard input).
Target target_of_descriptor(int fd);
bool same_target(const Target& a, const Target& b);

// An output being written. A regular file (or a name that does not exist
// yet) is written to a new temporary file in the same folder, created
// exclusively with the old file's permission bits (or the usual ones), and
// renamed into place by put_in_place(): an existing file is never half
// overwritten, and two runs writing one name each leave a whole file.
// Standard output ("-"), a descriptor named as one ("/dev/stdout",
// "/dev/stderr", "/dev/fd/N"), a FIFO, a device or a file with other hard
// links is written in place, as the descriptor is (a file opened for
// appending is appended to). A symbolic link keeps pointing where it did:
// its target is the file written. Writes interrupted by a signal are
// resumed: an interrupt is acted on between problems, never by losing bytes.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // discards an uncommitted temporary file
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing; false with `error` (the reason) on failure.
  bool open(const std::string& path, std::string& error);
  std::FILE* stream() const { return file_; }
  // Whether the output is written in place (nothing to rename).
  bool in_place() const { return temporary_.empty(); }
  // Whether putting it in place replaces a file that existed when it was opened.
  bool replaces_a_file() const { return !temporary_.empty() && existed_; }
  // Writes what is buffered and closes the stream; false with `error`
  // (the temporary file is then removed).
  bool finish(std::string& error);
  // Renames the finished temporary file into place; false with `error`.
  bool put_in_place(std::string& error);
  // finish() then put_in_place().
  bool commit(std::string& error) { return finish(error) && put_in_place(error); }
  // Closes the stream and removes the temporary file (an existing file
  // stays as it was). Harmless after commit() or for a file written in place.
  void discard();

 private:
  std::FILE* file_ = nullptr;
  std::string target_;     // the file finally written (symbolic links followed)
  std::string temporary_;  // empty when written in place
  bool existed_ = false;   // the target existed when opened
  bool finished_ = false;
};

// Writes `text` to standard output and flushes it; false with `error`
// when it could not be written (a closed pipe, a full disk).
bool write_stdout(std::string_view text, std::string& error);

// --- Signals --------------------------------------------------------------

// Ctrl-C, termination requests and a closed terminal (SIGHUP) set `*flag`
// to the signal's number (the first one only) instead of ending the
// program; a blocked read returns early. A signal ignored when the program
// started (nohup, a background job) stays ignored. A write to a closed pipe
// fails with an error instead of ending the program.
void catch_interrupts(std::atomic<int>* flag);
// A write to a closed pipe fails with EPIPE instead of ending the program.
void ignore_broken_pipes();
// Makes a blocked read of `thread` return early once an interrupt was
// caught (the read of the deck on a thread of its own). Nothing on Windows.
void wake_thread(std::thread& thread);
// The exit status a shell gives a program ended by `signal_number`.
int interrupted_status(int signal_number);

// --- Shared libraries -----------------------------------------------------

// A shared library loaded by its file name as the system finds it ("libz.so.1"),
// when the program first needs it; nullptr when it cannot be loaded. It stays
// loaded until the program ends.
void* load_library(const char* name);
// The address of the function `name` of a library loaded; nullptr when it
// has none.
void* library_function(void* library, const char* name);

}  // namespace platform
