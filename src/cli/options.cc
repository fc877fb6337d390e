#include "cli/options.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

bool is_command(const std::string& word) {
  return word == "explain" || word == "check" || word == "diff" || word == "sweep";
}

// More workers than this gain nothing: one thread reads the deck for all.
constexpr int kMostJobs = 256;

bool parse_jobs(const std::string& text, Options& options, std::string& error) {
  const bool digits = !text.empty() && text.size() <= 4 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits || std::stoi(text) > kMostJobs) {
    error = "the number of jobs \"" + text + "\" is not a whole number from 0 to " +
            std::to_string(kMostJobs);
    return false;
  }
  options.jobs = std::stoi(text);
  return true;
}

// The file name an output option sets, or nullptr for another word.
std::string* output_option(Options& options, const std::string& word) {
  if (word == "--json") return &options.json;
  if (word == "--csv") return &options.csv;
  if (word == "--html") return &options.html;
  return nullptr;
}

// The text a sheet-name option sets, or nullptr for another word.
std::string* text_option(Options& options, const std::string& word) {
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
    } else if (a == "--jobs" || a.rfind("--jobs=", 0) == 0) {
      std::string value;
      if (a.size() > 6) {
        value = a.substr(7);
      } else if (k + 1 < argc) {
        value = argv[++k];
      } else {
        return error = "\"--jobs\" needs a number", false;
      }
      if (!parse_jobs(value, options, error)) return false;
    } else if (std::string* file = output_option(options, a)) {
      if (k + 1 >= argc) return error = "\"" + a + "\" needs a file name", false;
      *file = argv[++k];
      if (file->empty()) return error = "an empty file name after \"" + a + "\"", false;
    } else if (a.rfind("--json=", 0) == 0 || a.rfind("--csv=", 0) == 0 || a.rfind("--html=", 0) == 0) {
      const size_t eq = a.find('=');
      *output_option(options, a.substr(0, eq)) = a.substr(eq + 1);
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
      for (size_t i = 1; i < a.size(); ++i) {  // short options, alone or together: -fq
        switch (a[i]) {
          case 'f': options.replace = true; break;
          case 'q': options.quiet = true; break;
          case 'h': options.action = Options::Help; break;
          case 'j': {  // -j N, -jN, -fj N
            std::string value = a.substr(i + 1);
            if (value.empty()) {
              if (k + 1 >= argc) return error = "\"-j\" needs a number", false;
              value = argv[++k];
            }
            if (!parse_jobs(value, options, error)) return false;
            i = a.size();
            break;
          }
          default: error = "unknown option \"-" + std::string(1, a[i]) + "\""; return false;
        }
      }
    }
  }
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
  if (options.deck.empty() || options.report.empty()) return error = "an empty file name", false;
  // One file each: two outputs into one file (standard output among them)
  // would interleave.
  const std::string* files[] = {&options.report, &options.json, &options.csv, &options.html};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (!files[i]->empty() && *files[i] == *files[j])
        return error = "\"" + *files[i] + "\" is named for two outputs", false;
  return true;
}

std::string default_report_name(const std::string& deck) {
  std::filesystem::path p(deck);
  p.replace_extension(".out");
  return p.string();
}

const char* usage_text() {
  return R"(Usage: vorbelt [options] DECK [REPORT]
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
      --json FILE  also write the results as one JSON document (docs/json.md)
      --csv FILE   also write one CSV row per problem
      --html FILE  also write one HTML page with the charts and the report
                 pages; these files follow the report's rules ("-" standard
                 output, --replace, written whole or not at all)
      --project TEXT, --designer TEXT, --checker TEXT
                 the project, who designed and who checked: printed on
                 every sheet of the HTML page and kept in the JSON's run record
  -q, --quiet    no summary on standard error
  -j, --jobs N   compute N problems side by side (0: one per core; default
                 1); the report is the same byte for byte
  -h, --help     this text
      --version  the program's version

After the run, one line per problem goes to standard error (its position,
its id, the line of its first card, analysis or design, its outcome, the
message that decided it and, with results, the governing check and its
ratio; without a solution, the reason; with results under a highway
loading, its load rating, such as RF inv 1.01 (HS 20.2) op 2.21 (HS 44.3)),
then a totals line. Cards passed over between problems are named by their
line.

Exit status:
  0  every problem completed (with or without warnings)
  1  the run was stopped: a file that cannot be opened or written, the deck
     ending inside a problem, a field that cannot be read
  2  a usage error
  3  the run reached the end of the deck, but at least one problem was
     rejected, had no solution, was abandoned or fails a check
  130, 143  interrupted (Ctrl-C, a termination request); what was complete
     is kept in the report

Environment:
  SOURCE_DATE_EPOCH  seconds since 1970-01-01 00:00 UTC: the date and time
                     printed in the banners, in UTC, instead of the clock
                     (reproducible reports)
)";
}

const char* short_usage_text() {
  return "Usage: vorbelt [-f|--replace] [-q|--quiet] [-j|--jobs N] [--json FILE] [--csv FILE]\n"
         "               [--html FILE] [--project TEXT] [--designer TEXT] [--checker TEXT]\n"
         "               DECK [REPORT]\n"
         "       vorbelt --help | --version\n";
}

int workers_for(int jobs) {
  if (jobs > 0) return jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min(cores, static_cast<unsigned>(kMostJobs))) : 1;
}
