// Reading card images through a layout: one line per case.
#include <vector>
#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "io/card.h"
#include "io/indexed.h"
#include "io/layout.h"
#include "io/run_stop.h"
#include "io/word.h"

namespace {

// `card` is one line of the deck.
float read_real(const char* layout, const char* card) {
  std::string text = std::string(card) + "\n";
  DeckReader deck(text, "t.dat");
  float x = -1.0f;
  TargetList t;
  t("X", x);
  deck.read(Layout(layout), "1", t);
  return x;
}

int read_int(const char* layout, const char* card) {
  std::string text = std::string(card) + "\n";
  DeckReader deck(text, "t.dat");
  int x = -1;
  TargetList t;
  t("X", x);
  deck.read(Layout(layout), "1", t);
  return x;
}

// The what() of the RunStop thrown while reading, or "" when none is thrown.
template <class F>
std::string stop_message(F&& f) {
  try {
    f();
  } catch (const RunStop& e) {
    return e.what();
  }
  return "";
}

struct RealCase {
  const char* layout;
  const char* card;
  float want;
};

TEST(CardRead, RealFields) {
  const RealCase cases[] = {
      {"F4.2", "1200", 12.0f},
      {"F4.2", "12.0", 12.0f},
      {"F4.2", "12.00", 12.0f},     // the fifth column is not part of the field
      {"F5.2", "12.00", 12.0f},
      {"F4.2", "1234", 12.34f},
      {"F4.2", "12  ", 0.12f},      // blanks are removed, not read as zeros
      {"F4.2", " 12 ", 0.12f},
      {"F4.2", "  12", 0.12f},
      {"F4.2", "1  2", 0.12f},
      {"F2.2", "15", 0.15f},
      {"F6.3", "1 5 0", 0.15f},
      {"F4.3", "-200", -0.2f},
      {"F4.3", " -.2", -0.2f},
      {"F5.2", "+1.25", 1.25f},
      {"F5.2", "-1.25", -1.25f},
      {"F4.2", " 1.5", 1.5f},
      {"F3.0", " 40", 40.0f},
      {"F2.0", "4", 4.0f},
      {"F6.3", "100000", 100.0f},
      {"F4.2", "    ", 0.0f},
      {"F4.2", "", 0.0f},            // empty line: blanks
      // exponents: E, D or a bare sign; implied decimals apply before them
      {"F5.2", "1.5E2", 150.0f},
      {"F5.2", "1.5D2", 150.0f},
      {"F5.2", "1.5+2", 150.0f},
      {"F5.2", "1.5-1", 0.15f},
      {"F5.2", "15E+1", 1.5f},
      {"F4.2", "15-1", 0.015f},
      {"F4.2", "1.E1", 10.0f},
      {"F6.2", "2 E -1", 0.002f},
  };
  for (const RealCase& c : cases)
    EXPECT_EQ(read_real(c.layout, c.card), c.want) << c.layout << " [" << c.card << "]";
}

struct IntCase {
  const char* layout;
  const char* card;
  int want;
};

TEST(CardRead, IntFields) {
  const IntCase cases[] = {
      {"I2", "  ", 0},
      {"I2", "", 0},
      {"I2", "7 ", 7},
      {"I2", " 7", 7},
      {"I2", "12", 12},
      {"I3", "1 5", 15},
      {"I2", "-5", -5},
      {"I3", " -5", -5},
      {"I3", "- 5", -5},
      {"I2", "+5", 5},
      {"I1", "9", 9},
  };
  for (const IntCase& c : cases)
    EXPECT_EQ(read_int(c.layout, c.card), c.want) << c.layout << " [" << c.card << "]";
}

struct BadCase {
  const char* layout;
  const char* card;
  const char* message;
};

TEST(CardRead, FieldThatIsNotANumberStopsTheRun) {
  const BadCase cases[] = {
      {"I2", "7x", R"(vorbelt: t.dat, line 1 (card "1", columns 1-2, X): "7x" is not a whole number)"},
      {"I3", "1.0", R"(vorbelt: t.dat, line 1 (card "1", columns 1-3, X): "1.0" is not a whole number)"},
      {"I3", "1-2", R"(vorbelt: t.dat, line 1 (card "1", columns 1-3, X): "1-2" is not a whole number)"},
      {"F5.2", "5x.00", R"(vorbelt: t.dat, line 1 (card "1", columns 1-5, X): "5x.00" is not a number)"},
      {"F5.2", "1.2.3", R"(vorbelt: t.dat, line 1 (card "1", columns 1-5, X): "1.2.3" is not a number)"},
      {"F4.2", "1E", R"(vorbelt: t.dat, line 1 (card "1", columns 1-4, X): "1E  " is not a number)"},
      {"F4.2", "E5", R"(vorbelt: t.dat, line 1 (card "1", columns 1-4, X): "E5  " is not a number)"},
      {"F4.2", "1+", R"(vorbelt: t.dat, line 1 (card "1", columns 1-4, X): "1+  " is not a number)"},
      {"F5.2", "1E99", R"(vorbelt: t.dat, line 1 (card "1", columns 1-5, X): "1E99 " is out of range)"},
  };
  for (const BadCase& c : cases) {
    std::string got = c.layout[0] == 'I' ? stop_message([&] { read_int(c.layout, c.card); })
                                          : stop_message([&] { read_real(c.layout, c.card); });
    EXPECT_EQ(got, c.message) << c.layout << " [" << c.card << "]";
  }
}

TEST(CardRead, DiagnosticNamesFileLineCardColumnsFieldAndText) {
  // Card 3 (id "2") on line 14 with a letter in the beam depth DB, columns 32-36.
  std::string deck_text;
  for (int k = 1; k <= 13; ++k) deck_text += "filler\n";
  deck_text += "2" + std::string(30, ' ') + "5x.00\n";
  DeckReader deck(deck_text, "deck.dat");
  for (int k = 1; k <= 13; ++k) ASSERT_TRUE(deck.next());

  Word id;
  float WT, HT, FT, WS, HB, WB, FB, DB, WF, TF, DF, EBEAM, ESLAB, FSY;
  int STRPSIZE, PANEL;
  TargetList t;
  t("CARDID", id)("WT", WT)("HT", HT)("FT", FT)("WS", WS)("HB", HB)("WB", WB)("FB", FB)("DB", DB);
  t("WF", WF)("TF", TF)("DF", DF)("EBEAM", EBEAM)("ESLAB", ESLAB)("STRPSIZE", STRPSIZE)("PANEL", PANEL)("FSY", FSY);
  static const Layout kCard3("A1,F5.2,4F4.2,F5.2,F4.2,2F5.2,F5.3,F4.3,2F3.2,1X,I1,1X,I1,F2.0");
  EXPECT_EQ(stop_message([&] { deck.read(kCard3, "2", t); }),
            R"(vorbelt: deck.dat, line 14 (card "2", columns 32-36, DB): "5x.00" is not a number)");
}

TEST(CardRead, DeckEndingWhereACardIsExpectedStopsTheRun) {
  DeckReader deck(std::string_view("1\n"), "deck.dat");
  Word id;
  TargetList t;
  t("CARDID", id);
  static const Layout kId("A1");
  deck.read(kId, "1", t);
  EXPECT_EQ(id, Word("1"));
  EXPECT_EQ(stop_message([&] { deck.read(kId, "2", t); }),
            R"(vorbelt: deck.dat: the deck ends after line 1 where card "2" was expected)");
}

TEST(CardRead, TextFieldsArePaddedWords) {
  // A 10-character line read with an 80-column layout.
  DeckReader deck(std::string_view("*QZ7 12 AB"), "t.dat");
  Word CARDID, DECKCODE, PROBNO;
  Indexed<Word, 18> TITLE;
  TITLE.fill(Word("xxxx"));
  TargetList t;
  t("CARDID", CARDID)("DECKCODE", DECKCODE)("PROBNO", PROBNO)("TITLE", TITLE);
  deck.read(Layout("A1,A3,19A4"), "*", t);
  EXPECT_EQ(CARDID.str(), "*   ");
  EXPECT_EQ(DECKCODE.str(), "QZ7 ");
  EXPECT_EQ(PROBNO.str(), " 12 ");
  EXPECT_EQ(TITLE(1).str(), "AB  ");
  for (int k = 2; k <= 18; ++k) EXPECT_EQ(TITLE(k).str(), "    ") << k;
}

TEST(CardRead, ShortLineGivesZerosForLaterFields) {
  // Card 4 (id "3"): the line ends at column 10, inside NSROW(1).
  DeckReader deck(std::string_view("3012 1.5 4"), "t.dat");
  Word CARDID;
  int TYPE = -1, NST = -1;
  float XDIST = -1, ASB = -1, AST = -1, DIAM = -1, TCL = -1, BCL = -1, SPAC = -1;
  Rows<int> NSROW;
  NSROW.fill(99);
  TargetList t;
  t("CARDID", CARDID)("TYPE", TYPE)("NST", NST)("XDIST", XDIST)("NSROW", NSROW);
  t("ASB", ASB)("AST", AST)("DIAM", DIAM)("TCL", TCL)("BCL", BCL)("SPAC", SPAC);
  deck.read(Layout("A1,I1,I2,F4.3,20I2,F4.4,F4.4,F4.3,3F3.2"), "3", t);
  EXPECT_EQ(CARDID, Word("3"));
  EXPECT_EQ(TYPE, 0);
  EXPECT_EQ(NST, 12);
  EXPECT_EQ(XDIST, 1.5f);
  EXPECT_EQ(NSROW(1), 4);
  for (int k = 2; k <= NROWMAX; ++k) EXPECT_EQ(NSROW(k), 0) << k;
  for (float x : {ASB, AST, DIAM, TCL, BCL, SPAC}) EXPECT_EQ(x, 0.0f);
}

// P-loads: five pairs after the id, further pairs on continuation cards
// starting in column 1.
static const char* const kPLoadLayout = "A1,5(F6.3,F5.3)";

TEST(CardRead, PLoadsContinueOnTheNextCard) {
  const char* text =
      "8  1500 2500  3.00 4.00  5.00 6.00  7.00 8.00  9.0010.00\n"
      " 11.0012.00 13.0014.00 15.0016.00 99.0099.00\n"
      "*QZ7\n";
  DeckReader deck(std::string_view(text), "deck.dat");
  Word CARDID;
  PLoads<float> XP, P;
  XP.fill(-1.0f);
  P.fill(-1.0f);
  TargetList t;
  t("CARDID", CARDID).pairs("XP", XP, "P", P, 8);
  deck.read(Layout(kPLoadLayout), "8", t);
  EXPECT_EQ(CARDID, Word("8"));
  const float want[] = {1.5f, 2.5f, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  for (int k = 1; k <= 8; ++k) {
    EXPECT_EQ(XP(k), want[2 * k - 2]) << k;
    EXPECT_EQ(P(k), want[2 * k - 1]) << k;
  }
  EXPECT_EQ(XP(9), -1.0f);
  EXPECT_EQ(deck.line_number(), 2);
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), "*QZ7");
}

TEST(CardRead, FivePLoadsTakeOneCard) {
  DeckReader deck(std::string_view("8  1.00 2.00  3.00 4.00  5.00 6.00  7.00 8.00  9.0010.00\n*QZ7\n"), "d");
  Word CARDID;
  PLoads<float> XP, P;
  TargetList t;
  t("CARDID", CARDID).pairs("XP", XP, "P", P, 5);
  deck.read(Layout(kPLoadLayout), "8", t);
  EXPECT_EQ(XP(5), 9.0f);
  EXPECT_EQ(P(5), 10.0f);
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), "*QZ7");
}

TEST(CardRead, ContinuationErrorsNameTheContinuation) {
  Word CARDID;
  PLoads<float> XP, P;
  TargetList t;
  t("CARDID", CARDID).pairs("XP", XP, "P", P, 7);
  {
    DeckReader deck(std::string_view("8\n"), "deck.dat");
    EXPECT_EQ(stop_message([&] { deck.read(Layout(kPLoadLayout), "8", t); }),
              R"(vorbelt: deck.dat: the deck ends after line 1 where a continuation of card "8" was expected)");
  }
  {
    DeckReader deck(std::string_view("8\n  1.00 2.00  abc\n"), "deck.dat");
    EXPECT_EQ(stop_message([&] { deck.read(Layout(kPLoadLayout), "8", t); }),
              R"(vorbelt: deck.dat, line 2 (continuation of card "8", columns 12-17, XP(7)): "  abc " is not a number)");
  }
}

TEST(CardRead, CarriageReturnEndingsAreIgnored) {
  DeckReader deck(std::string_view("3 12\r\n8 ab\r\n\r\nlast\r"), "t.dat");
  Word id;
  float x = -1.0f;
  TargetList t;
  t("CARDID", id)("X", x);
  deck.read(Layout("A1,F3.2"), "3", t);
  EXPECT_EQ(x, 0.12f);
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), "8 ab");
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), "");
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), "last");
  EXPECT_FALSE(deck.next());
  EXPECT_EQ(deck.line_number(), 4);
}

// Card 6: row 20's debonded length stands in columns 81-82.
std::string card6_prefix() {
  std::string s = "51";
  for (int k = 1; k <= 19; ++k) s += " 105";  // one strand, 0.05 of the span
  return s + " 2";                           // row 20's count in columns 79-80
}

TEST(CardRead, ColumnsUpTo82AreRead) {
  static const Layout kCard6("A1,I1,20(I2,F2.2)");
  struct Case {
    std::string line;
    float deblen20;
  };
  const Case cases[] = {
      {card6_prefix(), 0.0f},                                // exactly 80 columns
      {card6_prefix() + "25", 0.25f},                        // 82 columns
      {card6_prefix() + "25\r", 0.25f},                      // 82 columns and a CR
      {card6_prefix() + "25" + std::string(18, 'x'), 0.25f}, // 100 columns
  };
  for (const Case& c : cases) {
    std::string text = c.line + "\nnext\n";
    DeckReader deck(text, "t.dat");
    Word id;
    int DEBOND = -1;
    Rows<int> NDEB1;
    Rows<float> DEBLEN1;
    TargetList t;
    t("CARDID", id)("DEBOND", DEBOND).pairs("NDEB1", NDEB1, "DEBLEN1", DEBLEN1);
    deck.read(kCard6, "5", t);
    EXPECT_LE(deck.card().size(), 82u);
    EXPECT_EQ(DEBOND, 1);
    EXPECT_EQ(NDEB1(1), 1);
    EXPECT_EQ(DEBLEN1(19), 0.05f);
    EXPECT_EQ(NDEB1(20), 2);
    EXPECT_EQ(DEBLEN1(20), c.deblen20) << c.line.size();
    ASSERT_TRUE(deck.next());
    EXPECT_EQ(deck.card(), "next");
  }
}

TEST(CardRead, FromAFile) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::string text = "1\r\n" + std::string(70000, 'y') + "\n" + "2 7";
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  DeckReader deck(f, "deck.dat");
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), "1");
  ASSERT_TRUE(deck.next());
  EXPECT_EQ(deck.card(), std::string(82, 'y'));
  int n = -1;
  TargetList t;
  t("N", n);
  deck.read(Layout("1X,I2"), "2", t);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(deck.line_number(), 3);
  EXPECT_FALSE(deck.next());
  std::fclose(f);
}

// A text handed to a reader as one piece, read where it lies.
DeckReader::Pieces one_piece(const std::string& text) {
  return [&text, given = false]() mutable -> std::optional<std::string_view> {
    if (given) return std::nullopt;
    given = true;
    return std::string_view(text);
  };
}

// A deck read from a copy of a text, from the text itself (in one piece,
// borrowed), in pieces (as a generated deck is read while it is made: cut
// anywhere, in a line, between a carriage return and its line feed, with
// empty pieces between) and from a file gives the same cards: a byte-order mark,
// carriage returns, a line longer than 82 columns, blank lines, a last line
// without its end, and a text longer than one block of the file.
TEST(CardRead, CopiedBorrowedAndFileReadTheSameCards) {
  const std::string texts[] = {
      "\xEF\xBB\xBF*QZ7 first\r\n1 2\r\n\r\n" + std::string(90, 'z') + "\n*QZ8\nlast",
      "\n\n*\n",
      "",
      std::string(70000, 'a') + "\n*QZ9 after a long line\n" + std::string(65536, 'b'),
  };
  struct Read {
    std::vector<std::string> cards;
    long lines = 0;
    std::vector<long> stars;
  };
  auto read_all = [](DeckReader& deck) {
    Read r;
    while (deck.next()) r.cards.emplace_back(deck.card());
    r.lines = deck.line_number();
    r.stars = deck.take_star_lines();
    return r;
  };
  for (const std::string& text : texts) {
    DeckReader copied(std::string_view(text), "t.dat");
    DeckReader borrowed(one_piece(text), "t.dat");
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    DeckReader from_file(f, "t.dat");
    const Read a = read_all(copied), b = read_all(borrowed), c = read_all(from_file);
    std::fclose(f);
    EXPECT_EQ(a.cards, b.cards);
    EXPECT_EQ(a.cards, c.cards);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.lines, c.lines);
    EXPECT_EQ(a.stars, b.stars);
    EXPECT_EQ(a.stars, c.stars);
    // Pieces of 7 bytes and of 1 (a byte-order mark is known at the start
    // of the first piece only: a deck that has one is not cut inside it).
    for (const size_t size : {size_t{7}, size_t{1}}) {
      if (size < 3 && text.rfind("\xEF\xBB\xBF", 0) == 0) continue;
      SCOPED_TRACE("pieces of " + std::to_string(size));
      size_t at = 0;
      bool empty_next = false;
      DeckReader pieces(
          DeckReader::Pieces([&]() -> std::optional<std::string_view> {
            if (at >= text.size()) return std::nullopt;
            empty_next = !empty_next;
            if (empty_next) return std::string_view();
            const std::string_view piece = std::string_view(text).substr(at, size);
            at += piece.size();
            return piece;
          }),
          "t.dat");
      const Read d = read_all(pieces);
      EXPECT_EQ(a.cards, d.cards);
      EXPECT_EQ(a.lines, d.lines);
      EXPECT_EQ(a.stars, d.stars);
    }
  }
  // The first text by hand: the mark and the CRs are not part of a card, a
  // long line is cut to 82 columns, lines 1 and 5 begin problems.
  DeckReader deck(std::string_view(texts[0]), "t.dat");
  const Read r = read_all(deck);
  const std::vector<std::string> expected = {"*QZ7 first", "1 2", "", std::string(82, 'z'), "*QZ8", "last"};
  EXPECT_EQ(r.cards, expected);
  EXPECT_EQ(r.stars, (std::vector<long>{1, 5}));
}

// A run with several workers cuts the deck before every line with "*" in
// column 1 but its first, and each part is read again by a reader of its
// own counting from the part's first line: the parts put together are the
// deck (but a byte-order mark), and read apart they give the cards and line
// numbers of the deck read whole, whether the deck comes from a file (a "*"
// line just past a block of the file) or in pieces of one byte.
TEST(CardRead, DeckCutIntoPartsReadsTheSameCards) {
  const std::string texts[] = {
      "\xEF\xBB\xBF*QZ7 first\r\n1 2\r\n\r\n" + std::string(90, 'z') + "\n*QZ8\n*\nlast",
      "not a first card\n\n*QZ7\n2\n",
      "*\n",
      "",
      "\n",
      std::string(65535, 'a') + "\n*QZ9 at the start of the second block\n" + std::string(65536, 'b'),
  };
  struct Card {
    std::string text;
    long line;
    bool operator==(const Card&) const = default;
  };
  auto cards_of = [](DeckReader& deck) {
    std::vector<Card> out;
    while (deck.next()) out.push_back({std::string(deck.card()), deck.line_number()});
    return out;
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    DeckReader whole(std::string_view(text), "t.dat");
    const std::vector<Card> expected = cards_of(whole);
    const std::string unmarked = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    DeckReader from_file(f, "t.dat");
    size_t at = 0;
    DeckReader bytes(DeckReader::Pieces([&]() -> std::optional<std::string_view> {
                       if (at >= text.size()) return std::nullopt;
                       // A byte-order mark is known at the start of the first piece only.
                       const size_t n = at == 0 && text.size() != unmarked.size() ? 3 : 1;
                       at += n;
                       return std::string_view(text).substr(at - n, n);
                     }),
                     "t.dat");
    for (DeckReader* deck : {&from_file, &bytes}) {
      std::string joined;
      std::vector<Card> read_apart;
      std::string lines;
      long first = 0;
      bool ends = false;
      int parts = 0;
      while (deck->next_part(lines, first, ends)) {
        ++parts;
        joined += lines;
        // A part holds "*" in column 1 on its first line only (but the first part).
        for (size_t k = lines.find('\n'); k != std::string::npos && k + 1 < lines.size();
             k = lines.find('\n', k + 1)) {
          EXPECT_NE(lines[k + 1], '*') << "part " << parts;
        }
        if (parts > 1) {
          EXPECT_EQ(lines[0], '*');
        }
        DeckReader part(one_piece(lines), "t.dat");
        part.count_lines_from(first);
        for (const Card& c : cards_of(part)) read_apart.push_back(c);
        if (ends) break;
      }
      EXPECT_TRUE(ends || text.empty());
      EXPECT_FALSE(deck->next_part(lines, first, ends));
      EXPECT_EQ(joined, unmarked);
      EXPECT_EQ(read_apart, expected);
    }
    std::fclose(f);
  }
  // The first text by hand: cut before lines 5 and 6.
  DeckReader deck(std::string_view(texts[0]), "t.dat");
  std::string lines;
  long first = 0;
  bool ends = false;
  std::vector<long> firsts;
  while (deck.next_part(lines, first, ends)) firsts.push_back(first);
  EXPECT_EQ(firsts, (std::vector<long>{1, 5, 6}));
}

TEST(CardRead, WrongKindOfTargetThrows) {
  int i = 0;
  float x = 0;
  Word w;
  TargetList ti, tf, tw;
  ti("I", i);
  tf("X", x);
  tw("W", w);
  DeckReader deck(std::string_view("1\n2\n3\n4\n"), "t.dat");
  EXPECT_THROW(deck.read(Layout("A1"), "1", ti), std::logic_error);
  EXPECT_THROW(deck.read(Layout("I1"), "1", tf), std::logic_error);
  EXPECT_THROW(deck.read(Layout("F1.0"), "1", ti), std::logic_error);
  EXPECT_THROW(deck.read(Layout("I1"), "1", tw), std::logic_error);
}

}  // namespace
