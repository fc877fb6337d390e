/*
 * Reads the nine cards of one problem in a fixed order, checking and echoing each before the next
 * is read, so the first failing step ends the problem with its status set and its message printed.
 * Every card goes through read_card, which uses the field table to bind the card's fields into the
 * deck and, when an as-read copy is wanted, copies the raw values there before any default is
 * applied. keep_echo then saves the deck at each echo. Defaults and derived values are set between
 * reads, and some need values from earlier cards, so the cards and steps must keep their order.
 */
#include "deck/sdata.h"

#include <cmath>
#include <cstring>

#include "deck/beamtab.h"
#include "deck/fields.h"
#include "deck/status.h"
#include "io/power.h"

namespace {

// Rejects the problem: one message record, status 1.
bool reject(Report& report, const Layout& message, int& STATUS) {
  report.write(message);
  STATUS = READ_REJECTED;
  return false;
}

// Copies the values the card just put into `deck` to the same members of
// the as-read copy, before any default replaces them; a card out of order
// (another id) is not taken as read.
void keep_as_read(const TargetList& t, const Deck& deck, DeckAsRead* as_read, const char* id) {
  // Values are kept only when a copy is wanted and the card carried the expected id; a misplaced
  // card still fills the deck, and `cards` keeps naming the last card that was in its place.
  if (as_read == nullptr || !(deck.CARDID == Word(id))) return;
  const auto* from = reinterpret_cast<const unsigned char*>(&deck);
  auto* to = reinterpret_cast<unsigned char*>(&as_read->values);
  for (int k = 0; k < t.size(); ++k) {
    const Target& target = t.data()[k];
    // One element is copied per target, sized by its kind: an int, a float, or a Word for every
    // other kind.
    const size_t size = target.kind == Target::Int    ? sizeof(int)
                        : target.kind == Target::Real ? sizeof(float)
                                                      : sizeof(Word);
    // Each target points inside `deck`, its head included, so this byte offset addresses the same
    // member in `as_read->values`, which is also a Deck.
    const size_t offset = static_cast<size_t>(static_cast<const unsigned char*>(target.ptr) - from);
    std::memcpy(to + offset, from + offset, size);
  }
  // The id digit maps to the problem's card count: "1" gives 2 and "8" gives 9, with the first
  // card as 1.
  as_read->cards = id[0] - '0' + 1;
}

// Keeps the deck as it stands at the echo of card `card` (2 to 9, the
// problem's cards counted from its first).
void keep_echo(const Deck& deck, DeckAsRead* as_read, int card) {
  if (as_read == nullptr) return;
  // Cards 2 to 9 use echo[0] to echo[7] and set bits 2 to 9 of `echoed`.
  as_read->echo[card - 2] = deck;
  as_read->echoed |= 1u << card;
}

// Reads the next card as card `id` of the field table.
void read_card(DeckReader& cards, Deck& deck, DeckAsRead* as_read, const char* id,
               int repeats = -1) {
  const CardSpec& card = card_spec(id);
  // `repeats` caps the array elements bound; the targets point into deck.head and the deck.
  const TargetList t = card_targets(card, deck.head, &deck, repeats);
  cards.read(card.layout, id, t);
  // This runs after the read and before the caller applies any default, so only raw card values
  // are copied.
  keep_as_read(t, deck, as_read, id);
}

// CARDID holds the column-1 id of the card just read, so each caller tests it right after the
// read.
bool has_id(const Deck& deck, const char* id) { return deck.CARDID == Word(id); }

void print_banner(const RunStamp& stamp, const Deck& deck, Report& report, bool later) {
  static const Layout kFirst(
      R"L("0", 9A1, 33X, "KESTRAN DEPARTMENT OF TRANSPORTATION", 33X, "PROB. NO. ", A4, /, " ", 8A1, 21X, "VORBELT", 55X, /, " ", 33X, "THE ANALYSIS OR DESIGN OF SIMPLE SPAN PRESTRESSED BEAMS", /, 50X, "REVISED:  JUNE 26, 2008")L");
  static const Layout kLater(
      R"L("1", 9A1, 33X, "KESTRAN DEPARTMENT OF TRANSPORTATION", 33X, "PROB. NO. ", A4, /, " ", 8A1, 21X, "VORBELT", 55X, /, " ", 33X, "THE ANALYSIS OR DESIGN OF SIMPLE SPAN PRESTRESSED BEAMS", /, 48X, "REVISED:  DECEMBER 13, 2007")L");
  static const Layout kTitle(R"L("0", 24X, 18A4)L");
  // `later` picks the second banner; the run date, problem number and run time fill its A fields.
  report.write(later ? kLater : kFirst, stamp.RUNDATE, deck.head.PROBNO, stamp.RUNTIME);
  report.write(kTitle, deck.head.TITLE);
}

// The first card (read here for the first problem only), banner and title.
bool first_card(const RunStamp& stamp, DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kNoAsterisk(
      R"L(" FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN ONE")L");
  // For later problems the forward scan has already put the first card into deck.head, which
  // INITIAL keeps, so the read is skipped.
  bool later = deck.head.CARDID == Word("*");
  if (!later) cards.read(first_card_layout(), "*", first_card_targets(deck.head));
  // The banner is printed before the checks, so a rejected problem still gets its heading.
  print_banner(stamp, deck, report, later);
  // The head is copied whatever the checks find, because the forward scan later overwrites it in
  // the deck.
  if (as_read != nullptr) as_read->values.head = deck.head;
  // A wrong column-1 id and a wrong deck code both reject with the same message.
  if (!(deck.head.CARDID == Word("*")) || !(deck.head.DECKCODE == Word("QZ7")))
    return reject(report, kNoAsterisk, STATUS);
  return true;
}

// Card "1": span, loading, concrete and stress limits.
bool span_card(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kSpanData(
      R"L("0", /, /, 48X, "SPAN DATA", /, /, 2X, " D/A   LL CLASS  LL SK.  LENGTH   DFM    DFV    DFD   WDLNC   WDLC   WSWK    F", "'", "C     F", "'", "CI    NPL    SIT     SFB     SFTE", /, "0", 3X, A1, 6X, A2, I2, 3X, 3I2, F9.3, 6F7.3, 2F8.3, 1X, I5, 2F8.3, 1X, F8.3)L");
  static const Layout kSecondCard(R"L(" SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kNoSolution(R"L(" NO SOLUTION POSSIBLE")L");
  static const Layout kSpanZero(R"L(" SPAN LENGTH EQUALS ZERO")L");
  read_card(cards, deck, as_read, "1");
  deck.FCM = deck.FCI;
  // A blank allowable tension SFTE becomes -0.2; losses_card may replace it again in design mode.
  if (deck.SFTE == 0.0f) deck.SFTE = -0.2f;
  // A digit in the D/A field is accepted as its letter: "0" as "D", "1" as "A".
  if (deck.DA == Word("0")) deck.DA = Word("D");
  if (deck.DA == Word("1")) deck.DA = Word("A");
  // Printed before the id is tested: a misplaced card is echoed as read.
  report.write(kSpanData, deck.DA, deck.LLCLASS, deck.LLNUM, deck.LLSK1, deck.LLSK2, deck.LLSK3,
               deck.LENGTH, deck.DFM, deck.DFV, deck.DFD, deck.WDLNC, deck.WDLC, deck.WSWK,
               deck.FC, deck.FCI, deck.NPL, deck.SIT, deck.SFB, deck.SFTE);
  // Card "1" is the problem's second card, so its echo is snapshot 2.
  keep_echo(deck, as_read, 2);
  // Any other D/A letter leaves ANALYSIS as inherited from the previous problem; it is set even
  // when the card turns out to be misplaced.
  if (deck.DA == Word("D")) deck.ANALYSIS = 0;
  if (deck.DA == Word("A")) deck.ANALYSIS = 1;
  if (!has_id(deck, "1")) {
    report.write(kSecondCard);
    return reject(report, kNoSolution, STATUS);
  }
  // The negated test rejects zero, negative and NaN lengths alike.
  if (!(deck.LENGTH > 0.0f)) return reject(report, kSpanZero, STATUS);
  return true;
}

// Card "2": beam and slab dimensions, moduli, stirrups.
bool beam_card(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kThirdCard(R"L(" THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  read_card(cards, deck, as_read, "2");
  if (deck.FSY == 0.0f) deck.FSY = 40.0f;
  if (!has_id(deck, "2")) return reject(report, kThirdCard, STATUS);
  // Any stirrup size other than 4 or 6, a blank included, becomes 5.
  if (deck.STRPSIZE != 4 && deck.STRPSIZE != 6) deck.STRPSIZE = 5;
  return true;
}

// Card "3": beam type and strands; the row heights and the strands allowed.
bool strand_card(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kFourthCard(R"L(" FOURTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kRowExceeded(
      R"L(" THE NUMBER OF STRANDS SPECIFIED TO DEBOND AND DRAPE IN A ROW EXCEED THE TOTAL NUMBER OF STRANDS IN THAT ROW")L");
  static const Layout kTooManyLoads(R"L(" NUMBER OF P-LOADS GREATER THAN 20")L");
  read_card(cards, deck, as_read, "3");
  if (!has_id(deck, "3")) return reject(report, kFourthCard, STATUS);
  if (deck.DIAM == 0.0f) deck.DIAM = 0.5f;
  // Only a positive TYPE calls BEAMDIMS.
  if (deck.TYPE > 0) BEAMDIMS(deck);
  if (deck.ASB == 0.0f) deck.ASB = 0.153f;
  if (deck.AST == 0.0f) deck.AST = 0.153f;
  if (deck.TCL == 0.0f) deck.TCL = 2.5f;
  if (deck.BCL == 0.0f) deck.BCL = 3.0f;
  if (deck.SPAC == 0.0f) deck.SPAC = 2.0f;
  // The debond and drape counts are not read yet (zero): this rejects a
  // negative strand count; COUNT compares with the real counts later.
  for (int k = 1; k <= NROWMAX; ++k)
    if (deck.NSROW(k) < deck.NDEB1(k) + deck.NDEB2(k) + deck.NDRAPE(k))
      return reject(report, kRowExceeded, STATUS);
  // Rows are spaced SPAC apart from BCL up, so the defaults 3.0 and 2.0 give heights 3, 5, 7 and
  // so on; the defaults must come first.
  deck.YROW(1) = deck.BCL;
  for (int k = 2; k <= NROWMAX; ++k) deck.YROW(k) = deck.YROW(k - 1) + deck.SPAC;
  // Called after the defaults and row heights above are set.
  ALLOWED(deck);
  // In design mode a card with every row count blank takes the allowed count of each row.
  if (deck.ANALYSIS == 0) {
    bool blank = true;
    for (int k = 1; k <= NROWMAX; ++k) blank = blank && deck.NSROW(k) == 0;
    if (blank)
      for (int k = 1; k <= NROWMAX; ++k) deck.NSROW(k) = deck.NALLOW(k);
  }
  if (deck.XDIST == 0.0f) deck.XDIST = 0.0001f;
  // Up to 20 loads are accepted; a negative NPL is not rejected here but load_cards reads it as no
  // loads.
  if (deck.NPL >= 21) return reject(report, kTooManyLoads, STATUS);
  return true;
}

// The BEAM DATA and STRAND DATA blocks and the rows holding more strands
// than they allow (printed, not rejected).
void print_beam_and_strands(Report& report, const Deck& deck, DeckAsRead* as_read) {
  static const Layout kBeamData(
      R"L("0", /, 45X, "BEAM DATA", /, /, 21X, "BEAM DIMENSIONS", 22X, " *   COMPOSITE SLAB     * (E X 1,000,000)   *  STIRRUP    DECK", /, " ", "  WT      HT     FT     WS     HB     WB      FB     DB   *   WF      TF     DF  *  E BEAM   E SLAB  *    SIZE     PANEL ", "   FSY", /, " ", F6.2, 4F7.2, F8.2, F7.2, F8.2, F9.2, F8.3, F7.3, F8.2, F9.2, 10X, I1, 8X, I1, 6X, F3.0)L");
  static const Layout kStrandData(
      R"L("0", /, /, 47X, "STRAND DATA", /, /, " TYPE  NST  XDIST    ACTUAL NO. OR MAX. NO. OF STRANDS PER ROW                       ASB      AST    DIAM    TCL   BCL    SPAC.", /, " ", I2, I6, F8.4, 3X, 20I3, F9.4, F9.4, F7.3, 3X, F5.2, F6.2, F7.2)L");
  static const Layout kAllowedExceeded(
      R"L("0", "NUMBER OF STRANDS ALLOWED (", I2, ") AT ROW ", I2, " IS EXCEEDED BY THAT INPUTTED BY USER")L");
  report.write(kBeamData, deck.WT, deck.HT, deck.FT, deck.WS, deck.HB, deck.WB, deck.FB, deck.DB,
               deck.WF, deck.TF, deck.DF, deck.EBEAM, deck.ESLAB, deck.STRPSIZE, deck.PANEL,
               deck.FSY);
  // Snapshots 3 and 4 are taken here, after card "4" has been read, so they include its moduli
  // defaults.
  keep_echo(deck, as_read, 3);
  report.write(kStrandData, deck.TYPE, deck.NST, deck.XDIST, deck.NSROW, deck.ASB, deck.AST,
               deck.DIAM, deck.TCL, deck.BCL, deck.SPAC);
  keep_echo(deck, as_read, 4);
  // A row over its allowed count is only reported; the problem goes on.
  for (int k = 1; k <= NROWMAX; ++k)
    if (deck.NSROW(k) > deck.NALLOW(k)) report.write(kAllowedExceeded, deck.NALLOW(k), k);
}

// Card "4": prestressing steel, losses, unit weight, lengths.
bool losses_card(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kFifthCard(R"L(" FIFTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kLosses(
      R"L("0", /, ",", "RBFPU   BFPU   IBLOSS  FBLOSS   RTFPU   TFPU   ITLOSS  FTLOSS   WTC   LOW LAX   ITLENGTH   FTLENGTH   DLENGTH", /, ",", 1X, F3.2, 2X, F7.2, 1X, F6.2, 2X, F6.2, 5X, F3.2, 2X, F7.2, 1X, F6.2, 2X, F6.2, 3X, F4.3, 6X, I1, 8X, F5.2, 6X, F5.2, 5X, F5.2)L");
  static const Layout kInitialLosses(
      R"L(" INITIAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME")L");
  static const Layout kFinalLosses(
      R"L(" FINAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME")L");
  read_card(cards, deck, as_read, "4");
  // In design mode a blank ITLENGTH overrides card "1"'s SFTE, whether read or defaulted.
  if (deck.ANALYSIS == 0 && deck.ITLENGTH == 0.0f) deck.SFTE = -0.001f;
  // WTC and FC are scaled by 1000 before the formula: the 0.15 default with FC 5 gives EBEAM 33 ×
  // 150^1.5 × sqrt(5000) / 1e6 ≈ 4.287.
  if (deck.WTC == 0.0f) deck.WTC = 0.15f;
  // Moduli in millions of psi: 33 w^1.5 sqrt(f'c), w in pcf and f'c in psi;
  // the slab is taken as 3000 psi concrete.
  if (deck.EBEAM == 0.0f)
    deck.EBEAM = 33.0f * POWF(1000.0f * deck.WTC, 1.5f) * POWF(1000.0f * deck.FC, 0.5f) /
                 1000000.0f;
  if (deck.ESLAB == 0.0f)
    deck.ESLAB = 33.0f * POWF(1000.0f * deck.WTC, 1.5f) * 54.772255f / 1000000.0f;
  // The beam and strand blocks are printed only now, before card "4"'s id test, so they show the
  // moduli computed from its WTC.
  print_beam_and_strands(report, deck, as_read);
  if (!has_id(deck, "4")) return reject(report, kFifthCard, STATUS);
  // With LOWLAX 0 a blank ratio becomes 0.70 and with LOWLAX 1 it becomes 0.75; any other LOWLAX
  // leaves a blank ratio at zero.
  if (deck.RBFPU == 0.0f && deck.LOWLAX == 0) deck.RBFPU = 0.70f;
  if (deck.BFPU == 0.0f) deck.BFPU = 270.0f;
  if (deck.RTFPU == 0.0f && deck.LOWLAX == 0) deck.RTFPU = 0.70f;
  if (deck.TFPU == 0.0f) deck.TFPU = 270.0f;
  if (deck.LOWLAX == 1 && deck.RBFPU == 0.0f) deck.RBFPU = 0.75f;
  if (deck.LOWLAX == 1 && deck.RTFPU == 0.0f) deck.RTFPU = 0.75f;
  report.write(kLosses, deck.RBFPU, deck.BFPU, deck.IBLOSS, deck.FBLOSS, deck.RTFPU, deck.TFPU,
               deck.ITLOSS, deck.FTLOSS, deck.WTC, deck.LOWLAX, deck.ITLENGTH, deck.FTLENGTH,
               deck.DLENGTH);
  keep_echo(deck, as_read, 5);
  // Top and bottom strands lose alike: a differing loss ends the problem
  // with status 2.
  if (deck.NST != 0 && deck.IBLOSS != deck.ITLOSS) {
    // Checked only when NST is nonzero.
    report.write(kInitialLosses);
    STATUS = READ_LOSSES_DIFFER;
    return false;
  }
  if (deck.NST != 0 && deck.FBLOSS != deck.FTLOSS) {
    report.write(kFinalLosses);
    STATUS = READ_LOSSES_DIFFER;
    return false;
  }
  // Additional (time-dependent) loss in percent of the stress after the
  // initial loss.
  if (deck.FBLOSS != 0.0f) deck.ADDBLOSS = (deck.FBLOSS - deck.IBLOSS) / (1.0f - deck.IBLOSS / 100.0f);
  if (deck.FTLOSS != 0.0f) deck.ADDTLOSS = (deck.FTLOSS - deck.ITLOSS) / (1.0f - deck.ITLOSS / 100.0f);
  return true;
}

// Cards "5" and "6": the two debond selections.
bool debond_cards(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kSixthCard(R"L(" SIXTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kDebondData(
      R"L("0", /, /, 40X, "DEBONDING DATA", /, /, " DEBOND    ACT. # AND LENGTH OR MAX. # AND LENGTH OF STRANDS DEBONDED PER ROW", /, /, ",", 2X, I2, 2X, 20(I2, 1X, F3.2))L");
  static const Layout kSeventhCard(R"L(" SEVENTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kDebond2(R"L(/, ",", 6X, 20(I2, 1X, F3.2))L");
  read_card(cards, deck, as_read, "5");
  // Unlike card "1", cards "5" and "6" are tested before their echo, so a misplaced card is never
  // echoed.
  if (!has_id(deck, "5")) return reject(report, kSixthCard, STATUS);
  // NDEB1 and DEBLEN1 print as count-and-length pairs, one per row.
  report.write(kDebondData, deck.DEBOND, pairs(deck.NDEB1, deck.DEBLEN1));
  keep_echo(deck, as_read, 6);
  read_card(cards, deck, as_read, "6");
  if (!has_id(deck, "6")) return reject(report, kSeventhCard, STATUS);
  report.write(kDebond2, pairs(deck.NDEB2, deck.DEBLEN2));
  // The two debond cards give snapshots 6 and 7.
  keep_echo(deck, as_read, 7);
  return true;
}

// Card "7": draping.
bool drape_card(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kDrapeData(
      R"L("0", /, /, 40X, "DRAPE DATA", /, /, " DRAPED  MAX RAISE   ", " HOLD DOWN PT.   ACT. # OR MAX. # OF STRANDS DRAPED PER ROW", /, ",", 1X, I2, 7X, F5.2, 9X, F3.2, 9X, 20(I2, 2X))L");
  static const Layout kEighthCard(R"L(" EIGHTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  read_card(cards, deck, as_read, "7");
  // Card "7" is echoed before its id test and before DRAPED's default, so the echo shows the value
  // as read.
  report.write(kDrapeData, deck.DRAPED, deck.MAXRAISE, deck.HOLDDOWN, deck.NDRAPE);
  keep_echo(deck, as_read, 8);
  // Neither debonding nor draping chosen: the strands are draped.
  if (deck.DEBOND == 0 && deck.DRAPED == 0) deck.DRAPED = 1;
  if (!has_id(deck, "7")) return reject(report, kEighthCard, STATUS);
  return true;
}

// Card "8" and its continuations: the NPL concentrated loads.
bool load_cards(DeckReader& cards, Report& report, Deck& deck,
    DeckAsRead* as_read, int& STATUS) {
  static const Layout kPLoads(
      R"L("0", /, /, " ", 41X, "P-LOADS", /, /, " ", "  XP1       P1      XP2       P2      XP3       P3      XP4       P4      XP5       P5", (/, " ", F7.3, 9F9.3))L");
  static const Layout kNinthCard(R"L(" NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  // A zero or negative NPL reads and prints no load elements; otherwise NPL caps both.
  int loads = deck.NPL > 0 ? deck.NPL : 0;
  read_card(cards, deck, as_read, "8", loads);
  // Printed before the id test, like card "7".
  report.write(kPLoads, pairs(deck.XP, deck.P, loads));
  keep_echo(deck, as_read, 9);
  if (!has_id(deck, "8")) return reject(report, kNinthCard, STATUS);
  return true;
}

}  // namespace

// The first card's layout comes from the field table's "*" entry.
const Layout& first_card_layout() { return card_spec("*").layout; }

TargetList first_card_targets(FirstCard& head) {
  // No deck is passed, because the first card's fields are all FirstCard members.
  return card_targets(card_spec("*"), head, nullptr);
}

void SDATA(const RunStamp& stamp, DeckReader& cards, Report& report, Deck& deck,
           int& STATUS, DeckAsRead* as_read) {
  // Reset first, so a problem read to the end leaves READ_OK; each failing step writes its own
  // status.
  STATUS = READ_OK;
  if (!first_card(stamp, cards, report, deck, as_read, STATUS)) return;
  if (!span_card(cards, report, deck, as_read, STATUS)) return;
  if (!beam_card(cards, report, deck, as_read, STATUS)) return;
  if (!strand_card(cards, report, deck, as_read, STATUS)) return;
  if (!losses_card(cards, report, deck, as_read, STATUS)) return;
  if (!debond_cards(cards, report, deck, as_read, STATUS)) return;
  if (!drape_card(cards, report, deck, as_read, STATUS)) return;
  // Its result is not needed, since no step follows.
  load_cards(cards, report, deck, as_read, STATUS);
}
