// Load rating of flexure by the load-factor method: inventory and operating
// rating factors of the live load, worked out from a finished problem's
// state beside the report (docs/rating.md).
#pragma once

#include <string>

#include "driver/outputs.h"
#include "io/indexed.h"

// The factors at one station. A station without live-load moment (the
// bearing) has none: `rated` is false and the factors are not used.
struct StationRating {
  bool rated = false;
  float strength_inventory = 0;   // (MUFURN - 1.3 (MNCTOT + MWDLC) - 2.1667 MWSWK) / (2.1667 MLL)
  float strength_operating = 0;   // (MUFURN - 1.3 (MNCTOT + MWDLC) - 1.3 MWSWK) / (1.3 MLL)
  float service_tension = 0;      // bottom fibre under final loads against SFB
  float service_compression = 0;  // top fibre under final loads against SFT
};

enum class RatingCheck { strength, service_tension, service_compression };

// "strength", "service tension", "service compression".
const char* rating_check_name(RatingCheck check);

// The governing factor of one rating level and what it means in tons.
struct RatingLevel {
  float factor = 0;        // least factor over the stations and checks
  float tons = 0;          // factor x the rating vehicle's weight, tons
  float class_number = 0;  // factor x LLNUM: the class of vehicle the beam carries
  RatingCheck check = RatingCheck::strength;  // the check that governs
  int station = 0;         // the station where it governs, 1 (bearing) to 11 (midspan)
};

struct Rating {
  bool rated = false;      // false: `note` says why there is no rating
  const char* note = "";   // "railroad loading", "no results", "no live load"
  std::string vehicle;     // the live-load class letters, "HS" or "H"
  Stations<StationRating> stations;
  RatingLevel inventory;   // strength inventory and both service checks
  RatingLevel operating;   // strength operating
};

// The rating of a finished problem: only problems that printed results
// under a highway loading are rated.
Rating rate_problem(const FinishedProblem& finished);

// The factors of one problem's state, whatever its outcome (the caller
// decides whether it has results).
Rating rate_state(const Problem& p);

// A value with its digits after `decimals` cut, never rounded up, so that a
// factor below 1 never reads as 1.00: cut_decimal(0.99999f, 2) is "0.99".
std::string cut_decimal(float x, int decimals);

// "HS 22.4": the vehicle's letters and the class number cut to one decimal.
std::string rating_class(const Rating& r, const RatingLevel& level);

// The station's label as the JSON document names stations: "0.00" to "0.50".
const char* rating_station_label(int station);

// The summary line's rating, "; RF inv 1.12 (HS 22.4) op 1.87 (HS 37.4)",
// or nothing for a problem without a rating.
std::string rating_summary(const Rating& r);

// The CSV summary's rating columns after the others: their headers and one
// problem's fields (empty where there is no rating, with the note saying why).
extern const char* const kRatingCsvHeader[11];
void rating_csv_fields(const Rating& r, std::string (&fields)[11]);


// The page index's rating column and heading.
extern const char* const kRatingIndexColumn;
extern const char* const kRatingIndexHeading;
