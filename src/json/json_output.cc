#include "json/json_output.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "report/arrang.h"
#include "report/taplot.h"

namespace {

// Members kept in insertion order; reals held as the program's own float, so
// the dump writes the shortest decimal that reads back as the same float.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

const char* const kStation[NSTATIONS] = {"0.00", "0.05", "0.10", "0.15", "0.20", "0.25",
                                         "0.30", "0.35", "0.40", "0.45", "0.50"};

// A real, or null when it is not a number or infinite.
Json num(float x) { return std::isfinite(x) ? Json(x) : Json(nullptr); }
Json num(int x) { return Json(x); }

template <class T>
Json stations(const Stations<T>& a) {
  Json o = Json::object();
  for (int s = 1; s <= NSTATIONS; ++s) o[kStation[s - 1]] = num(a(s));
  return o;
}

template <class T>
Json row_stations(const RowsByStations<T>& a, int r) {
  Json o = Json::object();
  for (int s = 1; s <= NSTATIONS; ++s) o[kStation[s - 1]] = num(a(r, s));
  return o;
}

// Deck text is bytes: valid UTF-8 stays as it is, any other byte is taken as
// Latin-1, so every title reaches the document whole and the document stays
// valid UTF-8.
std::string text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t k = 0;
  while (k < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = n != 0 && k + n <= bytes.size() && !(n == 2 && c < 0xC2);
    for (size_t j = 1; valid && j < n; ++j)
      valid = (static_cast<unsigned char>(bytes[k + j]) & 0xC0) == 0x80;
    if (valid && n >= 3) {
      // No overlong forms, surrogates or values past U+10FFFF.
      const auto c1 = static_cast<unsigned char>(bytes[k + 1]);
      valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) && !(c == 0xF0 && c1 < 0x90) &&
              !(c == 0xF4 && c1 >= 0x90) && c <= 0xF4;
    }
    if (valid) {
      out.append(bytes.substr(k, n));
      k += n;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
      ++k;
    }
  }
  return out;
}

std::string_view trim_right(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
std::string_view trim(std::string_view s) {
  s = trim_right(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

std::string word(const Word& w) { return text(trim(std::string_view(w.c, 4))); }

// ---- inputs ----------------------------------------------------------------

Json value(int x) { return num(x); }
Json value(float x) { return num(x); }
Json value(const Word& w) { return word(w); }
template <class T, int N>
Json value(const Indexed<T, N>& a, int count = N) {
  Json v = Json::array();
  for (int k = 1; k <= count; ++k) v.push_back(num(a(k)));
  return v;
}

// The deck's values of one card: as read, as echoed on the first page, as
// used after the defaults and the set-up.
struct Inputs {
  Json& out;
  const Problem& p;

  template <class T>
  void add(int card, const char* name, const char* unit, T Deck::*m) {
    const DeckAsRead& r = p.read;
    out[name] = Json{{"unit", unit},
                     {"read", r.cards >= card ? value(r.values.*m) : Json(nullptr)},
                     {"printed", (r.echoed >> card & 1u) != 0 ? value(r.echo[card - 2].*m) : Json(nullptr)},
                     {"used", r.cards >= card ? value(p.deck.*m) : Json(nullptr)}};
  }
  // The concentrated loads: as many as NPL says (at most 20).
  void loads(const char* name, PLoads<float> Deck::*m) {
    const DeckAsRead& r = p.read;
    auto count = [](const Deck& d) { return d.NPL < 0 ? 0 : d.NPL > NPLMAX ? NPLMAX : d.NPL; };
    out[name] = Json{{"unit", name[0] == 'X' ? "ft" : "kips"},
                     {"read", r.cards >= 9 ? value(r.values.*m, count(r.values)) : Json(nullptr)},
                     {"printed", (r.echoed >> 9 & 1u) != 0 ? value(r.echo[7].*m, count(r.echo[7])) : Json(nullptr)},
                     {"used", r.cards >= 9 ? value(p.deck.*m, count(p.deck)) : Json(nullptr)}};
  }
};

Json inputs(const Problem& p) {
  Json out = Json::object();
  Inputs in{out, p};
  // Card 2: span data.
  in.add(2, "DA", "", &Deck::DA);
  in.add(2, "LLCLASS", "", &Deck::LLCLASS);
  in.add(2, "LLNUM", "", &Deck::LLNUM);
  in.add(2, "LLSK1", "", &Deck::LLSK1);
  in.add(2, "LLSK2", "", &Deck::LLSK2);
  in.add(2, "LLSK3", "", &Deck::LLSK3);
  in.add(2, "LENGTH", "ft", &Deck::LENGTH);
  in.add(2, "DFM", "wheel lines", &Deck::DFM);
  in.add(2, "DFV", "wheel lines", &Deck::DFV);
  in.add(2, "DFD", "wheel lines", &Deck::DFD);
  in.add(2, "WDLNC", "k/ft", &Deck::WDLNC);
  in.add(2, "WDLC", "k/ft", &Deck::WDLC);
  in.add(2, "WSWK", "k/ft", &Deck::WSWK);
  in.add(2, "FC", "ksi", &Deck::FC);
  in.add(2, "FCI", "ksi", &Deck::FCI);
  in.add(2, "NPL", "", &Deck::NPL);
  in.add(2, "SIT", "ksi", &Deck::SIT);
  in.add(2, "SFB", "ksi", &Deck::SFB);
  in.add(2, "SFTE", "ksi", &Deck::SFTE);
  // Card 3: beam and slab dimensions, moduli, stirrups.
  in.add(3, "WT", "in", &Deck::WT);
  in.add(3, "HT", "in", &Deck::HT);
  in.add(3, "FT", "in", &Deck::FT);
  in.add(3, "WS", "in", &Deck::WS);
  in.add(3, "HB", "in", &Deck::HB);
  in.add(3, "WB", "in", &Deck::WB);
  in.add(3, "FB", "in", &Deck::FB);
  in.add(3, "DB", "in", &Deck::DB);
  in.add(3, "WF", "in", &Deck::WF);
  in.add(3, "TF", "in", &Deck::TF);
  in.add(3, "DF", "in", &Deck::DF);
  in.add(3, "EBEAM", "10^6 psi", &Deck::EBEAM);
  in.add(3, "ESLAB", "10^6 psi", &Deck::ESLAB);
  in.add(3, "STRPSIZE", "bar size", &Deck::STRPSIZE);
  in.add(3, "PANEL", "", &Deck::PANEL);
  in.add(3, "FSY", "ksi", &Deck::FSY);
  // Card 4: beam type and strands.
  in.add(4, "TYPE", "", &Deck::TYPE);
  in.add(4, "NST", "strands", &Deck::NST);
  in.add(4, "XDIST", "ft", &Deck::XDIST);
  in.add(4, "NSROW", "strands", &Deck::NSROW);
  in.add(4, "ASB", "sq in", &Deck::ASB);
  in.add(4, "AST", "sq in", &Deck::AST);
  in.add(4, "DIAM", "in", &Deck::DIAM);
  in.add(4, "TCL", "in", &Deck::TCL);
  in.add(4, "BCL", "in", &Deck::BCL);
  in.add(4, "SPAC", "in", &Deck::SPAC);
  // Card 5: prestressing steel and losses.
  in.add(5, "RBFPU", "fraction of BFPU", &Deck::RBFPU);
  in.add(5, "BFPU", "ksi", &Deck::BFPU);
  in.add(5, "IBLOSS", "percent", &Deck::IBLOSS);
  in.add(5, "FBLOSS", "percent", &Deck::FBLOSS);
  in.add(5, "RTFPU", "fraction of TFPU", &Deck::RTFPU);
  in.add(5, "TFPU", "ksi", &Deck::TFPU);
  in.add(5, "ITLOSS", "percent", &Deck::ITLOSS);
  in.add(5, "FTLOSS", "percent", &Deck::FTLOSS);
  in.add(5, "WTC", "kcf", &Deck::WTC);
  in.add(5, "LOWLAX", "", &Deck::LOWLAX);
  in.add(5, "ITLENGTH", "ft", &Deck::ITLENGTH);
  in.add(5, "FTLENGTH", "ft", &Deck::FTLENGTH);
  in.add(5, "DLENGTH", "ft", &Deck::DLENGTH);
  // Cards 6 and 7: debonding.
  in.add(6, "DEBOND", "", &Deck::DEBOND);
  in.add(6, "NDEB1", "strands", &Deck::NDEB1);
  in.add(6, "DEBLEN1", "fraction of span", &Deck::DEBLEN1);
  in.add(7, "NDEB2", "strands", &Deck::NDEB2);
  in.add(7, "DEBLEN2", "fraction of span", &Deck::DEBLEN2);
  // Card 8: draping.
  in.add(8, "DRAPED", "", &Deck::DRAPED);
  in.add(8, "MAXRAISE", "in", &Deck::MAXRAISE);
  in.add(8, "HOLDDOWN", "fraction of span", &Deck::HOLDDOWN);
  in.add(8, "NDRAPE", "strands", &Deck::NDRAPE);
  // Card 9: concentrated loads.
  in.loads("XP", &Deck::XP);
  in.loads("P", &Deck::P);
  return out;
}

// ---- tables ----------------------------------------------------------------

Json row(const char* label, const char* name, const char* unit, const Stations<float>& values) {
  return Json{{"row", label}, {"name", name}, {"unit", unit}, {"values", stations(values)}};
}
Json fibre_row(const char* label, const char* fibre, const char* name, const Stations<float>& values) {
  return Json{{"row", label}, {"name", name}, {"unit", "ksi"}, {"fibre", fibre}, {"values", stations(values)}};
}
Json limit_row(const char* label, int limit, const char* name, const Stations<float>& values) {
  return Json{{"row", label}, {"name", name}, {"unit", "in"}, {"limit", limit}, {"values", stations(values)}};
}

// A group of named values with the unit of each.
struct Flat {
  Json o = Json::object();
  Json units = Json::object();
  template <class T>
  Flat& operator()(const char* name, T x, const char* unit) {
    o[name] = num(x);
    units[name] = unit;
    return *this;
  }
  Json done() {
    o["units"] = std::move(units);
    return std::move(o);
  }
};

// The load pages: the P-load and sidewalk rows only when printed.
void load_pages(Json& out, const Problem& p) {
  const Deck& d = p.deck;
  const LoadEffects& le = p.le;
  const char* kip_ft = "kip-ft";
  Json m = Json::array(), v = Json::array();
  m.push_back(row("UNIFORM D.L. BEAM", "MBEAM", kip_ft, le.MBEAM));
  v.push_back(row("UNIFORM D.L. BEAM", "VBEAM", "kips", le.VBEAM));
  m.push_back(row("UNIFORM D.L. NON-C.", "MWDLNC", kip_ft, le.MWDLNC));
  v.push_back(row("UNIFORM D.L. NON-C.", "VWDLNC", "kips", le.VWDLNC));
  if (d.NPL != 0) {
    m.push_back(row("CONCENTRATED P-LOADS", "MPLOAD", kip_ft, le.MPLOAD));
    v.push_back(row("CONCENTRATED P-LOADS", "VPLOAD", "kips", le.VPLOAD));
  }
  m.push_back(row("UNIFORM D.L. COMP.", "MWDLC", kip_ft, le.MWDLC));
  v.push_back(row("UNIFORM D.L. COMP.", "VWDLC", "kips", le.VWDLC));
  if (d.WSWK != 0.0f) {
    m.push_back(row("SIDEWALK LIVE LOAD", "MWSWK", kip_ft, le.MWSWK));
    v.push_back(row("SIDEWALK LIVE LOAD", "VWSWK", "kips", le.VWSWK));
  }
  m.push_back(row("LIVE LOAD + IMPACT", "MLL", kip_ft, le.MLL));
  v.push_back(row("LIVE LOAD + IMPACT", "VLL", "kips", le.VLL));
  m.push_back(row("TOTAL D.L. + L.L.", "MTOTAL", kip_ft, le.MTOTAL));
  v.push_back(row("TOTAL D.L. + L.L.", "VTOTAL", "kips", le.VTOTAL));

  Json f = Json::array();
  f.push_back(fibre_row("UNIFORM D.L. BEAM", "top", "FTBEAM", le.FTBEAM));
  f.push_back(fibre_row("UNIFORM D.L. BEAM", "bottom", "FBBEAM", le.FBBEAM));
  f.push_back(fibre_row("TOTAL NONCOMP. D.L.", "top", "FTNC", le.FTNC));
  f.push_back(fibre_row("TOTAL NONCOMP. D.L.", "bottom", "FBNC", le.FBNC));
  f.push_back(fibre_row("TOTAL COMP.D.L.+L.L.", "top", "FTCL", le.FTCL));
  f.push_back(fibre_row("TOTAL COMP.D.L.+L.L.", "bottom", "FBCL", le.FBCL));
  f.push_back(fibre_row("TOTAL COMP.+NONCOMP.", "top", "FTTOTAL", le.FTTOTAL));
  f.push_back(fibre_row("TOTAL COMP.+NONCOMP.", "bottom", "FBTOTAL", le.FBTOTAL));
  out["moments"] = std::move(m);
  out["shears"] = std::move(v);
  out["stresses"] = std::move(f);
}

Json section(const Problem& p) {
  const Deck& d = p.deck;
  const Section& s = p.sec;
  const Deck& as_read = p.read.values;
  Flat dim;
  dim("WT", d.WT, "in")("HT", d.HT, "in")("FT", d.FT, "in")("WS", d.WS, "in");
  dim("HB", d.HB, "in")("WB", d.WB, "in")("FB", d.FB, "in")("DB", d.DB, "in");
  dim("WF", as_read.WF, "in")("TF", d.TF, "in")("DF", d.DF, "in");
  Flat rows;
  Json y = Json::array(), n = Json::array();
  for (int r = 1; r <= NROWMAX; ++r) y.push_back(num(d.YROW(r))), n.push_back(num(d.NALLOW(r)));
  rows.o["YROW"] = std::move(y);
  rows.units["YROW"] = "in";
  rows.o["NALLOW"] = std::move(n);
  rows.units["NALLOW"] = "strands";
  Flat beam;
  beam("I", s.I, "in^4")("YT", s.YT, "in")("YB", s.YB, "in")("ST", s.ST, "in^3")("SB", s.SB, "in^3");
  beam("A", s.A, "sq in")("W", s.W, "k/ft");
  Flat comp;
  comp("IC", s.IC, "in^4")("YTC", s.YTC, "in")("YBC", s.YBC, "in")("STC", s.STC, "in^3");
  comp("SBC", s.SBC, "in^3")("AC", s.AC, "sq in")("QS", s.QS, "in^3");
  return Json{{"dimensions", dim.done()}, {"rows", rows.done()}, {"beam", beam.done()},
              {"composite", comp.done()}};
}

Json strands(const Problem& p) {
  const Prestress& ps = p.ps;
  Flat f;
  f("NSMAX", ps.NSMAX, "strands")("NSUSED", ps.NSUSED, "strands")("NSMIN", ps.NSMIN, "strands");
  f("ECL", ps.ECL, "in")("EEND", p.pat.EBOND(1), "in")("PS", ps.PS, "percent")("ASE", ps.ASE, "sq in");
  f("NSEDIF", p.pat.NSEDIF, "strand-in")("PBTOT", ps.PBTOT, "kips")("BPF", ps.BPF, "kips");
  f("PTTOT", ps.PTTOT, "kips")("TPF", ps.TPF, "kips")("NST", p.deck.NST, "strands");
  f("PBI", ps.PBI, "kips")("PTI", ps.PTI, "kips")("FSI", ps.FSI, "ksi")("FSE", ps.FSE, "ksi");
  f("ASTOT", ps.ASTOT, "sq in")("DSTRAND", ps.DSTRAND, "in");
  return f.done();
}

Json pattern(const Problem& p) {
  const Deck& d = p.deck;
  const Pattern& pat = p.pat;
  const int nrows = pat.NROWS < 0 ? 0 : pat.NROWS > NROWMAX ? NROWMAX : pat.NROWS;
  Flat f;
  f("NROWS", nrows, "rows")("NST", d.NST, "strands")("YTOP", d.DB - d.TCL, "in");
  f("DRAPED", d.DRAPED, "")("DEBOND", d.DEBOND, "")("HOLDDOWN", d.HOLDDOWN, "fraction of span");
  f("HDIST", pat.HDIST, "ft");
  f("hold_down_printed", hold_down_label(pat), "ft");
  f("MAXRAISE", d.MAXRAISE, "in")("RAISE", pat.RAISE, "in")("IDRTOP", pat.IDRTOP, "row");
  f("XDIST", d.XDIST, "ft")("LENGTH", d.LENGTH, "ft");
  Json hold = nullptr;
  if (d.DRAPED == 1 && pat.IHD >= 1 && pat.IHD <= NSTATIONS) hold = kStation[pat.IHD - 1];
  f.o["hold_down_station"] = std::move(hold);
  Json rows = Json::array();
  for (int r = 1; r <= nrows; ++r) {
    Json x = Json::object();
    x["row"] = r;
    x["YROW"] = num(d.YROW(r));
    x["NSACT"] = pat.NSACT(r);
    x["straight"] = pat.NSACT(r) - d.NDRAPE(r);
    x["NDRAPE"] = d.NDRAPE(r);
    x["debonded"] = d.NDEB1(r) + d.NDEB2(r);
    x["NDEB1"] = d.NDEB1(r);
    x["DEBLEN1"] = num(d.DEBLEN1(r));
    x["NDEB2"] = d.NDEB2(r);
    x["DEBLEN2"] = num(d.DEBLEN2(r));
    x["YSTR"] = num(pat.YSTR(r, 1));
    x["YDEND"] = num(d.NDRAPE(r) != 0 ? draped_end_height(d, pat, r) : 0.0f);
    x["YDRP"] = row_stations(pat.YDRP, r);
    x["NBOND"] = row_stations(pat.NBOND, r);
    rows.push_back(std::move(x));
  }
  f.o["rows"] = std::move(rows);
  f.units["YROW"] = f.units["YSTR"] = f.units["YDEND"] = f.units["YDRP"] = "in";
  f.units["NSACT"] = f.units["straight"] = f.units["NDRAPE"] = f.units["debonded"] = "strands";
  f.units["NDEB1"] = f.units["NDEB2"] = f.units["NBOND"] = "strands";
  f.units["DEBLEN1"] = f.units["DEBLEN2"] = "fraction of span";
  return f.done();
}

Json eccentricities(const Problem& p) {
  const Prestress& ps = p.ps;
  const Pattern& pat = p.pat;
  const EccLimits& lim = pat.LIM;
  const LimitLabels label = limit_labels(ps);
  Json rows = Json::array();
  rows.push_back(limit_row("MAX ECC, SIT=", label.SIT, "EMXSIT", lim.EMXSIT));
  rows.push_back(limit_row("MAX ECC, SIB=", label.SIB, "EMXSIB", lim.EMXSIB));
  rows.push_back(row("INITIAL ECCENTRICITY", "EINI", "in", pat.EINI));
  rows.push_back(row("FINAL   ECCENTRICITY", "EFIN", "in", pat.EFIN));
  rows.push_back(limit_row("MIN ECC, SFT=", label.SFT, "EMNSFT", lim.EMNSFT));
  rows.push_back(limit_row("MIN ECC, SFB=", label.SFB, "EMNSFB", lim.EMNSFB));
  return Json{{"rows", std::move(rows)},
              {"envelope", Json{{"EMAX", stations(lim.EMAX)}, {"EMIN", stations(lim.EMIN)}}}};
}

Json results(const Problem& p) {
  const Results& res = p.res;
  const Pattern& pat = p.pat;
  const Prestress& ps = p.ps;
  Json rows = Json::array();
  rows.push_back(row("ULT. MOMENT REQD.", "MUREQ", "kip-ft", res.MUREQ));
  rows.push_back(row("ULT. MOMENT FURN.", "MUFURN", "kip-ft", res.MUFURN));
  rows.push_back(row("1.2*CRACKING MOMENT", "MCR", "kip-ft", res.MCR));
  rows.push_back(row("DIST. TO N.A.(IN.)", "DNA", "in", res.DNA));
  rows.push_back(row("MAX STEEL RATIO", "RATMAX", "", res.RATMAX));
  rows.push_back(row("ULT. COMP. SHEAR", "VUCOMP", "kips", res.VUCOMP));
  rows.push_back(row("ULT. TOTAL SHEAR", "VUTOT", "kips", res.VUTOT));
  rows.push_back(row("BEAM SHEAR CAPACITY", "VBCAP", "kips", res.VBCAP));
  rows.push_back(row("MIN. STIRRUP AREA", "AVMIN", "sq in/ft", res.AVMIN));
  if (ps.ASTRP == 0.31f) rows.push_back(row("STRP.(#5) SPAC.(IN.)", "SSTRP", "in", res.SSTRP));
  if (ps.ASTRP == 0.20f) rows.push_back(row("STRP.(#4) SPAC.(IN.)", "SSTRP", "in", res.SSTRP));
  rows.push_back(fibre_row("PRESTRESS STRESS", "top", "FPTOP", res.FPTOP));
  rows.push_back(fibre_row("PRESTRESS STRESS", "bottom", "FPBOT", res.FPBOT));
  rows.push_back(fibre_row("INITIAL STRESSES", "top", "FITOP", res.FITOP));
  rows.push_back(fibre_row("INITIAL STRESSES", "bottom", "FIBOT", res.FIBOT));
  rows.push_back(fibre_row("FINAL STRESSES", "top", "FFTOP", res.FFTOP));
  rows.push_back(fibre_row("FINAL STRESSES", "bottom", "FFBOT", res.FFBOT));
  rows.push_back(row("FINAL # TOP STRANDS", "NTOPF", "strands", pat.NTOPF));
  rows.push_back(row("FINAL # BOT STRANDS", "NBOTF", "strands", pat.NBOTF));
  rows.push_back(row("DEVELOP. # TOP STRDS", "NTOPD", "strands", pat.NTOPD));
  rows.push_back(row("DEVELOP. # BOT STRDS", "NBOTD", "strands", pat.NBOTD));
  Flat allow;
  allow("SIT", ps.SIT, "ksi")("SIB", ps.SIB, "ksi")("SFT", ps.SFT, "ksi")("SFB", ps.SFB, "ksi");
  return Json{{"rows", std::move(rows)}, {"allowables", allow.done()}, {"MUSHORT", res.MUSHORT}};
}

Json end_zone(const Results& res) {
  Json o = Json::object();
  o["D4"] = num(res.D4);
  o["met"] = !(res.EZP > 1);
  if (res.EZP > 1) o["p"] = res.EZP, o["sp"] = num(res.EZSP);
  if (res.EZP > 1 && res.EZQ > 1) o["q"] = res.EZQ, o["sq"] = num(res.EZSQ);
  return o;
}

Json deflections(const Results& r) {
  Flat f;
  f("DBEAM", r.DBEAM, "in")("DWDLNC", r.DWDLNC, "in")("DPL", r.DPL, "in")("DWDLC", r.DWDLC, "in");
  f("INITIAL", r.INITIAL, "in")("FINAL", r.FINAL, "in")("DSW", r.DSW, "in");
  f("DTRUCK", r.DTRUCK, "in")("DLANE", r.DLANE, "in")("DMIL", r.DMIL, "in")("DRR", r.DRR, "in");
  f("DPS", r.DPS, "in")("CAMBER", r.CAMBER, "in");
  return f.done();
}

Json end_arrangement(const Problem& p) {
  const Prestress& ps = p.ps;
  Flat f;
  f("ITLEN", ps.ITLEN, "ft")("FTLEN", ps.FTLEN, "ft")("DLENGTH", p.deck.DLENGTH, "ft");
  f("INILT", ps.INILT, "ksi")("ADDLT", ps.ADDLT, "ksi")("FINLT", ps.FINLT, "ksi");
  f("INILB", ps.INILB, "ksi")("ADDLB", ps.ADDLB, "ksi")("FINLB", ps.FINLB, "ksi");
  f("FINLAVG", p.res.FINLAVG, "ksi");
  return f.done();
}

Json problem_object(const FinishedProblem& fp) {
  const Problem& p = *fp.state;
  const Deck& d = p.deck;
  Json o = Json::object();
  o["position"] = fp.position;
  const FirstCard& head = p.read.values.head;
  o["id"] = word(head.PROBNO);
  std::string title;
  for (const Word& w : head.TITLE.v) title.append(w.c, 4);
  o["title"] = text(trim_right(title));
  o["line"] = fp.first_line;
  o["mode"] = d.ANALYSIS == 1 ? "analysis" : "design";
  o["outcome"] = outcome_name(fp.outcome);
  Json messages = Json::array();
  for (const std::string& m : fp.messages) messages.push_back(text(m));
  o["messages"] = std::move(messages);
  Json skipped = Json::array();
  for (long line : fp.skipped_lines) skipped.push_back(line);
  o["skipped_lines"] = std::move(skipped);
  o["inputs"] = inputs(p);
  const bool loads = p.PAGES >= 1, all = p.PAGES >= 2;
  o["section"] = all ? section(p) : Json(nullptr);
  if (loads) {
    load_pages(o, p);
  } else {
    o["moments"] = o["shears"] = o["stresses"] = nullptr;
  }
  o["strands"] = all ? strands(p) : Json(nullptr);
  o["pattern"] = all ? pattern(p) : Json(nullptr);
  o["eccentricities"] = all ? eccentricities(p) : Json(nullptr);
  o["results"] = all ? results(p) : Json(nullptr);
  o["end_zone"] = all ? end_zone(p.res) : Json(nullptr);
  o["deflections"] = all ? deflections(p.res) : Json(nullptr);
  o["end_arrangement"] = all ? end_arrangement(p) : Json(nullptr);
  return o;
}

}  // namespace

std::string problem_json(const FinishedProblem& finished) { return problem_object(finished).dump(); }

void JsonOutput::put(const std::string& s) {
  if (ok_ && std::fwrite(s.data(), 1, s.size(), file_) != s.size()) ok_ = false;
}

void JsonOutput::begin_run(const RunInfo& run) {
  std::string date(run.stamp.RUNDATE.v, 9), time(run.stamp.RUNTIME.v, 8);
  Json head = Json::object();
  head["program"] = text(run.program);
  head["version"] = text(run.version);
  head["run"] = Json{{"date", text(date)}, {"time", text(time)}};
  head["deck"] = text(run.deck_name);
  std::string s = head.dump();
  s.pop_back();  // the document goes on with the problems
  put(s + ",\"problems\":[");
}

void JsonOutput::problem(const FinishedProblem& finished) {
  put((written_++ == 0 ? "\n" : ",\n") + problem_json(finished));
}

void JsonOutput::end_run(bool stopped) {
  put(std::string("\n],\"stopped\":") + (stopped ? "true" : "false") + "}\n");
  if (ok_ && std::fflush(file_) != 0) ok_ = false;
}
