// The rating against the report's own printed rows: for every problem of
// the examples and the pinned decks that printed results, the factors are
// worked out again in double from the printed moment table, "ULT. MOMENT
// FURN.", "FINAL STRESSES" and the composite section moduli, and must agree
// with the program's to the printed digits, with the same governing check
// and station.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "json/run_with_outputs.h"
#include "rating/rating.h"
#include "support.h"

namespace {

struct Printed {
  std::map<std::string, std::vector<double>> row;  // by report label, 11 station values
  double STC = 0, SBC = 0;                          // composite moduli, top and bottom of beam
};

// The 11 station values after a 20-character label (F10.3 fields).
bool values(const std::string& line, std::vector<double>& out) {
  out.clear();
  for (int k = 0; k < 11; ++k) {
    const size_t at = 20 + 10 * static_cast<size_t>(k);
    if (line.size() < at + 10) return false;
    const std::string field = line.substr(at, 10);
    if (field.find('*') != std::string::npos) return false;
    out.push_back(std::stod(field));
  }
  return true;
}

bool read_printed(const std::string& report, Printed& p) {
  const std::vector<std::string> lines = lines_of(report);
  bool moments = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& ln = lines[i];
    if (ln.find("MOMENTS AT SPAN TWENTIETH POINTS - KIP-FEET") != std::string::npos) moments = true;
    if (ln.find("STRESSES AT SPAN TWENTIETH POINTS") != std::string::npos) moments = false;
    std::vector<double> v;
    const std::string label = ln.substr(0, 20);
    if (moments && (label == "UNIFORM D.L. BEAM   " || label == "UNIFORM D.L. NON-C. " ||
                    label == "CONCENTRATED P-LOADS" || label == "UNIFORM D.L. COMP.  " ||
                    label == "SIDEWALK LIVE LOAD  " || label == "LIVE LOAD + IMPACT  ")) {
      if (!values(ln, v)) return false;
      p.row[label] = v;
    }
    if (label == "ULT. MOMENT FURN.   ") {
      if (!values(ln, v)) return false;
      p.row[label] = v;
    }
    if (label == "FINAL STRESSES   TOP" && i + 2 < lines.size()) {
      if (!values(ln, v)) return false;
      p.row["FFTOP"] = v;
      if (!values(lines[i + 2], v)) return false;
      p.row["FFBOT"] = v;
    }
    // The composite half of the properties line: I, YT, YB, ST, SB, A, QS.
    if (ln.find("COMPOSITE BEAM PROPERTIES") != std::string::npos && i + 2 < lines.size()) {
      const std::string& props = lines[i + 2];
      const size_t star = props.find('*');
      if (star == std::string::npos) return false;
      std::vector<double> c;
      size_t at = star + 1;
      while (c.size() < 5) {
        size_t used = 0;
        c.push_back(std::stod(props.substr(at), &used));
        at += used;
      }
      p.STC = c[3];
      p.SBC = c[4];
    }
  }
  return p.row.count("FFTOP") && p.row.count("ULT. MOMENT FURN.   ") && p.SBC > 0;
}

struct Seen {
  Rating rating;
  std::string report;
  float SFB, SFT;
};

class Keep : public ProblemOutput {
 public:
  explicit Keep(std::vector<Seen>& out) : out_(out) {}
  void problem(const FinishedProblem& f) override {
    out_.push_back({rate_problem(f), std::string(f.report_text), f.state->ps.SFB, f.state->ps.SFT});
  }

 private:
  std::vector<Seen>& out_;
};


}  // namespace

TEST(Rating, AgreesWithTheReportsPrintedRows) {
  int rated = 0;
  for (const std::string& path : test_decks()) {
    std::vector<Seen> seen;
    Keep keep(seen);
    run_with_outputs(read_file(path), path, {&keep});
    for (size_t k = 0; k < seen.size(); ++k) {
      const Seen& s = seen[k];
      if (!s.rating.rated) continue;
      SCOPED_TRACE(path + " problem " + std::to_string(k + 1));
      Printed p;
      ASSERT_TRUE(read_printed(s.report, p));
      ++rated;
      auto at = [&](const char* label, int i) {
        auto it = p.row.find(label);
        return it == p.row.end() ? 0.0 : it->second[static_cast<size_t>(i)];
      };
      double least = 1e30;  // the least hand inventory factor
      double program_governing = 0;
      for (int i = 1; i < 11; ++i) {
        const int st = i + 1;
        const StationRating& r = s.rating.stations(st);
        const double MLL = at("LIVE LOAD + IMPACT  ", i);
        ASSERT_EQ(r.rated, MLL > 0) << st;
        if (!r.rated) continue;
        const double MNCTOT = at("UNIFORM D.L. BEAM   ", i) + at("UNIFORM D.L. NON-C. ", i) +
                              at("CONCENTRATED P-LOADS", i);
        const double dead = 1.3 * (MNCTOT + at("UNIFORM D.L. COMP.  ", i));
        const double MWSWK = at("SIDEWALK LIVE LOAD  ", i), MUFURN = at("ULT. MOMENT FURN.   ", i);
        const double inv = (MUFURN - dead - 2.1667 * MWSWK) / (2.1667 * MLL);
        const double op = (MUFURN - dead - 1.3 * MWSWK) / (1.3 * MLL);
        // Moments printed to 0.001 kip-ft, stresses to 0.001 ksi.
        const double strength_tol = 0.005 / MLL + 1e-5 * std::fabs(inv);
        EXPECT_NEAR(r.strength_inventory, inv, strength_tol) << st;
        EXPECT_NEAR(r.strength_operating, op, strength_tol * 2) << st;
        const double fb = MLL * 12 / p.SBC, ft = MLL * 12 / p.STC;
        const double tension = (p.row["FFBOT"][static_cast<size_t>(i)] + fb - static_cast<double>(s.SFB)) / fb;
        const double compression = (static_cast<double>(s.SFT) - p.row["FFTOP"][static_cast<size_t>(i)] + ft) / ft;
        EXPECT_NEAR(r.service_tension, tension, 0.0006 / fb + 1e-5 * std::fabs(tension)) << st;
        EXPECT_NEAR(r.service_compression, compression, 0.0006 / ft + 1e-5 * std::fabs(compression)) << st;
        for (double x : {inv, tension, compression}) least = std::min(least, x);
        if (st == s.rating.inventory.station)
          program_governing = s.rating.inventory.check == RatingCheck::strength          ? inv
                              : s.rating.inventory.check == RatingCheck::service_tension ? tension
                                                                                          : compression;
      }
      // The governing check and station: the program's choice is the least
      // by hand too (to the printed digits).
      EXPECT_NEAR(program_governing, least, 0.002 * std::max(1.0, std::fabs(least)));
      EXPECT_NEAR(s.rating.inventory.factor, least, 0.002 * std::max(1.0, std::fabs(least)));
    }
  }
  EXPECT_GE(rated, 10);
}
