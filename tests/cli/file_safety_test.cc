// Every file the program writes goes through one layer: no writer may
// replace the deck or another output in any spelling; descriptors are
// written in place as they are; the files are put in place together or not
// at all; an interrupt or a closed pipe leaves no temporary file and never
// replaces an older file; every command checks its standard output.
#include <gtest/gtest.h>
#include <poll.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

const std::vector<std::pair<std::string, std::string>> kStamp = {{"SOURCE_DATE_EPOCH", "0"}};

std::string p1() { return example_deck("p1_analysis_typeIV.dat"); }

std::string three() {
  return example_deck("p1_analysis_typeIV.dat") + example_deck("p2_design_drape_typeV.dat") +
         example_deck("p3_design_debond_typeIV.dat");
}

// The three examples `times` times over.
std::string big_deck(int times) {
  std::string deck;
  for (int k = 0; k < times; ++k) deck += three();
  return deck;
}

// The deck up to the end of its problem `n` (problems start with "*").
std::string cut_after(const std::string& deck, int n) {
  int starts = 0;
  for (size_t at = 0; at < deck.size(); at = deck.find('\n', at) + 1) {
    if (deck[at] == '*' && ++starts == n + 1) return deck.substr(0, at);
    if (deck.find('\n', at) == std::string::npos) break;
  }
  return deck;
}

std::string joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += " " + a;
  return s;
}

// The program with some standard streams on pipes held by the test: `in`
// (written by the test), `err` and `out` (read by the test); the others go
// to in.txt, err.txt and out.txt in the folder.
struct Piped {
  pid_t pid = -1;
  int in = -1, out = -1, err = -1;
};

Piped start_piped(const Folder& dir, const std::vector<std::string>& args, bool pipe_in, bool pipe_out,
                  bool pipe_err) {
  int pin[2] = {-1, -1}, pout[2] = {-1, -1}, perr[2] = {-1, -1};
  if (pipe_in && pipe(pin) != 0) return {};
  if (pipe_out && pipe(pout) != 0) return {};
  if (pipe_err && pipe(perr) != 0) return {};
  dir.write("in.txt", "");
  Piped p;
  p.pid = fork();
  if (p.pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    int in = pipe_in ? pin[0] : open("in.txt", O_RDONLY);
    int out = pipe_out ? pout[1] : open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = pipe_err ? perr[1] : open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0), dup2(out, 1), dup2(err, 2);
    for (int fd = 3; fd < 64; ++fd) close(fd);
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    exec_program(args);
  }
  if (pipe_in) close(pin[0]), p.in = pin[1];
  if (pipe_out) close(pout[1]), p.out = pout[0];
  if (pipe_err) close(perr[1]), p.err = perr[0];
  return p;
}

// Reads `fd` until `what` has been seen (false after 30 s or at its end).
bool read_until(int fd, const std::string& what, std::string& seen) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (seen.find(what) == std::string::npos) {
    if (std::chrono::steady_clock::now() > until) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    seen.append(buf, static_cast<size_t>(n));
  }
  return true;
}

bool write_all(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Every writer against every spelling of the deck or of another output:
// a usage error naming both, and nothing created or changed.
TEST(FileSafety, NoWriterMayNameTheDeckOrAnotherOutputInAnySpelling) {
  // Spellings of an existing file "NAME" in the run's folder ("@": the
  // folder's full path).
  auto spellings = [](const std::string& folder, const std::string& name) {
    return std::vector<std::string>{name, "./" + name, folder + "/" + name, "sym-" + name,
                                    "hard-" + name, "sub/../" + name};
  };
  struct Case {
    std::vector<std::string> args;
    std::string err;  // what standard error starts with
  };
  std::vector<Case> cases;
  const std::vector<std::string> sides = {"--json", "--csv", "--html"};
  for (const std::string& spelled : spellings("@", "deck.dat")) {
    cases.push_back({{"-f", "deck.dat", spelled}, "vorbelt: the output file \"" + spelled + "\" (REPORT) is the input deck itself"});
    for (const std::string& o : sides) {
      cases.push_back({{"-f", o, spelled, "deck.dat", "r.out"},
                       "vorbelt: the output file \"" + spelled + "\" (" + o + ") is the input deck itself"});
      cases.push_back({{"-f", o + "=" + spelled, "deck.dat", "r.out"},
                       "vorbelt: the output file \"" + spelled + "\" (" + o + ") is the input deck itself"});
    }
    cases.push_back({{"explain", "deck.dat", "--json", spelled},
                     "vorbelt: the output file \"" + spelled + "\" (--json) is the input deck itself"});
  }
  for (const std::string& spelled : spellings("@", "r.out")) {
    for (const std::string& o : sides) {
      cases.push_back({{"-f", "deck.dat", "r.out", o, spelled},
                       "vorbelt: REPORT \"r.out\" and " + o + " \"" + spelled + "\" are one file"});
      for (const std::string& other : sides) {
        if (other == o) continue;
        cases.push_back({{"-f", "deck.dat", "x.out", o, "r.out", other, spelled},
                         "vorbelt: " + o + " \"r.out\" and " + other + " \"" + spelled + "\" are one file"});
      }
    }
  }
  // Standard output in its three spellings, and names not yet existing.
  for (const char* out : {"-", "/dev/stdout", "/dev/fd/1"})
    for (const std::string& o : sides)
      cases.push_back({{"deck.dat", "-", o, out}, "vorbelt: REPORT \"-\" and " + o + " \"" + std::string(out) + "\" are one file"});
  cases.push_back({{"deck.dat", "new.out", "--csv", "./new.out"}, "vorbelt: REPORT \"new.out\" and --csv \"./new.out\" are one file"});
  cases.push_back({{"deck.dat", "new.out", "--json", "sub/../new.out"}, "vorbelt: REPORT \"new.out\" and --json \"sub/../new.out\" are one file"});
  for (const Case& c : cases) {
    Folder dir;
    auto in_folder = [&](std::string text) {
      for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir.path());
      return text;
    };
    std::vector<std::string> args;
    for (const std::string& a : c.args) args.push_back(in_folder(a));
    const std::string err = in_folder(c.err);
    SCOPED_TRACE("vorbelt" + joined(args));
    dir.write("deck.dat", p1());
    dir.write("r.out", "old report");
    fs::create_directory(dir.file("sub"));
    fs::create_symlink("deck.dat", dir.file("sym-deck.dat"));
    fs::create_symlink("r.out", dir.file("sym-r.out"));
    fs::create_hard_link(dir.file("deck.dat"), dir.file("hard-deck.dat"));
    fs::create_hard_link(dir.file("r.out"), dir.file("hard-r.out"));
    const std::vector<std::string> before = dir.names();
    Ran r = run_program(dir, args, "", kStamp);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, err.size()), err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(dir.read("deck.dat"), p1());
    EXPECT_EQ(dir.read("r.out"), "old report");
    std::vector<std::string> after = dir.names();
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& n) { return n == "out.txt" || n == "err.txt" || n == "in.txt"; }),
                after.end());
    EXPECT_EQ(after, before);
  }
}

// An output option given twice, or with an empty name in any spelling, is
// a usage error; the null device may take several outputs.
TEST(FileSafety, RepeatedOrEmptyOutputOptionsAreUsageErrors) {
  Folder dir;
  dir.write("deck.dat", p1());
  for (const char* o : {"--json", "--csv", "--html"}) {
    const std::string opt = o;
    const std::vector<std::vector<std::string>> bad = {
        {opt, "a", opt, "b", "deck.dat", "r.out"}, {opt + "=a", opt, "b", "deck.dat", "r.out"},
        {opt + "=", "deck.dat", "r.out"},          {opt, "", "deck.dat", "r.out"},
        {"deck.dat", "r.out", opt}};
    for (const auto& args : bad) {
      SCOPED_TRACE("vorbelt" + joined(args));
      Ran r = run_program(dir, args, "", kStamp);
      EXPECT_EQ(r.status, 2);
      EXPECT_FALSE(dir.has("r.out"));
      EXPECT_FALSE(dir.has("a") || dir.has("b"));
    }
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"explain", "deck.dat", "--json", "a", "--json", "b"},
        {"explain", "deck.dat", "--json="}, {"explain", "deck.dat", "--json", ""}}) {
    SCOPED_TRACE("vorbelt" + joined(args));
    EXPECT_EQ(run_program(dir, args).status, 2);
  }
  Ran nulls = run_program(dir, {"-q", "--json", "/dev/null", "--csv", "/dev/null", "deck.dat", "/dev/null"}, "", kStamp);
  EXPECT_EQ(nulls.status, 0) << nulls.err;
}

// Descriptor names are written as the descriptor is: a file opened for
// appending keeps what it held, a pipe receives the document.
TEST(FileSafety, DescriptorsAreWrittenInPlace) {
  Folder dir;
  dir.write("deck.dat", p1());
  ASSERT_EQ(run_program(dir, {"-q", "--csv", "alone.csv", "deck.dat", "alone.out"}, "", kStamp).status, 0);
  const std::string csv = dir.read("alone.csv");
  // Standard output opened for appending (">> log.txt").
  dir.write("log.txt", "lines before\n");
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(127);
    int log = open("log.txt", O_WRONLY | O_APPEND);
    dup2(log, 1);
    setenv("SOURCE_DATE_EPOCH", "0", 1);
    execl(VORBELT_BINARY, VORBELT_BINARY, "-q", "--csv", "/dev/stdout", "deck.dat", "r.out",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(wait_program(pid), 0);
  EXPECT_EQ(dir.read("log.txt"), "lines before\n" + csv);
  EXPECT_EQ(dir.read("r.out"), dir.read("alone.out"));
  // A pipe named as a descriptor (what a shell's ">(...)" gives).
  Piped p = start_piped(dir, {"-q", "-f", "--json", "/dev/stdout", "deck.dat", "r.out"}, false, true, false);
  std::string json;
  char buf[4096];
  for (ssize_t n; (n = read(p.out, buf, sizeof buf)) > 0;) json.append(buf, static_cast<size_t>(n));
  close(p.out);
  EXPECT_EQ(wait_program(p.pid), 0) << dir.read("err.txt");
  EXPECT_EQ(nlohmann::json::parse(json)["problems"].size(), 1u);
  EXPECT_TRUE(hidden_files(dir).empty());
}

// The files are put in place together: when one cannot be written, none is,
// and the older files stay as they were.
TEST(FileSafety, NoFileIsReplacedWhenAnotherCannotBeWritten) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"-qf", "--json", "r.json", "--csv", "r.csv", "deck.dat", "/dev/full"},
       "vorbelt: cannot write the report \"/dev/full\": No space left on device\n"},
      {{"-qf", "--json", "r.json", "--csv", "/dev/full", "deck.dat", "r.out"},
       "vorbelt: cannot write \"/dev/full\" (--csv): No space left on device\n"},
      {{"-qf", "--html", "/dev/full", "--json", "r.json", "deck.dat", "r.out"},
       "vorbelt: cannot write \"/dev/full\" (--html): No space left on device\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("vorbelt" + joined(c.args));
    Folder dir;
    dir.write("deck.dat", three());
    for (const char* name : {"r.out", "r.json", "r.csv"}) dir.write(name, "older");
    Ran r = run_program(dir, c.args, "", kStamp);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    for (const char* name : {"r.out", "r.json", "r.csv"}) EXPECT_EQ(dir.read(name), "older") << name;
    EXPECT_TRUE(hidden_files(dir).empty());
  }
}

// A signal once problem 100 is reported, the deck still arriving on a pipe:
// the run stops at once; new files keep exactly the report of the deck cut
// after the last whole problem, then say so, with one worker and with four.
TEST(FileSafety, InterruptedOutputsAreTheCutDecksAndSayTheyArePartial) {
  const std::string deck = big_deck(600);  // 1,800 problems, 616 KB
  signal(SIGPIPE, SIG_IGN);  // the program may end before it read all that was sent
  Folder dir;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const char* jobs : {"1", "4"}) {
      SCOPED_TRACE(std::string("signal ") + std::to_string(sig) + ", -j " + jobs);
      for (const char* n : {"cut.out", "cut.json", "cut.csv", "cut.html"}) fs::remove(dir.file(n));
      // With four workers the CSV file is an older one: the interrupt leaves it.
      const bool older_csv = std::string(jobs) == "4";
      if (older_csv) dir.write("cut.csv", "older");
      Piped p = start_piped(dir, {"-f", "-j", jobs, "--json", "cut.json", "--csv", "cut.csv", "--html", "cut.html", "-", "cut.out"},
                            true, false, true);
      ASSERT_GT(p.pid, 0);
      // 1,500 problems, then the pipe stays open: the reader waits for more.
      std::thread feed([&] { write_all(p.in, cut_after(deck, 1500)); });
      std::string err;
      const bool reported = read_until(p.err, "problem 100 (", err);
      auto sent = std::chrono::steady_clock::now();
      kill(p.pid, sig);
      int status = wait_program(p.pid, 20);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
      read_until(p.err, "\x01", err);  // the rest of standard error
      feed.join();
      close(p.in);
      close(p.err);
      ASSERT_TRUE(reported) << err;
      EXPECT_EQ(status, 128 + sig);
      EXPECT_LT(seconds, 5.0);
      std::smatch m;
      ASSERT_TRUE(std::regex_search(
          err, m,
          std::regex(older_csv ? "vorbelt: interrupted after problem ([0-9]+); cut.csv was left as it was\n$"
                               : "vorbelt: interrupted after problem ([0-9]+)\n$")))
          << err;
      const int n = std::stoi(m[1]);
      EXPECT_GE(n, 100);
      EXPECT_LE(n, 1500);
      dir.write("cut.dat", cut_after(deck, n));
      ASSERT_EQ(run_program(dir, {"-qf", "cut.dat", "whole.out"}, "", kStamp).status, 0);
      EXPECT_TRUE(same_text(dir.read("cut.out"),
                            dir.read("whole.out") + "RUN INTERRUPTED AFTER PROBLEM " + std::to_string(n) + "\n"));
      nlohmann::json json = nlohmann::json::parse(dir.read("cut.json"));
      EXPECT_EQ(json["problems"].size(), static_cast<size_t>(n));
      EXPECT_EQ(json["stopped"], true);
      EXPECT_EQ(json["interrupted"], true);
      if (older_csv)
        EXPECT_EQ(dir.read("cut.csv"), "older");
      else
        EXPECT_EQ(split_lines(dir.read("cut.csv")).size(), 1u + n + 1u);  // header, rows, final ""
      EXPECT_NE(dir.read("cut.html").find("RUN INTERRUPTED AFTER PROBLEM " + std::to_string(n)), std::string::npos);
      EXPECT_TRUE(hidden_files(dir).empty());
    }
  }
}

// A closed standard error never stops a run; a closed standard output with
// the report on it stops it with status 1; neither leaves a temporary file.
TEST(FileSafety, ClosedPipes) {
  Folder dir;
  dir.write("deck.dat", big_deck(600));  // more summary than a pipe holds
  ASSERT_EQ(run_program(dir, {"-q", "deck.dat", "whole.out"}, "", kStamp).status, 0);
  {
    Piped p = start_piped(dir, {"--json", "r.json", "deck.dat", "r.out"}, false, false, true);
    std::string err;
    ASSERT_TRUE(read_until(p.err, "problem 100 (", err));
    close(p.err);
    EXPECT_EQ(wait_program(p.pid), 0);
    EXPECT_TRUE(dir.read("r.out") == dir.read("whole.out"));
    EXPECT_EQ(nlohmann::json::parse(dir.read("r.json"))["problems"].size(), 1800u);
  }
  {
    Piped p = start_piped(dir, {"-q", "--json", "s.json", "deck.dat", "-"}, false, true, false);
    std::string out;
    ASSERT_TRUE(read_until(p.out, "KESTRAN", out));
    close(p.out);
    EXPECT_EQ(wait_program(p.pid), 1);
    EXPECT_NE(dir.read("err.txt").find("Broken pipe"), std::string::npos) << dir.read("err.txt");
    EXPECT_FALSE(dir.has("s.json"));
  }
  EXPECT_TRUE(hidden_files(dir).empty());
}

// Every command checks its standard output; explain --json follows the
// report's rules for an existing file.
TEST(FileSafety, CommandsCheckTheirOutput) {
  Folder dir;
  std::string warned = p1();
  warned.replace(warned.find("1212 6 2"), 8, "1612 6 2");  // more strands than row 1 takes
  dir.write("deck.dat", warned);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"check", "deck.dat"}, {"explain", "deck.dat"}, {"explain", "deck.dat", "--json", "-"},
        {"explain", "--cards"}, {"--help"}, {"--version"}, {"-q", "deck.dat", "-"}}) {
    SCOPED_TRACE("vorbelt" + joined(args));
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.path().c_str()) != 0) _exit(127);
      int full = open("/dev/full", O_WRONLY);
      int err = open("err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(full, 1), dup2(err, 2);
      std::vector<char*> argv = {const_cast<char*>(VORBELT_BINARY)};
      std::vector<std::string> copy = args;
      for (std::string& a : copy) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(VORBELT_BINARY, argv.data());
      _exit(127);
    }
    EXPECT_EQ(wait_program(pid), 1);
    EXPECT_NE(dir.read("err.txt").find("No space left on device"), std::string::npos) << dir.read("err.txt");
  }
  dir.write("old.json", "older");
  Ran refused = run_program(dir, {"explain", "deck.dat", "--json", "old.json"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "vorbelt: \"old.json\" already exists; give --replace (-f) to replace it\n");
  EXPECT_EQ(dir.read("old.json"), "older");
  Ran replaced = run_program(dir, {"explain", "-f", "deck.dat", "--json", "old.json"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(nlohmann::json::parse(dir.read("old.json"))["problems"].size(), 1u);
  EXPECT_TRUE(hidden_files(dir).empty());
}
