// The digits the report prints each quantity of the document with: the
// decimals of its field in the report's layouts. A number whose printed
// digits are the same reads the same on the report's pages.
#include <string>
#include <string_view>

#include "diff/compare.h"

namespace {

struct Printed {
  const char* top;   // the document's member holding it; "*" any
  const char* name;  // member or row name; "*" every one of the group
  int decimals;
};

// The load pages, the results page, the eccentricity table and the
// deflection page print every value F10.3 (the bearing's F7.3 or F9.3 in
// some rows: three decimals all the same); the beam properties line F9.1,
// F9.3, F10.2, F7.3; the strand line F7.3, F8.2, F6.2, F8.3, F9.3, F10.3;
// the final strand arrangement F7.3 and F7.2; the end-zone note F7.3; the
// last page's lengths F6.3 and losses F7.3. The table's envelope of
// eccentricities, the allowables in ksi (the report prints them in psi as
// the table's limits) and the strand stresses and forces not on the strand
// line are not printed.
const Printed kPrinted[] = {
    {"moments", "*", 3},        {"shears", "*", 3},          {"stresses", "*", 3},
    {"eccentricities", "EMXSIT", 3}, {"eccentricities", "EMXSIB", 3},
    {"eccentricities", "EINI", 3},   {"eccentricities", "EFIN", 3},
    {"eccentricities", "EMNSFT", 3}, {"eccentricities", "EMNSFB", 3},
    {"results", "MUREQ", 3},    {"results", "MUFURN", 3},    {"results", "MCR", 3},
    {"results", "DNA", 3},      {"results", "RATMAX", 3},    {"results", "VUCOMP", 3},
    {"results", "VUTOT", 3},    {"results", "VBCAP", 3},     {"results", "AVMIN", 3},
    {"results", "SSTRP", 3},    {"results", "FPTOP", 3},     {"results", "FPBOT", 3},
    {"results", "FITOP", 3},    {"results", "FIBOT", 3},     {"results", "FFTOP", 3},
    {"results", "FFBOT", 3},    {"results", "NTOPF", 3},     {"results", "NBOTF", 3},
    {"results", "NTOPD", 3},    {"results", "NBOTD", 3},
    {"deflections", "*", 3},
    {"section", "I", 1},        {"section", "YT", 3},        {"section", "YB", 3},
    {"section", "ST", 1},       {"section", "SB", 1},        {"section", "A", 2},
    {"section", "W", 3},        {"section", "IC", 1},        {"section", "YTC", 3},
    {"section", "YBC", 3},      {"section", "STC", 1},       {"section", "SBC", 1},
    {"section", "AC", 2},       {"section", "QS", 2},
    {"strands", "ECL", 3},      {"strands", "EEND", 3},      {"strands", "PS", 2},
    {"strands", "ASE", 2},      {"strands", "NSEDIF", 3},    {"strands", "PBTOT", 3},
    {"strands", "BPF", 3},      {"strands", "PTTOT", 3},     {"strands", "TPF", 3},
    {"pattern", "YTOP", 3},     {"pattern", "YSTR", 3},      {"pattern", "YDEND", 3},
    {"pattern", "DEBLEN1", 2},  {"pattern", "DEBLEN2", 2},   {"pattern", "hold_down_printed", 2},
    {"end_zone", "D4", 3},      {"end_zone", "sp", 3},       {"end_zone", "sq", 3},
    {"end_arrangement", "*", 3},
};

}  // namespace

int printed_decimals(const std::string& top, const std::string& name) {
  for (const Printed& p : kPrinted)
    if (top == p.top && (std::string_view(p.name) == "*" || name == p.name)) return p.decimals;
  return -1;
}
