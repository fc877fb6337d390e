#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/job.h"
#include "cli/options.h"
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
    "                      [--vary ...] [-o PREFIX] [-j N] [-f] [-q]\n"
    "  VALUES is FROM:TO:STEP or a list a,b,c; NAME a card field (LENGTH, TYPE, NSROW(1), ...).\n"
    "  Writes PREFIX.dat (the generated deck), PREFIX.out (its report), PREFIX.csv and\n"
    "  PREFIX.html (the study's charts); PREFIX defaults to the deck's name + \"-sweep\".\n";

// Writes a whole file through the file-safety layer: under a temporary
// name, renamed into place when complete. False with `error`.
bool write_output_file(const std::string& name, const std::string& text, std::string& error) {
  platform::OutputFile out;
  if (!out.open(name, error)) return false;
  if (std::fwrite(text.data(), 1, text.size(), out.stream()) != text.size()) {
    error = "write error";
    out.discard();
    return false;
  }
  return out.commit(error);
}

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
  // An interrupt while the deck is generated leaves no file half written.
  platform::catch_interrupts(&run_interrupt);
  DeckInput deck;
  if (!deck.open(options.deck)) return 1;
  std::string text;
  {
    std::ostringstream all;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, deck.file())) > 0) all.write(buf, static_cast<std::streamsize>(n));
    text = all.str();
  }
  std::string generated;
  std::vector<SweepVariant> variants;
  int problems = 0;
  if (!generate_sweep_deck(text, options.groups, generated, variants, problems, error)) {
    std::fprintf(stderr, "vorbelt sweep: %s\n", error.c_str());
    return kUsageError;
  }
  const std::string dat = options.prefix + ".dat", out = options.prefix + ".out",
                    csv = options.prefix + ".csv", html = options.prefix + ".html";
  for (const std::string* name : {&dat, &out, &csv, &html})
    if (!output_may_be_written(*name, deck, options.replace, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  if (!write_output_file(dat, generated, error)) {
    std::fprintf(stderr, "vorbelt: cannot write \"%s\": %s\n", quoted_card_text(dat).c_str(), error.c_str());
    return 1;
  }
  generated = std::string();
  if (run_interrupt != 0) {
    std::fprintf(stderr, "vorbelt: interrupted after problem 0\n");
    return platform::interrupted_status(run_interrupt);
  }

  DeckInput run_deck;
  if (!run_deck.open(dat)) return 1;
  SweepCollector collector(problems);
  RunSummary summary(options.quiet ? nullptr : stderr);
  int status = run_into_report(run_deck, out, epoch, {}, {&collector, &summary}, workers_for(options.jobs));
  // As the outputs beside a run's report, the rows of the problems finished
  // are written also when the run stopped.
  // The table and the charts are drawn side by side.
  std::string table;
  std::thread drawing([&] { table = sweep_csv(options.groups, variants, collector.rows()); });
  std::string charts = sweep_html(options.deck, options.groups, variants, collector.rows());
  drawing.join();
  for (auto [name, body] : {std::pair{&csv, &table}, std::pair{&html, &charts}})
    if (!write_output_file(*name, *body, error)) {
      std::fprintf(stderr, "vorbelt: cannot write \"%s\": %s\n", quoted_card_text(*name).c_str(), error.c_str());
      if (status == 0) status = 1;
    }
  if (status == 0 && summary.any_failed()) status = kSomeProblemFailed;
  return status;
}
