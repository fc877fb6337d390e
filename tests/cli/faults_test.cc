// Faults met in real use, through the real executable: names typed ahead at
// a terminal in non-canonical mode, a full disk, an interrupt, two runs
// writing one report at once, and reports that are links or devices.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

const char* const kBanner = "KESTRAN DEPARTMENT OF TRANSPORTATION";

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string p1() { return example_deck("p1_analysis_typeIV.dat"); }

// The three examples `times` times over.
std::string big_deck(int times) {
  std::string three = example_deck("p1_analysis_typeIV.dat") + example_deck("p2_design_drape_typeV.dat") +
                      example_deck("p3_design_debond_typeIV.dat");
  std::string deck;
  for (int k = 0; k < times; ++k) deck += three;
  return deck;
}

struct TerminalRun {
  int status = -1;
  std::string screen;  // what the program wrote to the terminal
};

// Runs the program without arguments on a pseudo-terminal switched to
// non-canonical mode, with `typed` already typed ahead before it starts.
// Standard output goes to out.txt in `dir` when `redirect_stdout`.
TerminalRun run_at_terminal(const Folder& dir, const std::string& typed, bool redirect_stdout) {
  TerminalRun result;
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return result;
  std::string slave_name = ptsname(master);
  int slave = open(slave_name.c_str(), O_RDWR | O_NOCTTY);
  termios t{};
  tcgetattr(slave, &t);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(slave, TCSANOW, &t);
  // Typed ahead: both names (and the answer) arrive in one read.
  if (write(master, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return result;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    int tty = open(slave_name.c_str(), O_RDWR);  // becomes the controlling terminal
    ioctl(tty, TIOCSCTTY, 0);
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    dup2(tty, 0);
    dup2(tty, 2);
    if (redirect_stdout) {
      int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
    } else {
      dup2(tty, 1);
    }
    close(master);
    close(slave);
    unsetenv("SOURCE_DATE_EPOCH");
    execl(VORBELT_BINARY, VORBELT_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(slave);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int raw = 0;
  bool done = false;
  while (!done) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
      char buf[4096];
      ssize_t n = read(master, buf, sizeof buf);
      if (n > 0) result.screen.append(buf, static_cast<size_t>(n));
    }
    if (waitpid(pid, &raw, WNOHANG) == pid) {
      done = true;
      result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    } else if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);  // waiting for a name already typed
      waitpid(pid, &raw, 0);
      done = true;
    }
  }
  close(master);
  return result;
}

}  // namespace

TEST(Faults, NamesTypedAheadAtANonCanonicalTerminal) {
  {
    Folder dir;
    dir.write("deck.dat", p1());
    TerminalRun r = run_at_terminal(dir, "deck.dat\ndeck.out\n", false);
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(r.screen, " ENTER INPUT FILE NAME: ENTER OUTPUT FILE NAME:");  // as before at a terminal
    EXPECT_EQ(count_of(dir.read("deck.out"), kBanner), 1);
  }
  {
    // Standard output redirected: the replace question is asked on the terminal.
    Folder dir;
    dir.write("deck.dat", p1());
    dir.write("deck.out", "old");
    TerminalRun r = run_at_terminal(dir, "deck.dat\ndeck.out\ny\n", true);
    EXPECT_EQ(r.status, 0) << r.screen;
    EXPECT_NE(r.screen.find("OUTPUT FILE ALREADY EXISTS."), std::string::npos) << r.screen;
    EXPECT_EQ(dir.read("out.txt"), "");
    EXPECT_EQ(count_of(dir.read("deck.out"), kBanner), 1);
  }
}

TEST(Faults, DialogueMendsForPipesDirectoriesAndOddNames) {
  Folder dir;
  dir.write("deck.dat", p1());
  fs::create_directory(dir.file("sub"));
  // A directory is refused before the question.
  Ran d = run_program(dir, {}, "deck.dat\nsub\ny\n");
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.out, " ENTER INPUT FILE NAME:deck.dat\n ENTER OUTPUT FILE NAME:sub\n");
  EXPECT_EQ(d.err, "vorbelt: cannot write the report \"sub\": it is a directory\n");
  // A name holding a NUL is refused, not cut short at it.
  Ran z = run_program(dir, {}, std::string("deck.dat\0x\nr.out\n", 16));
  EXPECT_EQ(z.status, 1);
  EXPECT_EQ(z.err, "vorbelt: the input file name \"deck.dat\\x00x\" holds a NUL byte\n");
  EXPECT_FALSE(dir.has("r.out"));
  // The end of the input: the message starts on a line of its own.
  Ran e = run_program(dir, {}, "deck.dat\n");
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.out, " ENTER INPUT FILE NAME:deck.dat\n ENTER OUTPUT FILE NAME:\n");
  EXPECT_EQ(e.err, "vorbelt: no output file name was given\n");
  // A byte-order mark before the first card is not part of it.
  dir.write("bom.dat", "\xEF\xBB\xBF" + p1());
  Ran b = run_program(dir, {"bom.dat"});
  EXPECT_EQ(b.status, 0) << b.err;
  // A tab in a number field: shown escaped, with the hint.
  std::string tabbed = p1();
  tabbed.replace(tabbed.find("90.000"), 6, "90.0\t0");
  dir.write("tab.dat", tabbed);
  Ran t = run_program(dir, {"-q", "tab.dat"});
  EXPECT_EQ(t.status, 1);
  EXPECT_EQ(t.err,
            "vorbelt: tab.dat, line 2 (card \"1\", columns 10-15, LENGTH): \"90.0\\t0\" is not a number "
            "(cards take blanks, not tabs)\n");
  // Card "1" twice: the second, where card "2" belongs, has letters in a number field.
  std::string twice = p1();
  size_t card1 = twice.find("\n1") + 1;
  twice.insert(card1, twice.substr(card1, twice.find('\n', card1) + 1 - card1));
  dir.write("twice.dat", twice);
  Ran s = run_program(dir, {"-q", "twice.dat"});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err,
            "vorbelt: twice.dat, line 3 (card \"2\", columns 2-6, WT): \"AHS20\" is not a number; "
            "the line holds card \"1\": cards out of order?\n");
}

TEST(Faults, WriteFailureStopsTheRunAndKeepsTheOldReport) {
  Folder dir;
  dir.write("deck.dat", p1());
  // A device is written in place and never replaced by a file.
  Ran full = run_program(dir, {"-f", "deck.dat", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("run stopped: cannot write the report \"/dev/full\": No space left on device; "),
            std::string::npos)
      << full.err;
  struct stat st {};
  ASSERT_EQ(stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // A small file system that fills up in the middle of the run.
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  fs::create_directory(dir.file("small"));
  if (mount("tmpfs", dir.file("small").c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
  dir.write("big.dat", big_deck(20));  // about 1 MB of report
  dir.write("small/big.out", "old report");
  Ran r = run_program(dir, {"-f", "big.dat", "small/big.out"});
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.file("small"))) left.push_back(e.path().filename().string());
  std::string old = dir.read("small/big.out");
  umount(dir.file("small").c_str());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("run stopped: cannot write the report \"small/big.out\": No space left on device; "),
            std::string::npos)
      << r.err;
  EXPECT_EQ(old, "old report");
  EXPECT_EQ(left, std::vector<std::string>{"big.out"});
}

// An interrupt never replaces an older report: it stays as it was, the
// temporary file is removed, and standard error names it.
TEST(Faults, InterruptLeavesAnOlderReportAsItWas) {
  const std::vector<std::pair<std::string, std::string>> env = {{"SOURCE_DATE_EPOCH", "0"}};
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Folder dir;
    // Enough problems that the signal comes in the middle of the run.
    int status = 0;
    for (int times = 100; times <= 6400 && status != 128 + sig; times *= 4) {
      dir.write("deck.dat", big_deck(times));
      dir.write("cut.out", "old report");
      pid_t pid = start_program(dir, {"-f", "deck.dat", "cut.out"}, "", env);
      // Once the report is open (its temporary file is there), the run is on.
      for (int k = 0; k < 5000 && hidden_files(dir).empty(); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      kill(pid, sig);
      status = wait_program(pid, 60);
    }
    ASSERT_EQ(status, 128 + sig);
    std::string err = dir.read("err.txt");
    EXPECT_TRUE(std::regex_search(
        err, std::regex("vorbelt: interrupted after problem [0-9]+; cut.out was left as it was\n$")))
        << err;
    EXPECT_EQ(dir.read("cut.out"), "old report");
    EXPECT_TRUE(hidden_files(dir).empty());
  }
}

TEST(Faults, TwoRunsWritingOneReportEachLeaveAWholeReport) {
  Folder dir;
  const std::vector<std::pair<std::string, std::string>> env = {{"SOURCE_DATE_EPOCH", "1000000000"}};
  dir.write("deck.dat", big_deck(30));  // about 1.5 MB of report, written in several pieces
  ASSERT_EQ(run_program(dir, {"-q", "deck.dat", "alone.out"}, "", env).status, 0);
  const std::string alone = dir.read("alone.out");
  for (int round = 0; round < 2; ++round) {
    pid_t a = start_program(dir, {"-qf", "deck.dat", "shared.out"}, "", env);
    pid_t b = start_program(dir, {"-qf", "deck.dat", "shared.out"}, "", env);
    EXPECT_EQ(wait_program(a), 0);
    EXPECT_EQ(wait_program(b), 0);
    EXPECT_TRUE(dir.read("shared.out") == alone);
  }
  EXPECT_TRUE(hidden_files(dir).empty());
}

TEST(Faults, LinksAndPermissionsOfAReplacedReport) {
  Folder dir;
  dir.write("deck.dat", p1());
  // A symbolic link keeps pointing where it did; its target is replaced.
  fs::create_directory(dir.file("real"));
  dir.write("real/target.out", "old");
  fs::create_symlink("real/target.out", dir.file("link.out"));
  ASSERT_EQ(run_program(dir, {"-qf", "deck.dat", "link.out"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(dir.file("link.out")));
  EXPECT_EQ(fs::read_symlink(dir.file("link.out")), fs::path("real/target.out"));
  EXPECT_EQ(count_of(dir.read("real/target.out"), kBanner), 1);

  // A file with another hard link is written in place: both names see it.
  dir.write("one.out", "old");
  fs::create_hard_link(dir.file("one.out"), dir.file("two.out"));
  ASSERT_EQ(run_program(dir, {"-qf", "deck.dat", "one.out"}).status, 0);
  EXPECT_EQ(count_of(dir.read("two.out"), kBanner), 1);
  EXPECT_EQ(fs::hard_link_count(dir.file("one.out")), 2u);

  // A replaced report keeps its permission bits.
  dir.write("kept.out", "old");
  fs::permissions(dir.file("kept.out"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(run_program(dir, {"-qf", "deck.dat", "kept.out"}).status, 0);
  EXPECT_EQ(fs::status(dir.file("kept.out")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_TRUE(hidden_files(dir).empty());
}
