#include "io/messages.h"

#include <iterator>

namespace {

using E = MessageEffect;

// Every message of a problem's report. A message that ends the problem ends
// it at once: the first such message of a problem decides its outcome (the
// " NO SOLUTION POSSIBLE" that follows a missing second card does not).
const MessageKind kMessages[] = {
    // Reading the cards: order, values, counts.
    {"FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN ONE", E::rejects},
    {"SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"FOURTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"FIFTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"SIXTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"SEVENTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"EIGHTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", E::rejects},
    {"SPAN LENGTH EQUALS ZERO", E::rejects},
    {"THE NUMBER OF STRANDS SPECIFIED TO DEBOND AND DRAPE IN A ROW EXCEED THE TOTAL NUMBER OF "
     "STRANDS IN THAT ROW",
     E::rejects},
    {"NUMBER OF P-LOADS GREATER THAN 20", E::rejects},
    {"INITIAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME", E::rejects},
    {"FINAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME", E::rejects},
    {"NUMBER OF STRANDS ALLOWED (#) AT ROW # IS EXCEEDED BY THAT INPUTTED BY USER", E::carries_on},
    // Count checks.
    {"THE HOLD DOWN POINT IS NOT A MULTIPLE OF .O5", E::rejects},
    {"THE NUMBER OF STRANDS IN ROW # IS EXCEEDED BY THE SPECIFIED NUMBER OF STRANDS TO BE "
     "DEBONDED AND DRAPED",
     E::rejects},
    {"THE FIRST SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW # IS NOT A MULTIPLE OF .05",
     E::rejects},
    {"THE SECOND SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW # IS NOT A MULTIPLE OF .05",
     E::rejects},
    // Set-up: section properties, maximum raise, allowable compressions.
    {"DB OR WS EQUALS ZERO", E::rejects},
    {"WT IS LESS THAN WS", E::rejects},
    {"THE MAX RAISE IS MORE THAN HEIGHT OF THE BEAM MINUS THE TOP CLEARANCE", E::rejects},
    {"FCI EQUALS ZERO", E::rejects},
    {"FC EQUALS ZERO", E::rejects},
    // Strand count and design.
    {"NO SOLUTION POSSIBLE", E::no_solution},
    {"NOT ENOUGH STRANDS DRAPED-NO DESIGN POSSIBLE", E::no_solution},
    {"NOT ENOUGH STRANDS DEBONDED- NO DESIGN POSSIBLE", E::no_solution},
    {"FCM IS EQUAL TO ZERO", E::abandons},
    {"TCL OR BCL OR SPAC EQUALS ZERO", E::abandons},
    {"FINAL TRANSFER LENGTH IS TO LONG", E::abandons},
    {"INITIAL TRANSFER LENGTH IS TO LONG", E::abandons},
    {"USING THE DATA PROVIDED DEBONDING ALONE WILL NOT WORK, SO", E::carries_on},
    {"DEVELOPMENT LENGTH TO MUCH", E::carries_on},
    // Pattern analysis.
    {"FINAL TRANSFER LENGTH TO LONG", E::abandons},
    {"INITIAL TRANSFER LENGTH TO LONG", E::abandons},
    {"DEVELOPMENT LENGTH TO LONG", E::abandons},
    {"DEBONDED STRANDS IN ROW # DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING FINAL "
     "TRANSFER LENGTH",
     E::carries_on},
    {"DEBONDED STRANDS IN ROW # DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING DEVELOPMENT "
     "LENGTH",
     E::carries_on},
    {"DEBONDED STRANDS IN ROW # DO NOT FULLY DEVELOPE AT CENTER SPAN WHEN CONSIDERING INITIAL "
     "TRANSFER LENGTH",
     E::carries_on},
    {"*****ANALYSIS DID NOT WORK SINCE ECCENTRICITY REQUIREMENTS AT #L WERE NOT MET",
     E::carries_on},
    // Results of an analysis.
    {"**** ULTIMATE MOMENT FURNISHED IS LESS THAN ULTIMATE MOMENT REQUIRED SOMEWHERE ALONG THE "
     "BEAM",
     E::carries_on},
    {"**** ULTIMATE MOMENT FURNISHED IS LESS THAN 1.2*CRACKING MOMENT AT CENTER OF BEAM",
     E::carries_on},
};

}  // namespace

const MessageKind* find_message(std::string_view literal) {
  // A layout's text holds at most one message; the longest match wins so
  // that no message is mistaken for a shorter one inside it.
  const MessageKind* best = nullptr;
  size_t best_len = 0;
  for (const MessageKind& m : kMessages) {
    std::string_view text(m.text);
    if (text.size() > best_len && literal.find(text) != std::string_view::npos) {
      best = &m;
      best_len = text.size();
    }
  }
  return best;
}

const MessageKind* message_table_begin() { return std::begin(kMessages); }
const MessageKind* message_table_end() { return std::end(kMessages); }
