// Writes the manual page vorbelt.1 (roff, man macros) to standard output
// from the text of `vorbelt --help`, so that the two never disagree:
//   gen_manual VERSION > vorbelt.1
// The help text's first paragraph (the "Usage:" lines) becomes the synopsis,
// every heading (an unindented line ending in ':' after a blank line) a
// section, and the rest is kept line for line in no-fill mode: the aligned
// columns of the options and exit statuses stay aligned.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"

namespace {

// One line of text as roff prints it: backslashes and minus signs escaped,
// and a leading '.' or '\'' not taken for a request.
std::string roff_line(const std::string& line) {
  std::string out;
  if (!line.empty() && (line[0] == '.' || line[0] == '\'')) out = "\\&";
  for (char c : line) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

bool is_heading(const std::vector<std::string>& lines, size_t k) {
  const std::string& s = lines[k];
  return k > 0 && lines[k - 1].empty() && !s.empty() && s[0] != ' ' && s.back() == ':' &&
         s.size() <= 40;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string version = argc > 1 ? argv[1] : "";
  std::vector<std::string> lines;
  std::istringstream help(usage_text());
  for (std::string line; std::getline(help, line);) lines.push_back(line);

  std::string page = ".TH VORBELT 1 \"\" \"vorbelt " + version + "\" \"User Commands\"\n";
  page += ".SH NAME\n";
  page += "vorbelt \\- load-factor analysis and design of simple-span pretensioned concrete beams\n";
  page += ".SH SYNOPSIS\n.nf\n";
  size_t k = 0;
  // "Usage: " and the indentation of the lines below it are left out.
  for (; k < lines.size() && !lines[k].empty(); ++k)
    page += roff_line(lines[k].size() > 7 ? lines[k].substr(7) : std::string()) + "\n";
  page += ".fi\n.SH DESCRIPTION\n.nf\n";
  for (++k; k < lines.size(); ++k) {
    if (is_heading(lines, k)) {
      // The blank line before a heading is the section break itself.
      if (page.size() >= 2 && page.compare(page.size() - 2, 2, "\n\n") == 0) page.pop_back();
      page += ".fi\n.SH \"" + roff_line(upper(lines[k].substr(0, lines[k].size() - 1))) + "\"\n.nf\n";
    } else {
      page += roff_line(lines[k]) + "\n";
    }
  }
  page += ".fi\n";
  std::fputs(page.c_str(), stdout);
  return 0;
}
