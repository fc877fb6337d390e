#include "xlsx/xlsx_output.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "csv/csv_output.h"
#include "json/json_output.h"

namespace {

using Cell = XlsxOutput::Cell;
using Json = nlohmann::json;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

Cell text(const std::string& s) { return xlsx_text(s); }
Cell number(double x, int decimals = -1) { return xlsx_number(x, decimals); }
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

}  // namespace

void XlsxOutput::problem(const FinishedProblem& fp) {
  // The Problems sheet: the CSV's columns and fields.
  const std::vector<CsvColumn> columns = csv_columns();
  const std::vector<std::string> fields = csv_fields(fp);
  Row row;
  for (size_t c = 0; c < columns.size(); ++c) {
    const std::string& f = c < fields.size() ? fields[c] : std::string();
    row.push_back(columns[c].text ? (f.empty() ? Cell{} : text(utf8_text(f))) : xlsx_printed_number(f));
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
  // the workbook is not written (write_workbook) rather than cut short.
  std::vector<std::string> head;
  for (const CsvColumn& c : csv_columns()) head.push_back(c.header);
  auto from = [](const std::vector<Row>& rows) {
    return [&rows](size_t k, Row& row) { row = rows[k]; };
  };
  std::vector<XlsxSheet> sheets;
  sheets.push_back({"Problems", head, problems_.size(), from(problems_)});
  sheets.push_back({"Checks",
                    {"position", "id", "check", "station", "demand", "capacity", "unit", "ratio", "passes", "note"},
                    checks_.size(), from(checks_)});

  head = {"position", "id", "station"};
  for (int q : order_) head.push_back(quantities_[static_cast<size_t>(q)]);
  // Each station row made into cells as it is written.
  auto station_row = [&](size_t k, Row& r) {
    const StationRow& s = stations_[k];
    r = s.key;
    for (int q : order_) {
      const double x = static_cast<size_t>(q) < s.values.size() ? s.values[static_cast<size_t>(q)] : kNone;
      r.push_back(std::isnan(x) ? Cell{} : number(x));
    }
  };
  sheets.push_back({"Stations", head, stations_.size(), station_row});
  write_workbook("vorbelt results", stopped, sheets);
}
