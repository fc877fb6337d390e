// PREFIX.xlsx: the study's table as a workbook (a build with workbooks).
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "json/json_output.h"
#include "sweep/sweep.h"
#include "xlsx/streamed.h"

namespace {

// The rows go to the workbook as the run keeps them, and the workbook's own
// thread makes them the sheet's cells and compresses them meanwhile: what is
// left at the end of the run is the sheet's head, the package's small parts
// and the zip's directory.
class StudyWorkbook : public FileOutput {
 public:
  StudyWorkbook(std::FILE* file, const std::vector<SweepGroup>& groups,
                const std::vector<SweepVariant>& variants, SweepCollector& collector)
      : FileOutput(file), groups_(groups), variants_(variants), collector_(collector) {
    collector_.on_row([this](const SweepRow& r) { add(r); });
  }
  ~StudyWorkbook() override {
    finish(true);
    collector_.on_row(nullptr);
  }

  void begin_run(const RunInfo& run) override {
    created_ = xlsx_time(run.stamp);
    writing_ = std::thread([this] { write(); });
  }
  void problem(const FinishedProblem&) override {}
  void interrupted(int) override {
    std::lock_guard<std::mutex> lock(mutex_);
    interrupted_ = true;
  }
  // The rows kept, also when the run stopped.
  void end_run(bool stopped) override { finish(stopped); }

 private:
  // A row kept: the writing thread is woken for every so many.
  void add(const SweepRow& row) {
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (given_up_) return;
      pending_.push_back(row);
      wake = pending_.size() >= 64;
    }
    if (wake) more_.notify_one();
  }

  void finish(bool stopped) {
    if (!writing_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ended_ = true;
      stopped_ = stopped;
    }
    more_.notify_one();
    writing_.join();
  }

  // The next row kept, waiting for it; false once the run has ended and
  // every row is taken.
  bool next_row(std::vector<SweepRow>& taken, size_t& next) {
    if (next < taken.size()) return true;
    taken.clear();
    next = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    more_.wait(lock, [&] { return !pending_.empty() || ended_; });
    taken.swap(pending_);
    return !taken.empty();
  }

  // A sheet too large for a workbook fails the output; the rows still to
  // come are not kept.
  void give_up() {
    errno = EFBIG;
    failed();
    std::lock_guard<std::mutex> lock(mutex_);
    given_up_ = true;
    pending_.clear();
  }

  void write() {
    const std::vector<SweepColumn> columns = sweep_columns(groups_);
    std::vector<std::string> head;
    for (const SweepColumn& c : columns) head.push_back(c.header);
    // A sheet holds 1,048,576 rows, the header among them: a study of more
    // variants has no workbook rather than one cut short.
    if (collector_.expected() >= 1048576) return give_up();
    StreamedWorkbook book("Variants", head);
    std::vector<SweepRow> taken;
    size_t next = 0;
    XlsxRow cells;
    while (next_row(taken, next)) {
      const SweepRow& r = taken[next++];
      const SweepVariant& v = variants_[static_cast<size_t>(r.variant - 1)];
      // The CSV's fields as cells: numbers as the numbers they print, text
      // (the deck's bytes among it) as UTF-8; an empty field an empty cell.
      cells.clear();
      for (const SweepColumn& c : columns) {
        const std::string f = c.field(r, v);
        if (c.kind == SweepColumn::number)
          cells.push_back(xlsx_printed_number(f));
        else
          cells.push_back(f.empty() ? XlsxCell{} : xlsx_text(utf8_text(f)));
      }
      if (!book.add(cells)) return give_up();
    }
    StreamedWorkbook::Properties properties{"vorbelt sweep", "", created_};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      properties.status = interrupted_ ? "interrupted" : stopped_ ? "stopped" : "";
    }
    book.finish(properties, [this](std::string_view bytes) { put(bytes); });
    flush();
  }

  const std::vector<SweepGroup>& groups_;
  const std::vector<SweepVariant>& variants_;
  SweepCollector& collector_;
  std::thread writing_;
  std::mutex mutex_;
  std::condition_variable more_;
  std::vector<SweepRow> pending_;  // rows kept, not yet taken by the writing thread
  bool ended_ = false;
  bool stopped_ = false;
  XlsxTime created_{};
  bool interrupted_ = false;
  bool given_up_ = false;
};

}  // namespace

std::unique_ptr<FileOutput> sweep_workbook(std::FILE* file, const std::vector<SweepGroup>& groups,
                                           const std::vector<SweepVariant>& variants,
                                           SweepCollector& collector) {
  return std::make_unique<StudyWorkbook>(file, groups, variants, collector);
}
