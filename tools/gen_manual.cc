// Writes the manual page vorbelt.1 (roff, man macros) to standard output
// from the text of `vorbelt --help`, so that the two never disagree, then
// the help of the commands (`check --help`, `explain --help`) and the
// page's own sections: examples, the installed files, see also.
//   gen_manual VERSION DATADIR > vorbelt.1
// DATADIR is where the examples and documents are installed
// (/usr/local/share/vorbelt). The help text's first paragraph (the "Usage:"
// lines) becomes the synopsis, every heading (an unindented line ending in
// ':' after a blank line) a section, and the rest is kept line for line in
// no-fill mode: the aligned columns of the options and exit statuses stay
// aligned.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "check/check.h"
#include "cli/options.h"
#include "explain/explain.h"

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

// A command's help indented by two columns: its own headings are not the page's.
std::string indented(const char* help) {
  std::istringstream in(help);
  std::string out;
  for (std::string line; std::getline(in, line);) out += (line.empty() ? "" : "  ") + line + "\n";
  return out;
}

// The sections after the help text, in the help text's own form.
std::string more_sections(const std::string& datadir) {
  std::string text = "\nThe check command:\n";
  text += indented(check_help_text());
  text += "\nThe explain command:\n";
  text += indented(explain_help_text());
  text += R"(
Examples:
  vorbelt beam.dat
                 runs every problem of beam.dat into beam.out and lists
                 each problem's outcome on standard error
  vorbelt -f --brief --html beam.html beam.dat
                 replaces beam.out, writes the page with the charts, and
                 lists only the problems that did not complete cleanly
  vorbelt check beam.dat
                 lists the slips and rejections of beam.dat before a run
  vorbelt explain --cards
                 the columns, fields, units and defaults of every card
  cat beam.dat | vorbelt -q - - | less
                 a deck from a pipe, its report to the pager
  vorbelt        asks for the deck and the report, as the dialogue did
                 on the terminal

Files:
)";
  text += "  " + datadir + "/examples/\n";
  text += "                 example decks: an analysis with draped strands, a design\n"
          "                 with draping, a design with debonding\n";
  text += "  " + datadir + "/docs/cards.md\n";
  text += "                 every card's columns, fields, units and defaults\n";
  text += "  " + datadir + "/docs/json.md, results.schema.json\n";
  text += "                 the JSON document and the CSV columns\n";
  text += "  " + datadir + "/docs/html.md\n";
  text += "                 the HTML page of a run\n";
  text += "  " + datadir + "/README.md\n";
  text += "                 the command line, the dialogue and the program as a whole\n";
  text += R"(
See also:
  The README and docs/cards.md above; "vorbelt explain --cards" for the
  card reference at the terminal.
)";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string version = argc > 1 ? argv[1] : "";
  const std::string datadir = argc > 2 ? argv[2] : "/usr/local/share/vorbelt";
  std::vector<std::string> lines;
  std::istringstream help(usage_text() + more_sections(datadir));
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
