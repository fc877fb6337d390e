/*
 * Turns a finished problem into one JSON object, appended straight to a string by a small Writer
 * that places the commas and member names itself. Helper functions each write one group of the
 * printed pages, and write_problem_json calls them in a fixed member order, writing null for
 * groups the problem's pages did not reach. Deck text is made valid UTF-8 first, with odd bytes
 * read as Latin-1. JsonOutput streams a run as one document: begin_run writes the head and opens
 * the problems array, each problem() or write_formatted() call appends one element, and end_run
 * closes the array and the document.
 */
#include "json/json_output.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "deck/fields.h"
#include "report/arrang.h"
#include "report/taplot.h"
#include "rating/rating.h"
#include "verdict/verdict.h"

namespace {

// Member names of the stations in station order; station s (counted from 1) uses entry s-1. The
// eleven initializers must match NSTATIONS, or this does not compile.
const char* const kStation[NSTATIONS] = {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                                         "0.30", "0.35", "0.40", "0.45", "0.50"};

// Deck text is bytes: valid UTF-8 stays as it is, any other byte is taken as
// Latin-1, so every title reaches the document whole and the document stays
// valid UTF-8.
std::string text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t k = 0;
  while (k < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3,
    // 11110xxx 4; a continuation byte (10xxxxxx) or 0xF8 and up gives 0, which marks it invalid.
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // Lead bytes 0xC0 and 0xC1 could only encode values below 0x80 in two bytes (overlong), so
    // they are refused; a sequence cut off by the end of the text is refused too.
    bool valid = n != 0 && k + n <= bytes.size() && !(n == 2 && c < 0xC2);
    for (size_t j = 1; valid && j < n; ++j)
      valid = (static_cast<unsigned char>(bytes[k + j]) & 0xC0) == 0x80;
    if (valid && n >= 3) {
      // No overlong forms, surrogates or values past U+10FFFF.
      const auto c1 = static_cast<unsigned char>(bytes[k + 1]);
      // After a lead byte 0xE0, a second byte below 0xA0 is overlong; after 0xED, 0xA0 and up
      // encodes a surrogate; after 0xF0, below 0x90 is overlong; after 0xF4, 0x90 and up passes
      // U+10FFFF; leads 0xF5 to 0xF7 are past it outright.
      valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) && !(c == 0xF0 && c1 < 0x90) &&
              !(c == 0xF4 && c1 >= 0x90) && c <= 0xF4;
    }
    if (valid) {
      out.append(bytes.substr(k, n));
      k += n;
    } else {
      // A refused byte becomes the two-byte UTF-8 form of the Latin-1 character with that code;
      // e.g. 0xE9 gives 0xC3 0xA9. Only this one byte is consumed, so the next byte is examined
      // afresh as a possible lead.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++k;
    }
  }
  return out;
}

// Only blanks (' ') are removed, not tabs or other white space.
std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// Writes the document straight into a string, one member after another:
// the separators and nesting here, string escaping by the JSON library, reals
// as the shortest decimal that reads back as the same float.
class Writer {
 public:
  // Appends to the caller's string, which must outlive the Writer; several Writers may append to
  // one string in turn.
  explicit Writer(std::string& out) : out_(out) {}

  // Returns the Writer so a value can follow in one expression, w.key("x").num(1); after_key_
  // keeps that value from taking a comma of its own.
  Writer& key(const char* name) {
    separate();
    out_ += '"';
    out_ += name;  // member names are plain identifiers
    out_ += "\":";
    after_key_ = true;
    return *this;
  }
  // Usable after key() or as an array element; first_ is set so the container's first member gets
  // no comma.
  void open(char bracket) {
    before_value();
    out_ += bracket;
    first_ = true;
  }
  // first_ is one flag, not a stack: after a close the enclosing container has just received this
  // container as a member, so its next member must take a comma, which false gives.
  void close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  void null() {
    before_value();
    out_ += "null";
  }
  void boolean(bool x) {
    before_value();
    out_ += x ? "true" : "false";
  }
  void num(long long x) {
    before_value();
    // 24 bytes hold any long long: at most 19 digits and a sign.
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
  }
  void num(int x) { num(static_cast<long long>(x)); }
  void num(long x) { num(static_cast<long long>(x)); }
  // A real; not a number or infinite: null. Whole values keep a ".0".
  void num(float x) {
    if (!std::isfinite(x)) return null();
    before_value();
    char buf[32];
    // to_chars with no format gives the shortest text that reads back as the same float, fixed or
    // exponent form.
    char* end = std::to_chars(buf, buf + sizeof buf, x).ptr;
    bool whole = true;
    for (const char* c = buf; c != end; ++c) whole = whole && *c != '.' && *c != 'e';
    // E.g. 12.0f prints "12" and is written 12.0; 0.5f stays "0.5", and "1e+20" keeps its exponent
    // form because it holds an 'e'.
    if (whole) *end++ = '.', *end++ = '0';
    out_.append(buf, end);
  }
  // Text: plain printable ASCII as it is, anything else escaped by the library.
  void str(std::string_view s) {
    before_value();
    bool plain = true;
    // The fast path copies text with no quote, backslash, control or non-ASCII byte; otherwise the
    // text is first made valid UTF-8, since the JSON library's dump() throws on invalid UTF-8 by
    // default.
    for (char c : s) plain = plain && c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    if (plain) {
      out_ += '"';
      out_ += s;
      out_ += '"';
    } else {
      out_ += nlohmann::json(text(s)).dump();
    }
  }

 private:
  void separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  // A value right after its member name takes no comma; a value that is an array element is
  // separated from the element before it.
  void before_value() {
    if (after_key_) {
      after_key_ = false;
    } else {
      separate();
    }
  }

  std::string& out_;
  bool first_ = true;       // nothing written yet in the open object or array
  bool after_key_ = false;  // a member name was written, its value is next
};

// An object with one member per station, named from kStation; the array is read from index 1.
template <class T>
void stations(Writer& w, const Stations<T>& a) {
  w.open('{');
  for (int s = 1; s <= NSTATIONS; ++s) w.key(kStation[s - 1]).num(a(s));
  w.close('}');
}

// The same object for row r of a table indexed by row and station.
template <class T>
void row_stations(Writer& w, const RowsByStations<T>& a, int r) {
  w.open('{');
  for (int s = 1; s <= NSTATIONS; ++s) w.key(kStation[s - 1]).num(a(r, s));
  w.close('}');
}

// The word's four characters with blanks trimmed at both ends; an all-blank word gives the empty
// string.
void word(Writer& w, const Word& x) { w.str(trim(std::string_view(x.c, 4))); }

// ---- inputs ----------------------------------------------------------------

void value(Writer& w, int x) { w.num(x); }
// The value overloads choose by the member's type, so add() can write an int, a real, a word or an
// array member alike.
void value(Writer& w, float x) { w.num(x); }
void value(Writer& w, const Word& x) { word(w, x); }
// Writes elements 1..count, all N by default.
template <class T, int N>
void value(Writer& w, const Indexed<T, N>& a, int count = N) {
  w.open('[');
  for (int k = 1; k <= count; ++k) w.num(a(k));
  w.close(']');
}

// The deck's values of one card: as read, as echoed on the first page, as
// used after the defaults and the set-up; null where the card was not read
// (or not echoed).
struct Inputs {
  Writer& w;
  const Problem& p;

  // Card numbers count the first card as 1: a card is read when r.cards reaches its number, echoed
  // when bit `card` of r.echoed is set, and its echo is r.echo[card - 2]; e.g. card 5 (card "4")
  // is printed from echo[3]. "used" follows "read": a card not read gives null for both.
  template <class T>
  void add(int card, const char* name, const char* unit, T Deck::*m) {
    const DeckAsRead& r = p.read;
    const bool read = r.cards >= card, echoed = (r.echoed >> card & 1u) != 0;
    w.key(name).open('{');
    w.key("unit").str(unit);
    read ? value(w.key("read"), r.values.*m) : w.key("read").null();
    echoed ? value(w.key("printed"), r.echo[card - 2].*m) : w.key("printed").null();
    read ? value(w.key("used"), p.deck.*m) : w.key("used").null();
    w.close('}');
  }
  // One field of the table: the concentrated loads of the last card are
  // cut to NPL, every other field is written whole.
  void field(int card, const FieldSpec& f, PLoads<float> Deck::*m) {
    // Picked by std::visit on the member pointer's type; a PLoads member that is not on the load
    // card is written whole like any other.
    if (card == kLoadCard)
      loads(f.name, f.unit, m);
    else
      add(card, f.name, f.unit, m);
  }
  template <class T>
  void field(int card, const FieldSpec& f, T Deck::*m) {
    add(card, f.name, f.unit, m);
  }
  // Members of the first card write nothing, not even a member name.
  template <class T>
  void field(int, const FieldSpec&, T FirstCard::*) {}
  // Card "8", the last card.
  static constexpr int kLoadCard = 9;

  // The concentrated loads: as many as NPL says (at most 20).
  void loads(const char* name, const char* unit, PLoads<float> Deck::*m) {
    const DeckAsRead& r = p.read;
    // NPL is clamped to 0..NPLMAX, e.g. -1 gives 0 elements and a value above NPLMAX gives NPLMAX;
    // read, printed and used each take the count from their own copy of the deck.
    auto count = [](const Deck& d) { return d.NPL < 0 ? 0 : d.NPL > NPLMAX ? NPLMAX : d.NPL; };
    const bool read = r.cards >= 9, echoed = (r.echoed >> 9 & 1u) != 0;
    w.key(name).open('{');
    w.key("unit").str(unit);
    read ? value(w.key("read"), r.values.*m, count(r.values)) : w.key("read").null();
    // echo[7] is the echo of card 9 (9 - 2), as in add().
    echoed ? value(w.key("printed"), r.echo[7].*m, count(r.echo[7])) : w.key("printed").null();
    read ? value(w.key("used"), p.deck.*m, count(p.deck)) : w.key("used").null();
    w.close('}');
  }
};

void inputs(Writer& w, const Problem& p) {
  w.open('{');
  Inputs in{w, p};
  // Every value field of cards "1" to "8", named and with the unit the
  // field table gives; the first card holds no deck value. The card
  // numbers count the first card as 1 (card "1" is 2, ..., "8" is 9).
  const std::vector<CardSpec>& cards = deck_cards();
  // k starts at 1 to skip cards[0], the first card; the card-id field holds no value and is
  // skipped by name.
  for (size_t k = 1; k < cards.size(); ++k)
    for (const FieldSpec& f : cards[k].fields)
      if (std::string_view(f.name) != "CARDID")
        std::visit([&](auto slot) { in.field(static_cast<int>(k) + 1, f, slot); }, f.slot);
  w.close('}');
}

// ---- tables ----------------------------------------------------------------

// One station row of a table; `fibre` and `limit` only where the row has them.
void row(Writer& w, const char* label, const char* name, const char* unit, const Stations<float>& values,
         const char* fibre = nullptr, const int* limit = nullptr) {
  w.open('{');
  w.key("row").str(label);
  w.key("name").str(name);
  w.key("unit").str(unit);
  // Rows without fibre or limit leave those members out entirely rather than writing null.
  if (fibre != nullptr) w.key("fibre").str(fibre);
  if (limit != nullptr) w.key("limit").num(*limit);
  stations(w.key("values"), values);
  w.close('}');
}

// A group of named values followed by the unit of each.
class Flat {
 public:
  // The object is opened at once, so the Writer must stand after a member name or in an array;
  // done() must be called to close it, and members written straight through the Writer in between
  // land inside it.
  explicit Flat(Writer& w) : w_(w) { w_.open('{'); }
  template <class T>
  Flat& operator()(const char* name, T x, const char* unit) {
    w_.key(name).num(x);
    return unit_of(name, unit);
  }
  // Records a unit without writing a value, for members written by other code (arrays, per-row
  // members); each unit takes one of the 32 slots.
  Flat& unit_of(const char* name, const char* unit) {
    units_[n_++] = {name, unit};
    return *this;
  }
  // The units object is the last member, with the units in the order they were recorded; then the
  // group's own object is closed.
  void done() {
    w_.key("units").open('{');
    for (int k = 0; k < n_; ++k) w_.key(units_[k].first).str(units_[k].second);
    w_.close('}');
    w_.close('}');
  }
  Writer& writer() { return w_; }

 private:
  Writer& w_;
  std::pair<const char*, const char*> units_[32];
  int n_ = 0;
};

// The load pages: the P-load and sidewalk rows only when printed.
void load_pages(Writer& w, const Problem& p) {
  const Deck& d = p.deck;
  const LoadEffects& le = p.le;
  struct Line {
    const char* label;
    const char* m;
    const Stations<float>& mv;
    const char* v;
    const Stations<float>& vv;
    bool printed;
  };
  // Each line supplies both its moment and its shear row, so the moments and shears arrays always
  // hold the same rows in the same order; the P-load line needs a nonzero NPL, the sidewalk line a
  // nonzero WSWK.
  const Line lines[] = {
      {"UNIFORM D.L. BEAM", "MBEAM", le.MBEAM, "VBEAM", le.VBEAM, true},
      {"UNIFORM D.L. NON-C.", "MWDLNC", le.MWDLNC, "VWDLNC", le.VWDLNC, true},
      {"CONCENTRATED P-LOADS", "MPLOAD", le.MPLOAD, "VPLOAD", le.VPLOAD, d.NPL != 0},
      {"UNIFORM D.L. COMP.", "MWDLC", le.MWDLC, "VWDLC", le.VWDLC, true},
      {"SIDEWALK LIVE LOAD", "MWSWK", le.MWSWK, "VWSWK", le.VWSWK, d.WSWK != 0.0f},
      {"LIVE LOAD + IMPACT", "MLL", le.MLL, "VLL", le.VLL, true},
      {"TOTAL D.L. + L.L.", "MTOTAL", le.MTOTAL, "VTOTAL", le.VTOTAL, true},
  };
  w.key("moments").open('[');
  for (const Line& l : lines)
    if (l.printed) row(w, l.label, l.m, "kip-ft", l.mv);
  w.close(']');
  w.key("shears").open('[');
  for (const Line& l : lines)
    if (l.printed) row(w, l.label, l.v, "kips", l.vv);
  w.close(']');
  // All eight stress rows are written for every problem that reached the load pages.
  w.key("stresses").open('[');
  row(w, "UNIFORM D.L. BEAM", "FTBEAM", "ksi", le.FTBEAM, "top");
  row(w, "UNIFORM D.L. BEAM", "FBBEAM", "ksi", le.FBBEAM, "bottom");
  row(w, "TOTAL NONCOMP. D.L.", "FTNC", "ksi", le.FTNC, "top");
  row(w, "TOTAL NONCOMP. D.L.", "FBNC", "ksi", le.FBNC, "bottom");
  row(w, "TOTAL COMP.D.L.+L.L.", "FTCL", "ksi", le.FTCL, "top");
  row(w, "TOTAL COMP.D.L.+L.L.", "FBCL", "ksi", le.FBCL, "bottom");
  row(w, "TOTAL COMP.+NONCOMP.", "FTTOTAL", "ksi", le.FTTOTAL, "top");
  row(w, "TOTAL COMP.+NONCOMP.", "FBTOTAL", "ksi", le.FBTOTAL, "bottom");
  w.close(']');
}

void section(Writer& w, const Problem& p) {
  const Deck& d = p.deck;
  const Section& s = p.sec;
  w.open('{');
  // The outline as used; the slab width as read, not transformed.
  Flat dim(w.key("dimensions"));
  dim("WT", d.WT, "in")("HT", d.HT, "in")("FT", d.FT, "in")("WS", d.WS, "in");
  dim("HB", d.HB, "in")("WB", d.WB, "in")("FB", d.FB, "in")("DB", d.DB, "in");
  dim("WF", p.read.values.WF, "in")("TF", d.TF, "in")("DF", d.DF, "in");
  dim.done();
  Flat rows(w.key("rows"));
  // These arrays are written inside the object the Flat opened; unit_of then supplies their units
  // for the closing units object.
  value(w.key("YROW"), d.YROW);
  value(w.key("NALLOW"), d.NALLOW);
  rows.unit_of("YROW", "in").unit_of("NALLOW", "strands").done();
  Flat beam(w.key("beam"));
  beam("I", s.I, "in^4")("YT", s.YT, "in")("YB", s.YB, "in")("ST", s.ST, "in^3")("SB", s.SB, "in^3");
  beam("A", s.A, "sq in")("W", s.W, "kip/ft");
  beam.done();
  Flat comp(w.key("composite"));
  comp("IC", s.IC, "in^4")("YTC", s.YTC, "in")("YBC", s.YBC, "in")("STC", s.STC, "in^3");
  comp("SBC", s.SBC, "in^3")("AC", s.AC, "sq in")("QS", s.QS, "in^3");
  comp.done();
  w.close('}');
}

void strands(Writer& w, const Problem& p) {
  const Prestress& ps = p.ps;
  // No key here: group() has already written the member name, so the Flat opens the value
  // directly.
  Flat f(w);
  f("NSMAX", ps.NSMAX, "strands")("NSUSED", ps.NSUSED, "strands")("NSMIN", ps.NSMIN, "strands");
  // EEND is the first station's value of EBOND.
  f("ECL", ps.ECL, "in")("EEND", p.pat.EBOND(1), "in")("PS", ps.PS, "percent")("ASE", ps.ASE, "sq in");
  f("NSEDIF", p.pat.NSEDIF, "strand-in")("PBTOT", ps.PBTOT, "kips")("BPF", ps.BPF, "kips");
  f("PTTOT", ps.PTTOT, "kips")("TPF", ps.TPF, "kips")("NST", p.deck.NST, "strands");
  f("PBI", ps.PBI, "kips")("PTI", ps.PTI, "kips")("FSI", ps.FSI, "ksi")("FSE", ps.FSE, "ksi");
  f("ASTOT", ps.ASTOT, "sq in")("DSTRAND", ps.DSTRAND, "in");
  f.done();
}

void pattern(Writer& w, const Problem& p) {
  const Deck& d = p.deck;
  const Pattern& pat = p.pat;
  // NROWS is clamped to 0..NROWMAX so the row loop stays within the per-row arrays.
  const int nrows = pat.NROWS < 0 ? 0 : pat.NROWS > NROWMAX ? NROWMAX : pat.NROWS;
  Flat f(w);
  // YTOP is DB less TCL.
  f("NROWS", nrows, "rows")("NST", d.NST, "strands")("YTOP", d.DB - d.TCL, "in");
  f("DRAPED", d.DRAPED, "")("DEBOND", d.DEBOND, "")("HOLDDOWN", d.HOLDDOWN, "fraction of span");
  f("HDIST", pat.HDIST, "ft")("hold_down_printed", hold_down_label(pat), "ft");
  f("MAXRAISE", d.MAXRAISE, "in")("RAISE", pat.RAISE, "in")("IDRTOP", pat.IDRTOP, "row");
  f("XDIST", d.XDIST, "ft")("LENGTH", d.LENGTH, "ft");
  // A hold-down station is named only for draped strands with IHD within 1..NSTATIONS; any other
  // case writes null.
  if (d.DRAPED == 1 && pat.IHD >= 1 && pat.IHD <= NSTATIONS) {
    w.key("hold_down_station").str(kStation[pat.IHD - 1]);
  } else {
    w.key("hold_down_station").null();
  }
  w.key("rows").open('[');
  for (int r = 1; r <= nrows; ++r) {
    w.open('{');
    w.key("row").num(r);
    w.key("YROW").num(d.YROW(r));
    w.key("NSACT").num(pat.NSACT(r));
    // Straight strands are the row's active strands less its draped ones.
    w.key("straight").num(pat.NSACT(r) - d.NDRAPE(r));
    w.key("NDRAPE").num(d.NDRAPE(r));
    w.key("debonded").num(d.NDEB1(r) + d.NDEB2(r));
    w.key("NDEB1").num(d.NDEB1(r));
    w.key("DEBLEN1").num(d.DEBLEN1(r));
    w.key("NDEB2").num(d.NDEB2(r));
    w.key("DEBLEN2").num(d.DEBLEN2(r));
    w.key("YSTR").num(pat.YSTR(r, 1));
    // The draped end height is computed only for rows with draped strands; other rows give 0.
    w.key("YDEND").num(d.NDRAPE(r) != 0 ? draped_end_height(d, pat, r) : 0.0f);
    row_stations(w.key("YDRP"), pat.YDRP, r);
    row_stations(w.key("NBOND"), pat.NBOND, r);
    w.close('}');
  }
  w.close(']');
  // Units of the per-row members are added only after the rows are written; they still appear in
  // the units object, which done() writes last.
  f.unit_of("YROW", "in").unit_of("YSTR", "in").unit_of("YDEND", "in").unit_of("YDRP", "in");
  f.unit_of("NSACT", "strands").unit_of("straight", "strands").unit_of("NDRAPE", "strands");
  f.unit_of("debonded", "strands").unit_of("NDEB1", "strands").unit_of("NDEB2", "strands");
  f.unit_of("NBOND", "strands").unit_of("DEBLEN1", "fraction of span").unit_of("DEBLEN2", "fraction of span");
  f.done();
}

void eccentricities(Writer& w, const Problem& p) {
  const Pattern& pat = p.pat;
  const EccLimits& lim = pat.LIM;
  const LimitLabels label = limit_labels(p.ps);
  w.open('{');
  w.key("rows").open('[');
  // The limit member carries the number from limit_labels for the matching allowable.
  row(w, "MAX ECC, SIT=", "EMXSIT", "in", lim.EMXSIT, nullptr, &label.SIT);
  row(w, "MAX ECC, SIB=", "EMXSIB", "in", lim.EMXSIB, nullptr, &label.SIB);
  row(w, "INITIAL ECCENTRICITY", "EINI", "in", pat.EINI);
  row(w, "FINAL   ECCENTRICITY", "EFIN", "in", pat.EFIN);
  row(w, "MIN ECC, SFT=", "EMNSFT", "in", lim.EMNSFT, nullptr, &label.SFT);
  row(w, "MIN ECC, SFB=", "EMNSFB", "in", lim.EMNSFB, nullptr, &label.SFB);
  w.close(']');
  w.key("envelope").open('{');
  stations(w.key("EMAX"), lim.EMAX);
  stations(w.key("EMIN"), lim.EMIN);
  w.close('}');
  w.close('}');
}

void results(Writer& w, const Problem& p) {
  const Results& res = p.res;
  const Pattern& pat = p.pat;
  const Prestress& ps = p.ps;
  w.open('{');
  w.key("rows").open('[');
  row(w, "ULT. MOMENT REQD.", "MUREQ", "kip-ft", res.MUREQ);
  row(w, "ULT. MOMENT FURN.", "MUFURN", "kip-ft", res.MUFURN);
  row(w, "1.2*CRACKING MOMENT", "MCR", "kip-ft", res.MCR);
  row(w, "DIST. TO N.A.(IN.)", "DNA", "in", res.DNA);
  row(w, "MAX STEEL RATIO", "RATMAX", "", res.RATMAX);
  row(w, "ULT. COMP. SHEAR", "VUCOMP", "kips", res.VUCOMP);
  row(w, "ULT. TOTAL SHEAR", "VUTOT", "kips", res.VUTOT);
  row(w, "BEAM SHEAR CAPACITY", "VBCAP", "kips", res.VBCAP);
  row(w, "MIN. STIRRUP AREA", "AVMIN", "sq in/ft", res.AVMIN);
  // No spacing is printed for size-6 stirrups.
  if (ps.ASTRP == 0.31f) row(w, "STRP.(#5) SPAC.(IN.)", "SSTRP", "in", res.SSTRP);
  // ASTRP is compared exactly with the two float constants; any other area writes no spacing row,
  // and at most one of the two can match.
  if (ps.ASTRP == 0.20f) row(w, "STRP.(#4) SPAC.(IN.)", "SSTRP", "in", res.SSTRP);
  row(w, "PRESTRESS STRESS", "FPTOP", "ksi", res.FPTOP, "top");
  row(w, "PRESTRESS STRESS", "FPBOT", "ksi", res.FPBOT, "bottom");
  row(w, "INITIAL STRESSES", "FITOP", "ksi", res.FITOP, "top");
  row(w, "INITIAL STRESSES", "FIBOT", "ksi", res.FIBOT, "bottom");
  row(w, "FINAL STRESSES", "FFTOP", "ksi", res.FFTOP, "top");
  row(w, "FINAL STRESSES", "FFBOT", "ksi", res.FFBOT, "bottom");
  row(w, "FINAL # TOP STRANDS", "NTOPF", "strands", pat.NTOPF);
  row(w, "FINAL # BOT STRANDS", "NBOTF", "strands", pat.NBOTF);
  row(w, "DEVELOP. # TOP STRDS", "NTOPD", "strands", pat.NTOPD);
  row(w, "DEVELOP. # BOT STRDS", "NBOTD", "strands", pat.NBOTD);
  w.close(']');
  Flat allow(w.key("allowables"));
  allow("SIT", ps.SIT, "ksi")("SIB", ps.SIB, "ksi")("SFT", ps.SFT, "ksi")("SFB", ps.SFB, "ksi");
  allow.done();
  // MUSHORT follows the allowables object, outside the rows.
  w.key("MUSHORT").num(res.MUSHORT);
  w.close('}');
}

void end_zone(Writer& w, const Results& res) {
  w.open('{');
  w.key("D4").num(res.D4);
  // met is true whenever EZP is not above 1; p and sp are written only when EZP exceeds 1, q and
  // sq only when EZQ does as well.
  w.key("met").boolean(!(res.EZP > 1));
  if (res.EZP > 1) w.key("p").num(res.EZP), w.key("sp").num(res.EZSP);
  if (res.EZP > 1 && res.EZQ > 1) w.key("q").num(res.EZQ), w.key("sq").num(res.EZSQ);
  w.close('}');
}

void deflections(Writer& w, const Results& r) {
  Flat f(w);
  f("DBEAM", r.DBEAM, "in")("DWDLNC", r.DWDLNC, "in")("DPL", r.DPL, "in")("DWDLC", r.DWDLC, "in");
  f("INITIAL", r.INITIAL, "in")("FINAL", r.FINAL, "in")("DSW", r.DSW, "in");
  f("DTRUCK", r.DTRUCK, "in")("DLANE", r.DLANE, "in")("DMIL", r.DMIL, "in")("DRR", r.DRR, "in");
  f("DPS", r.DPS, "in")("CAMBER", r.CAMBER, "in");
  f.done();
}

void end_arrangement(Writer& w, const Problem& p) {
  const Prestress& ps = p.ps;
  Flat f(w);
  f("ITLEN", ps.ITLEN, "ft")("FTLEN", ps.FTLEN, "ft")("DLENGTH", p.deck.DLENGTH, "ft");
  f("INILT", ps.INILT, "ksi")("ADDLT", ps.ADDLT, "ksi")("FINLT", ps.FINLT, "ksi");
  f("INILB", ps.INILB, "ksi")("ADDLB", ps.ADDLB, "ksi")("FINLB", ps.FINLB, "ksi");
  f("FINLAVG", p.res.FINLAVG, "ksi");
  f.done();
}

// ---- load rating -------------------------------------------------------------

void rating_level(Writer& w, const Rating& r, const RatingLevel& level) {
  w.open('{');
  w.key("factor").num(level.factor);
  w.key("tons").num(level.tons);
  w.key("class").str(rating_class(r, level));
  w.key("check").str(rating_check_name(level.check));
  w.key("station").str(rating_station_label(level.station));
  w.close('}');
}

// The members `rating` (null when there is none) and `rating_note` (why
// there is none, or null).
void rating(Writer& w, const FinishedProblem& fp) {
  // Unrated: rating is null and rating_note gives the reason; rated: the rating object is written
  // and rating_note is null, so both members are always present.
  const Rating r = rate_problem(fp);
  w.key("rating");
  if (!r.rated) {
    w.null();
    w.key("rating_note").str(r.note);
    return;
  }
  w.open('{');
  rating_level(w.key("inventory"), r, r.inventory);
  rating_level(w.key("operating"), r, r.operating);
  w.key("stations").open('{');
  for (int s = 1; s <= NSTATIONS; ++s) {
    const StationRating& st = r.stations(s);
    w.key(rating_station_label(s)).open('{');
    for (auto [name, x] : {std::pair{"strength_inventory", st.strength_inventory},
                           std::pair{"strength_operating", st.strength_operating},
                           std::pair{"service_tension", st.service_tension},
                           std::pair{"service_compression", st.service_compression}})
      st.rated ? w.key(name).num(x) : w.key(name).null();
    w.close('}');
  }
  w.close('}');
  w.close('}');
  w.key("rating_note").null();
}

// The checks of the verdict, the verdict and why there is no solution
// (docs/verdicts.md).
void verdict_members(Writer& w, const FinishedProblem& fp) {
  const Verdict v = judge(fp);
  // Station 0 means the check has no station and writes null; other stations index kStation from
  // 1.
  auto station = [&](const CheckResult& c) {
    if (c.station != 0) {
      w.str(kStation[c.station - 1]);
    } else {
      w.null();
    }
  };
  auto number = [&](const std::optional<float>& x) {
    if (x) {
      w.num(*x);
    } else {
      w.null();
    }
  };
  w.key("checks").open('[');
  for (const CheckResult& c : v.checks) {
    w.open('{');
    w.key("check").str(c.check);
    w.key("station");
    station(c);
    w.key("demand");
    number(c.demand);
    w.key("capacity");
    number(c.capacity);
    w.key("unit").str(c.unit);
    w.key("ratio");
    number(c.ratio);
    w.key("passes").boolean(c.passes);
    w.key("note").boolean(c.note);
    w.close('}');
  }
  w.close(']');
  w.key("verdict").open('{');
  w.key("passes").boolean(v.passes);
  w.key("governing");
  // A negative governing index means no check governs, and null is written.
  if (v.governing >= 0) {
    const CheckResult& g = v.checks[static_cast<size_t>(v.governing)];
    w.open('{');
    w.key("check").str(g.check);
    w.key("station");
    station(g);
    w.key("ratio");
    number(g.ratio);
    w.close('}');
  } else {
    w.null();
  }
  w.close('}');
  w.key("no_solution_reason");
  // An empty reason is written as null, not as "".
  if (v.no_solution_reason.empty()) {
    w.null();
  } else {
    w.str(v.no_solution_reason);
  }
}

// A group of a page the problem reached, or null.
template <class Fn>
void group(Writer& w, const char* name, bool printed, Fn write) {
  // The member name is always written, so a problem that stopped early still has every member,
  // with null as its value.
  w.key(name);
  if (printed) {
    write();
  } else {
    w.null();
  }
}

}  // namespace

void write_problem_json(std::string& out, const FinishedProblem& fp) {
  const Problem& p = *fp.state;
  const FirstCard& head = p.read.values.head;
  Writer w(out);
  w.open('{');
  w.key("position").num(fp.position);
  word(w.key("id"), head.PROBNO);
  std::string title;
  // The title words are joined whole and only trailing blanks are trimmed, so leading blanks stay.
  for (const Word& x : head.TITLE.v) title.append(x.c, 4);
  w.key("title").str(trim_right(title));
  w.key("line").num(fp.first_line);
  // ANALYSIS equal to 1 gives "analysis"; any other value gives "design".
  w.key("mode").str(p.deck.ANALYSIS == 1 ? "analysis" : "design");
  w.key("outcome").str(outcome_name(fp.outcome));
  w.key("messages").open('[');
  for (const std::string& m : fp.messages) w.str(m);
  w.close(']');
  w.key("skipped_lines").open('[');
  for (long line : fp.skipped_lines) w.num(line);
  w.close(']');
  verdict_members(w, fp);
  inputs(w.key("inputs"), p);
  // The load pages need PAGES of at least 1, all other page groups at least 2.
  const bool loads = p.PAGES >= 1, all = p.PAGES >= 2;
  group(w, "section", all, [&] { section(w, p); });
  if (loads) {
    load_pages(w, p);
  } else {
    // Without the load pages the three members load_pages would write are still present, as null.
    w.key("moments").null();
    w.key("shears").null();
    w.key("stresses").null();
  }
  group(w, "strands", all, [&] { strands(w, p); });
  group(w, "pattern", all, [&] { pattern(w, p); });
  group(w, "eccentricities", all, [&] { eccentricities(w, p); });
  group(w, "results", all, [&] { results(w, p); });
  group(w, "end_zone", all, [&] { end_zone(w, p.res); });
  group(w, "deflections", all, [&] { deflections(w, p.res); });
  group(w, "end_arrangement", all, [&] { end_arrangement(w, p); });
  rating(w, fp);
  w.close('}');
}

// Makes text() available outside this file.
std::string utf8_text(std::string_view bytes) { return text(bytes); }

// The whole problem as a string of its own, with no separator before it.
std::string problem_json(const FinishedProblem& finished) {
  std::string out;
  write_problem_json(out, finished);
  return out;
}

void JsonOutput::begin_run(const RunInfo& run) {
  // buffer_ is reused for each part: it holds only the text passed to the next put().
  buffer_.clear();
  Writer w(buffer_);
  w.open('{');
  w.key("program").str(run.program);
  w.key("version").str(run.version);
  w.key("run").open('{');
  // The run's date and time are taken as fixed-width fields of 9 and 8 characters.
  w.key("date").str(std::string_view(run.stamp.RUNDATE.v, 9));
  w.key("time").str(std::string_view(run.stamp.RUNTIME.v, 8));
  // Who and what the run is for, only when given (a document without them
  // stays as it was).
  if (run.names.any()) {
    w.key("project").str(run.names.project);
    w.key("designer").str(run.names.designer);
    w.key("checker").str(run.names.checker);
  }
  w.close('}');
  w.key("deck").str(run.deck_name);
  // The problems array is opened by hand and the document is left open; this Writer is not used
  // again, so its state does not matter.
  buffer_ += ",\"problems\":[";
  put(buffer_);
}

void JsonOutput::problem(const FinishedProblem& finished) {
  // written_ counts elements sent: the first is preceded by a line feed only, each later one by a
  // comma and a line feed.
  buffer_.assign(written_++ == 0 ? "\n" : ",\n");
  write_problem_json(buffer_, finished);
  put(buffer_);
}

// Formats a problem without writing it, for problems computed apart; the text goes in later
// through write_formatted, which adds the same separator as problem().
std::optional<std::string> JsonOutput::format(const FinishedProblem& finished) const {
  return problem_json(finished);
}

// Shares written_ with problem(), so both paths together separate elements correctly in the order
// they are written.
void JsonOutput::write_formatted(std::string_view text) {
  put(written_++ == 0 ? "\n" : ",\n");
  put(text);
}

void JsonOutput::end_run(bool stopped) {
  // "interrupted" only when it is true: a whole run's document is unchanged.
  put(std::string("\n],\"stopped\":") + (stopped ? "true" : "false") +
      (interrupted_ ? ",\"interrupted\":true" : "") + "}\n");
  // The closing text is passed to put() before flush() is called.
  flush();
}
