/*
 * Turns the arguments after the program's name into Options and builds the help texts.
 * parse_options reads the arguments once, collecting the deck and report names and handling each
 * option word in a fixed order: plain flags, --jobs through parse_jobs, output options from the
 * output_kinds table, the three sheet texts, then bundled short options. It checks the names,
 * refuses the command words and derives the report's name only after every word is read.
 * usage_text and short_usage_text each build their text once from the same table. workers_for
 * turns the parsed job count into a number of threads.
 */
#include "cli/options.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Only an exact match counts, so "./check" or "check.dat" is read as a deck.
bool is_command(const std::string& word) {
  return word == "explain" || word == "check" || word == "diff" || word == "sweep";
}

// More workers than this gain nothing: one thread writes the report for all.
constexpr int kMostJobs = 256;

// The text must be one to four digits before any conversion, so std::stoi cannot throw or
// overflow, and signs or spaces ("+3", "-1", " 2") are refused. Leading zeros are accepted: "0008"
// gives 8. "1000" passes the digit test but is refused as more than 256.
bool parse_jobs(const std::string& text, int& jobs, std::string& error) {
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  // The || short-circuits, so std::stoi runs only on text that passed the digit test.
  if (!digits || std::stoi(text) > kMostJobs) {
    error = "the number of jobs \"" + text + "\" is not a whole number from 0 to " +
            std::to_string(kMostJobs);
    return false;
  }
  jobs = std::stoi(text);
  return true;
}

namespace {

// An output option ("--json FILE", "--json=FILE"): its file name added to
// the outputs. Returns false with `error` for a name missing, empty, or an
// option given twice.
bool parse_output(const OutputKind& kind, const std::string& word, int argc, char** argv, int& k,
                  Options& options, std::string& error) {
  // The writer is checked before any argument is taken, so "--xlsx FILE" in a build without a
  // workbook writer fails without consuming FILE.
  const std::string option = kind.option;
  if (kind.writer == nullptr)
    return error = "\"" + option + "\" is not available in this build", false;
  std::string name;
  if (word.size() > option.size()) {
    name = word.substr(option.size() + 1);
  } else if (k + 1 < argc) {
    // The next argument is taken whatever it starts with, so "--json -" names standard output.
    name = argv[++k];
  } else {
    return error = "\"" + option + "\" needs a file name", false;
  }
  if (name.empty()) return error = "an empty file name after \"" + option + "\"", false;
  // Kinds are compared by address; the table from output_kinds is a single static vector, so the
  // same option given twice is refused even with different file names.
  for (const SideOutput& o : options.outputs)
    if (o.kind == &kind) return error = "\"" + option + "\" is given twice", false;
  options.outputs.push_back({&kind, name});
  return true;
}

// The output kind of "--json" or "--json=...", or nullptr.
const OutputKind* output_option(const std::string& word) {
  // "--json=r.json" is looked up as "--json". A word with no '=' is looked up whole, so "--jsonx"
  // gives nullptr.
  const size_t eq = word.find('=');
  return find_output_kind(eq == std::string::npos ? word : word.substr(0, eq));
}

// The text a sheet-name option sets, or nullptr for another word.
std::string* text_option(Options& options, const std::string& word) {
  // The returned pointer points into `options`, so the caller stores the text straight into the
  // matching field.
  if (word == "--project") return &options.project;
  if (word == "--designer") return &options.designer;
  if (word == "--checker") return &options.checker;
  return nullptr;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> names;
  bool options_end = false;
  for (int k = 0; k < argc; ++k) {
    std::string a = argv[k];
    // "-" and an empty argument count as names, as does every word after "--", so "-- -q" gives a
    // deck named "-q".
    if (options_end || a == "-" || a.empty() || a[0] != '-') {
      names.push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
    } else if (a == "--replace") {
      options.replace = true;
    } else if (a == "--quiet") {
      options.quiet = true;
    } else if (a == "--brief") {
      options.brief = true;
    } else if (a == "--jobs" || a.rfind("--jobs=", 0) == 0) {
      std::string value;
      // "--jobs" is six characters, so a longer word is "--jobs=..." and its value starts after
      // the '='. "--jobs=" yields "", which parse_jobs refuses.
      if (a.size() > 6) {
        value = a.substr(7);
      } else if (k + 1 < argc) {
        value = argv[++k];
      } else {
        return error = "\"--jobs\" needs a number", false;
      }
      if (!parse_jobs(value, options.jobs, error)) return false;
    } else if (const OutputKind* kind = output_option(a)) {
      if (!parse_output(*kind, a, argc, argv, k, options, error)) return false;
    } else if (std::string* value = text_option(options, a.substr(0, a.find('=')))) {
      // --project TEXT or --project=TEXT: any text, blank allowed.
      if (a.find('=') != std::string::npos) {
        *value = a.substr(a.find('=') + 1);
      } else if (k + 1 < argc) {
        *value = argv[++k];
      } else {
        return error = "\"" + a + "\" needs a text", false;
      }
    } else if (a == "--help") {
      options.action = Options::Help;
    } else if (a == "--version") {
      options.action = Options::Version;
    } else if (a[1] == '-') {
      error = "unknown option \"" + a + "\"";
      return false;
    } else {
      // Each character is a separate flag. In "-fq" both flags are set, and a later unknown
      // character ("-fx") stops the parse.
      for (size_t i = 1; i < a.size(); ++i) {  // short options, alone or together: -fq
        switch (a[i]) {
          case 'f': options.replace = true; break;
          case 'q': options.quiet = true; break;
          case 'h': options.action = Options::Help; break;
          case 'j': {  // -j N, -jN, -fj N
            // The rest of the word is the number: "-j4" gives "4", and "-j4q" gives "4q", which
            // parse_jobs refuses. Setting i to the end keeps these characters from being read as
            // flags.
            std::string value = a.substr(i + 1);
            if (value.empty()) {
              if (k + 1 >= argc) return error = "\"-j\" needs a number", false;
              value = argv[++k];
            }
            if (!parse_jobs(value, options.jobs, error)) return false;
            i = a.size();
            break;
          }
          default: error = "unknown option \"-" + std::string(1, a[i]) + "\""; return false;
        }
      }
    }
  }
  // --help and --version need no deck, so names are not checked, even names that are present.
  if (options.action != Options::Run) return true;
  if (names.empty()) return error = "no deck was given", false;
  if (names.size() > 2) return error = "too many arguments (\"" + names[2] + "\")", false;
  // The command words are reserved: a deck of that name is given as ./check.
  if (is_command(names[0]))
    return error = "\"" + names[0] + "\" is a command; a deck of that name is given as ./" + names[0],
           false;
  options.deck = names[0];
  if (names.size() == 2) {
    options.report = names[1];
  } else if (options.deck == "-") {
    return error = "a report name is needed when the deck is read from standard input", false;
  } else {
    options.report = default_report_name(options.deck);
  }
  // An empty name can only come from an empty argument, such as `vorbelt "" r.out`; a derived
  // report name always ends in ".out".
  if (options.deck.empty() || options.report.empty()) return error = "an empty file name", false;
  return true;
}

std::string default_report_name(const std::string& deck) {
  // replace_extension changes only the last extension of the final component: "runs/beam.v2.dat"
  // gives "runs/beam.v2.out".
  std::filesystem::path p(deck);
  p.replace_extension(".out");
  return p.string();
}

namespace {

// The usage text with the output kinds' lines in place of "@OUTPUTS@".
std::string with_outputs(std::string text) {
  std::string lines;
  for (const OutputKind& k : output_kinds()) {
    std::string head = std::string("      ") + k.option + " FILE";
    // Each head is padded to at least 19 characters, and a longer head still gets one space. "
    // --json FILE" has 17 characters and gets two spaces.
    head.resize(std::max<size_t>(head.size() + 1, 19), ' ');
    lines += head + "also write " + k.help + "\n";
  }
  lines +=
      "                 (each FILE follows the report's rules: \"-\" standard output,\n"
      "                 --replace; all are put in place together, or none is)\n";
  // 9 is the length of "@OUTPUTS@". The generated lines end in "\n", so the "--project" entry
  // after the marker begins its own line.
  return text.replace(text.find("@OUTPUTS@"), 9, lines);
}

}  // namespace

const char* usage_text() {
  // The static is built on the first call only, so the returned pointer stays valid for the rest
  // of the program.
  static const std::string text = with_outputs(R"(Usage: vorbelt [options] DECK [REPORT]
       vorbelt explain ...
       vorbelt check ...
       vorbelt diff ...
       vorbelt sweep ...
       vorbelt                 (asks for the deck and the report)

Runs every problem of the input deck DECK and writes the report to REPORT,
without any question. REPORT defaults to DECK with its extension replaced by
".out" (beam.dat gives beam.out). "-" as DECK reads the deck from standard
input (REPORT is then required); "-" as REPORT writes the report to standard
output. A deck named "explain", "check", "diff" or "sweep" is given as ./NAME.

Commands (as the first argument):
  explain        explains the program's messages and the deck's cards
  check          checks a deck without running it
  diff           compares two runs, decks or JSON documents (status 0 the
                 same, 1 they differ, 2 trouble: its own, as diff gives it)
  sweep          runs a deck over varied card fields: a study with its
                 charts (docs/sweep.md)

Options:
  -f, --replace  replace an existing REPORT (without it the run stops and
                 the old report is left untouched)
@OUTPUTS@      --project TEXT, --designer TEXT, --checker TEXT
                 the project, who designed and who checked: printed on
                 every sheet of the HTML page and kept in the JSON's run record
  -q, --quiet    no summary on standard error
      --brief    a summary of only the problems that did not complete
                 cleanly, then the totals
  -j, --jobs N   compute N problems side by side (0: one per core; default
                 1); the report is the same byte for byte
  -h, --help     this text
      --version  the program's version

After the run, one line per problem goes to standard error (its position,
its id, the line of its first card, analysis or design, its outcome, the
message that decided it and, with results, the governing check and its
ratio; without a solution, the reason; with results under a highway
loading, its load rating, such as RF inv 1.01 (HS 20.2) op 2.21 (HS 44.3)),
then a totals line naming the files written. Cards passed over between
problems are named by their line. A stopped run ends with where and why it
stopped and the problems before it.

Exit status:
  0  every problem completed (with or without warnings)
  1  the run was stopped: a file that cannot be opened or written, the deck
     ending inside a problem, a field that cannot be read
  2  a usage error
  3  the run reached the end of the deck, but at least one problem was
     rejected, had no solution, was abandoned or fails a check
  129, 130, 143  interrupted (a closed terminal, Ctrl-C, a termination
     request): an existing report or output is left as it was; a new one
     keeps the problems finished, then "RUN INTERRUPTED AFTER PROBLEM N"

Environment:
  SOURCE_DATE_EPOCH  seconds since 1970-01-01 00:00 UTC: the date and time
                     printed in the banners, in UTC, instead of the clock
                     (reproducible reports)
)");
  return text.c_str();
}

const char* short_usage_text() {
  static const std::string text = [] {
    std::string t = "Usage: vorbelt [-f|--replace] [-q|--quiet] [-j|--jobs N]";
    std::vector<std::string> words;
    for (const OutputKind& k : output_kinds()) words.push_back(std::string(" [") + k.option + " FILE]");
    for (const char* w : {" [--project TEXT]", " [--designer TEXT]", " [--checker TEXT]"}) words.push_back(w);
    size_t line_start = 0;
    for (const std::string& word : words) {
      // line_start marks the start of the current line, so a continuation line's 14-space indent,
      // the width of "Usage: vorbelt", counts toward the 80 columns. A word that would push the
      // line past 80 starts a new indented line.
      if (t.size() - line_start + word.size() > 80) {
        t += "\n";
        line_start = t.size();
        t += "              ";
      }
      t += word;
    }
    return t + " DECK [REPORT]\n       vorbelt --help | --version\n";
  }();
  return text.c_str();
}

int workers_for(int jobs) {
  // parse_jobs already limits an explicit count to 256, so it is returned unchanged.
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency returns 0 when the count is unknown, and one worker is used then.
  // Otherwise the cores are capped at 256: 16 cores give 16.
  return cores > 0 ? static_cast<int>(std::min(cores, static_cast<unsigned>(kMostJobs))) : 1;
}
