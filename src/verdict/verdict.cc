#include "verdict/verdict.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "deck/status.h"
#include "pattern/outside.h"
#include "verdict/checks.h"

namespace {

// Demand over limit when both have the same sign (compression positive,
// tension negative); 0 when the demand is of the other sign (or zero); none
// when the limit is zero or either value undefined.
std::optional<float> ratio_of(float demand, float limit) {
  if (!std::isfinite(demand) || !std::isfinite(limit) || limit == 0.0f) return std::nullopt;
  if ((demand > 0.0f) != (limit > 0.0f) || demand == 0.0f) return 0.0f;
  return demand / limit;
}

bool larger(const std::optional<float>& a, const std::optional<float>& b) {
  return a && (!b || *a > *b);
}

// One station's comparison: the engine's own test gives `fails`.
struct StationValue {
  float demand = 0, capacity = 0;
  bool fails = false;
};

// A check along the span: the failing station with the largest ratio (or,
// with `first_failing`, the first failing station, the one the program's
// message names), else the station with the largest ratio; ties keep the
// first station visited, from `first` to `last`.
CheckResult along_span(const char* name, const char* unit, bool decides, int first, int last,
                       const std::function<StationValue(int)>& at, bool first_failing = false) {
  CheckResult r;
  r.check = name;
  r.unit = unit;
  bool have = false;
  const int step = first <= last ? 1 : -1;
  for (int s = first;; s += step) {
    const StationValue v = at(s);
    const bool fails = decides && v.fails;
    const std::optional<float> q = ratio_of(v.demand, v.capacity);
    bool take = !have;
    if (have && fails && r.passes) take = true;
    if (have && fails == !r.passes && larger(q, r.ratio) && !(fails && first_failing)) take = true;
    if (take) {
      have = true;
      r.station = s;
      r.demand = v.demand;
      r.capacity = v.capacity;
      r.ratio = q;
      r.passes = !fails;
    }
    if (s == last) break;
  }
  r.note = r.passes && r.ratio && *r.ratio > 1.0f;
  return r;
}

bool printed(const FinishedProblem& f, const char* check) {
  for (const std::string& m : f.messages) {
    const CheckRow* c = check_of_message(m);
    if (c != nullptr && std::string_view(c->name) == check) return true;
  }
  return false;
}

// A check decided by its messages alone, with the values it read.
CheckResult by_message(const FinishedProblem& f, const char* name, const char* unit,
                       std::optional<float> demand, std::optional<float> capacity, int station) {
  CheckResult r;
  r.check = name;
  r.unit = unit;
  r.station = station;
  r.demand = demand;
  r.capacity = capacity;
  if (demand && capacity) r.ratio = ratio_of(*demand, *capacity);
  r.passes = !printed(f, name);
  r.note = r.passes && r.ratio && *r.ratio > 1.0f;
  return r;
}

bool any_debonded(const Deck& deck) {
  for (int r = 1; r <= NROWMAX; ++r)
    if (deck.NDEB1(r) != 0 || deck.NDEB2(r) != 0) return true;
  return false;
}

void length_checks(const FinishedProblem& f, std::vector<CheckResult>& out, bool all) {
  const Problem& p = *f.state;
  const float half = 0.5f * p.deck.LENGTH;  // the farthest twentieth-point, ft
  const float transfer = p.ps.FTLEN > p.ps.ITLEN ? p.ps.FTLEN : p.ps.ITLEN;
  const float development =
      p.deck.DEBOND == 1 && any_debonded(p.deck) ? 2.0f * p.deck.DLENGTH : p.deck.DLENGTH;
  CheckResult t = by_message(f, "transfer_length", "ft", transfer, half, 0);
  CheckResult d = by_message(f, "development_length", "ft", development, half, 0);
  CheckResult b = by_message(f, "debond_development", "", std::nullopt, std::nullopt, NSTATIONS);
  for (CheckResult* c : {&t, &d, &b})
    if (all || !c->passes) out.push_back(*c);
}

std::vector<CheckResult> checks_of(const FinishedProblem& f) {
  const Problem& p = *f.state;
  const Results& res = p.res;
  const Pattern& pat = p.pat;
  const Prestress& ps = p.ps;
  std::vector<CheckResult> out;
  const bool results = p.PAGES >= 2;
  if (!results) {
    length_checks(f, out, false);
    return out;
  }
  const bool analysis = p.deck.ANALYSIS == 1;
  // MUSHORT: MUFURN < MUREQ at the station.
  out.push_back(along_span("flexure", "kip-ft", true, 1, NSTATIONS, [&](int s) {
    return StationValue{res.MUREQ(s), res.MUFURN(s), res.MUFURN(s) < res.MUREQ(s)};
  }));
  // The results page's comparison at midspan, MCR already scaled by 1.2.
  out.push_back(along_span("minimum_steel", "kip-ft", true, NSTATIONS, NSTATIONS, [&](int s) {
    return StationValue{res.MCR(s), res.MUFURN(s), res.MUFURN(s) < res.MCR(s)};
  }));
  // The pattern analysis's test, from midspan towards the bearing: the
  // release eccentricity above its largest, or the service one below its
  // smallest; listed at the first failing station, which its message names.
  // A design's pattern met the design's own tests.
  out.push_back(along_span("eccentricity", "in", analysis, NSTATIONS, 1, [&](int s) {
    const bool release = outside(pat.EINI(s), pat.LIM.EMAX(s), true);
    const bool service = outside(pat.EFIN(s), pat.LIM.EMIN(s), false);
    const std::optional<float> qr = ratio_of(pat.EINI(s), pat.LIM.EMAX(s));
    const std::optional<float> qs = ratio_of(pat.LIM.EMIN(s), pat.EFIN(s));
    const bool use_service = service || (!release && larger(qs, qr));
    if (use_service) return StationValue{pat.LIM.EMIN(s), pat.EFIN(s), release || service};
    return StationValue{pat.EINI(s), pat.LIM.EMAX(s), release || service};
  }, true));
  // VSFLAG: VSLIM < VS at the station.
  out.push_back(along_span("shear_limit", "kips", true, 1, NSTATIONS, [&](int s) {
    return StationValue{res.VS(s), res.VSLIM(s), res.VSLIM(s) < res.VS(s)};
  }));
  length_checks(f, out, true);
  struct Fibre {
    const char* name;
    const Stations<float>& stress;
    float limit;
  };
  for (const Fibre& fibre : {Fibre{"stress_release_top", res.FITOP, ps.SIT},
                             Fibre{"stress_release_bottom", res.FIBOT, ps.SIB},
                             Fibre{"stress_service_top", res.FFTOP, ps.SFT},
                             Fibre{"stress_service_bottom", res.FFBOT, ps.SFB}})
    out.push_back(along_span(fibre.name, "ksi", false, 1, NSTATIONS, [&](int s) {
      return StationValue{fibre.stress(s), fibre.limit, false};
    }));
  return out;
}

std::string format(const char* fmt, double a = 0, double b = 0, double c = 0, double d = 0) {
  char buf[240];
  std::snprintf(buf, sizeof buf, fmt, a, b, c, d);
  return buf;
}

bool has_message(const FinishedProblem& f, const char* pattern) {
  for (const std::string& m : f.messages)
    if (message_matches(m, pattern)) return true;
  return false;
}

// Why the strand count or the design found no pattern, from the state it
// ended in: the requirement that could not be met and the engine's numbers.
std::string no_solution_reason(const FinishedProblem& f) {
  const Problem& p = *f.state;
  const Deck& deck = p.deck;
  const Prestress& ps = p.ps;
  const double used = ps.NSUSED, most = ps.NSMAX, least = ps.NSMIN;
  if (has_message(f, "NOT ENOUGH STRANDS DRAPED-NO DESIGN POSSIBLE") ||
      has_message(f, "NOT ENOUGH STRANDS DEBONDED- NO DESIGN POSSIBLE")) {
    return format("draping ran out: with %.0f strands the hold-down point reached the bearing "
                  "without the eccentricity limits being met at every station",
                  used);
  }
  if (has_message(f, "USING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO")) {
    return format("debonding ran out: with %.0f strands the debonding allowed (NDEB1, DEBLEN1, "
                  "NDEB2, DEBLEN2) cannot meet the eccentricity limits from 0.45 L to the bearing",
                  used);
  }
  if (p.STATUS != COUNT_NO_SOLUTION && p.PSTATUS == PATTERN_MORE_STRANDS) {
    return format("the design asked for two strands more than %.0f, but the strand count cannot "
                  "rise (the stresses allow at most NSMAX = %.0f)",
                  used, most);
  }
  if (ps.NSMIN == 0) {
    // The bracket was never worked out (it is at least NST + 2 once it is).
    return format("the stress limits give no strand count at midspan: the limits are undefined "
                  "with a bottom strand force PBI of %.3f kips",
                  static_cast<double>(ps.PBI));
  }
  int rows = 0;  // bottom strands the rows may hold
  for (int r = 1; r <= NROWMAX; ++r) rows += deck.NSROW(r);
  if (rows < ps.NSUSED) {
    return format("the rows hold %.0f bottom strands (NSROW), fewer than the %.0f strands needed "
                  "(NST = %.0f top strands)",
                  rows, used, deck.NST);
  }
  if (ps.NSUSED >= ps.NSMAX) {
    if (ps.NSMAX < ps.NSMIN)
      return format("the stress limits allow at most NSMAX = %.0f strands, but strength and the "
                    "stresses need at least NSMIN = %.0f",
                    most, least);
    if (ps.EMAXCL < ps.EMINCL)
      return format("the eccentricity limits at midspan leave no band (EMINCL %.3f above EMAXCL "
                    "%.3f in.) with %.0f strands, the most the stress limits allow (NSMAX)",
                    static_cast<double>(ps.EMINCL), static_cast<double>(ps.EMAXCL), used);
    return format("the eccentricity limits at midspan (EMINCL %.3f to EMAXCL %.3f in.) are not met "
                  "by any arrangement of %.0f strands in the rows, the most the stress limits "
                  "allow (NSMAX)",
                  static_cast<double>(ps.EMINCL), static_cast<double>(ps.EMAXCL), used);
  }
  return format("the rows cannot hold the %.0f bottom strands needed at midspan (NSMIN %.0f, "
                "NSMAX %.0f)",
                static_cast<double>(p.pat.NBOTS(NSTATIONS)), least, most);
}

}  // namespace

std::string station_key(int station) { return format("%.2f", 0.05 * (station - 1)); }

std::string station_label(int station) { return station_key(station) + " L"; }

std::string governing_text(const CheckResult& c) {
  std::string s = c.check;
  if (c.station != 0) s += " at " + station_label(c.station);
  if (c.ratio) s += format(", %.3f", static_cast<double>(*c.ratio));
  return s;
}

Verdict judge(const FinishedProblem& f) {
  Verdict v;
  v.outcome = f.outcome;
  v.deciding_message = f.deciding_message;
  if (f.state == nullptr) return v;
  v.checks = checks_of(f);
  for (const CheckResult& c : v.checks) v.passes = v.passes && c.passes;
  for (size_t k = 0; k < v.checks.size(); ++k) {
    const CheckResult& c = v.checks[k];
    if (c.passes != v.passes) continue;
    if (v.governing < 0 || larger(c.ratio, v.checks[static_cast<size_t>(v.governing)].ratio))
      v.governing = static_cast<int>(k);
  }
  if (v.passes && v.governing >= 0 && !v.checks[static_cast<size_t>(v.governing)].ratio)
    v.governing = -1;
  const bool results = f.outcome == Outcome::completed || f.outcome == Outcome::completed_with_warnings;
  if (results && !v.passes) {
    v.outcome = Outcome::fails_a_check;
    v.deciding_message = -1;
    for (size_t k = 0; k < f.messages.size() && v.deciding_message < 0; ++k) {
      const CheckRow* row = check_of_message(f.messages[k]);
      if (row == nullptr) continue;
      for (const CheckResult& c : v.checks)
        if (!c.passes && std::string_view(c.check) == row->name) v.deciding_message = static_cast<int>(k);
    }
  }
  if (f.outcome == Outcome::no_solution) v.no_solution_reason = no_solution_reason(f);
  return v;
}
