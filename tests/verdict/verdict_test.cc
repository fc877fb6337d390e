// The verdict of whole problems: the failing check, its station and ratio
// worked by hand from the rows each report prints; the outcome and the run's
// status; a reason for every deck without a solution.
#include "verdict/verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/process.h"
#include "io/messages.h"
#include "json/run_with_outputs.h"
#include "support.h"
#include "verdict/checks.h"
#include "verdict/stage.h"

namespace {

std::string deck_path(const std::string& name) {
  return std::string(VORBELT_SOURCE_DIR) + "/tests/decks/" + name;
}

// Every finished problem's verdict, as the outputs are handed it.
class KeepVerdicts : public ProblemOutput {
 public:
  void problem(const FinishedProblem& f) override {
    verdicts.push_back(judge(f));
    outcomes.push_back(f.outcome);
  }
  std::vector<Verdict> verdicts;
  std::vector<Outcome> outcomes;
};

KeepVerdicts judged_run(const std::string& path) {
  KeepVerdicts keep;
  JudgedOutputs stage({&keep});
  run_with_outputs(read_file(path), path, {&stage});
  return keep;
}

const CheckResult* find(const Verdict& v, const char* check) {
  for (const CheckResult& c : v.checks)
    if (std::string(c.check) == check) return &c;
  return nullptr;
}

// The expected ratios are the printed rows' quotients (three decimals each),
// so they agree with the engine's floats to within 0.2 percent.
TEST(Verdict, ChecksWorkedFromThePrintedRows) {
  struct Case {
    const char* deck;
    const char* check;
    int station;    // 1..11, 0 for none
    double ratio;   // by hand from the printed rows
    bool passes;
  };
  const Case cases[] = {
      // ULT. MOMENT REQD. / FURN.: 809.355 / 620.694 at 0.45 L is the largest
      // (0.50 L: 797.614 / 620.694 = 1.285).
      {"pinned/over_reinforced.dat", "flexure", 10, 809.355 / 620.694, false},
      // 1.2*CRACKING MOMENT over ULT. MOMENT FURN. at midspan.
      {"pinned/over_reinforced.dat", "minimum_steel", 11, 1404.714 / 620.694, false},
      // The message names .50L: EINI 8.359 above EMAX = min(8.406, 0.707).
      {"pinned/over_reinforced.dat", "eccentricity", 11, 8.359 / 0.707, false},
      // 6556.216 / 6063.898 at midspan (0.45 L: 6538.278 / 6063.898 = 1.078).
      {"pinned/railroad_e80.dat", "flexure", 11, 6556.216 / 6063.898, false},
      // EINI 19.859 above EMAX = min(18.095, 22.623) at midspan; the service
      // side, EMIN 17.080 / EFIN 19.859 = 0.860, passes.
      {"pinned/railroad_e80.dat", "eccentricity", 11, 19.859 / 18.095, false},
      // At the bearing VS = VU / 0.9 - VBCAP = 487.999 / 0.9 - 133.569 = 408.652
      // kips (VU equals ULT. TOTAL SHEAR without a sidewalk load); its limit is
      // 8 sqrt(6000 psi) WS d with WS = 8 in. and d = EFIN + YT + TF + DF =
      // 19.859 + 29.266 + 8 + 1 = 58.125 in.: 8 x 0.077460 x 8 x 58.125 = 288.14.
      // (0.05 L: 447.223 / 0.9 - 157.668 = 339.25, 1.177; 0.10 L: 286.3 passes.)
      {"pinned/railroad_e80.dat", "shear_limit", 1, 408.652 / 288.14, false},
      // The example analysis passes: its largest moment ratio is at midspan,
      // 5317.361 / 6173.908 (0.45 L: 5291.388 / 6173.908 = 0.857).
      {"../../examples/p1_analysis_typeIV.dat", "flexure", 11, 5317.361 / 6173.908, true},
      // The service side at midspan: EMIN = max(14.774, 20.724) over EFIN 20.859.
      {"../../examples/p1_analysis_typeIV.dat", "eccentricity", 11, 20.724 / 20.859, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.deck) + " " + c.check);
    KeepVerdicts run = judged_run(deck_path(c.deck));
    ASSERT_EQ(run.verdicts.size(), 1u);
    const CheckResult* r = find(run.verdicts[0], c.check);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->station, c.station);
    ASSERT_TRUE(r->ratio.has_value());
    EXPECT_NEAR(*r->ratio, c.ratio, 0.002 * c.ratio);
    EXPECT_EQ(r->passes, c.passes);
  }
}

TEST(Verdict, GoverningCheckAndOutcome) {
  struct Case {
    const char* deck;
    Outcome outcome;
    const char* governing;  // as the summary names it
  };
  const Case cases[] = {
      // Failing: eccentricity 11.82 above minimum steel 2.263 and flexure 1.304.
      {"pinned/over_reinforced.dat", Outcome::fails_a_check, "eccentricity at 0.50 L, 11.8"},
      // Failing: shear 1.418 above eccentricity 1.097 and flexure 1.081.
      {"pinned/railroad_e80.dat", Outcome::fails_a_check, "shear_limit at 0.00 L, 1.418"},
      // Passing: the service eccentricity at midspan, 0.994 (command-line test).
      {"../../examples/p1_analysis_typeIV.dat", Outcome::completed, "eccentricity at 0.50 L, 0.994"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    KeepVerdicts run = judged_run(deck_path(c.deck));
    ASSERT_EQ(run.verdicts.size(), 1u);
    const Verdict& v = run.verdicts[0];
    EXPECT_EQ(run.outcomes[0], c.outcome);
    EXPECT_EQ(v.outcome, c.outcome);
    EXPECT_EQ(v.passes, c.outcome != Outcome::fails_a_check);
    ASSERT_GE(v.governing, 0);
    const std::string text = governing_text(v.checks[static_cast<size_t>(v.governing)]);
    EXPECT_EQ(text.substr(0, std::string(c.governing).size()), c.governing);
  }
}

// A failed-check message of the report always has its check failing, and a
// message that is a note never does.
TEST(Verdict, MessagesOfTheChecksTable) {
  struct Case {
    const char* message;
    const char* check;  // nullptr: no check
  };
  const Case cases[] = {
      {"**** ULTIMATE MOMENT FURNISHED IS LESS THAN ULTIMATE MOMENT REQUIRED SOMEWHERE ALONG THE BEAM "
       "*** ADD MORE STRANDS ***",
       "flexure"},
      {"**** ULTIMATE MOMENT FURNISHED IS LESS THAN 1.2*CRACKING MOMENT AT CENTER OF BEAM *** ADD MORE "
       "STRANDS ***",
       "minimum_steel"},
      {"*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT .45L WERE NOT MET", "eccentricity"},
      {"FINAL TRANSFER LENGTH TO LONG", "transfer_length"},
      {"INITIAL TRANSFER LENGTH IS TO LONG", "transfer_length"},
      {"DEVELOPMENT LENGTH TO LONG", "development_length"},
      {"DEBONDED STRANDS IN ROW  3 DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING FINAL TRANSFER "
       "LENGTH",
       "debond_development"},
      {"DEVELOPMENT LENGTH TO MUCH", nullptr},
      {"NUMBER OF STRANDS ALLOWED (12) AT ROW  1 IS EXCEEDED BY THAT INPUTTED BY USER", nullptr},
      {"NO SOLUTION POSSIBLE", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const CheckRow* row = check_of_message(c.message);
    if (c.check == nullptr) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_STREQ(row->name, c.check);
      EXPECT_EQ(row->kind, CheckKind::decides);
    }
  }
}

// Every message a problem can carry on after is either a check's failure or
// a note: the table leaves none out.
TEST(Verdict, EveryWarningIsACheckOrANote) {
  for (const MessageKind* m = message_table_begin(); m != message_table_end(); ++m) {
    if (m->effect != MessageEffect::carries_on) continue;
    SCOPED_TRACE(m->text);
    bool note = false;
    for (const char* const* n = note_messages_begin(); n != note_messages_end(); ++n)
      note = note || message_matches(m->text, *n);
    EXPECT_NE(note, check_of_message(m->text) != nullptr);
  }
}

// Every deck that ends without a solution says why.
TEST(Verdict, EveryNoSolutionHasItsReason) {
  struct Case {
    const char* deck;
    const char* reason;  // the start of the reason
  };
  const Case cases[] = {
      // Stress-relieved strands without a pull ratio: no strand force at all.
      {"regress/no_prestress_force.dat",
       "the stress limits give no strand count at midspan: the limits are undefined with a bottom "
       "strand force PBI of 0.000 kips"},
      {"regress/design_redo_without_more_strands.dat", "the design asked for two strands more than"},
      {"regress/many_design_passes.dat", "the rows hold "},
      // Twenty rows of one strand each hold 20.
      {"regress/tiny_rows.dat", "the rows hold 20 bottom strands (NSROW), fewer than the "},
      {"pinned/design_no_pattern.dat", "debonding ran out: "},
      {"verdict/no_band.dat", "the eccentricity limits at midspan leave no band (EMINCL "},
      {"verdict/no_arrangement.dat", "the eccentricity limits at midspan (EMINCL "},
      {"verdict/strands_bracket_empty.dat", "the stress limits allow at most NSMAX = "},
      // A raise of 2 in. at the beam end, rows 1 and 2 not draped.
      {"verdict/draping_ran_out.dat", "draping ran out: with "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deck);
    KeepVerdicts run = judged_run(deck_path(c.deck));
    ASSERT_EQ(run.verdicts.size(), 1u);
    EXPECT_EQ(run.outcomes[0], Outcome::no_solution);
    const std::string& reason = run.verdicts[0].no_solution_reason;
    EXPECT_EQ(reason.substr(0, std::string(c.reason).size()), c.reason) << reason;
  }
}

// The run's status: 3 with arguments when a problem fails a check, 0 when
// every problem passes; the dialogue keeps 0. The report is the same.
TEST(Verdict, StatusOfDecksWithAndWithoutFailingChecks) {
  Folder dir;
  dir.write("pass.dat", example_deck("p1_analysis_typeIV.dat"));
  dir.write("fail.dat", read_file(deck_path("pinned/over_reinforced.dat")));
  const std::vector<std::pair<std::string, std::string>> env{{"SOURCE_DATE_EPOCH", "1700000000"}};
  Ran pass = run_program(dir, {"-q", "pass.dat"}, "", env);
  EXPECT_EQ(pass.status, 0);
  Ran fail = run_program(dir, {"fail.dat", "fail.out"}, "", env);
  EXPECT_EQ(fail.status, 3);
  EXPECT_NE(fail.err.find("): fails a check: eccentricity at 0.50 L, 11.8"), std::string::npos)
      << fail.err;
  EXPECT_NE(fail.err.find("1 problem: 1 fails a check"), std::string::npos) << fail.err;
  Ran asked = run_program(dir, {}, "fail.dat\nasked.out\n", env);
  EXPECT_EQ(asked.status, 0);
  EXPECT_EQ(dir.read("asked.out"), dir.read("fail.out"));
  // Beside the JSON, CSV and HTML outputs the report is the same.
  Ran all = run_program(dir, {"-q", "--json", "f.json", "--csv", "f.csv", "--html", "f.html", "fail.dat",
                              "all.out"},
                        "", env);
  EXPECT_EQ(all.status, 3);
  EXPECT_EQ(dir.read("all.out"), dir.read("fail.out"));
  // The CSV row gives the deciding message and the governing check; the
  // JSON the verdict; the page the checks table.
  const std::vector<std::string> csv = lines_of(dir.read("f.csv"));
  ASSERT_EQ(csv.size(), 2u);
  EXPECT_NE(csv[0].find(",outcome,message,governing check,governing station,governing ratio,"),
            std::string::npos);
  EXPECT_NE(csv[1].find(",fails a check,*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT "
                        ".50L WERE NOT MET,eccentricity,0.50,11.8"),
            std::string::npos)
      << csv[1];
  const std::string json = dir.read("f.json");
  EXPECT_NE(json.find("\"outcome\":\"fails a check\""), std::string::npos);
  EXPECT_NE(json.find("\"verdict\":{\"passes\":false,\"governing\":{\"check\":\"eccentricity\",\"station\":\"0.50\""),
            std::string::npos);
  EXPECT_NE(json.find("\"no_solution_reason\":null"), std::string::npos);
  EXPECT_NE(dir.read("f.html").find("<table class=\"checks\" data-passes=\"false\">"), std::string::npos);
}

}  // namespace
