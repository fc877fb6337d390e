#include "xlsx/xlsx_output.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>

#include <nlohmann/json.hpp>
#include <xlsxwriter.h>

#include "csv/csv_output.h"
#include "json/json_output.h"

namespace {

using Cell = XlsxOutput::Cell;
using Json = nlohmann::json;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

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

Cell text(const std::string& s) {
  Cell c;
  c.kind = Cell::text;
  c.s = cell_text(s);
  return c;
}
Cell number(double x, int decimals = -1) {
  Cell c;
  c.kind = Cell::number;
  c.x = x;
  c.decimals = static_cast<signed char>(decimals);
  return c;
}
Cell boolean(bool b) {
  Cell c;
  c.kind = Cell::boolean;
  c.x = b ? 1 : 0;
  return c;
}
// A JSON value as a cell: null empty, strings text, numbers as they are.
Cell cell(const Json& v) {
  if (v.is_string()) return text(v.get<std::string>());
  if (v.is_boolean()) return boolean(v.get<bool>());
  if (v.is_number()) return number(v.get<double>());
  return Cell{};
}

// A field of a number column as the report prints it ("12.345", "-3"): the
// number, shown with as many decimals; a field that is not a number (a
// report field filled with asterisks) stays text.
Cell printed_number(const std::string& f) {
  if (f.empty()) return Cell{};
  char* end = nullptr;
  const double x = std::strtod(f.c_str(), &end);
  if (end != f.c_str() + f.size() || !std::isfinite(x)) return text(f);
  const size_t dot = f.find('.');
  return number(x, dot == std::string::npos ? 0 : static_cast<int>(f.size() - dot - 1));
}

// Seconds since 1970 of a run stamp's date and time ("15-DEC-26",
// "05:52:50"), taken as a UTC time: the workbook's creation time is then the
// time its report prints, whatever the machine's zone.
long long stamp_seconds(const RunStamp& stamp) {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string date(stamp.RUNDATE.v, 9), time(stamp.RUNTIME.v, 8);
  auto two = [](const std::string& s, size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
  int month = 1;
  for (int m = 0; m < 12; ++m)
    if (date.compare(3, 3, kMonths[m]) == 0) month = m + 1;
  long long y = 2000 + two(date, 7);
  const int day = two(date, 0);
  // Days from 1970-01-01 to the date (the proleptic Gregorian calendar).
  y -= month <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe - 719468;
  return days * 86400 + two(time, 0) * 3600 + two(time, 3) * 60 + two(time, 6);
}

// The header of a station quantity: its name and unit, "MBEAM (kip-ft)".
std::string header(const std::string& name, const std::string& unit) {
  return unit.empty() ? name : name + " (" + unit + ")";
}

const char* const kStation[NSTATIONS] = {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                                         "0.30", "0.35", "0.40", "0.45", "0.50"};

// Every station quantity of one problem's JSON object, in the document's
// order: `add(header, station values by label)`.
template <class Add>
void station_quantities(const Json& p, Add add) {
  auto rows = [&](const Json& list) {
    if (!list.is_array()) return;
    for (const Json& r : list) {
      const std::string name = r["name"], unit = r["unit"];
      add(header(name, unit), r["values"]);
      // The allowable stress the eccentricity limit was worked out from,
      // as its label prints it.
      if (r.contains("limit")) {
        Json same;
        for (const char* s : kStation) same[s] = r["limit"];
        add(header(name + " limit", "psi"), same);
      }
    }
  };
  rows(p["moments"]);
  rows(p["shears"]);
  rows(p["stresses"]);
  if (p["eccentricities"].is_object()) {
    const Json& e = p["eccentricities"];
    rows(e["rows"]);
    for (const char* name : {"EMAX", "EMIN"}) add(header(name, "in"), e["envelope"][name]);
  }
  if (p["results"].is_object()) rows(p["results"]["rows"]);
  if (p["pattern"].is_object()) {
    const Json& pat = p["pattern"];
    for (const Json& r : pat["rows"]) {
      const std::string n = std::to_string(r["row"].get<int>());
      for (const char* name : {"YDRP", "NBOND"})
        add(header(std::string(name) + " row " + n, pat["units"][name]), r[name]);
    }
  }
  if (p["rating"].is_object()) {
    const Json& st = p["rating"]["stations"];
    for (const char* name : {"strength_inventory", "strength_operating", "service_tension",
                             "service_compression"}) {
      Json values;
      for (const char* s : kStation) values[s] = st[s][name];
      add(std::string("rating factor ") + name, values);
    }
  }
}

// One sheet: a bold, frozen header row, the `count` rows below (`fill(k,
// row)` gives row k), columns wide enough for what they hold (within reason).
template <class Fill>
void write_sheet(lxw_workbook* wb, const char* name, const std::vector<std::string>& head, size_t count,
                 Fill fill) {
  lxw_worksheet* ws = workbook_add_worksheet(wb, name);
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  // The number formats "0", "0.0", "0.00", ... by decimals.
  lxw_format* fixed[8];
  for (int d = 0; d < 8; ++d) {
    fixed[d] = workbook_add_format(wb);
    format_set_num_format(fixed[d], d == 0 ? "0" : ("0." + std::string(static_cast<size_t>(d), '0')).c_str());
  }
  std::vector<size_t> width(head.size(), 6);
  for (size_t c = 0; c < head.size(); ++c) {
    worksheet_write_string(ws, 0, static_cast<lxw_col_t>(c), head[c].c_str(), bold);
    width[c] = std::max(width[c], head[c].size());
  }
  XlsxOutput::Row row;
  for (size_t k = 0; k < count; ++k) {
    const auto r = static_cast<lxw_row_t>(k + 1);
    fill(k, row);
    for (size_t c = 0; c < row.size() && c < head.size(); ++c) {
      const Cell& x = row[c];
      const auto col = static_cast<lxw_col_t>(c);
      switch (x.kind) {
        case Cell::empty:
          break;
        case Cell::text:
          worksheet_write_string(ws, r, col, x.s.c_str(), nullptr);
          width[c] = std::max(width[c], x.s.size());
          break;
        case Cell::number:
          worksheet_write_number(ws, r, col, x.x, x.decimals >= 0 && x.decimals < 8 ? fixed[x.decimals] : nullptr);
          width[c] = std::max<size_t>(width[c], 10);
          break;
        case Cell::boolean:
          worksheet_write_boolean(ws, r, col, x.x != 0, nullptr);
          break;
      }
    }
  }
  worksheet_freeze_panes(ws, 1, 0);
  for (size_t c = 0; c < head.size(); ++c)
    worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(std::min<size_t>(width[c], 60) + 2), nullptr);
}

// A scratch name in `folder` for the workbook while it is put together,
// hidden and unlikely to meet another run's.
std::string scratch_name(const std::string& folder) {
  std::random_device random;
  const unsigned long long r = (static_cast<unsigned long long>(random()) << 32) ^ random();
  return folder + "/.vorbelt-xlsx-" + std::to_string(r) + ".part";
}

}  // namespace

XlsxOutput::XlsxOutput(std::FILE* file, std::string folder) : FileOutput(file), folder_(std::move(folder)) {}

void XlsxOutput::begin_run(const RunInfo& run) { created_ = stamp_seconds(run.stamp); }

void XlsxOutput::problem(const FinishedProblem& fp) {
  // The Problems sheet: the CSV's columns and fields.
  const std::vector<CsvColumn> columns = csv_columns();
  const std::vector<std::string> fields = csv_fields(fp);
  Row row;
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::string& f = c < fields.size() ? fields[c] : std::string();
    row.push_back(columns[c].text ? (f.empty() ? Cell{} : text(utf8_text(f))) : printed_number(f));
  }
  problems_.push_back(std::move(row));

  // The Checks and Stations sheets: the JSON document's values.
  const Json p = Json::parse(problem_json(fp));
  const Cell position = number(fp.position, 0), id = text(p["id"].get<std::string>());
  for (const Json& c : p["checks"])
    checks_.push_back({position, id, cell(c["check"]), cell(c["station"]), cell(c["demand"]),
                       cell(c["capacity"]), cell(c["unit"]), cell(c["ratio"]), cell(c["passes"]),
                       cell(c["note"])});

  const size_t first = stations_.size();
  bool any = false;
  int previous = -1;  // the quantity before, in this problem's order
  station_quantities(p, [&](const std::string& head, const Json& values) {
    int q = static_cast<int>(std::find(quantities_.begin(), quantities_.end(), head) - quantities_.begin());
    if (q == static_cast<int>(quantities_.size())) {
      quantities_.push_back(head);
      auto at = previous < 0 ? order_.begin() : std::find(order_.begin(), order_.end(), previous) + 1;
      order_.insert(at, q);
    }
    previous = q;
    if (!any) {
      for (int s = 0; s < NSTATIONS; ++s) stations_.push_back({{position, id, text(kStation[s])}, {}});
      any = true;
    }
    for (int s = 0; s < NSTATIONS; ++s) {
      std::vector<double>& v = stations_[first + static_cast<size_t>(s)].values;
      if (v.size() <= static_cast<size_t>(q)) v.resize(static_cast<size_t>(q) + 1, kNone);
      const Json& x = values.is_object() && values.contains(kStation[s]) ? values[kStation[s]] : Json();
      if (x.is_number()) v[static_cast<size_t>(q)] = x.get<double>();
    }
  });
}

void XlsxOutput::end_run(bool stopped) {
  // A sheet holds at most 1,048,576 rows (the header among them): a deck of
  // more than about 95,000 problems has too many station rows for one, and
  // the workbook is not written rather than cut short.
  for (size_t rows : {problems_.size(), checks_.size(), stations_.size()})
    if (rows >= LXW_ROW_MAX) {
      errno = EFBIG;
      return failed();
    }
  const std::string scratch = scratch_name(folder_);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  std::string tmpdir = folder_;
  options.tmpdir = tmpdir.data();
  lxw_workbook* wb = workbook_new_opt(scratch.c_str(), &options);
  if (wb == nullptr) return failed();

  lxw_doc_properties props{};
  std::string status = interrupted_ ? "interrupted" : stopped ? "stopped" : "";
  std::string title = "vorbelt results";
  props.title = title.data();
  // The run's stamp: the same bytes from the same run, whatever the workers.
  props.created = static_cast<time_t>(created_);
  if (!status.empty()) props.status = status.data();
  workbook_set_properties(wb, &props);

  std::vector<std::string> head;
  for (const CsvColumn& c : csv_columns()) head.push_back(c.header);
  auto from = [](const std::vector<Row>& rows) { return [&rows](size_t k, Row& row) { row = rows[k]; }; };
  write_sheet(wb, "Problems", head, problems_.size(), from(problems_));

  write_sheet(wb, "Checks",
              {"position", "id", "check", "station", "demand", "capacity", "unit", "ratio", "passes", "note"},
              checks_.size(), from(checks_));

  head = {"position", "id", "station"};
  for (int q : order_) head.push_back(quantities_[static_cast<size_t>(q)]);
  // Each station row made into cells as it is written.
  write_sheet(wb, "Stations", head, stations_.size(), [&](size_t k, Row& r) {
    const StationRow& s = stations_[k];
    r = s.key;
    for (int q : order_) {
      const double x = static_cast<size_t>(q) < s.values.size() ? s.values[static_cast<size_t>(q)] : kNone;
      r.push_back(std::isnan(x) ? Cell{} : number(x));
    }
  });

  if (workbook_close(wb) != LXW_NO_ERROR) {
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
