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
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform {

// --- Terminal -------------------------------------------------------------

#ifdef _WIN32
// A console, not merely a character device: the C runtime's _isatty also
// holds for NUL, and "vorbelt < NUL" must not wait on the console.
namespace {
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
  return fs::exists(fs::symlink_status(fs::path(path), ec));
}

namespace {

// The file a path finally names: symbolic links are followed, each relative
// one from the folder of the link, until a name that is not a link.
std::string link_target(const std::string& path) {
  fs::path p = fs::path(path);
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.string();
}

std::string folder_of(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
  if (path == "-") {
    use_binary_mode(stdout);
    file_ = stdout;
    is_stdout_ = true;
    return true;
  }
  target_ = link_target(path);
  const std::string base = fs::path(target_).filename().string();
  const std::string temp_pattern = folder_of(target_) + "/." + base + ".vorbelt-";
#ifdef _WIN32
  struct _stat64 st {};
  bool present = _stat64(target_.c_str(), &st) == 0;
  if (present && (st.st_mode & _S_IFDIR)) return error = "it is a directory", false;
  bool replace = !present || (st.st_mode & _S_IFREG) != 0;
  if (!replace) {
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) return error = std::strerror(errno), false;
    return true;
  }
  for (unsigned n = GetCurrentProcessId() * 7919u, tries = 0; tries < 100; ++tries, n += 104729u) {
    std::string name = temp_pattern + std::to_string(n);
    int fd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return error = std::strerror(errno), false;
    }
    file_ = _fdopen(fd, "wb");
    temporary_ = name;
    return true;
  }
  return error = "no temporary file could be created", false;
#else
  struct stat st {};
  bool present = stat(target_.c_str(), &st) == 0;
  if (!present && errno != ENOENT) return error = std::strerror(errno), false;
  if (present && S_ISDIR(st.st_mode)) return error = "it is a directory", false;
  // Devices, FIFOs and files with other names are written where they are.
  if (present && (!S_ISREG(st.st_mode) || st.st_nlink > 1)) {
    file_ = std::fopen(target_.c_str(), "wb");
    if (file_ == nullptr) return error = std::strerror(errno), false;
    return true;
  }
  std::string name = temp_pattern + "XXXXXX";
  int fd = mkstemp(name.data());
  if (fd < 0) return error = std::strerror(errno), false;
  mode_t mode;
  if (present) {
    mode = st.st_mode & 07777;
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Only the owner's own files can be given away; the bits still apply.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0 || (file_ = fdopen(fd, "wb")) == nullptr) {
    error = std::strerror(errno);
    close(fd);
    unlink(name.c_str());
    return false;
  }
  temporary_ = name;
  return true;
#endif
}

bool OutputFile::commit(std::string& error) {
  if (file_ == nullptr) return true;
  bool ok;
  errno = 0;
  if (is_stdout_) {
    ok = std::fflush(stdout) == 0;
  } else {
    ok = std::fclose(file_) == 0;
  }
  file_ = nullptr;
  if (!ok) {
    error = errno != 0 ? std::strerror(errno) : "write error";
    discard();
    return false;
  }
  if (temporary_.empty()) return true;
#ifdef _WIN32
  ok = MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) error = "the file could not be renamed into place";
#else
  ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) error = std::strerror(errno);
#endif
  if (!ok) {
    std::remove(temporary_.c_str());
  }
  temporary_.clear();
  return ok;
}

void OutputFile::discard() {
  if (file_ != nullptr && !is_stdout_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

// --- Signals --------------------------------------------------------------

namespace {
volatile std::sig_atomic_t* g_flag = nullptr;
extern "C" void on_interrupt(int signal_number) {
  if (g_flag != nullptr) *g_flag = signal_number;
}
}  // namespace

void catch_interrupts(volatile std::sig_atomic_t* flag) {
  g_flag = flag;
#ifdef _WIN32
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
#else
  struct sigaction sa {};
  sa.sa_handler = on_interrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: a blocked read returns and the run stops
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
#endif
}

int interrupted_status(int signal_number) { return 128 + signal_number; }

}  // namespace platform
