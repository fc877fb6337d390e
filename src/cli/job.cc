#include "cli/job.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "driver/run.h"
#include "io/card.h"
#include "io/report.h"
#include "io/run_stop.h"
#include "platform/platform.h"
#include "verdict/stage.h"

#ifndef VORBELT_VERSION
#define VORBELT_VERSION "0.0.0"
#endif

std::string file_name_text(std::string_view name) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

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
               file_name_text(name).c_str(), why);
  return false;
}

std::string deck_is_report_message(const std::string& name, const DeckInput& deck) {
  if (deck.is_stdin() || name == "-" || !platform::same_file(deck.name(), name)) return "";
  return "vorbelt: the output file \"" + file_name_text(name) +
         "\" is the input deck itself; choose another name";
}

bool outputs_are_apart(const std::string& deck_name,
                       const std::vector<std::pair<std::string, std::string>>& outputs,
                       std::string& message) {
  // The deck counts when it is a file: reading a terminal or a pipe while
  // writing another is no clash.
  platform::Target deck = deck_name == "-" ? platform::target_of_descriptor(0)
                                           : platform::target_of(deck_name);
  const bool deck_is_file = deck.exists && !deck.stream;
  std::vector<platform::Target> targets;
  for (const auto& [option, name] : outputs) {
    const platform::Target t = platform::target_of(name);
    if (deck_is_file && platform::same_target(t, deck)) {
      message = "vorbelt: the output file \"" + file_name_text(name) + "\" (" + option +
                ") is the input deck itself; choose another name";
      return false;
    }
    for (size_t k = 0; k < targets.size(); ++k) {
      if (!platform::same_target(t, targets[k])) continue;
      message = "vorbelt: " + outputs[k].first + " \"" + file_name_text(outputs[k].second) +
                "\" and " + option + " \"" + file_name_text(name) +
                "\" are one file; give each output its own";
      return false;
    }
    targets.push_back(t);
  }
  return true;
}

bool output_may_be_written(const std::string& name, const DeckInput& deck, bool replace,
                           std::string& message) {
  if (name == "-") return true;
  message = deck_is_report_message(name, deck);
  if (!message.empty()) return false;
  if (platform::is_directory(name)) {
    message = "vorbelt: cannot write \"" + file_name_text(name) + "\": it is a directory";
    return false;
  }
  if (!replace && platform::exists(name) && !platform::target_of(name).stream) {
    message = "vorbelt: \"" + file_name_text(name) +
              "\" already exists; give --replace (-f) to replace it";
    return false;
  }
  return true;
}

namespace {

// One file of the run: the report or an output beside it, with the writer
// of an output (none for the report).
struct RunFile {
  std::string option;  // "REPORT", "--json", ...
  std::string name;    // as given
  platform::OutputFile file;
  std::unique_ptr<FileOutput> writer;
};
using RunFiles = std::vector<std::unique_ptr<RunFile>>;

std::string cannot_write(const RunFile& f, const std::string& error) {
  if (f.option == "REPORT")
    return "vorbelt: cannot write the report \"" + file_name_text(f.name) + "\": " + error;
  return "vorbelt: cannot write \"" + file_name_text(f.name) + "\" (" + f.option + "): " + error;
}

// Opens the report and each output and makes the outputs' writers; false
// after printing why one could not be opened (the others are discarded).
bool open_files(const std::string& report_name, const std::vector<SideOutput>& sides, RunFiles& files) {
  files.push_back(std::make_unique<RunFile>());
  files[0]->option = "REPORT";
  files[0]->name = report_name;
  for (const SideOutput& side : sides) {
    files.push_back(std::make_unique<RunFile>());
    files.back()->option = side.kind->option;
    files.back()->name = side.name;
  }
  for (size_t k = 0; k < files.size(); ++k) {
    RunFile& f = *files[k];
    std::string error;
    if (!f.file.open(f.name, error)) {
      std::fprintf(stderr, "%s\n", cannot_write(f, error).c_str());
      return false;
    }
    if (k > 0) {
      const SideOutput& side = sides[k - 1];
      f.writer = side.make ? side.make(f.file.stream()) : side.kind->writer(f.file.stream(), f.name);
    }
  }
  return true;
}

// After the run: every file finished (what is buffered written and the
// file closed); false with the messages when one could not be written.
bool finish_files(RunFiles& files, bool report_written, std::vector<std::string>& messages) {
  bool all = report_written;
  for (auto& f : files) {
    std::string error;
    if (f->writer != nullptr && !f->writer->ok()) {
      error = f->writer->error() != 0 ? std::strerror(f->writer->error()) : "write error";
      f->file.discard();
    } else if (f->file.finish(error) || (f->writer == nullptr && !report_written)) {
      continue;  // (a failed report was named when its write failed)
    }
    all = false;
    messages.push_back(cannot_write(*f, error));
  }
  return all;
}

// The files written beside a temporary name put in place together, or none
// when one could not be written. After an interrupt a file that would
// replace an older one is dropped instead: its name goes to `kept`.
bool put_files_in_place(RunFiles& files, bool all_written, bool interrupted,
                        std::vector<std::string>& kept, std::vector<std::string>& messages) {
  bool all = true;
  for (auto& f : files) {
    if (!all_written || (interrupted && f->file.replaces_a_file())) {
      if (all_written) kept.push_back(f->name);
      f->file.discard();
      continue;
    }
    std::string error;
    if (!f->file.put_in_place(error)) {
      all = false;
      messages.push_back(cannot_write(*f, error));
    }
  }
  return all;
}

std::string names_joined(const std::vector<std::string>& names) {
  std::string s;
  for (size_t k = 0; k < names.size(); ++k)
    s += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + file_name_text(names[k]);
  return s;
}

}  // namespace

int run_into_report(DeckInput& deck, const std::string& report_name,
                    const std::optional<std::time_t>& epoch, const std::vector<SideOutput>& sides,
                    const std::vector<ProblemOutput*>& listeners, int workers, const SheetNames& names,
                    StopReason* stop) {
  platform::catch_interrupts(&run_interrupt);
  wake_blocked_reader = platform::wake_thread;

  // Every file is opened before the first problem; a failure leaves nothing.
  RunFiles files;
  if (!open_files(report_name, sides, files)) return 1;
  std::vector<ProblemOutput*> given;
  for (auto& f : files)
    if (f->writer != nullptr) given.push_back(f->writer.get());
  given.insert(given.end(), listeners.begin(), listeners.end());
  // Every output reads the outcome with the failed checks counted: the
  // judge runs where each problem was computed, before it is formatted.
  const std::vector<ProblemOutput*>& outputs = given;

  const std::tm when = epoch ? platform::utc_time(*epoch) : platform::local_time(std::time(nullptr));
  const RunStamp stamp = run_stamp(when);
  const std::string deck_label = deck.is_stdin() ? "standard input" : deck.name();
  DeckReader cards = deck.is_held() ? DeckReader(deck.pieces(), deck_label)
                                    : DeckReader(deck.file(), deck_label);
  Report report(files[0]->file.stream(), report_name == "-" ? "standard output" : report_name);

  RunInfo info{"vorbelt", VORBELT_VERSION, deck.name(), stamp, names};
  for (ProblemOutput* o : outputs) o->begin_run(info);

  int finished = 0;
  int interrupted = 0;
  bool stopped = false;
  bool report_written = true;
  std::vector<std::string> messages;
  auto close_report = [&] {
    try {
      report.close();
    } catch (const ReportWriteFailed& w) {
      report_written = false;
      messages.push_back(w.what());
    }
  };
  try {
    run_deck(cards, report, stamp, outputs, finished, workers, judge_outcome);
    close_report();
  } catch (const RunInterrupted& i) {
    interrupted = i.signal;
    // The report ends after the last whole problem, then says so.
    report.cut_to_whole();
    report.record(" RUN INTERRUPTED AFTER PROBLEM " + std::to_string(finished));
    close_report();
  } catch (const ReportWriteFailed& w) {
    report_written = false;
    messages.push_back(w.what());
  } catch (const RunStop& s) {
    stopped = true;
    messages.push_back(s.what());
    if (stop != nullptr) {
      stop->where = s.where;
      stop->reason = s.reason;
    }
    close_report();
  }
  if (interrupted != 0)
    for (ProblemOutput* o : outputs) o->interrupted(finished);
  for (ProblemOutput* o : outputs) o->end_run(stopped || !report_written || interrupted != 0);

  std::vector<std::string> kept;  // older files an interrupt left as they were
  const bool written = finish_files(files, report_written, messages);
  const bool in_place = put_files_in_place(files, written, interrupted != 0, kept, messages) && written;
  if (!in_place) stopped = true;
  if (stop != nullptr) {
    stop->files_in_place = in_place && interrupted == 0;
    for (const std::string& m : messages) stop->message += (stop->message.empty() ? "" : "\n") + m;
  } else {
    for (const std::string& m : messages) std::fprintf(stderr, "%s\n", m.c_str());
  }
  if (interrupted != 0) {
    std::string line = "vorbelt: interrupted after problem " + std::to_string(finished);
    if (!kept.empty())
      line += "; " + names_joined(kept) + (kept.size() == 1 ? " was left as it was" : " were left as they were");
    std::fprintf(stderr, "%s\n", line.c_str());
    return platform::interrupted_status(interrupted);
  }
  return stopped ? 1 : 0;
}
