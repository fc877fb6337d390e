// `vorbelt sweep`: a study in one command. Every problem of a deck is run
// for every combination of the values given to some of its card fields; the
// generated deck, one row per variant and the study's charts are written
// beside the run's report.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "deck/fields.h"
#include "driver/outputs.h"
#include "io/card.h"

// A field varied by the study and the values it takes, as typed.
struct SweepField {
  std::string name;                 // NAME or NAME(k), as the field table names it
  const CardSpec* card = nullptr;   // the card that holds it
  PlacedField place{};              // its columns
  std::vector<std::string> values;  // as given: "90", "0.727", ...
  std::vector<std::string> columns; // each value as the field's columns
};

// A --vary field with the --with fields that change in step with it.
struct SweepGroup {
  std::string label;                // --label, else the --vary field's name
  std::vector<SweepField> fields;   // the --vary field first
  size_t size() const { return fields.front().values.size(); }
};

struct SweepOptions {
  std::string deck;
  std::string prefix;               // -o; default: the deck's name without extension + "-sweep"
  std::vector<SweepGroup> groups;
  bool replace = false;
  bool quiet = false;
  bool brief = false;              // --brief: the summary names only the problems that did not complete
  bool help = false;               // -h, --help: the usage text only
  int jobs = 1;
};

// Parses the arguments after "sweep". False with the reason in `error`.
bool parse_sweep_options(int argc, char** argv, SweepOptions& options, std::string& error);

// The values of `text`: "FROM:TO:STEP" (decimal steps counted exactly, TO
// included when a step lands on it) or a list "a,b,c". False with `error`.
bool sweep_values(const std::string& text, std::vector<std::string>& values, std::string& error);

// Finds NAME or NAME(k) in the field table. False when there is none.
bool find_sweep_field(const std::string& name, SweepField& field);

// `value` as the columns of the field placed at `place`: right-justified,
// an explicit decimal point where it fits, else the implied decimals; the
// columns are read back by the deck reader and must give the value typed.
// False with the reason in `why` ("needs 6 columns, the field has 4").
bool field_columns(const PlacedField& place, const std::string& value, std::string& columns,
                   std::string& why);

// The generated deck: for every variant (the first group's values vary
// slowest), every problem of `deck` with the variant's columns written into
// its cards and its title led by "V<n> NAME=value ...". Lines before the
// deck's first problem are left out. The variants' values are known on
// return; the deck's bytes are made afterwards on a thread of its own, in
// pieces of some hundred problems in order, while the run reads the pieces
// made. False with `error`, before anything is made, when a field's card is
// not in a problem.
struct SweepVariant {
  std::vector<size_t> index;        // the value taken in each group
};
class SweepDeck {
 public:
  SweepDeck();
  ~SweepDeck();  // waits for the thread making it
  SweepDeck(const SweepDeck&) = delete;
  SweepDeck& operator=(const SweepDeck&) = delete;
  // Piece k of the deck (from 0), once made; nothing past the last.
  std::optional<std::string_view> piece(size_t k) const;
  // The pieces in order, as a deck reader takes them.
  DeckReader::Pieces pieces() const;

 private:
  friend bool generate_sweep_deck(const std::string&, const std::vector<SweepGroup>&, SweepDeck&,
                                  std::vector<SweepVariant>&, int&, std::string&);
  struct Making;
  std::unique_ptr<Making> making_;
};
bool generate_sweep_deck(const std::string& deck_text, const std::vector<SweepGroup>& groups, SweepDeck& out,
                         std::vector<SweepVariant>& variants, int& problems, std::string& error);

// What the study keeps of a finished problem.
struct SweepRow {
  int variant = 0;                  // 1-based
  int problem = 0;                  // its problem in the original deck, 1-based
  std::string outcome;
  std::string reason;               // the message that decided a failing outcome
  bool works = false;               // completed, with or without warnings
  bool has_results = false;
  int strands = 0;
  std::string pattern;              // strands per row from the bottom: "12 10 6"
  float camber = 0;                 // in
  std::string check;                // the governing check (verdicts)
  std::string ratio;                // its ratio
  std::string rf_inventory, rf_operating;
};

// What the study keeps of a finished problem, `per` problems to a variant.
SweepRow sweep_row(const FinishedProblem& finished, int per);

// Items handed from one thread to a thread of its own, in order: put()
// keeps an item and the thread hands each to `take` (what is kept is taken
// in batches); finish() waits for the last. The thread starts with the
// first item, so that whatever `take` reads is in place by then.
template <class Item>
class Handoff {
 public:
  explicit Handoff(std::function<void(Item&)> take) : take_(std::move(take)) {}
  ~Handoff() { finish(); }
  Handoff(const Handoff&) = delete;
  Handoff& operator=(const Handoff&) = delete;
  // Starts the thread before the first item, `first` run on it before it
  // takes any.
  void start(std::function<void()> first) {
    if (!thread_.joinable()) thread_ = std::thread([this, first = std::move(first)] {
      first();
      run();
    });
  }
  void put(Item item) {
    if (!thread_.joinable()) start([] {});
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back(std::move(item));
      wake = pending_.size() >= kBatch;
    }
    if (wake) more_.notify_one();
  }
  void finish() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
    }
    more_.notify_one();
    thread_.join();
  }

 private:
  static constexpr size_t kBatch = 64;  // items kept before the thread is woken
  void run() {
    std::vector<Item> taken;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        more_.wait(lock, [&] { return !pending_.empty() || ended_; });
        if (pending_.empty()) return;
        taken.clear();
        taken.swap(pending_);
      }
      for (Item& item : taken) take_(item);
    }
  }

  std::function<void(Item&)> take_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable more_;
  std::vector<Item> pending_;
  bool ended_ = false;
};

// The rows in deck order. Each row is made where its problem was computed
// and handed on as text: the writing thread only passes the text to the
// collector's thread, which reads it back into the row it keeps.
class SweepCollector : public ProblemOutput {
 public:
  // `expected`: the rows of a run that finishes.
  SweepCollector(int problems_per_variant, size_t expected)
      : per_(problems_per_variant), expected_(expected), keeping_([this](std::string& text) { keep(text); }) {}
  // `then` is handed each row as it is kept, in deck order, on the
  // collector's thread (the table is made while the run goes on). Set
  // before the run.
  void on_row(std::function<void(const SweepRow&)> then) { then_ = std::move(then); }
  void begin_run(const RunInfo&) override;
  void problem(const FinishedProblem& finished) override;
  std::optional<std::string> format(const FinishedProblem& finished) const override;
  void write_formatted(std::string_view text) override;
  // Waits for every row handed on to be kept (and handed to `then`).
  void finish();
  // Whether a row could not be kept (out of memory), after finish().
  bool short_of_a_row() const { return short_; }
  // After finish().
  const std::vector<SweepRow>& rows() const { return rows_; }

 private:
  void keep(std::string_view text);

  int per_;
  size_t expected_;
  std::vector<SweepRow> rows_;  // the first `kept_` kept, the rest room made for them
  size_t kept_ = 0;
  std::function<void(const SweepRow&)> then_;
  bool short_ = false;
  Handoff<std::string> keeping_;  // last: its thread ends before the rest goes
};

// The study's table: one list of columns that the CSV and the workbook both
// read, so the two cannot differ. Each column gives a row's field as text
// ("" where the row has none) and says what the field holds.
struct SweepColumn {
  enum Kind : unsigned char {
    number,   // a number as written: "12", "-0.608", a varied value "0.727"
    word,     // the program's words ("completed", "12 10 6") or a character field's value
    message,  // text of the run's messages, which may quote the deck
  } kind;
  std::string header;
  std::function<std::string(const SweepRow&, const SweepVariant&)> field;
};
std::vector<SweepColumn> sweep_columns(const std::vector<SweepGroup>& groups);

// A row's fields, in the columns' order.
void sweep_fields(const std::vector<SweepColumn>& columns, const SweepRow& row, const SweepVariant& variant,
                  std::vector<std::string>& fields);
// PREFIX.csv: its header line, and a row's line (from its fields) added to `out`.
std::string sweep_csv_head(const std::vector<SweepColumn>& columns);
void sweep_csv_line(const std::vector<SweepColumn>& columns, const std::vector<std::string>& fields,
                    std::string& out);
// The whole of PREFIX.csv for `rows`.
std::string sweep_csv(const std::vector<SweepGroup>& groups, const std::vector<SweepVariant>& variants,
                      const std::vector<SweepRow>& rows);

// The study's table made while the run goes on, on the collector's thread:
// the fields of each row the collector keeps (in deck order) are handed to
// the takers, PREFIX.csv's and the workbook's. finish(), once the run has
// ended, waits for the last row.
class SweepTable {
 public:
  // A row's fields, in the columns' order, on the collector's thread.
  using FieldsTaker = std::function<void(const std::vector<std::string>&)>;
  SweepTable(const std::vector<SweepGroup>& groups, const std::vector<SweepVariant>& variants,
             SweepCollector& collector);
  ~SweepTable();
  SweepTable(const SweepTable&) = delete;
  SweepTable& operator=(const SweepTable&) = delete;
  const std::vector<SweepColumn>& columns() const { return columns_; }
  // Before the run: `take` is handed every row's fields.
  void also(FieldsTaker take) { takers_.push_back(std::move(take)); }
  // Waits for the rows kept so far to be taken (once the run has ended).
  void finish() { collector_.finish(); }
  // Whether a row could not be made (out of memory): after finish(), the
  // files made from the rows fail rather than lack it.
  bool short_of_a_row() const { return short_ || collector_.short_of_a_row(); }

 private:
  void take(const SweepRow& row);

  const std::vector<SweepColumn> columns_;
  const std::vector<SweepVariant>& variants_;
  SweepCollector& collector_;
  std::vector<FieldsTaker> takers_;
  std::vector<std::string> fields_;  // the row's being taken
  bool short_ = false;
};

// PREFIX.xlsx, in a build with workbooks: one sheet of the table's columns
// and rows (numbers as number cells, text as text cells), made and
// compressed on a thread of its own while the run goes on.
std::unique_ptr<FileOutput> sweep_workbook(std::FILE* file, SweepTable& table, size_t rows);

// PREFIX.html, handed to `put` part by part in order. `threads`: how many
// of the charts may be drawn at once.
void sweep_html(const std::string& deck, const std::vector<SweepGroup>& groups,
                const std::vector<SweepVariant>& variants, const std::vector<SweepRow>& rows,
                const std::function<void(std::string_view)>& put, int threads = 1);

// The command: `vorbelt sweep DECK --vary NAME=VALUES ...`.
int sweep_main(int argc, char** argv);
