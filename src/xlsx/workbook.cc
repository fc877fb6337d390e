#include "xlsx/workbook.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>

#include <xlsxwriter.h>

#include "platform/platform.h"

namespace {

// libxlsxwriter's functions, the library loaded the first time a workbook
// is written: every other run starts without it and the libraries it
// brings (a crypto library among them), about 4 ms of each start.
struct Xlsxwriter {
  decltype(&workbook_new_opt) new_opt;
  decltype(&workbook_add_worksheet) add_worksheet;
  decltype(&workbook_add_format) add_format;
  decltype(&format_set_bold) set_bold;
  decltype(&format_set_num_format) set_num_format;
  decltype(&worksheet_write_string) write_string;
  decltype(&worksheet_write_number) write_number;
  decltype(&worksheet_write_boolean) write_boolean;
  decltype(&worksheet_freeze_panes) freeze_panes;
  decltype(&worksheet_set_column) set_column;
  decltype(&workbook_set_properties) set_properties;
  decltype(&workbook_close) close;
};

template <class F>
bool find(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(platform::library_function(library, name));
  return f != nullptr;
}

std::optional<Xlsxwriter> load_xlsxwriter() {
  void* lib = platform::load_library(VORBELT_XLSXWRITER_LIBRARY);
  Xlsxwriter x{};
  if (lib == nullptr || !find(lib, "workbook_new_opt", x.new_opt) ||
      !find(lib, "workbook_add_worksheet", x.add_worksheet) || !find(lib, "workbook_add_format", x.add_format) ||
      !find(lib, "format_set_bold", x.set_bold) || !find(lib, "format_set_num_format", x.set_num_format) ||
      !find(lib, "worksheet_write_string", x.write_string) ||
      !find(lib, "worksheet_write_number", x.write_number) ||
      !find(lib, "worksheet_write_boolean", x.write_boolean) ||
      !find(lib, "worksheet_freeze_panes", x.freeze_panes) || !find(lib, "worksheet_set_column", x.set_column) ||
      !find(lib, "workbook_set_properties", x.set_properties) || !find(lib, "workbook_close", x.close))
    return std::nullopt;
  return x;
}

// nullptr when the library cannot be loaded.
const Xlsxwriter* xlsxwriter() {
  static const std::optional<Xlsxwriter> loaded = load_xlsxwriter();
  return loaded ? &*loaded : nullptr;
}

// A spreadsheet reads "_xHHHH_" in a cell's text as the character HHHH
// (libxlsxwriter writes control bytes so); such a sequence that is part of
// the text has its "_" written as "_x005F_", so it reads back as it stands.
std::string cell_text(const std::string& s) {
  auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
  std::string out;
  for (size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '_' && k + 6 < s.size() && s[k + 1] == 'x' && hex(s[k + 2]) && hex(s[k + 3]) && hex(s[k + 4]) &&
        hex(s[k + 5]) && s[k + 6] == '_') {
      out += "_x005F";
    }
    out += s[k];
  }
  return out;
}

// Seconds since 1970 of a time taken as UTC (the proleptic Gregorian
// calendar): libxlsxwriter's creation time.
long long utc_seconds(const XlsxTime& t) {
  long long y = t.year - (t.month <= 2);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe - 719468;
  return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

// One sheet: a bold, frozen header row, the rows below, columns wide enough
// for what they hold (within reason).
void write_sheet(const Xlsxwriter& x, lxw_workbook* wb, const XlsxSheet& sheet) {
  lxw_worksheet* ws = x.add_worksheet(wb, sheet.name);
  lxw_format* bold = x.add_format(wb);
  x.set_bold(bold);
  // The number formats "0", "0.0", "0.00", ... by decimals.
  lxw_format* fixed[8];
  for (int d = 0; d < 8; ++d) {
    fixed[d] = x.add_format(wb);
    x.set_num_format(fixed[d], d == 0 ? "0" : ("0." + std::string(static_cast<size_t>(d), '0')).c_str());
  }
  const std::vector<std::string>& head = sheet.head;
  XlsxWidths widths(head);
  for (size_t c = 0; c < head.size(); ++c)
    x.write_string(ws, 0, static_cast<lxw_col_t>(c), head[c].c_str(), bold);
  XlsxRow row;
  for (size_t k = 0; k < sheet.rows; ++k) {
    const auto r = static_cast<lxw_row_t>(k + 1);
    sheet.fill(k, row);
    for (size_t c = 0; c < row.size() && c < head.size(); ++c) {
      const XlsxCell& cell = row[c];
      const auto col = static_cast<lxw_col_t>(c);
      widths.cell(c, cell);
      switch (cell.kind) {
        case XlsxCell::empty:
          break;
        case XlsxCell::text:
          x.write_string(ws, r, col, cell.s.c_str(), nullptr);
          break;
        case XlsxCell::number:
          x.write_number(ws, r, col, cell.x,
                         cell.decimals >= 0 && cell.decimals < 8 ? fixed[cell.decimals] : nullptr);
          break;
        case XlsxCell::boolean:
          x.write_boolean(ws, r, col, cell.x != 0, nullptr);
          break;
      }
    }
  }
  x.freeze_panes(ws, 1, 0);
  for (size_t c = 0; c < head.size(); ++c)
    x.set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths.width(c), nullptr);
}

// A scratch name in `folder` for the workbook while it is put together,
// hidden and unlikely to meet another run's.
std::string scratch_name(const std::string& folder) {
  std::random_device random;
  const unsigned long long r = (static_cast<unsigned long long>(random()) << 32) ^ random();
  return folder + "/.vorbelt-xlsx-" + std::to_string(r) + ".part";
}

}  // namespace

XlsxTime xlsx_time(const RunStamp& stamp) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string date(stamp.RUNDATE.v, 9), time(stamp.RUNTIME.v, 8);
  auto two = [](const std::string& s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  XlsxTime t{2000 + two(date, 7), 1, two(date, 0), two(time, 0), two(time, 3), two(time, 6)};
  for (int m = 0; m < 12; ++m)
    if (date.compare(3, 3, kMonths[m]) == 0) t.month = m + 1;
  return t;
}

XlsxWidths::XlsxWidths(const std::vector<std::string>& head) : widest_(head.size(), 6) {
  for (size_t c = 0; c < head.size(); ++c) widest_[c] = std::max(widest_[c], head[c].size());
}

void XlsxWidths::cell(size_t c, const XlsxCell& x) {
  if (c >= widest_.size()) return;
  if (x.kind == XlsxCell::text) widest_[c] = std::max(widest_[c], x.s.size());
  if (x.kind == XlsxCell::number) widest_[c] = std::max<size_t>(widest_[c], 10);
}

double XlsxWidths::width(size_t c) const { return static_cast<double>(std::min<size_t>(widest_[c], 60) + 2); }

XlsxCell xlsx_text(const std::string& s) {
  XlsxCell c;
  c.kind = XlsxCell::text;
  c.s = cell_text(s);
  return c;
}

XlsxCell xlsx_number(double x, int decimals) {
  XlsxCell c;
  c.kind = XlsxCell::number;
  c.x = x;
  c.decimals = static_cast<signed char>(decimals);
  return c;
}

XlsxCell xlsx_printed_number(const std::string& f) {
  if (f.empty()) return XlsxCell{};
  char* end = nullptr;
  const double x = std::strtod(f.c_str(), &end);
  if (end != f.c_str() + f.size() || !std::isfinite(x)) return xlsx_text(f);
  const size_t dot = f.find('.');
  return xlsx_number(x, dot == std::string::npos ? 0 : static_cast<int>(f.size() - dot - 1));
}

WorkbookFile::WorkbookFile(std::FILE* file, std::string folder) : FileOutput(file), folder_(std::move(folder)) {}

void WorkbookFile::begin_run(const RunInfo& run) { created_ = xlsx_time(run.stamp); }

void WorkbookFile::write_workbook(const char* title, bool stopped, const std::vector<XlsxSheet>& sheets) {
  // A sheet holds at most 1,048,576 rows (the header among them): a longer
  // one is not written rather than cut short.
  for (const XlsxSheet& sheet : sheets)
    if (sheet.rows >= LXW_ROW_MAX) {
      errno = EFBIG;
      return failed();
    }
  const Xlsxwriter* x = xlsxwriter();
  if (x == nullptr) {
    errno = ELIBACC;  // "Can not access a needed shared library"
    return failed();
  }
  const std::string scratch = scratch_name(folder_);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string tmpdir = folder_;
  options.tmpdir = tmpdir.data();
  lxw_workbook* wb = x->new_opt(scratch.c_str(), &options);
  if (wb == nullptr) return failed();

  for (const XlsxSheet& sheet : sheets) write_sheet(*x, wb, sheet);

  // The properties, written when the workbook is closed.
  lxw_doc_properties props{};
  std::string status = interrupted_ ? "interrupted" : stopped ? "stopped" : "";
  std::string title_text = title;
  props.title = title_text.data();
  // The run's stamp: the same bytes from the same run, whatever the workers.
  props.created = static_cast<time_t>(utc_seconds(created_));
  if (!status.empty()) props.status = status.data();
  x->set_properties(wb, &props);

  if (x->close(wb) != LXW_NO_ERROR) {
    std::remove(scratch.c_str());
    return failed();
  }
  // The finished bytes into the output's file.
  std::FILE* in = std::fopen(scratch.c_str(), "rb");
  if (in == nullptr) return failed();
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) put(std::string_view(buf, n));
  std::fclose(in);
  std::remove(scratch.c_str());
  flush();
}
