// The manual page vorbelt.1 says what `vorbelt --help` says: read back from
// roff, it is the help text line for line (the synopsis without "Usage: ",
// the headings as section names).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/process.h"
#include "support.h"

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// The roff escapes of a text line undone: \- \e \& and a quoted argument.
std::string unroff(const std::string& line) {
  std::string out;
  for (size_t k = 0; k < line.size(); ++k) {
    if (line[k] == '\\' && k + 1 < line.size()) {
      char e = line[++k];
      if (e == '-') out += '-';
      else if (e == 'e') out += '\\';
      else if (e != '&') out += std::string("\\") + e;  // left visible: the comparison fails
    } else {
      out += line[k];
    }
  }
  return out;
}

// The help text as the page shows it: the usage lines without their first
// seven columns, each heading (unindented, ending in ':', after a blank
// line) in capitals without the colon.
std::vector<std::string> help_as_page(const std::string& help) {
  std::vector<std::string> lines = lines_of(help), out;
  size_t k = 0;
  for (; k < lines.size() && !lines[k].empty(); ++k) out.push_back(lines[k].substr(std::min<size_t>(7, lines[k].size())));
  for (; k < lines.size(); ++k) {
    const std::string& s = lines[k];
    bool heading = k > 0 && lines[k - 1].empty() && !s.empty() && s[0] != ' ' && s.back() == ':';
    out.push_back(heading ? upper(s.substr(0, s.size() - 1)) : s);
  }
  return out;
}

// The page's text: requests dropped, the NAME section left out (it is not
// part of the help), a section break read as the blank line and heading.
std::vector<std::string> page_text(const std::string& page) {
  std::vector<std::string> out;
  bool in_name = false;
  for (const std::string& line : lines_of(page)) {
    if (line.rfind(".SH", 0) == 0) {
      std::string name = line.size() > 4 ? line.substr(4) : "";
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      in_name = name == "NAME";
      if (name == "NAME" || name == "SYNOPSIS") continue;
      out.push_back("");
      if (name != "DESCRIPTION") out.push_back(unroff(name));
      continue;
    }
    if (in_name || line.rfind(".TH", 0) == 0 || line == ".nf" || line == ".fi") continue;
    EXPECT_TRUE(line.empty() || line[0] != '.' || line.rfind("\\&", 0) == 0) << line;
    out.push_back(unroff(line));
  }
  return out;
}

}  // namespace

TEST(Manual, SaysWhatHelpSays) {
  Folder dir;
  Ran help = run_program(dir, {"--help"});
  ASSERT_EQ(help.status, 0);
  const std::string page = read_file(VORBELT_MANUAL);
  ASSERT_FALSE(page.empty()) << VORBELT_MANUAL;
  EXPECT_NE(page.find(".TH VORBELT 1 \"\" \"vorbelt " VORBELT_VERSION "\""), std::string::npos);
  EXPECT_NE(page.find(".SH NAME\nvorbelt \\- "), std::string::npos);
  // The commands' help follows, indented under a section of its own.
  std::string commands;
  for (const char* command : {"check", "explain"}) {
    Ran h = run_program(dir, {command, "--help"});
    ASSERT_EQ(h.status, 0) << command;
    commands += std::string("\nThe ") + command + " command:\n";
    for (const std::string& line : lines_of(h.out)) commands += (line.empty() ? "" : "  ") + line + "\n";
  }
  std::vector<std::string> want = help_as_page(help.out + commands), got = page_text(page);
  // Line by line, so that a difference names its line.
  for (size_t k = 0; k < want.size(); ++k)
    ASSERT_EQ(k < got.size() ? got[k] : "(end)", want[k]) << "line " << k + 1;
  // Then the page's own sections; the files it names are installed there.
  std::string rest;
  for (size_t k = want.size(); k < got.size(); ++k) rest += got[k] + "\n";
  for (const char* section : {"\nEXAMPLES\n", "\nFILES\n", "\nSEE ALSO\n"})
    EXPECT_NE(rest.find(section), std::string::npos) << section;
  const std::string datadir = VORBELT_DATADIR;
  for (const char* file : {"/examples/", "/docs/cards.md", "/docs/json.md", "/docs/html.md", "/README.md"})
    EXPECT_NE(rest.find(datadir + file), std::string::npos) << file;
  for (const char* section : {"EXIT STATUS", "ENVIRONMENT"})
    EXPECT_NE(std::find(got.begin(), got.end(), section), got.end()) << section;
}

TEST(Manual, CommandsHelpHasStatusZeroAndEveryOption) {
  struct Case {
    const char* command;
    std::vector<const char*> words;  // each option and each status the help must name
  };
  const std::vector<Case> cases = {
      {"check", {"--strict", "--help", "Exit status:", "  0  ", "  1  ", "  2  ", "  3  "}},
      {"explain", {"--json FILE", "--cards", "--help", "Exit status:", "  0  ", "  1  ", "  2  "}},
  };
  Folder dir;
  for (const Case& c : cases) {
    for (const char* flag : {"--help", "-h"}) {
      Ran h = run_program(dir, {c.command, flag});
      EXPECT_EQ(h.status, 0) << c.command << " " << flag;
      EXPECT_EQ(h.err, "");
      for (const char* word : c.words) EXPECT_NE(h.out.find(word), std::string::npos) << c.command << ": " << word;
    }
    Ran bad = run_program(dir, {c.command, "--frobnicate"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find(std::string("Try \"vorbelt ") + c.command + " --help\""), std::string::npos);
  }
}

// groff, when installed, reads the page without a warning.
TEST(Manual, GroffReadsItWithoutWarnings) {
  if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff";
  Folder dir;
  std::string command = std::string("groff -man -ww -z ") + VORBELT_MANUAL + " 2>" + dir.file("warnings");
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(dir.read("warnings"), "");
}
