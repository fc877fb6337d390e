#include "cli/job.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "platform/platform.h"
#include "verdict/stage.h"

#ifndef VORBELT_VERSION
#define VORBELT_VERSION "0.0.0"
#endif

bool stamp_time_from_environment(std::optional<std::time_t>& epoch, std::string& error) {
  epoch.reset();
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr) return true;
  std::string v = value;
  // Whole seconds since 1970, at most the last second of the year 9999.
  bool digits = !v.empty() && v.size() <= 12 && v.find_first_not_of("0123456789") == std::string::npos;
  long long seconds = digits ? std::strtoll(v.c_str(), nullptr, 10) : -1;
  if (!digits || seconds > 253402300799LL) {
    error = "vorbelt: SOURCE_DATE_EPOCH is \"" + quoted_card_text(v) +
            "\", not a whole number of seconds since 1970";
    return false;
  }
  epoch = static_cast<std::time_t>(seconds);
  return true;
}

DeckInput::~DeckInput() {
  if (file_ != nullptr && file_ != stdin) std::fclose(file_);
}

bool DeckInput::open(const std::string& name) {
  name_ = name;
  if (name == "-") {
    platform::use_binary_mode(stdin);
    file_ = stdin;
    return true;
  }
  const char* why = nullptr;
  if (platform::is_directory(name)) {
    why = "it is a directory";
  } else {
    file_ = std::fopen(name.c_str(), "rb");
    if (file_ == nullptr) why = std::strerror(errno);
  }
  if (why == nullptr) return true;
  std::fprintf(stderr, "vorbelt: cannot open the input deck \"%s\": %s\n",
               quoted_card_text(name).c_str(), why);
  return false;
}

std::string deck_is_report_message(const std::string& name, const DeckInput& deck) {
  if (deck.is_stdin() || name == "-" || !platform::same_file(deck.name(), name)) return "";
  return "vorbelt: the output file \"" + quoted_card_text(name) +
         "\" is the input deck itself; choose another name";
}

bool output_may_be_written(const std::string& name, const DeckInput& deck, bool replace,
                           std::string& message) {
  if (name == "-") return true;
  message = deck_is_report_message(name, deck);
  if (!message.empty()) return false;
  if (platform::is_directory(name)) {
    message = "vorbelt: cannot write \"" + quoted_card_text(name) + "\": it is a directory";
    return false;
  }
  if (!replace && platform::exists(name)) {
    message = "vorbelt: \"" + quoted_card_text(name) +
              "\" already exists; give --replace (-f) to replace it";
    return false;
  }
  return true;
}

int run_into_report(DeckInput& deck, const std::string& report_name,
                    const std::optional<std::time_t>& epoch,
                    const std::vector<ProblemOutput*>& given, int workers,
                    const SheetNames& names) {
  // Every output reads the outcome with the failed checks counted.
  JudgedOutputs judged(given);
  const std::vector<ProblemOutput*> outputs{&judged};
  platform::catch_interrupts(&run_interrupt);
  platform::OutputFile out;
  std::string error;
  if (!out.open(report_name, error)) {
    std::fprintf(stderr, "vorbelt: cannot write the report \"%s\": %s\n",
                 quoted_card_text(report_name).c_str(), error.c_str());
    return 1;
  }
  const std::tm when = epoch ? platform::utc_time(*epoch) : platform::local_time(std::time(nullptr));
  const RunStamp stamp = run_stamp(when);
  const std::string deck_label = deck.is_stdin() ? "standard input" : deck.name();
  DeckReader cards(deck.file(), deck_label);
  Report report(out.stream(), report_name == "-" ? "standard output" : report_name);

  RunInfo info{"vorbelt", VORBELT_VERSION, deck.name(), stamp, names};
  for (ProblemOutput* o : outputs) o->begin_run(info);

  int finished = 0;
  int interrupted = 0;
  bool stopped = false;
  bool keep = true;  // the report written is put in place
  std::string stop_message;
  auto close_report = [&] {
    try {
      report.close();
    } catch (const ReportWriteFailed& w) {
      keep = false;
      stopped = true;
      stop_message += std::string(stop_message.empty() ? "" : "\n") + w.what();
    }
  };
  try {
    run_deck(cards, report, stamp, outputs, finished, workers);
    close_report();
  } catch (const RunInterrupted& i) {
    interrupted = i.signal;
    close_report();
  } catch (const ReportWriteFailed& w) {
    keep = false;
    stopped = true;
    stop_message = w.what();
  } catch (const RunStop& s) {
    stopped = true;
    stop_message = s.what();
    close_report();
  }
  if (interrupted == 0) interrupted = static_cast<int>(run_interrupt);
  if (keep && !out.commit(error)) {
    stopped = true;
    stop_message += std::string(stop_message.empty() ? "" : "\n") + "vorbelt: cannot write the report \"" +
                    quoted_card_text(report_name) + "\": " + error;
  }
  out.discard();
  for (ProblemOutput* o : outputs) o->end_run(stopped || interrupted != 0);
  if (!stop_message.empty()) std::fprintf(stderr, "%s\n", stop_message.c_str());
  if (interrupted != 0) {
    std::fprintf(stderr, "vorbelt: interrupted after problem %d\n", finished);
    return platform::interrupted_status(interrupted);
  }
  return stopped ? 1 : 0;
}
