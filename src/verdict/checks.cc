/*
 * Holds the one table of checks, each naming what the engine compared and up to four report
 * messages that say it failed, plus the notes that fail no check. Front ends walk the table
 * through the begin and end pointers, find a row by name with check_row, and map a report message
 * back to its check with check_of_message, which tests each pattern with message_matches.
 */
#include "verdict/checks.h"

#include <iterator>

namespace {

using K = CheckKind;

// Row order is the listed order and also settles ties: check_of_message returns the first row with
// a matching message. Rows that are only read carry empty braces, leaving all four messages null.
const CheckRow kChecks[] = {
    {"flexure", K::decides,
     "MUREQ (ULT. MOMENT REQD.) against MUFURN (ULT. MOMENT FURN.) at every station; "
     "fails where MUFURN < MUREQ, as RESULTS sets MUSHORT",
     {"**** ULTIMATE MOMENT FURNISHED IS LESS THAN ULTIMATE MOMENT REQUIRED SOMEWHERE ALONG THE "
      "BEAM",
      nullptr, nullptr, nullptr}},
    {"minimum_steel", K::decides,
     "MUFURN against MCR as the results page leaves it (1.2*CRACKING MOMENT) at midspan; "
     "fails where MUFURN < MCR, as PRRES compares them",
     {"**** ULTIMATE MOMENT FURNISHED IS LESS THAN 1.2*CRACKING MOMENT AT CENTER OF BEAM", nullptr,
      nullptr, nullptr}},
    {"eccentricity", K::decides,
     "EINI against EMAX and EFIN against EMIN at every station of an analysis; fails where "
     "EINI > EMAX or EFIN < EMIN, as ANALYS does (a design meets them by construction)",
     {"*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT #L WERE NOT MET", nullptr,
      nullptr, nullptr}},
    {"shear_limit", K::decides,
     "VS, the shear the stirrups carry (VU / 0.9 - VBCAP), against VSLIM = 8 sqrt(f'c) WS d at "
     "every station; fails where VSLIM < VS, as RESULTS sets VSFLAG",
     {nullptr, nullptr, nullptr, nullptr}},
    {"transfer_length", K::decides,
     "FTLEN and ITLEN against the half span the twentieth-points cover (0.50 LENGTH)",
     {"FINAL TRANSFER LENGTH TO LONG", "INITIAL TRANSFER LENGTH TO LONG",
      "FINAL TRANSFER LENGTH IS TO LONG", "INITIAL TRANSFER LENGTH IS TO LONG"}},
    {"development_length", K::decides,
     "DLENGTH (twice DLENGTH with debonded strands) against the half span (0.50 LENGTH)",
     {"DEVELOPMENT LENGTH TO LONG", nullptr, nullptr, nullptr}},
    {"debond_development", K::decides,
     "the debonded strands of each row against full development by midspan, for the final and "
     "initial transfer lengths and the development length",
     {"DEBONDED STRANDS IN ROW # DO NOT FULLY DEVELOPE AT CENTER SPAN", nullptr, nullptr, nullptr}},
    {"stress_release_top", K::reads, "FITOP against SIT at every station", {}},
    {"stress_release_bottom", K::reads, "FIBOT against SIB at every station", {}},
    {"stress_service_top", K::reads, "FFTOP against SFT at every station", {}},
    {"stress_service_bottom", K::reads, "FFBOT against SFB at every station", {}},
};

// Patterns in the same "#" form as the checks' messages; a message matching one of them fails no
// check.
const char* const kNotes[] = {
    "NUMBER OF STRANDS ALLOWED (#) AT ROW # IS EXCEEDED BY THAT INPUTTED BY USER",
    "DEVELOPMENT LENGTH TO MUCH",
    // Printed by the debonding search just before the problem ends without a
    // solution: the reason (verdict.h) says what ran out.
    "USING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO",
};

}  // namespace

const CheckRow* check_table_begin() { return std::begin(kChecks); }
const CheckRow* check_table_end() { return std::end(kChecks); }

const CheckRow& check_row(std::string_view name) {
  for (const CheckRow& c : kChecks)
    if (name == c.name) return c;
  // A name not in the table gets the first row, flexure, not an error.
  return kChecks[0];
}

const char* const* note_messages_begin() { return std::begin(kNotes); }
const char* const* note_messages_end() { return std::end(kNotes); }

bool message_matches(std::string_view message, std::string_view pattern) {
  // The text before the first "#" starts the message; every later piece
  // follows in order ("#" stands for a value).
  size_t hash = pattern.find('#');
  // With no "#", npos makes head the whole pattern and the loop never runs, so the message need
  // only begin with it.
  std::string_view head = pattern.substr(0, hash);
  if (message.substr(0, head.size()) != head) return false;
  size_t at = head.size();
  while (hash != std::string_view::npos) {
    pattern.remove_prefix(hash + 1);
    hash = pattern.find('#');
    std::string_view piece = pattern.substr(0, hash);
    // Each piece is searched from where the last one ended, so pieces must appear in order; a
    // trailing "#" leaves an empty piece, which always matches, and nothing ties the pattern to
    // the message's end. For "ROW # DO NOT", "ROW 3 DO NOT" matches: head "ROW " sets at to 4,
    // then " DO NOT" is found at 5.
    size_t found = message.find(piece, at);
    if (found == std::string_view::npos) return false;
    at = found + piece.size();
  }
  return true;
}

const CheckRow* check_of_message(std::string_view message) {
  // Null slots are skipped, so unused messages never match.
  for (const CheckRow& c : kChecks)
    for (const char* m : c.messages)
      if (m != nullptr && message_matches(message, m)) return &c;
  return nullptr;
}
