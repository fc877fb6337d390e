#include "analysis/mss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/lload.h"

namespace {

// A span with every live loading switched off and no slab.
Deck quiet_span(float L) {
  Deck d;
  d.LLCLASS = Word("HS");
  d.LLNUM = 20;
  d.LENGTH = L;
  d.DFM = 1.0f;
  d.DFV = 1.0f;
  d.LLSK1 = 1;
  d.LLSK2 = 1;
  d.LLSK3 = 1;
  d.DB = 12.0f;
  d.WTC = 1.0f;
  return d;
}

// 144 sq in at 1 kcf: 1 k/ft. I = 72 about mid-depth of a 12-inch beam, so
// both section moduli are 12 and a stress in ksi equals the moment in kip-ft.
Section unit_beam() {
  Section s;
  s.A = 144.0f;
  s.YB = 6.0f;
  s.YT = 6.0f;
  s.I = 72.0f;
  s.ST = 12.0f;
  s.SB = 12.0f;
  return s;
}

struct MssRun {
  LiveLoad ll;
  LoadEffects le;
  Section sec = unit_beam();
  Report report;
  void operator()(const Deck& d) {
    LLOAD(d, ll);
    MSS(d, sec, ll, le, report);
  }
};

}  // namespace

// Uniform loads on 40 ft: moment w x (L - x) / 2, shear w (L/2 - x); the
// sidewalk shear with the load from the station to the far support,
// WSWK a^2 / (2 L), which is WSWK L / 8 at midspan.
TEST(Mss, UniformLoads) {
  Deck d = quiet_span(40.0f);
  d.WDLNC = 1.0f;
  d.WDLC = 0.5f;
  d.WSWK = 0.25f;
  d.NST = 4;
  MssRun run;
  run(d);
  const LoadEffects& le = run.le;
  EXPECT_FLOAT_EQ(run.sec.W, 1.0f);
  for (int i = 1; i <= NSTATIONS; ++i) {
    SCOPED_TRACE(i);
    const float x = 2.0f * static_cast<float>(i - 1);
    const float a = 40.0f - x;
    EXPECT_NEAR(le.MBEAM(i), x * a / 2.0f, 1e-3f);
    EXPECT_NEAR(le.VBEAM(i), 20.0f - x, 1e-4f);
    EXPECT_NEAR(le.MWDLNC(i), x * a / 2.0f, 1e-3f);
    EXPECT_NEAR(le.MWDLC(i), 0.5f * x * a / 2.0f, 1e-3f);
    EXPECT_NEAR(le.VWDLC(i), 0.5f * (20.0f - x), 1e-4f);
    EXPECT_NEAR(le.MWSWK(i), 0.25f * x * a / 2.0f, 1e-3f);
    EXPECT_NEAR(le.VWSWK(i), 0.25f * a * a / 80.0f, 1e-4f);
    EXPECT_EQ(le.MLL(i), 0.0f);  // every live loading skipped
    EXPECT_EQ(le.VLL(i), 0.0f);
    EXPECT_EQ(le.MPLOAD(i), 0.0f);
    EXPECT_NEAR(le.MTOTAL(i), 2.75f * x * a / 2.0f, 1e-2f);
    EXPECT_NEAR(le.FTBEAM(i), x * a / 2.0f, 1e-3f);  // moduli 12
    EXPECT_NEAR(le.FBBEAM(i), -x * a / 2.0f, 1e-3f);
  }
  EXPECT_FLOAT_EQ(le.MWDLNC(11), 200.0f);  // w L^2 / 8
  EXPECT_FLOAT_EQ(le.VWDLNC(1), 20.0f);    // w L / 2
  EXPECT_EQ(le.VWDLNC(11), 0.0f);
  EXPECT_FLOAT_EQ(le.VWSWK(1), 5.0f);      // whole span loaded: w L / 2
  EXPECT_FLOAT_EQ(le.VWSWK(11), 1.25f);    // w L / 8
}

// 10 kips at 4 ft on 40 ft (station 3): left reaction 9. The load at the
// station itself is not subtracted: shear just to its left.
TEST(Mss, PLoadAtStation) {
  Deck d = quiet_span(40.0f);
  d.NPL = 1;
  d.XP(1) = 4.0f;
  d.P(1) = 10.0f;
  MssRun run;
  run(d);
  const LoadEffects& le = run.le;
  EXPECT_FLOAT_EQ(le.VPLOAD(1), 9.0f);
  EXPECT_FLOAT_EQ(le.VPLOAD(3), 9.0f);
  EXPECT_FLOAT_EQ(le.MPLOAD(3), 36.0f);
  EXPECT_FLOAT_EQ(le.VPLOAD(4), -1.0f);
  EXPECT_FLOAT_EQ(le.MPLOAD(4), 34.0f);  // 9 x 6 - 10 x 2
  EXPECT_FLOAT_EQ(le.MPLOAD(11), 20.0f);  // 9 x 20 - 10 x 16
  for (int i = 1; i <= NSTATIONS; ++i) EXPECT_EQ(le.MPLOADL(i), le.MPLOAD(i));
  EXPECT_FLOAT_EQ(le.MNCTOT(4), 102.0f + 34.0f);  // beam 6 x 34 / 2 + P-load
}

// HS 20 on 100 ft, DFM 1, DFV 0.5: impact 1 + 50/225, heavy wheel-line
// axle P = 16 x 1.2222 = 19.5556 kips.
//   Station 7 (x 30, a 70): heavy axles at 30 and 44 ft, light at 58 ft:
//     R = P (70 + 56 + 0.25 x 42) / 100 = 1.365 P; M = 30 R = 40.95 P.
//     Shear with the impact of the loaded 70 ft: 1.365 x 16 (1 + 50/195).
//   Station 8 (x 35, a 65), reversed: heavy at 35 and 49, light at 21:
//     R = P (65 + 51 + 0.25 x 79) / 100 = 1.3575 P; M = 35 R - 0.25 P 14.
//   Station 9 (x 40, a 60), reversed: heavy at 40 and 54, light at 26:
//     R = P (60 + 46 + 0.25 x 74) / 100 = 1.245 P; M = 40 R - 3.5 P = 46.3 P
//     (the forward truck gives only 45.6 P).
//   Bearing: R = 2.04 P, the wheel over the bearing on DFV: (2.04 - 1 + 0.5) P.
// Lane and military stay below the truck at these stations.
TEST(Mss, Hs20Truck) {
  Deck d = quiet_span(100.0f);
  d.DFV = 0.5f;
  d.LLSK1 = d.LLSK2 = d.LLSK3 = 0;
  MssRun run;
  run(d);
  const float P = 16.0f * (1.0f + 50.0f / 225.0f);
  const LoadEffects& le = run.le;
  EXPECT_EQ(le.MLL(1), 0.0f);
  EXPECT_NEAR(le.MLL(7), 40.95f * P, 0.02f);
  EXPECT_NEAR(le.MLL(8), (35.0f * 1.3575f - 3.5f) * P, 0.02f);
  EXPECT_NEAR(le.MLL(9), 46.3f * P, 0.02f);
  EXPECT_NEAR(le.VLL(1), 1.54f * P, 1e-3f);
  EXPECT_NEAR(le.VLL(7), 1.365f * 16.0f * (1.0f + 50.0f / 195.0f), 1e-3f);
}

// A two-axle H 20 is not reversed; at 0.40 L the lane governs:
// 0.32 x 1.2222 x 40 x 60 / 2 + 9 x 1.2222 x 40 x 60 / 100 = 733.33.
TEST(Mss, TwoAxleTruckLaneGoverns) {
  Deck d = quiet_span(100.0f);
  d.LLCLASS = Word("H");
  d.LLSK1 = d.LLSK2 = d.LLSK3 = 0;
  MssRun run;
  run(d);
  EXPECT_NEAR(run.le.MLL(9), 733.333f, 0.02f);
}

// Cooper E 80 per rail on 60 ft, midspan: wheel 13 over the station, wheels
// 9 to 17 on the span at 4, 12, 20, 25, 30, 35, 44, 49, 55 ft (E72 loads):
// M = 0.5 [23.4 x 4 + 18 x 12 + 36 (20 + 25 + 30) + 36 x 25 + 23.4 (16 + 11 + 5)]
//   = 2329.2 for E72, x 80/72 = 2588.0 ft-kips (published E80 maximum for
// a 60-ft span: 2,391, which the midspan value must not fall below).
TEST(Mss, RailroadMidspanMoment) {
  Deck d = quiet_span(60.0f);
  d.LLCLASS = Word("RR");
  d.LLNUM = 80;
  MssRun run;
  run(d);
  EXPECT_GE(run.le.MLL(11), 2391.0f);
  EXPECT_NEAR(run.le.MLL(11), 2588.0f, 0.5f);
  EXPECT_NEAR(run.le.MLL(1), 0.0f, 0.01f);  // over the bearing
}

// Shorter than the shortest wheel spacing: one wheel at a time, so the
// bearing shear is the largest wheel, 36 x 80 / 72 = 40 kips.
TEST(Mss, RailroadShortSpanBearingShear) {
  Deck d = quiet_span(4.0f);
  d.LLCLASS = Word("RR");
  d.LLNUM = 80;
  MssRun run;
  run(d);
  EXPECT_FLOAT_EQ(run.le.VLL(1), 40.0f);
}

namespace {

std::string pad(int w, const std::string& s) { return std::string(w - s.size(), ' ') + s; }

// A "0" record: an empty line, then the label and the values.
std::string row(const std::string& label, const std::vector<std::string>& v) {
  std::string r = "\n\n" + label;
  for (const std::string& s : v) r += pad(10, s);
  return r;
}
std::string stress_row(const std::string& label, const std::vector<std::string>& v) {
  std::string r = "\n\n" + label + pad(7, v[0]) + pad(9, v[1]);
  for (size_t k = 2; k < v.size(); ++k) r += pad(10, v[k]);
  return r;
}
// Bottom stresses: the top values with a minus sign (a zero prints unsigned).
std::vector<std::string> negated(const std::vector<std::string>& v) {
  std::vector<std::string> out;
  for (const std::string& s : v) out.push_back(s == "0.000" ? s : "-" + s);
  return out;
}

const std::string kHeading =
    "\n\n       LOADS             BRNG    0.05 L    0.10 L    0.15 L    0.20 L    0.25 L"
    "    0.30 L    0.35 L    0.40 L    0.45 L    0.50 L";

}  // namespace

// 20-ft span of the unit beam (1 k/ft, moduli 12), 10 kips at 5 ft
// (reaction 7.5), sidewalk 0.4 k/ft, live loads skipped:
//   beam     x (20 - x) / 2, shear 10 - x
//   P-load   7.5 x up to 5 ft, then 50 - 2.5 x; shear 7.5 then -2.5
//   sidewalk 0.2 x (20 - x); shear (20 - x)^2 / 100
TEST(Mss, PrintedPages) {
  Deck d = quiet_span(20.0f);
  d.NPL = 1;
  d.XP(1) = 5.0f;
  d.P(1) = 10.0f;
  d.WSWK = 0.4f;
  d.head.PROBNO = Word("P1");
  d.head.TITLE(1) = Word("SMAL");
  d.head.TITLE(2) = Word("L SP");
  d.head.TITLE(3) = Word("AN C");
  d.head.TITLE(4) = Word("HECK");
  MssRun run;
  run(d);
  run.report.close();

  const std::vector<std::string> zeros(11, "0.000");
  const std::vector<std::string> beam = {"0.000",  "9.500",  "18.000", "25.500",
                                         "32.000", "37.500", "42.000", "45.500",
                                         "48.000", "49.500", "50.000"};
  const std::vector<std::string> pload = {"0.000",  "7.500",  "15.000", "22.500",
                                          "30.000", "37.500", "35.000", "32.500",
                                          "30.000", "27.500", "25.000"};
  const std::vector<std::string> walk = {"0.000",  "3.800",  "7.200",  "10.200",
                                         "12.800", "15.000", "16.800", "18.200",
                                         "19.200", "19.800", "20.000"};
  const std::vector<std::string> total = {"0.000",  "20.800", "40.200", "58.200",
                                          "74.800", "90.000", "93.800", "96.200",
                                          "97.200", "96.800", "95.000"};
  const std::vector<std::string> noncomp = {"0.000",  "17.000", "33.000", "48.000",
                                            "62.000", "75.000", "77.000", "78.000",
                                            "78.000", "77.000", "75.000"};
  const std::vector<std::string> nbeam = negated(beam), nnoncomp = negated(noncomp),
                                 nwalk = negated(walk), ntotal = negated(total);

  std::string want =
      "\fPRESTRESSED BEAM DESIGN - OUTPUT DATA FOR PROBLEM NO. P1   SMALL SPAN CHECK" +
      std::string(56, ' ') + "\n\n" + std::string(44, ' ') +
      "MOMENTS AT SPAN TWENTIETH POINTS - KIP-FEET" + kHeading +
      row("UNIFORM D.L. BEAM   ", beam) + row("UNIFORM D.L. NON-C. ", zeros) +
      row("CONCENTRATED P-LOADS", pload) + row("UNIFORM D.L. COMP.  ", zeros) +
      row("SIDEWALK LIVE LOAD  ", walk) + row("LIVE LOAD + IMPACT  ", zeros) +
      row("TOTAL D.L. + L.L.   ", total);
  want += "\n\n\n\n" + std::string(40, ' ') +
          "STRESSES AT SPAN TWENTIETH POINTS - KIPS PER SQ.IN." + kHeading +
          stress_row("UNIFORM D.L. BEAM   TOP", beam) +
          stress_row("                    BOT", nbeam) +
          stress_row("TOTAL NONCOMP. D.L. TOP", noncomp) +
          stress_row("                    BOT", nnoncomp) +
          stress_row("TOTAL COMP.D.L.+L.L.TOP", walk) +
          stress_row("                    BOT", nwalk) +
          stress_row("TOTAL COMP.+NONCOMP.TOP", total) +
          stress_row("                    BOT", ntotal);
  want += "\n\n\n\n" + std::string(45, ' ') + "SHEARS AT SPAN TWENTIETH POINTS - KIPS" +
          kHeading +
          row("UNIFORM D.L. BEAM   ", {"10.000", "9.000", "8.000", "7.000", "6.000", "5.000",
                                       "4.000", "3.000", "2.000", "1.000", "0.000"}) +
          row("UNIFORM D.L. NON-C. ", zeros) +
          row("CONCENTRATED P-LOADS", {"7.500", "7.500", "7.500", "7.500", "7.500", "7.500",
                                       "-2.500", "-2.500", "-2.500", "-2.500", "-2.500"}) +
          row("UNIFORM D.L. COMP.  ", zeros) +
          row("SIDEWALK LIVE LOAD  ", {"4.000", "3.610", "3.240", "2.890", "2.560", "2.250",
                                       "1.960", "1.690", "1.440", "1.210", "1.000"}) +
          row("LIVE LOAD + IMPACT  ", zeros) +
          row("TOTAL D.L. + L.L.   ", {"21.500", "20.110", "18.740", "17.390", "16.060",
                                       "14.750", "3.460", "2.190", "0.940", "-0.290",
                                       "-1.500"}) +
          "\n";
  EXPECT_EQ(run.report.text(), want);
}

// Without P-loads and sidewalk the moments and shears pages have five value
// rows each; the stresses page always has eight.
TEST(Mss, OptionalRowsLeftOut) {
  Deck d = quiet_span(20.0f);
  MssRun run;
  run(d);
  const std::string& t = run.report.text();
  EXPECT_EQ(t.find("CONCENTRATED P-LOADS"), std::string::npos);
  EXPECT_EQ(t.find("SIDEWALK LIVE LOAD"), std::string::npos);
  auto count = [&t](const char* label) {
    size_t n = 0;
    for (size_t p = t.find(label); p != std::string::npos; p = t.find(label, p + 1)) ++n;
    return n;
  };
  for (const char* label : {"UNIFORM D.L. NON-C. ", "UNIFORM D.L. COMP.  ",
                            "LIVE LOAD + IMPACT  ", "TOTAL D.L. + L.L.   "})
    EXPECT_EQ(count(label), 2u) << label;
  EXPECT_EQ(count("UNIFORM D.L. BEAM   "), 3u);  // moments, stresses (TOP), shears
  EXPECT_EQ(count("TOP"), 4u);
  EXPECT_EQ(count("BOT"), 4u);
}
