#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <sstream>
#include <thread>

#include "cli/job.h"
#include "cli/options.h"
#include "cli/side_outputs.h"
#include "cli/summary.h"
#include "io/card.h"
#include "io/run_stop.h"
#include "platform/platform.h"
#include "sweep/sweep.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kSomeProblemFailed = 3;

const char* const kUsage =
    "usage: vorbelt sweep DECK --vary NAME=VALUES [--with NAME=VALUES ...] [--label TEXT]\n"
    "                      [--vary ...] [-o PREFIX] [-j N] [-f] [-q] [--brief]\n"
    "  VALUES is FROM:TO:STEP or a list a,b,c; NAME a card field (LENGTH, TYPE, NSROW(1), ...).\n"
    "  Writes PREFIX.dat (the generated deck, which the run reads), PREFIX.out\n"
#ifdef VORBELT_HAVE_XLSX
    "  (its report), PREFIX.csv (one row per variant), PREFIX.html (the study's\n"
    "  charts) and PREFIX.xlsx (the CSV's rows as a workbook); PREFIX defaults to\n"
    "  the deck's name + \"-sweep\". The five are files of one run: written beside\n"
    "  temporary names and put in place together at its end, or none when one\n"
    "  cannot be written; an interrupt keeps older files.\n"
#else
    "  (its report), PREFIX.csv (one row per variant) and PREFIX.html (the study's\n"
    "  charts); PREFIX defaults to the deck's name + \"-sweep\". The four are files\n"
    "  of one run: written beside temporary names and put in place together at its\n"
    "  end, or none when one cannot be written; an interrupt keeps older files.\n"
#endif
    "  -f, --replace  replace existing files\n"
    "  -q, --quiet    no run summary\n"
    "  --brief        a summary of only the problems that did not complete cleanly,\n"
    "                 then the totals and the files written\n";

// The files of a study beside its report, as the run's messages and its
// summary name them.
const OutputKind kDeckFile{"PREFIX.dat", "deck", "the generated deck", nullptr};
const OutputKind kTableFile{"PREFIX.csv", "CSV", "one row per variant", nullptr};
const OutputKind kChartsFile{"PREFIX.html", "HTML", "the study's charts", nullptr};
const OutputKind kWorkbookFile{"PREFIX.xlsx", "workbook", "the CSV's rows as a workbook", nullptr};

// The generated deck, the bytes the run reads: written piece by piece as
// they are made, on a thread of its own while the run goes on, done before
// the run's files are finished (the whole deck, also when the run stopped).
class DeckFile : public FileOutput {
 public:
  DeckFile(std::FILE* file, const SweepDeck& deck) : FileOutput(file), deck_(deck) {}
  ~DeckFile() override { end_run(false); }
  void begin_run(const RunInfo&) override {
    writing_ = std::thread([this] {
      for (size_t k = 0; std::optional<std::string_view> piece = deck_.piece(k); ++k) put(*piece);
    });
  }
  void problem(const FinishedProblem&) override {}
  void end_run(bool) override {
    if (writing_.joinable()) writing_.join();
  }

 private:
  const SweepDeck& deck_;
  std::thread writing_;
};

// PREFIX.csv, written line by line on the collector's thread while the run
// goes on; whole once the run has ended (the problems finished, also when it
// stopped).
class TableFile : public FileOutput {
 public:
  TableFile(std::FILE* file, SweepTable& table) : FileOutput(file), table_(table) {
    table_.also([this](const std::vector<std::string>& fields) {
      try {
        sweep_csv_line(table_.columns(), fields, lines_);
      } catch (const std::bad_alloc&) {  // no CSV rather than part of one
        errno = ENOMEM;
        failed();
      }
      if (lines_.size() >= kWriteAt) {
        put(lines_);
        lines_.clear();
      }
    });
  }
  void begin_run(const RunInfo&) override { put(sweep_csv_head(table_.columns())); }
  void problem(const FinishedProblem&) override {}
  void end_run(bool) override {
    table_.finish();
    if (table_.short_of_a_row()) {
      errno = ENOMEM;
      failed();
    }
    put(lines_);
    flush();
  }

 private:
  static constexpr size_t kWriteAt = 1 << 16;
  SweepTable& table_;
  std::string lines_;  // not yet written
};

// PREFIX.html: the charts of the rows collected, drawn once the run has
// ended, several at once with several workers, each written as soon as the
// page's parts before it are.
class ChartsFile : public FileOutput {
 public:
  ChartsFile(std::FILE* file, const SweepOptions& options, const std::vector<SweepVariant>& variants,
             SweepCollector& collector)
      : FileOutput(file), options_(options), variants_(variants), collector_(collector) {}
  void problem(const FinishedProblem&) override {}
  void end_run(bool) override {
    collector_.finish();
    sweep_html(options_.deck, options_.groups, variants_, collector_.rows(),
               [this](std::string_view text) { put(text); }, workers_for(options_.jobs));
  }

 private:
  const SweepOptions& options_;
  const std::vector<SweepVariant>& variants_;
  SweepCollector& collector_;
};

}  // namespace

int sweep_main(int argc, char** argv) {
  SweepOptions options;
  std::string error;
  if (!parse_sweep_options(argc, argv, options, error)) {
    std::fprintf(stderr, "vorbelt sweep: %s\n%s", error.c_str(), kUsage);
    return kUsageError;
  }
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::optional<std::time_t> epoch;
  if (!stamp_time_from_environment(epoch, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kUsageError;
  }
  const std::string dat = options.prefix + ".dat", out = options.prefix + ".out",
                    csv = options.prefix + ".csv", html = options.prefix + ".html",
                    xlsx = options.prefix + ".xlsx";
  // No output may be the deck or another output, in any spelling ("-o beam"
  // for the deck beam.dat, a link): checked before anything is opened.
  std::vector<std::pair<std::string, std::string>> named = {
      {"PREFIX.out", out}, {"PREFIX.dat", dat}, {"PREFIX.csv", csv}, {"PREFIX.html", html}};
#ifdef VORBELT_HAVE_XLSX
  named.push_back({"PREFIX.xlsx", xlsx});
#endif
  if (!outputs_are_apart(options.deck, named, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kUsageError;
  }
  // An interrupt while the deck is read and its variants counted ends the
  // command before any file is opened; once the run has started, as for a
  // run.
  platform::catch_interrupts(&run_interrupt);
  DeckInput deck;
  if (!deck.open(options.deck)) return 1;
  for (const auto& [option, name] : named)
    if (!output_may_be_written(name, deck, options.replace, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  std::string text;
  {
    std::ostringstream all;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, deck.file())) > 0) all.write(buf, static_cast<std::streamsize>(n));
    text = all.str();
  }
  // (The variants outlive the threads that make the deck from them.)
  std::vector<SweepVariant> variants;
  SweepDeck generated;
  int problems = 0;
  if (!generate_sweep_deck(text, options.groups, generated, variants, problems, error)) {
    std::fprintf(stderr, "vorbelt sweep: %s\n", error.c_str());
    return kUsageError;
  }
  text = std::string();
  if (run_interrupt != 0) {
    std::fprintf(stderr, "vorbelt: interrupted after problem 0\n");
    return platform::interrupted_status(run_interrupt);
  }

  // The run reads the generated deck from memory under PREFIX.dat's name,
  // the same bytes the deck file receives: its messages point at that file.
  DeckInput run_deck;
  run_deck.hold(dat, generated.pieces());
  const size_t rows = variants.size() * static_cast<size_t>(problems);
  SweepCollector collector(problems, rows);
  SweepTable table(options.groups, variants, collector);
  std::vector<SideOutput> sides = {
      {&kDeckFile, dat, [&](std::FILE* f) -> std::unique_ptr<FileOutput> {
         return std::make_unique<DeckFile>(f, generated);
       }},
      {&kTableFile, csv, [&](std::FILE* f) -> std::unique_ptr<FileOutput> {
         return std::make_unique<TableFile>(f, table);
       }},
      {&kChartsFile, html, [&](std::FILE* f) -> std::unique_ptr<FileOutput> {
         return std::make_unique<ChartsFile>(f, options, variants, collector);
       }},
  };
#ifdef VORBELT_HAVE_XLSX
  sides.push_back({&kWorkbookFile, xlsx, [&](std::FILE* f) {
                     return sweep_workbook(f, table, rows);
                   }});
#endif
  RunSummary summary(options.quiet ? nullptr : stderr);
  summary.set_brief(options.brief);
  StopReason stop;
  int status = run_into_report(run_deck, out, epoch, sides, {&collector, &summary},
                               workers_for(options.jobs), {}, &stop);
  // Alone (-q) the reason a run stopped is its one line; otherwise the
  // summary's last line says it, after the problems that came before.
  if (options.quiet && !stop.message.empty()) std::fprintf(stderr, "%s\n", stop.message.c_str());
  std::vector<RunSummary::Written> written;
  if (stop.files_in_place) {
    written.push_back({"report", out});
    for (const SideOutput& side : sides) written.push_back({side.kind->label, side.name});
  }
  summary.finish(written, stop.message, stop.where, stop.reason);
  if (status == 0 && summary.any_failed()) status = kSomeProblemFailed;
  return status;
}
