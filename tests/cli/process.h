// Running the real executable from tests: arguments without a shell, a
// working folder, standard input from a text, standard output and error
// captured, extra environment variables, and a time limit.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support.h"

namespace fs = std::filesystem;

struct Ran {
  int status = -1;  // exit status, or 128 + signal
  std::string out, err;
};

class Folder {
 public:
  Folder() {
    static int counter = 0;
    path_ = fs::temp_directory_path() /
            ("vorbelt-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const { return read_file(file(name)); }
  bool has(const std::string& name) const { return fs::exists(fs::symlink_status(file(name))); }
  // The names in the folder, sorted.
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(path_)) n.push_back(e.path().filename().string());
    std::sort(n.begin(), n.end());
    return n;
  }

 private:
  fs::path path_;
};

// Files whose names start with "." (temporary files of outputs) left in a folder.
inline std::vector<std::string> hidden_files(const Folder& dir) {
  std::vector<std::string> h;
  for (const std::string& n : dir.names())
    if (n[0] == '.') h.push_back(n);
  return h;
}

// In a child process: becomes the program with `args`.
[[noreturn]] inline void exec_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = VORBELT_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

// Starts the program in `dir`; returns its process id. Standard output and
// error go to files in `dir` (out.txt, err.txt); standard input is `input`.
inline pid_t start_program(const Folder& dir, const std::vector<std::string>& args,
                           const std::string& input,
                           const std::vector<std::pair<std::string, std::string>>& env = {}) {
  dir.write("in.txt", input);
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    int in = open("in.txt", O_RDONLY);
    int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    close(in), close(out), close(err);
    unsetenv("SOURCE_DATE_EPOCH");
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    exec_program(args);
  }
  return pid;
}

// Waits for the program (killed after `seconds`); its status as a shell gives it.
inline int wait_program(pid_t pid, double seconds = 60) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int raw = 0;
  while (waitpid(pid, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &raw, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

inline Ran run_program(const Folder& dir, const std::vector<std::string>& args,
                       const std::string& input = "",
                       const std::vector<std::pair<std::string, std::string>>& env = {}) {
  Ran r;
  r.status = wait_program(start_program(dir, args, input, env));
  r.out = dir.read("out.txt");
  r.err = dir.read("err.txt");
  return r;
}
