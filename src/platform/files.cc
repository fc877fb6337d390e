// The files the program writes: what a name refers to, and an output
// written beside a temporary name or in place.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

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

namespace fs = std::filesystem;

namespace {

// The descriptor a name stands for ("/dev/stdout", "/dev/stderr",
// "/dev/fd/N", "/proc/self/fd/N"), or -1. Such a name is written as the
// descriptor is, not as the file it may lead to.
int descriptor_named(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return -1;
#else
  if (name == "/dev/stdout") return 1;
  if (name == "/dev/stderr") return 2;
  for (const std::string& prefix :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
        "/proc/" + std::to_string(getpid()) + "/fd/"}) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string n = name.substr(prefix.size());
    if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(n);
  }
  return -1;
#endif
}

// The file a path finally names: symbolic links are followed, each relative
// one from the folder of the link, until a name that is not a link or a
// name of a descriptor (`fd` is then set).
std::string link_target(const std::string& path, int& fd) {
  fs::path p = fs::path(path);
  fd = descriptor_named(p.string());
  for (int hops = 0; hops < 40 && fd < 0; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec)) || ec) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
    fd = descriptor_named(p.string());
  }
  return p.string();
}

std::string folder_of(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// A name that does not exist (yet): its folder, links followed, and its
// final name.
std::string future_path(const std::string& target) {
  std::error_code ec;
  fs::path t(target);
  fs::path folder = fs::weakly_canonical(fs::absolute(t, ec).parent_path(), ec);
  return (folder / t.filename()).string();
}

#ifndef _WIN32
Target target_of_stat(const struct stat& st) {
  Target t;
  t.exists = true;
  t.device = static_cast<unsigned long long>(st.st_dev);
  t.inode = static_cast<unsigned long long>(st.st_ino);
  struct stat null_device {};
  t.stream = !S_ISREG(st.st_mode);
  t.harmless = S_ISCHR(st.st_mode) && stat("/dev/null", &null_device) == 0 &&
               null_device.st_rdev == st.st_rdev;
  return t;
}

// The stream of a descriptor: every write is completed, a write
// interrupted by a signal is resumed where it stopped.
ssize_t write_whole(void* cookie, const char* data, size_t size) {
  const int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return done > 0 ? static_cast<ssize_t>(done) : -1;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

int close_descriptor(void* cookie) { return ::close(static_cast<int>(reinterpret_cast<intptr_t>(cookie))); }
#endif

// A stream writing to `fd`, which it owns and closes.
std::FILE* stream_of(int fd) {
#ifdef _WIN32
  _setmode(fd, _O_BINARY);
  return _fdopen(fd, "wb");
#elif defined(__GLIBC__)
  cookie_io_functions_t io{};
  io.write = write_whole;
  io.close = close_descriptor;
  return fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "w", io);
#else
  return fdopen(fd, "w");
#endif
}

}  // namespace

Target target_of_descriptor(int fd) {
#ifdef _WIN32
  Target t;
  t.path = "<descriptor " + std::to_string(fd) + ">";
  return t;
#else
  struct stat st {};
  if (fstat(fd, &st) == 0) return target_of_stat(st);
  Target t;
  t.path = "<descriptor " + std::to_string(fd) + ">";  // closed: only itself
  return t;
#endif
}

Target target_of(const std::string& name) {
  if (name == "-") return target_of_descriptor(1);
  int fd = -1;
  const std::string target = link_target(name, fd);
  if (fd >= 0) {
    Target t = target_of_descriptor(fd);
    t.stream = true;
    return t;
  }
#ifdef _WIN32
  Target t;
  std::error_code ec;
  t.exists = fs::exists(fs::path(target), ec);
  t.path = t.exists ? target : future_path(target);
  t.harmless = target == "NUL" || target == "nul";
  return t;
#else
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) return target_of_stat(st);
  Target t;
  t.path = future_path(target);
  return t;
#endif
}

bool same_target(const Target& a, const Target& b) {
  if (a.harmless || b.harmless || a.exists != b.exists) return false;
  if (!a.exists) return a.path == b.path;
#ifdef _WIN32
  std::error_code ec;
  return fs::equivalent(fs::path(a.path), fs::path(b.path), ec) && !ec;
#else
  return a.device == b.device && a.inode == b.inode;
#endif
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& path, std::string& error) {
  int fd = path == "-" ? 1 : -1;
  target_ = fd >= 0 ? path : link_target(path, fd);
  if (fd >= 0) {
    // Written as the descriptor is: in place, appended to when it appends.
#ifdef _WIN32
    int copy = _dup(fd);
#else
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return error = std::strerror(errno), false;
    if ((flags & O_ACCMODE) == O_RDONLY) return error = std::strerror(EBADF), false;
    int copy = dup(fd);
#endif
    if (copy < 0 || (file_ = stream_of(copy)) == nullptr) return error = std::strerror(errno), false;
    return true;
  }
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
  existed_ = present;
  for (unsigned n = GetCurrentProcessId() * 7919u, tries = 0; tries < 100; ++tries, n += 104729u) {
    std::string name = temp_pattern + std::to_string(n);
    int tfd = _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (tfd < 0) {
      if (errno == EEXIST) continue;
      return error = std::strerror(errno), false;
    }
    file_ = _fdopen(tfd, "wb");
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
    int out = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (out < 0 || (file_ = stream_of(out)) == nullptr) return error = std::strerror(errno), false;
    return true;
  }
  existed_ = present;
  std::string name = temp_pattern + "XXXXXX";
  int tfd = mkstemp(name.data());
  if (tfd < 0) return error = std::strerror(errno), false;
  mode_t mode;
  if (present) {
    mode = st.st_mode & 07777;
    if (fchown(tfd, st.st_uid, st.st_gid) != 0) {
      // Only the owner's own files can be given away; the bits still apply.
    }
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  temporary_ = name;
  if (fchmod(tfd, mode) != 0 || (file_ = stream_of(tfd)) == nullptr) {
    error = std::strerror(errno);
    close(tfd);
    discard();
    return false;
  }
  return true;
#endif
}

bool OutputFile::finish(std::string& error) {
  if (file_ == nullptr) return finished_;
  errno = 0;
  bool ok = std::fflush(file_) == 0 && !std::ferror(file_);
  const int e = errno;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) {
    error = e != 0 ? std::strerror(e) : errno != 0 ? std::strerror(errno) : "write error";
    discard();
    return false;
  }
  finished_ = true;
  return true;
}

bool OutputFile::put_in_place(std::string& error) {
  if (!finished_) return error = "write error", false;
  if (temporary_.empty()) return true;
#ifdef _WIN32
  bool ok = MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!ok) error = "the file could not be renamed into place";
#else
  bool ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok) error = std::strerror(errno);
#endif
  if (!ok) std::remove(temporary_.c_str());
  temporary_.clear();
  return ok;
}

void OutputFile::discard() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

bool write_stdout(std::string_view text, std::string& error) {
  errno = 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  ok = std::fflush(stdout) == 0 && ok && !std::ferror(stdout);
  if (!ok) error = errno != 0 ? std::strerror(errno) : "write error";
  return ok;
}

}  // namespace platform
