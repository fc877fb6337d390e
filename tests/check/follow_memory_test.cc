// `check` and `explain` on a deck that is mostly lines passed over: what is
// kept of a skipped line must not grow with their number. A deck of 200,000
// comment lines once took 1.4 GB (7 KB a line); the bound below is what the
// program needs for any one problem, whatever the number of lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Usage {
  int status = -1;
  long peak_kb = 0;  // the child's peak resident memory
};

// Runs vorbelt with `args`, output to /dev/null, and measures the process
// alone (wait4 gives the rusage of that child only).
Usage measure(const std::vector<std::string>& args) {
  std::vector<std::string> all = {VORBELT_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Usage u;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return u;
  posix_spawn_file_actions_destroy(&actions);
  int raw = 0;
  rusage ru{};
  if (wait4(pid, &raw, 0, &ru) != pid) return u;
  u.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  u.peak_kb = ru.ru_maxrss;
  return u;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // freed memory is held in quarantine
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(FollowMemory, SkippedLinesAreNotKept) {
  if (kSanitized) GTEST_SKIP() << "AddressSanitizer's quarantine holds freed memory";
  const fs::path dir =
      fs::temp_directory_path() / ("vorbelt-follow-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string deck = (dir / "comments.dat").string();
  {
    // The example problem, then 200,000 lines that start no problem: text,
    // numbers, blank lines, a tab and a "*" after blanks now and then.
    std::ofstream out(deck, std::ios::binary);
    out << example_deck("p1_analysis_typeIV.dat");
    for (int k = 0; k < 200000; ++k) {
      if (k % 1000 == 999)
        out << "  * NOT A FIRST CARD\t" << k << "\n";
      else if (k % 7 == 6)
        out << "\n";
      else
        out << "C A COMMENT LINE OF THE DECK, NUMBER " << k << ", 1.0 2.0 3.0\n";
    }
  }
  const std::string json = (dir / "explained.json").string();
  const std::vector<std::vector<std::string>> runs = {
      {"check", deck}, {"explain", deck}, {"explain", deck, "--json", json}};
  for (const auto& args : runs) {
    Usage u = measure(args);
    EXPECT_EQ(u.status, 0) << args[0];
    EXPECT_GT(u.peak_kb, 0) << args[0];
    EXPECT_LT(u.peak_kb, 50 * 1024) << args[0] << " " << args.size();
  }
  // The document still names every line passed over: 200,000 of them, the
  // blank ones too, from the line after the example's last card.
  const std::string doc = read_file(json);
  const size_t p1_lines = lines_of(example_deck("p1_analysis_typeIV.dat")).size();
  EXPECT_NE(doc.find("\"skipped_lines\": [\n    " + std::to_string(p1_lines + 1) + ",\n"),
            std::string::npos);
  EXPECT_NE(doc.find(",\n    " + std::to_string(p1_lines + 200000) + "\n   ]"), std::string::npos);
  fs::remove_all(dir);
}
