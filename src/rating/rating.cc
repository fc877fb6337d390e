#include "rating/rating.h"

#include <cmath>
#include <cstdio>

#include "io/card.h"

namespace {

std::string class_letters(const Word& w) {
  std::string s(w.c, 4);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a);
}

// Replaces `level` by the candidate when no factor was taken yet or the
// candidate is smaller: the first station and the first check win a tie.
void take(RatingLevel& level, bool& taken, float factor, RatingCheck check, int station) {
  if (taken && !(factor < level.factor)) return;
  level.factor = factor;
  level.check = check;
  level.station = station;
  taken = true;
}

}  // namespace

const char* rating_check_name(RatingCheck check) {
  switch (check) {
    case RatingCheck::strength: return "strength";
    case RatingCheck::service_tension: return "service tension";
    case RatingCheck::service_compression: return "service compression";
  }
  return "";
}

Rating rate_state(const Problem& p) {
  const LoadEffects& le = p.le;
  const Results& res = p.res;
  const Section& sec = p.sec;
  const Prestress& ps = p.ps;
  Rating r;
  r.vehicle = class_letters(p.deck.LLCLASS);
  bool inv_taken = false, op_taken = false;
  for (int s = 1; s <= NSTATIONS; ++s) {
    StationRating& st = r.stations(s);
    // The bearing carries no live-load moment: nothing to rate there.
    if (!(le.MLL(s) > 0.0f)) continue;
    st.rated = true;

    // Strength. What the capacity leaves for the live load once the dead
    // loads and the sidewalk load take their share at the level's factors
    // (inventory 1.3 and 2.1667 as in MUREQ; operating 1.3 for all), over
    // the factored live-load moment. The sidewalk load is not scaled with
    // the rating vehicle.
    const float dead = 1.3f * (le.MNCTOT(s) + le.MWDLC(s));
    float inventory = (res.MUFURN(s) - dead - 2.1667f * le.MWSWK(s)) / (2.1667f * le.MLL(s));
    const float operating = (res.MUFURN(s) - dead - 1.3f * le.MWSWK(s)) / (1.3f * le.MLL(s));
    // The inventory factor is below 1 exactly where the capacity falls
    // short of MUREQ by the engine's own comparison: the float quotient can
    // land a last bit on the wrong side of 1 when the two are all but equal.
    if (res.MUFURN(s) < res.MUREQ(s)) {
      if (!(inventory < 1.0f)) inventory = std::nextafter(1.0f, 0.0f);
    } else if (inventory < 1.0f) {
      inventory = 1.0f;
    }
    st.strength_inventory = inventory;
    st.strength_operating = operating;

    // Service, stresses in ksi with compression positive as the final
    // stresses FFTOP and FFBOT carry them. The live-load moment alone on the
    // composite section gives the bottom fibre FBLL (tension, negative) and
    // the top fibre FTLL (compression); the final stress less that part is
    // what the prestress, the dead loads and the sidewalk load leave.
    const float FBLL = -(le.MLL(s) * 12.0f / sec.SBC);
    const float FTLL = le.MLL(s) * 12.0f / sec.STC;
    st.service_tension = (res.FFBOT(s) - FBLL - ps.SFB) / -FBLL;
    st.service_compression = (ps.SFT - (res.FFTOP(s) - FTLL)) / FTLL;

    take(r.inventory, inv_taken, st.strength_inventory, RatingCheck::strength, s);
    take(r.inventory, inv_taken, st.service_tension, RatingCheck::service_tension, s);
    take(r.inventory, inv_taken, st.service_compression, RatingCheck::service_compression, s);
    take(r.operating, op_taken, st.strength_operating, RatingCheck::strength, s);
  }
  if (!inv_taken) {
    r.note = "no live load";
    return r;
  }
  r.rated = true;
  // The rating vehicle's weight: HS N is 1.8 N tons (axles of 0.1 N, 0.4 N
  // and 0.4 N tons), any other highway class N is N tons (0.2 N and 0.8 N).
  const float N = static_cast<float>(p.deck.LLNUM);
  const float weight = p.deck.LLCLASS == Word("HS") ? 1.8f * N : N;
  for (RatingLevel* level : {&r.inventory, &r.operating}) {
    level->tons = level->factor * weight;
    level->class_number = level->factor * N;
  }
  return r;
}

Rating rate_problem(const FinishedProblem& f) {
  const Problem& p = *f.state;
  const bool results = has_results(f.outcome) && p.PAGES >= 2;
  Rating r;
  if (!results) {
    r.note = "no results";
  } else if (p.deck.LLCLASS == Word("RR")) {
    r.note = "railroad loading";
  } else {
    r = rate_state(p);
  }
  return r;
}

std::string cut_decimal(float x, int decimals) {
  if (!std::isfinite(x)) return "";
  // Nine decimals hold every digit a float of this size carries that matters
  // here; the digits past `decimals` are dropped.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.9f", static_cast<double>(x));
  std::string s(buf);
  const size_t point = s.find('.');
  s.erase(decimals == 0 ? point : point + 1 + static_cast<size_t>(decimals));
  if (s == "-0" || s.find_first_not_of("-0.") == std::string::npos) s = s.substr(s[0] == '-' ? 1 : 0);
  return s;
}

std::string rating_class(const Rating& r, const RatingLevel& level) {
  return r.vehicle + " " + cut_decimal(level.class_number, 1);
}

const char* rating_station_label(int station) {
  static const char* const kLabel[NSTATIONS] = {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                                                "0.30", "0.35", "0.40", "0.45", "0.50"};
  return station >= 1 && station <= NSTATIONS ? kLabel[station - 1] : "";
}

std::string rating_summary(const Rating& r) {
  if (!r.rated) return "";
  // The class letters are deck text: quoted as the summary quotes card text.
  return "; RF inv " + cut_decimal(r.inventory.factor, 2) + " (" + quoted_card_text(rating_class(r, r.inventory)) +
         ") op " + cut_decimal(r.operating.factor, 2) + " (" + quoted_card_text(rating_class(r, r.operating)) + ")";
}

const char* const kRatingCsvHeader[11] = {
    "RF INVENTORY",  "INVENTORY (tons)",  "INVENTORY CLASS",  "INVENTORY CHECK",  "INVENTORY STATION",
    "RF OPERATING",  "OPERATING (tons)",  "OPERATING CLASS",  "OPERATING CHECK",  "OPERATING STATION",
    "RATING NOTE"};

void rating_csv_fields(const Rating& r, std::string (&fields)[11]) {
  for (std::string& f : fields) f.clear();
  if (!r.rated) {
    fields[10] = r.note;
    return;
  }
  int k = 0;
  for (const RatingLevel* level : {&r.inventory, &r.operating}) {
    fields[k++] = cut_decimal(level->factor, 3);
    fields[k++] = cut_decimal(level->tons, 1);
    fields[k++] = rating_class(r, *level);
    fields[k++] = rating_check_name(level->check);
    fields[k++] = rating_station_label(level->station);
  }
}

const char* const kRatingIndexColumn = "<col class=\"c-rating\">";
const char* const kRatingIndexHeading = "<th title=\"load rating factors, inventory / operating\">RF inv / op</th>";
