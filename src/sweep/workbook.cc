// PREFIX.xlsx: the study's table as a workbook (a build with libxlsxwriter).
#include "json/json_output.h"
#include "sweep/sweep.h"
#include "xlsx/workbook.h"

namespace {

class StudyWorkbook : public WorkbookFile {
 public:
  StudyWorkbook(std::FILE* file, const std::string& folder, const std::vector<SweepGroup>& groups,
                const std::vector<SweepVariant>& variants, const SweepCollector& collector)
      : WorkbookFile(file, folder), groups_(groups), variants_(variants), collector_(collector) {}
  void problem(const FinishedProblem&) override {}

  // The rows collected, once the run has ended (also when it stopped).
  void end_run(bool stopped) override {
    const std::vector<SweepColumn> columns = sweep_columns(groups_);
    const std::vector<SweepRow>& rows = collector_.rows();
    std::vector<std::string> head;
    for (const SweepColumn& c : columns) head.push_back(c.header);
    // The CSV's fields as cells: numbers as the numbers they print, text
    // (the deck's bytes among it) as UTF-8; an empty field an empty cell.
    auto row = [&](size_t k, XlsxRow& cells) {
      const SweepRow& r = rows[k];
      const SweepVariant& v = variants_[static_cast<size_t>(r.variant - 1)];
      cells.clear();
      for (const SweepColumn& c : columns) {
        const std::string f = c.field(r, v);
        if (c.kind == SweepColumn::number)
          cells.push_back(xlsx_printed_number(f));
        else
          cells.push_back(f.empty() ? XlsxCell{} : xlsx_text(utf8_text(f)));
      }
    };
    write_workbook("vorbelt sweep", stopped, {{"Variants", head, rows.size(), row}});
  }

 private:
  const std::vector<SweepGroup>& groups_;
  const std::vector<SweepVariant>& variants_;
  const SweepCollector& collector_;
};

}  // namespace

std::unique_ptr<FileOutput> sweep_workbook(std::FILE* file, const std::string& folder,
                                           const std::vector<SweepGroup>& groups,
                                           const std::vector<SweepVariant>& variants,
                                           const SweepCollector& collector) {
  return std::make_unique<StudyWorkbook>(file, folder, groups, variants, collector);
}
