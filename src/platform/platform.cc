/*
 * Implements the system-specific pieces that platform.h declares: terminal detection and access,
 * time conversion into a caller's struct, file identity and existence checks, interrupt handling
 * and shared-library loading. Each function picks its Windows or POSIX branch at compile time.
 * catch_interrupts must run before interrupts are noticed, because it stores the flag pointer that
 * on_interrupt writes. On POSIX it also installs the SIGURG handler that wake_thread relies on to
 * make a blocked read return.
 */
#include "platform/platform.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace platform {

// --- Terminal -------------------------------------------------------------

#ifdef _WIN32
// A console, not merely a character device: the C runtime's _isatty also
// holds for NUL, and "vorbelt < NUL" must not wait on the console.
namespace {
// GetConsoleMode succeeds only on a console handle, so a redirected file, pipe or NUL gives false.
bool is_console(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}
}  // namespace
bool stdin_is_terminal() { return is_console(STD_INPUT_HANDLE); }
bool stdout_is_terminal() { return is_console(STD_OUTPUT_HANDLE); }
Terminal::Terminal() {
  in_ = std::fopen("CONIN$", "r");
  out_ = std::fopen("CONOUT$", "w");
}
#else
bool stdin_is_terminal() { return isatty(fileno(stdin)) != 0; }
bool stdout_is_terminal() { return isatty(fileno(stdout)) != 0; }
Terminal::Terminal() {
  in_ = std::fopen("/dev/tty", "r");
  out_ = std::fopen("/dev/tty", "w");
}
#endif

#ifdef _WIN32
// The list holds the process IDs attached to the console; a count of exactly 1 means no shell or
// other process shares it.
bool console_is_the_programs_own() {
  DWORD processes[4];
  return GetConsoleProcessList(processes, 4) == 1;
}
#else
bool console_is_the_programs_own() { return false; }
#endif

void use_binary_mode(std::FILE* stream) {
#ifdef _WIN32
  _setmode(_fileno(stream), _O_BINARY);
#else
  (void)stream;
#endif
}

Terminal::~Terminal() {
  if (in_ != nullptr) std::fclose(in_);
  if (out_ != nullptr) std::fclose(out_);
}

// --- Clock ----------------------------------------------------------------

std::tm local_time(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  localtime_s(&out, &t);
#else
  localtime_r(&t, &out);
#endif
  return out;
}

std::tm utc_time(std::time_t t) {
  std::tm out{};
#ifdef _WIN32
  gmtime_s(&out, &t);
#else
  gmtime_r(&t, &out);
#endif
  return out;
}

// --- Files ----------------------------------------------------------------

namespace fs = std::filesystem;

bool same_file(const std::string& a, const std::string& b) {
#ifdef _WIN32
  std::error_code ec;
  return fs::equivalent(fs::path(a), fs::path(b), ec) && !ec;
#else
  struct stat sa {}, sb {};
  // A path that cannot be stat'ed, such as one that does not exist, makes the answer false rather
  // than an error.
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
}

const char* null_device() {
#ifdef _WIN32
  return "NUL";
#else
  return "/dev/null";
#endif
}

bool is_directory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec);
}

bool exists(const std::string& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link still exists; an error leaves a
  // status that reads as not existing.
  return fs::exists(fs::symlink_status(fs::path(path), ec));
}

// --- Signals --------------------------------------------------------------

namespace {
std::atomic<int>* g_flag = nullptr;
static_assert(std::atomic<int>::is_always_lock_free, "a flag set from a signal handler");
// Only lock-free atomic operations are done here, which the static_assert above guarantees. The
// exchange succeeds only while the flag is 0, so a later signal never overwrites the first.
extern "C" void on_interrupt(int signal_number) {
  int none = 0;
  if (g_flag != nullptr) g_flag->compare_exchange_strong(none, signal_number);
}
#ifndef _WIN32
// An empty handler installed without SA_RESTART still interrupts a blocking system call, which
// then fails with EINTR.
extern "C" void on_wake(int) {}
#endif
}  // namespace

void catch_interrupts(std::atomic<int>* flag) {
  g_flag = flag;
#ifdef _WIN32
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
#else
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    sigaction(signal_number, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // nohup, a background job: left as it was
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no restart: a blocked read returns and the run stops
    sigaction(signal_number, &sa, nullptr);
  }
  // A closed pipe makes the write fail (EPIPE) instead of ending the program
  // with temporary files left behind.
  ignore_broken_pipes();
  // The signal that wakes the thread reading the deck: it changes nothing else.
  struct sigaction wake {};
  wake.sa_handler = on_wake;
  sigemptyset(&wake.sa_mask);
  wake.sa_flags = 0;
  sigaction(SIGURG, &wake, nullptr);
#endif
}

void ignore_broken_pipes() {
#ifndef _WIN32
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

void wake_thread(std::thread& thread) {
#ifdef _WIN32
  (void)thread;
#else
  // A thread that is not joinable has no native handle to signal, so it is skipped.
  if (thread.joinable()) pthread_kill(thread.native_handle(), SIGURG);
#endif
}

// Follows the shell convention: SIGINT, numbered 2, gives 130.
int interrupted_status(int signal_number) { return 128 + signal_number; }

// --- Shared libraries -----------------------------------------------------

void* load_library(const char* name) {
#ifdef _WIN32
  return reinterpret_cast<void*>(LoadLibraryA(name));
#else
  // RTLD_NOW resolves every symbol now, so a library with missing symbols fails here and not on a
  // later call. RTLD_LOCAL keeps its symbols from resolving those of libraries loaded later.
  return dlopen(name, RTLD_NOW | RTLD_LOCAL);
#endif
}

void* library_function(void* library, const char* name) {
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

}  // namespace platform
