#include <charconv>
#include <cstdint>
#include <cstring>
#include <new>

#include "csv/csv_output.h"
#include "driver/problem.h"
#include "io/format.h"
#include "io/layout.h"
#include "rating/rating.h"
#include "sweep/sweep.h"
#include "verdict/verdict.h"

SweepRow sweep_row(const FinishedProblem& f, int per) {
  SweepRow row;
  row.variant = (f.position - 1) / per + 1;
  row.problem = (f.position - 1) % per + 1;
  row.outcome = outcome_name(f.outcome);
  row.works = f.outcome == Outcome::completed || f.outcome == Outcome::completed_with_warnings;
  if (!row.works && f.deciding_message >= 0) row.reason = f.messages[static_cast<size_t>(f.deciding_message)];
  const Problem& p = *f.state;
  if (p.PAGES >= 2) {
    row.has_results = true;
    row.strands = p.ps.NSUSED;
    for (int r = 1; r <= p.pat.NROWS && r <= NROWMAX; ++r) {
      if (r > 1) row.pattern += ' ';
      row.pattern += std::to_string(p.pat.NSACT(r));
    }
    row.camber = p.res.CAMBER;
  }
  // The governing check of the verdict and its ratio, as the run's CSV
  // summary gives them; a failing check or a missing strand pattern says why.
  const Verdict verdict = judge(f);
  if (verdict.governing >= 0) {
    const CheckResult& g = verdict.checks[static_cast<size_t>(verdict.governing)];
    row.check = std::string(g.check) + (g.station != 0 ? " at " + station_label(g.station) : "");
    if (g.ratio) row.ratio = csv_real(12, 3, *g.ratio);
    if (f.outcome == Outcome::fails_a_check && row.reason.empty()) row.reason = governing_text(g);
  }
  if (f.outcome == Outcome::no_solution && !verdict.no_solution_reason.empty())
    row.reason += (row.reason.empty() ? "" : ": ") + verdict.no_solution_reason;
  // The factors as the run's CSV summary gives them.
  std::string rating[11];
  rating_csv_fields(rate_problem(f), rating);
  row.rf_inventory = rating[0];
  row.rf_operating = rating[5];
  return row;
}

namespace {

// A row as text: each field its length, a colon, then its bytes (the camber
// as its bits, so that it comes back the same float).
void put_field(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

std::string_view take_field(std::string_view& text) {
  const size_t colon = text.find(':');
  size_t n = 0;
  for (size_t k = 0; k < colon && k < text.size(); ++k) n = n * 10 + static_cast<size_t>(text[k] - '0');
  std::string_view field = text.substr(colon + 1, n);
  text.remove_prefix(std::min(text.size(), colon + 1 + n));
  return field;
}

long take_number(std::string_view& text) {
  const std::string_view field = take_field(text);
  long n = 0;
  std::from_chars(field.data(), field.data() + field.size(), n);
  return n;
}

}  // namespace

// The rows a run that finishes keeps, made on the collector's thread while
// the first problems are computed: 10,000 rows take some 3 MB, whose pages,
// touched for the first time, would otherwise cost that thread about 7 ms
// while rows are waiting for it.
void SweepCollector::begin_run(const RunInfo&) {
  keeping_.start([this] {
    try {
      rows_.resize(expected_);
    } catch (const std::bad_alloc&) {
      rows_.clear();  // kept one by one
    }
  });
}

void SweepCollector::finish() {
  keeping_.finish();
  rows_.resize(kept_);
}

void SweepCollector::problem(const FinishedProblem& f) { write_formatted(*format(f)); }

std::optional<std::string> SweepCollector::format(const FinishedProblem& f) const {
  const SweepRow row = sweep_row(f, per_);
  std::uint32_t camber_bits;
  std::memcpy(&camber_bits, &row.camber, sizeof camber_bits);
  std::string out;
  for (long n : {long{row.variant}, long{row.problem}, long{row.works}, long{row.has_results}, long{row.strands},
                 static_cast<long>(camber_bits)})
    put_field(out, std::to_string(n));
  for (const std::string* s : {&row.outcome, &row.reason, &row.pattern, &row.check, &row.ratio,
                               &row.rf_inventory, &row.rf_operating})
    put_field(out, *s);
  return out;
}

void SweepCollector::write_formatted(std::string_view text) { keeping_.put(std::string(text)); }

// On the collector's thread.
void SweepCollector::keep(std::string_view text) {
  try {
    SweepRow row;
    row.variant = static_cast<int>(take_number(text));
    row.problem = static_cast<int>(take_number(text));
    row.works = take_number(text) != 0;
    row.has_results = take_number(text) != 0;
    row.strands = static_cast<int>(take_number(text));
    const auto camber_bits = static_cast<std::uint32_t>(take_number(text));
    std::memcpy(&row.camber, &camber_bits, sizeof row.camber);
    for (std::string* s : {&row.outcome, &row.reason, &row.pattern, &row.check, &row.ratio,
                           &row.rf_inventory, &row.rf_operating})
      *s = take_field(text);
    if (kept_ < rows_.size())
      rows_[kept_] = std::move(row);
    else
      rows_.push_back(std::move(row));
    ++kept_;
  } catch (const std::bad_alloc&) {
    short_ = true;  // the files made from the rows would lack one
    return;
  }
  if (then_) then_(rows_[kept_ - 1]);
}

std::vector<SweepColumn> sweep_columns(const std::vector<SweepGroup>& groups) {
  using Row = const SweepRow&;
  using Variant = const SweepVariant&;
  std::vector<SweepColumn> columns = {
      {SweepColumn::number, "variant", [](Row r, Variant) { return std::to_string(r.variant); }},
      {SweepColumn::number, "problem", [](Row r, Variant) { return std::to_string(r.problem); }},
  };
  // Every varied field's value as typed: a number, or the characters of a
  // character field.
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t k = 0; k < groups[g].fields.size(); ++k) {
      const SweepField& f = groups[g].fields[k];
      const bool chars = f.place.item != nullptr && f.place.item->kind == Item::Chars;
      const auto kind = chars ? SweepColumn::word : SweepColumn::number;
      const std::vector<std::string>* values = &f.values;
      columns.push_back({kind, f.name, [values, g](Row, Variant v) { return (*values)[v.index[g]]; }});
    }
  // What the run found, empty where the problem has no strand pattern.
  auto found = [](std::string (*field)(const SweepRow&)) {
    return [field](Row r, Variant) { return r.has_results ? field(r) : std::string(); };
  };
  const std::vector<SweepColumn> results = {
      {SweepColumn::word, "outcome", [](Row r, Variant) { return r.outcome; }},
      {SweepColumn::message, "reason", [](Row r, Variant) { return r.reason; }},
      {SweepColumn::number, "strands", found([](Row r) { return std::to_string(r.strands); })},
      {SweepColumn::word, "pattern", found([](Row r) { return r.pattern; })},
      {SweepColumn::number, "camber (in)", found([](Row r) { return csv_real(10, 3, r.camber); })},
      {SweepColumn::word, "governing check", [](Row r, Variant) { return r.check; }},
      {SweepColumn::number, "ratio", [](Row r, Variant) { return r.ratio; }},
      {SweepColumn::number, "RF inventory", [](Row r, Variant) { return r.rf_inventory; }},
      {SweepColumn::number, "RF operating", [](Row r, Variant) { return r.rf_operating; }},
  };
  columns.insert(columns.end(), results.begin(), results.end());
  return columns;
}

std::string sweep_csv_head(const std::vector<SweepColumn>& columns) {
  std::string out;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c != 0) out += ',';
    out += csv_field(columns[c].header);
  }
  out += '\n';
  return out;
}

// A message may quote the deck and begin like a formula: guarded; the
// program's numbers and words and the values as typed never need it.
void sweep_csv_line(const std::vector<SweepColumn>& columns, const std::vector<std::string>& fields,
                    std::string& out) {
  for (size_t c = 0; c < columns.size(); ++c) {
    if (c != 0) out += ',';
    out += columns[c].kind == SweepColumn::message ? csv_text(fields[c]) : csv_field(fields[c]);
  }
  out += '\n';
}

void sweep_fields(const std::vector<SweepColumn>& columns, const SweepRow& row, const SweepVariant& variant,
                  std::vector<std::string>& fields) {
  fields.resize(columns.size());
  for (size_t c = 0; c < columns.size(); ++c) fields[c] = columns[c].field(row, variant);
}

std::string sweep_csv(const std::vector<SweepGroup>& groups, const std::vector<SweepVariant>& variants,
                      const std::vector<SweepRow>& rows) {
  const std::vector<SweepColumn> columns = sweep_columns(groups);
  std::string out = sweep_csv_head(columns);
  std::vector<std::string> fields;
  for (const SweepRow& r : rows) {
    sweep_fields(columns, r, variants[static_cast<size_t>(r.variant - 1)], fields);
    sweep_csv_line(columns, fields, out);
  }
  return out;
}

SweepTable::SweepTable(const std::vector<SweepGroup>& groups, const std::vector<SweepVariant>& variants,
                       SweepCollector& collector)
    : columns_(sweep_columns(groups)), variants_(variants), collector_(collector) {
  collector_.on_row([this](const SweepRow& r) { take(r); });
}

SweepTable::~SweepTable() {
  finish();
  collector_.on_row(nullptr);
}

void SweepTable::take(const SweepRow& row) {
  try {
    sweep_fields(columns_, row, variants_[static_cast<size_t>(row.variant - 1)], fields_);
  } catch (const std::bad_alloc&) {
    short_ = true;  // the files made from the rows would lack one
    return;
  }
  for (const FieldsTaker& take : takers_) take(fields_);
}
