// PREFIX.xlsx: the study's table as a workbook (a build with workbooks).
#include <atomic>
#include <cerrno>
#include <exception>

#include "json/json_output.h"
#include "sweep/sweep.h"
#include "xlsx/streamed.h"

namespace {

// A thread of the workbook's own makes each row's cells from the table's
// fields and adds them to the sheet, compressed as they come: what is left
// at the end of the run is the sheet's head, the package's small parts and
// the zip's directory.
class StudyWorkbook : public FileOutput {
 public:
  StudyWorkbook(std::FILE* file, SweepTable& table, size_t rows) : FileOutput(file), table_(table), rows_(rows) {
    std::vector<std::string> head;
    for (const SweepColumn& c : table_.columns()) head.push_back(c.header);
    book_ = std::make_unique<StreamedWorkbook>("Variants", head);
    table_.also([this](const std::vector<std::string>& fields) {
      try {
        adding_.put(fields);
      } catch (const std::exception&) {  // out of memory on the collector's thread
        lost_ = true;
      }
    });
  }

  void begin_run(const RunInfo& run) override {
    created_ = xlsx_time(run.stamp);
    // A sheet holds 1,048,576 rows, the header among them: a study of more
    // variants has no workbook rather than one cut short.
    if (rows_ >= 1048576) give_up(EFBIG);
  }
  void problem(const FinishedProblem&) override {}
  void interrupted(int) override { interrupted_ = true; }
  // The rows kept, also when the run stopped.
  void end_run(bool stopped) override {
    table_.finish();
    adding_.finish();
    if (table_.short_of_a_row() || lost_) give_up(ENOMEM);
    if (given_up_) return;
    const StreamedWorkbook::Properties properties{"vorbelt sweep",
                                                  interrupted_ ? "interrupted" : stopped ? "stopped" : "",
                                                  created_};
    book_->finish(properties, [this](std::string_view bytes) { put(bytes); });
    flush();
  }

 private:
  // On the workbook's thread. The CSV's fields as cells: numbers as the
  // numbers they print, text (the deck's bytes among it) as UTF-8; an empty
  // field an empty cell.
  void add(const std::vector<std::string>& fields) {
    if (given_up_) return;
    try {
      add_cells(fields);
    } catch (const std::exception&) {  // out of memory: no workbook rather than part of one
      give_up(ENOMEM);
    }
  }
  void add_cells(const std::vector<std::string>& fields) {
    const std::vector<SweepColumn>& columns = table_.columns();
    cells_.clear();
    for (size_t c = 0; c < columns.size(); ++c) {
      const std::string& f = fields[c];
      if (columns[c].kind == SweepColumn::number)
        cells_.push_back(xlsx_printed_number(f));
      else
        cells_.push_back(f.empty() ? XlsxCell{} : xlsx_text(utf8_text(f)));
    }
    if (!book_->add(cells_)) give_up(EFBIG);
  }

  // A sheet too large for a workbook (EFBIG) fails the output.
  void give_up(int error) {
    errno = error;
    failed();
    given_up_ = true;
    book_.reset();
  }

  SweepTable& table_;
  const size_t rows_;  // of a run that finishes
  std::unique_ptr<StreamedWorkbook> book_;
  XlsxRow cells_;
  XlsxTime created_{};
  bool interrupted_ = false;
  bool given_up_ = false;
  std::atomic<bool> lost_{false};  // a row's fields could not be handed on
  // Last: its thread ends before the rest goes.
  Handoff<std::vector<std::string>> adding_{[this](std::vector<std::string>& fields) { add(fields); }};
};

}  // namespace

std::unique_ptr<FileOutput> sweep_workbook(std::FILE* file, SweepTable& table, size_t rows) {
  return std::make_unique<StudyWorkbook>(file, table, rows);
}
