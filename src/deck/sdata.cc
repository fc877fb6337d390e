#include "deck/sdata.h"

#include <cmath>
#include <cstring>

#include "deck/beamtab.h"

namespace {

// Rejects the problem: one message record, status 1.
void reject(Report& report, const Layout& message, int& STATUS) {
  report.write(message);
  STATUS = 1;
}

void print_banner(const RunStamp& stamp, const Deck& deck, Report& report, bool later) {
  static const Layout kFirst(
      R"L("0", 9A1, 33X, "KESTRAN DEPARTMENT OF TRANSPORTATION", 33X, "PROB. NO. ", A4, /, " ", 8A1, 21X, "VORBELT", 55X, /, " ", 33X, "THE ANALYSIS OR DESIGN OF SIMPLE SPAN PRESTRESSED BEAMS", /, 50X, "REVISED:  JUNE 26, 2008")L");
  static const Layout kLater(
      R"L("1", 9A1, 33X, "KESTRAN DEPARTMENT OF TRANSPORTATION", 33X, "PROB. NO. ", A4, /, " ", 8A1, 21X, "VORBELT", 55X, /, " ", 33X, "THE ANALYSIS OR DESIGN OF SIMPLE SPAN PRESTRESSED BEAMS", /, 48X, "REVISED:  DECEMBER 13, 2007")L");
  static const Layout kTitle(R"L("0", 24X, 18A4)L");
  report.write(later ? kLater : kFirst, stamp.RUNDATE, deck.head.PROBNO, stamp.RUNTIME);
  report.write(kTitle, deck.head.TITLE);
}

// Copies the values card `card` just put into `deck` to the same members of
// the as-read copy, before any default replaces them; a card out of order
// (another id) is not taken as read.
void keep_as_read(const TargetList& t, const Deck& deck, DeckAsRead* as_read, int card) {
  if (as_read == nullptr || !(deck.CARDID == Word(static_cast<char>('0' + card - 1)))) return;
  const auto* from = reinterpret_cast<const unsigned char*>(&deck);
  auto* to = reinterpret_cast<unsigned char*>(&as_read->values);
  for (int k = 0; k < t.size(); ++k) {
    const Target& target = t.data()[k];
    const size_t size = target.kind == Target::Int    ? sizeof(int)
                        : target.kind == Target::Real ? sizeof(float)
                                                      : sizeof(Word);
    const size_t offset = static_cast<const unsigned char*>(target.ptr) - from;
    std::memcpy(to + offset, from + offset, size);
  }
  as_read->cards = card;
}

// Keeps the deck as it stands at the echo of card `card`.
void keep_echo(const Deck& deck, DeckAsRead* as_read, int card) {
  if (as_read == nullptr) return;
  as_read->echo[card - 2] = deck;
  as_read->echoed |= 1u << card;
}

}  // namespace

const Layout& first_card_layout() {
  static const Layout kCard1("A1,A3,19A4");
  return kCard1;
}

TargetList first_card_targets(FirstCard& head) {
  TargetList t;
  t("CARDID", head.CARDID)("DECKCODE", head.DECKCODE)("PROBNO", head.PROBNO)("TITLE", head.TITLE);
  return t;
}

void SDATA(const RunStamp& stamp, DeckReader& cards, Report& report, Deck& deck, Section& sec,
           int& STATUS, DeckAsRead* as_read) {
  static const Layout kNoAsterisk(
      R"L(" FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN ONE")L");
  static const Layout kCard2("A1,A1,A2,I2,3I1,F6.3,6F4.3,2F5.3,5X,I2,3F4.3");
  static const Layout kSpanData(
      R"L("0", /, /, 48X, "SPAN DATA", /, /, 2X, " D/A   LL CLASS  LL SK.  LENGTH   DFM    DFV    DFD   WDLNC   WDLC   WSWK    F", "'", "C     F", "'", "CI    NPL    SIT     SFB     SFTE", /, "0", 3X, A1, 6X, A2, I2, 3X, 3I2, F9.3, 6F7.3, 2F8.3, 1X, I5, 2F8.3, 1X, F8.3)L");
  static const Layout kSecondCard(R"L(" SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kNoSolution(R"L(" NO SOLUTION POSSIBLE")L");
  static const Layout kSpanZero(R"L(" SPAN LENGTH EQUALS ZERO")L");
  static const Layout kCard3("A1,F5.2,4F4.2,F5.2,F4.2,2F5.2,F5.3,F4.3,2F3.2,1X,I1,1X,I1,F2.0");
  static const Layout kThirdCard(R"L(" THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kCard4("A1,I1,I2,F4.3,20I2,F4.4,F4.4,F4.3,3F3.2");
  static const Layout kFourthCard(R"L(" FOURTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kRowExceeded(
      R"L(" THE NUMBER OF STRANDS SPECIFIED TO DEBOND AND DRAPE IN A ROW EXCEED THE TOTAL NUMBER OF STRANDS IN THAT ROW")L");
  static const Layout kTooManyLoads(R"L(" NUMBER OF P-LOADS GREATER THAN 20")L");
  static const Layout kCard5("A1,F3.2,F5.2,2F4.2,F3.2,F5.2,2F4.2,F4.3,I1,3F4.2");
  static const Layout kBeamData(
      R"L("0", /, 45X, "BEAM DATA", /, /, 21X, "BEAM DIMENSIONS", 22X, " *   COMPOSITE SLAB     * (E X 1,000,000)   *  STIRRUP    DECK", /, " ", "  WT      HT     FT     WS     HB     WB      FB     DB   *   WF      TF     DF  *  E BEAM   E SLAB  *    SIZE     PANEL ", "   FSY", /, " ", F6.2, 4F7.2, F8.2, F7.2, F8.2, F9.2, F8.3, F7.3, F8.2, F9.2, 10X, I1, 8X, I1, 6X, F3.0)L");
  static const Layout kStrandData(
      R"L("0", /, /, 47X, "STRAND DATA", /, /, " TYPE  NST  XDIST    ACTUAL NO. OR MAX. NO. OF STRANDS PER ROW                       ASB      AST    DIAM    TCL   BCL    SPAC.", /, " ", I2, I6, F8.4, 3X, 20I3, F9.4, F9.4, F7.3, 3X, F5.2, F6.2, F7.2)L");
  static const Layout kAllowedExceeded(
      R"L("0", "NUMBER OF STRANDS ALLOWED (", I2, ") AT ROW ", I2, " IS EXCEEDED BY THAT INPUTTED BY USER")L");
  static const Layout kFifthCard(R"L(" FIFTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kLosses(
      R"L("0", /, ",", "RBFPU   BFPU   IBLOSS  FBLOSS   RTFPU   TFPU   ITLOSS  FTLOSS   WTC   LOW LAX   ITLENGTH   FTLENGTH   DLENGTH", /, ",", 1X, F3.2, 2X, F7.2, 1X, F6.2, 2X, F6.2, 5X, F3.2, 2X, F7.2, 1X, F6.2, 2X, F6.2, 3X, F4.3, 6X, I1, 8X, F5.2, 6X, F5.2, 5X, F5.2)L");
  static const Layout kInitialLosses(
      R"L(" INITIAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME")L");
  static const Layout kFinalLosses(
      R"L(" FINAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME")L");
  static const Layout kCard6("A1,I1,20(I2,F2.2)");
  static const Layout kSixthCard(R"L(" SIXTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kDebondData(
      R"L("0", /, /, 40X, "DEBONDING DATA", /, /, " DEBOND    ACT. # AND LENGTH OR MAX. # AND LENGTH OF STRANDS DEBONDED PER ROW", /, /, ",", 2X, I2, 2X, 20(I2, 1X, F3.2))L");
  static const Layout kCard7("A1,20(I2,F2.2)");
  static const Layout kSeventhCard(R"L(" SEVENTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kDebond2(R"L(/, ",", 6X, 20(I2, 1X, F3.2))L");
  static const Layout kCard8("A1,I1,F4.2,F2.2,20I2");
  static const Layout kDrapeData(
      R"L("0", /, /, 40X, "DRAPE DATA", /, /, " DRAPED  MAX RAISE   ", " HOLD DOWN PT.   ACT. # OR MAX. # OF STRANDS DRAPED PER ROW", /, ",", 1X, I2, 7X, F5.2, 9X, F3.2, 9X, 20(I2, 2X))L");
  static const Layout kEighthCard(R"L(" EIGHTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");
  static const Layout kCard9("A1,5(F6.3,F5.3)");
  static const Layout kPLoads(
      R"L("0", /, /, " ", 41X, "P-LOADS", /, /, " ", "  XP1       P1      XP2       P2      XP3       P3      XP4       P4      XP5       P5", (/, " ", F7.3, 9F9.3))L");
  static const Layout kNinthCard(R"L(" NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER")L");

  // 1-3. Banner, title and the first card.
  STATUS = 0;
  bool later = deck.head.CARDID == Word("*");
  if (!later) cards.read(first_card_layout(), "*", first_card_targets(deck.head));
  print_banner(stamp, deck, report, later);
  if (as_read != nullptr) as_read->values.head = deck.head;
  if (!(deck.head.CARDID == Word("*")) || !(deck.head.DECKCODE == Word("QZ7")))
    return reject(report, kNoAsterisk, STATUS);

  // 4-8. Card 2: span, loading, concrete and stress limits.
  {
    TargetList t;
    t("CARDID", deck.CARDID)("DA", deck.DA)("LLCLASS", deck.LLCLASS)("LLNUM", deck.LLNUM);
    t("LLSK1", deck.LLSK1)("LLSK2", deck.LLSK2)("LLSK3", deck.LLSK3)("LENGTH", deck.LENGTH);
    t("DFM", deck.DFM)("DFV", deck.DFV)("DFD", deck.DFD)("WDLNC", deck.WDLNC)("WDLC", deck.WDLC);
    t("WSWK", deck.WSWK)("FC", deck.FC)("FCI", deck.FCI)("NPL", deck.NPL)("SIT", deck.SIT);
    t("SFB", deck.SFB)("SFTE", deck.SFTE);
    cards.read(kCard2, "1", t);
    keep_as_read(t, deck, as_read, 2);
  }
  deck.FCM = deck.FCI;
  if (deck.SFTE == 0.0f) deck.SFTE = -0.2f;
  if (deck.DA == Word("0")) deck.DA = Word("D");
  if (deck.DA == Word("1")) deck.DA = Word("A");
  report.write(kSpanData, deck.DA, deck.LLCLASS, deck.LLNUM, deck.LLSK1, deck.LLSK2, deck.LLSK3,
               deck.LENGTH, deck.DFM, deck.DFV, deck.DFD, deck.WDLNC, deck.WDLC, deck.WSWK,
               deck.FC, deck.FCI, deck.NPL, deck.SIT, deck.SFB, deck.SFTE);
  keep_echo(deck, as_read, 2);
  if (deck.DA == Word("D")) deck.ANALYSIS = 0;
  if (deck.DA == Word("A")) deck.ANALYSIS = 1;
  if (!(deck.CARDID == Word("1"))) {
    report.write(kSecondCard);
    return reject(report, kNoSolution, STATUS);
  }
  if (!(deck.LENGTH > 0.0f)) return reject(report, kSpanZero, STATUS);

  // 9-10. Card 3: beam and slab dimensions, moduli, stirrups.
  {
    TargetList t;
    t("CARDID", deck.CARDID)("WT", deck.WT)("HT", deck.HT)("FT", deck.FT)("WS", deck.WS);
    t("HB", deck.HB)("WB", deck.WB)("FB", deck.FB)("DB", deck.DB)("WF", deck.WF)("TF", deck.TF);
    t("DF", deck.DF)("EBEAM", deck.EBEAM)("ESLAB", deck.ESLAB)("STRPSIZE", deck.STRPSIZE);
    t("PANEL", deck.PANEL)("FSY", deck.FSY);
    cards.read(kCard3, "2", t);
    keep_as_read(t, deck, as_read, 3);
  }
  if (deck.FSY == 0.0f) deck.FSY = 40.0f;
  if (!(deck.CARDID == Word("2"))) return reject(report, kThirdCard, STATUS);
  if (deck.STRPSIZE != 4 && deck.STRPSIZE != 6) deck.STRPSIZE = 5;

  // 11-18. Card 4: beam type and strands.
  {
    TargetList t;
    t("CARDID", deck.CARDID)("TYPE", deck.TYPE)("NST", deck.NST)("XDIST", deck.XDIST);
    t("NSROW", deck.NSROW)("ASB", deck.ASB)("AST", deck.AST)("DIAM", deck.DIAM);
    t("TCL", deck.TCL)("BCL", deck.BCL)("SPAC", deck.SPAC);
    cards.read(kCard4, "3", t);
    keep_as_read(t, deck, as_read, 4);
  }
  if (!(deck.CARDID == Word("3"))) return reject(report, kFourthCard, STATUS);
  if (deck.DIAM == 0.0f) deck.DIAM = 0.5f;
  if (deck.TYPE > 0) BEAMSHAPE(deck, sec);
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
  deck.YROW(1) = deck.BCL;
  for (int k = 2; k <= NROWMAX; ++k) deck.YROW(k) = deck.YROW(k - 1) + deck.SPAC;
  ALLOWED(deck);
  if (deck.ANALYSIS == 0) {
    bool blank = true;
    for (int k = 1; k <= NROWMAX; ++k) blank = blank && deck.NSROW(k) == 0;
    if (blank)
      for (int k = 1; k <= NROWMAX; ++k) deck.NSROW(k) = deck.NALLOW(k);
  }
  if (deck.XDIST == 0.0f) deck.XDIST = 0.0001f;
  if (deck.NPL >= 21) return reject(report, kTooManyLoads, STATUS);

  // 19-26. Card 5: prestressing steel, losses, unit weight, lengths.
  {
    TargetList t;
    t("CARDID", deck.CARDID)("RBFPU", deck.RBFPU)("BFPU", deck.BFPU)("IBLOSS", deck.IBLOSS);
    t("FBLOSS", deck.FBLOSS)("RTFPU", deck.RTFPU)("TFPU", deck.TFPU)("ITLOSS", deck.ITLOSS);
    t("FTLOSS", deck.FTLOSS)("WTC", deck.WTC)("LOWLAX", deck.LOWLAX);
    t("ITLENGTH", deck.ITLENGTH)("FTLENGTH", deck.FTLENGTH)("DLENGTH", deck.DLENGTH);
    cards.read(kCard5, "4", t);
    keep_as_read(t, deck, as_read, 5);
  }
  if (deck.ANALYSIS == 0 && deck.ITLENGTH == 0.0f) deck.SFTE = -0.001f;
  if (deck.WTC == 0.0f) deck.WTC = 0.15f;
  // Moduli in millions of psi: 33 w^1.5 sqrt(f'c), w in pcf and f'c in psi;
  // the slab is taken as 3000 psi concrete.
  if (deck.EBEAM == 0.0f)
    deck.EBEAM = 33.0f * std::pow(1000.0f * deck.WTC, 1.5f) * std::pow(1000.0f * deck.FC, 0.5f) /
                 1000000.0f;
  if (deck.ESLAB == 0.0f)
    deck.ESLAB = 33.0f * std::pow(1000.0f * deck.WTC, 1.5f) * 54.772255f / 1000000.0f;
  report.write(kBeamData, deck.WT, deck.HT, deck.FT, deck.WS, deck.HB, deck.WB, deck.FB, deck.DB,
               deck.WF, deck.TF, deck.DF, deck.EBEAM, deck.ESLAB, deck.STRPSIZE, deck.PANEL,
               deck.FSY);
  keep_echo(deck, as_read, 3);
  report.write(kStrandData, deck.TYPE, deck.NST, deck.XDIST, deck.NSROW, deck.ASB, deck.AST,
               deck.DIAM, deck.TCL, deck.BCL, deck.SPAC);
  keep_echo(deck, as_read, 4);
  for (int k = 1; k <= NROWMAX; ++k)
    if (deck.NSROW(k) > deck.NALLOW(k)) report.write(kAllowedExceeded, deck.NALLOW(k), k);
  if (!(deck.CARDID == Word("4"))) return reject(report, kFifthCard, STATUS);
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
  if (deck.NST != 0 && deck.IBLOSS != deck.ITLOSS) {
    report.write(kInitialLosses);
    STATUS = 2;
    return;
  }
  if (deck.NST != 0 && deck.FBLOSS != deck.FTLOSS) {
    report.write(kFinalLosses);
    STATUS = 2;
    return;
  }
  // Additional (time-dependent) loss in percent of the stress after the
  // initial loss.
  if (deck.FBLOSS != 0.0f) deck.ADDBLOSS = (deck.FBLOSS - deck.IBLOSS) / (1.0f - deck.IBLOSS / 100.0f);
  if (deck.FTLOSS != 0.0f) deck.ADDTLOSS = (deck.FTLOSS - deck.ITLOSS) / (1.0f - deck.ITLOSS / 100.0f);

  // 27-28. Cards 6 and 7: the two debond selections.
  {
    TargetList t;
    t("CARDID", deck.CARDID)("DEBOND", deck.DEBOND);
    t.pairs("NDEB1", deck.NDEB1, "DEBLEN1", deck.DEBLEN1);
    cards.read(kCard6, "5", t);
    keep_as_read(t, deck, as_read, 6);
  }
  if (!(deck.CARDID == Word("5"))) return reject(report, kSixthCard, STATUS);
  report.write(kDebondData, deck.DEBOND, pairs(deck.NDEB1, deck.DEBLEN1));
  keep_echo(deck, as_read, 6);
  {
    TargetList t;
    t("CARDID", deck.CARDID);
    t.pairs("NDEB2", deck.NDEB2, "DEBLEN2", deck.DEBLEN2);
    cards.read(kCard7, "6", t);
    keep_as_read(t, deck, as_read, 7);
  }
  if (!(deck.CARDID == Word("6"))) return reject(report, kSeventhCard, STATUS);
  report.write(kDebond2, pairs(deck.NDEB2, deck.DEBLEN2));
  keep_echo(deck, as_read, 7);

  // 29. Card 8: draping.
  {
    TargetList t;
    t("CARDID", deck.CARDID)("DRAPED", deck.DRAPED)("MAXRAISE", deck.MAXRAISE);
    t("HOLDDOWN", deck.HOLDDOWN)("NDRAPE", deck.NDRAPE);
    cards.read(kCard8, "7", t);
    keep_as_read(t, deck, as_read, 8);
  }
  report.write(kDrapeData, deck.DRAPED, deck.MAXRAISE, deck.HOLDDOWN, deck.NDRAPE);
  keep_echo(deck, as_read, 8);
  if (deck.DEBOND == 0 && deck.DRAPED == 0) deck.DRAPED = 1;
  if (!(deck.CARDID == Word("7"))) return reject(report, kEighthCard, STATUS);

  // 30. Card 9 and its continuations: the concentrated loads.
  {
    TargetList t;
    t("CARDID", deck.CARDID);
    if (deck.NPL > 0) t.pairs("XP", deck.XP, "P", deck.P, deck.NPL);
    cards.read(kCard9, "8", t);
    keep_as_read(t, deck, as_read, 9);
  }
  report.write(kPLoads, pairs(deck.XP, deck.P, deck.NPL > 0 ? deck.NPL : 0));
  keep_echo(deck, as_read, 9);
  if (!(deck.CARDID == Word("8"))) return reject(report, kNinthCard, STATUS);
}
