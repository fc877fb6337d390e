// PREFIX.xlsx: the study's table as a workbook (a build with libxlsxwriter).
#include <condition_variable>
#include <mutex>
#include <thread>

#include "json/json_output.h"
#include "sweep/sweep.h"
#include "xlsx/workbook.h"

namespace {

// The rows go to the workbook as the run keeps them, and the workbook's own
// thread writes them into the sheet meanwhile: what is left at the end of
// the run is closing the workbook.
class StudyWorkbook : public WorkbookFile {
 public:
  StudyWorkbook(std::FILE* file, const std::string& folder, const std::vector<SweepGroup>& groups,
                const std::vector<SweepVariant>& variants, SweepCollector& collector)
      : WorkbookFile(file, folder), groups_(groups), variants_(variants), collector_(collector) {
    collector_.on_row([this](const SweepRow& r) { add(r); });
  }
  ~StudyWorkbook() override {
    finish(true);
    collector_.on_row(nullptr);
  }

  void begin_run(const RunInfo& run) override {
    WorkbookFile::begin_run(run);
    writing_ = std::thread([this] { write(); });
  }
  void problem(const FinishedProblem&) override {}
  // The rows kept, also when the run stopped.
  void end_run(bool stopped) override { finish(stopped); }

 private:
  // A row kept: the writing thread is woken for every so many.
  void add(const SweepRow& row) {
    bool wake;
    {
      std::lock_guard<std::mutex> lock(mutex_);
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

  void write() {
    const std::vector<SweepColumn> columns = sweep_columns(groups_);
    std::vector<std::string> head;
    for (const SweepColumn& c : columns) head.push_back(c.header);
    std::vector<SweepRow> taken;
    size_t next = 0;
    // The CSV's fields as cells: numbers as the numbers they print, text
    // (the deck's bytes among it) as UTF-8; an empty field an empty cell.
    auto row = [&](size_t, XlsxRow& cells) {
      if (next == taken.size()) {
        taken.clear();
        next = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        more_.wait(lock, [&] { return !pending_.empty() || ended_; });
        if (pending_.empty()) return false;
        taken.swap(pending_);
      }
      const SweepRow& r = taken[next++];
      const SweepVariant& v = variants_[static_cast<size_t>(r.variant - 1)];
      cells.clear();
      for (const SweepColumn& c : columns) {
        const std::string f = c.field(r, v);
        if (c.kind == SweepColumn::number)
          cells.push_back(xlsx_printed_number(f));
        else
          cells.push_back(f.empty() ? XlsxCell{} : xlsx_text(utf8_text(f)));
      }
      return true;
    };
    auto stopped = [this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return stopped_;
    };
    write_workbook("vorbelt sweep", stopped, {{"Variants", head, collector_.expected(), row}});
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
};

}  // namespace

std::unique_ptr<FileOutput> sweep_workbook(std::FILE* file, const std::string& folder,
                                           const std::vector<SweepGroup>& groups,
                                           const std::vector<SweepVariant>& variants,
                                           SweepCollector& collector) {
  return std::make_unique<StudyWorkbook>(file, folder, groups, variants, collector);
}
