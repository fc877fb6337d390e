/*
 * Follows a deck problem by problem through the run's own reader and set-up, recording what was
 * read. A Watch installed on the DeckReader appends each parsed field to whichever SeenCard list
 * it points at. That list is the problem's cards while SDATA reads, and a scratch list while the
 * scan looks for the next "*" card. After SETUP, the report held in memory is searched for the
 * message records in kMessages. A RunStop ends the follow once that problem has been handed on.
 */
#include "check/follow.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "deck/sdata.h"
#include "driver/problem.h"
#include "driver/run.h"
#include "driver/setup.h"
#include "io/report.h"
#include "io/run_stop.h"

namespace {

// Each entry gives the text, the card id, the field (nullptr for the whole card) and whether the
// message rejects the problem. match_message tries them in this order and takes the first match.
const InputMessage kMessages[] = {
    {"FIRST CARD OF PROBLEM DOES NOT CONTAIN AN ASTERISK IN CARD COLUMN ONE", "*", nullptr, true},
    {"SECOND CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "1", nullptr, true},
    {"NO SOLUTION POSSIBLE", "1", nullptr, true},
    {"SPAN LENGTH EQUALS ZERO", "1", "LENGTH", true},
    {"THIRD CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "2", nullptr, true},
    {"FOURTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "3", nullptr, true},
    {"THE NUMBER OF STRANDS SPECIFIED TO DEBOND AND DRAPE IN A ROW EXCEED THE TOTAL NUMBER OF "
     "STRANDS IN THAT ROW",
     "3", "NSROW", true},
    {"NUMBER OF P-LOADS GREATER THAN 20", "1", "NPL", true},
    {"NUMBER OF STRANDS ALLOWED (#) AT ROW # IS EXCEEDED BY THAT INPUTTED BY USER", "3", "NSROW",
     false},
    {"FIFTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "4", nullptr, true},
    {"INITIAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME", "4", "ITLOSS", true},
    {"FINAL LOSSES ASSIGNED TO BOTTOM AND TOP STRANDS MUST BE THE SAME", "4", "FTLOSS", true},
    {"SIXTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "5", nullptr, true},
    {"SEVENTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "6", nullptr, true},
    {"EIGHTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "7", nullptr, true},
    {"NINTH CARD OF PROBLEM IS MISSING OR OUT OF ORDER", "8", nullptr, true},
    {"THE HOLD DOWN POINT IS NOT A MULTIPLE OF .O5", "7", "HOLDDOWN", true},
    {"THE NUMBER OF STRANDS IN ROW # IS EXCEEDED BY THE SPECIFIED NUMBER OF STRANDS TO BE "
     "DEBONDED AND DRAPED",
     "3", "NSROW", true},
    {"THE FIRST SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW # IS NOT A MULTIPLE OF .05", "5",
     "DEBLEN1", true},
    {"THE SECOND SELECTION OF THE DEBONDED LENGTH SPECIFIED FOR ROW # IS NOT A MULTIPLE OF .05",
     "6", "DEBLEN2", true},
    {"DB OR WS EQUALS ZERO", "2", "DB", true},
    {"WT IS LESS THAN WS", "2", "WT", true},
    {"THE MAX RAISE IS MORE THAN HEIGHT OF THE BEAM MINUS THE TOP CLEARANCE", "7", "MAXRAISE",
     true},
    {"FCI EQUALS ZERO", "1", "FCI", true},
    {"FC EQUALS ZERO", "1", "FC", true},
};

// `line` against `pattern`, where "#" matches an integer the report printed
// (blanks, a sign, digits, or the asterisks of one that did not fit).
bool matches(const char* pattern, const std::string& line, int& number) {
  // Walks the line in step with the pattern, and the whole line must be used up. For "#" it skips
  // blanks, takes an optional "-", then digits or "*", where a "*" resets the value to 0. So "
  // 12" gives 12 and "**" gives 0, and number keeps the last "#".
  size_t k = 0;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p != '#') {
      if (k >= line.size() || line[k] != *p) return false;
      ++k;
      continue;
    }
    while (k < line.size() && line[k] == ' ') ++k;
    bool neg = k < line.size() && line[k] == '-';
    if (neg) ++k;
    size_t start = k;
    int v = 0;
    while (k < line.size() &&
           (std::isdigit(static_cast<unsigned char>(line[k])) || line[k] == '*')) {
      v = line[k] == '*' ? 0 : v * 10 + (line[k] - '0');
      ++k;
    }
    // Each "#" needs at least one digit or asterisk.
    if (k == start) return false;
    number = neg ? -v : v;
  }
  return k == line.size();
}

std::string trimmed(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// The message records among the report's lines.
std::vector<std::string> messages_of(const std::string& report) {
  std::vector<std::string> out;
  size_t start = 0;
  // Lines are split at newlines and form feeds. Looping while start <= size also sees a last line
  // with no newline; an empty piece fails the empty test.
  while (start <= report.size()) {
    size_t end = report.find_first_of("\n\f", start);
    if (end == std::string::npos) end = report.size();
    std::string line = trimmed(std::string_view(report).substr(start, end - start));
    int row = 0;
    if (!line.empty() && match_message(line, row) != nullptr) out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Notes every field the reader reads into the cards of the problem being
// followed (or of the scan between problems).
class Watch : public FieldWatch {
 public:
  // Must point at a live list before the reader parses; follow_deck switches it between the
  // problem's cards and the scan.
  std::vector<SeenCard>* into = nullptr;

  void field(const DeckReader& cards, const char* expected, bool continuation, const Item& item,
             int first, int last, const Target& t, std::string_view text, bool ok) override {
    // A new SeenCard starts when the reader's line number changes, so all fields parsed from one
    // line join one card.
    if (into->empty() || into->back().line != cards.line_number()) {
      SeenCard c;
      c.line = cards.line_number();
      c.expected = expected;
      c.continuation = continuation;
      c.image = std::string(cards.card());
      into->push_back(std::move(c));
    }
    SeenField f;
    // Tries pointer equality before strcmp, and the last matching row of the table wins.
    for (const FieldSpec& s : card_spec(expected).fields)
      if (s.name == t.name || std::strcmp(s.name, t.name) == 0) f.spec = &s;
    f.element = t.index;
    f.first = first;
    f.last = last;
    f.kind = item.kind;
    f.decimals = item.d;
    f.text = std::string(text);
    f.ok = ok;
    f.target = t.ptr;
    // The value is copied only when the field was read; a text target keeps the columns as
    // written.
    if (ok && t.kind == Target::Int) f.i = *static_cast<int*>(t.ptr);
    if (ok && t.kind == Target::Real) f.f = *static_cast<float*>(t.ptr);
    if (t.kind == Target::Text) f.chars = f.text;
    into->back().fields.push_back(std::move(f));
  }
};

// The values the problem uses after reading: the defaults applied by SDATA,
// the hold-down point of an analysis, and the lengths only the strand pass
// computes.
void note_used(std::vector<SeenCard>& cards, const Deck& deck) {
  // Reads values back through the target pointers the reader filled, so what is seen is the value
  // after SDATA's defaults. It must run before anything else writes those targets.
  for (SeenCard& c : cards)
    for (SeenField& f : c.fields) {
      if (!f.ok || f.target == nullptr) continue;
      if (f.kind == Item::Int) f.used_i = *static_cast<int*>(f.target);
      if (f.kind == Item::Real) f.used_f = *static_cast<float*>(f.target);
      if (f.spec == nullptr) continue;
      // An analysis whose hold-down point is still 0 is given 0.5.
      if (std::strcmp(f.spec->name, "HOLDDOWN") == 0 && deck.ANALYSIS == 1 && f.used_f == 0.0f)
        f.used_f = 0.5f;
      // A field whose blank entry in the table starts with "computed" and is still 0 is settled
      // only by the strand pass, which is never run here.
      if (std::strncmp(f.spec->blank, "computed", 8) == 0 && f.used_f == 0.0f) f.used_known = false;
    }
}

// Where a stop happened: the field that could not be read, else the last
// line read (the deck ended).
void place_stop(SeenProblem& sp, const std::vector<SeenCard>& scan, const DeckReader& cards,
                const RunStop& stop) {
  sp.stopped = true;
  sp.stop = stop.what();
  // Drops the 9-character "vorbelt: " prefix.
  if (sp.stop.rfind("vorbelt: ", 0) == 0) sp.stop.erase(0, 9);
  sp.stop_line = cards.line_number();
  sp.stop_column = 1;
  // Checks the problem's cards, then the scan. The last list whose final field failed to read sets
  // the place, so the scan wins when both match. Otherwise the place is the reader's current line,
  // column 1.
  for (const std::vector<SeenCard>* v :
       {static_cast<const std::vector<SeenCard>*>(&sp.cards), &scan})
    if (!v->empty() && !v->back().fields.empty() && !v->back().fields.back().ok) {
      sp.stop_line = v->back().line;
      sp.stop_column = v->back().fields.back().first;
    }
}

}  // namespace

// Element 3 of NSROW gives "NSROW(3)".
std::string SeenField::name() const {
  std::string n = spec != nullptr ? spec->name : "?";
  return element > 0 ? n + "(" + std::to_string(element) + ")" : n;
}

BlankGives blank_gives(const SeenField& f, std::string_view text) {
  // Text that is not blank, or a field not read, gives nothing. A blank text field's value is its
  // blanks. A blank number gives the value used, or the table word when only the strand pass
  // settles it.
  if (text.find_first_not_of(' ') != std::string_view::npos || !f.ok) return BlankGives::nothing;
  if (f.kind == Item::Chars) return BlankGives::blanks;
  return f.used_known ? BlankGives::used : BlankGives::table_word;
}

const InputMessage* input_messages_begin() { return std::begin(kMessages); }
const InputMessage* input_messages_end() { return std::end(kMessages); }

const InputMessage* match_message(const std::string& line, int& row) {
  for (const InputMessage& m : kMessages) {
    // row is reset before each try because matches can write it and still fail.
    row = 0;
    if (matches(m.text, line, row)) return &m;
  }
  row = 0;
  return nullptr;
}

// Tabs and other control bytes fall under b < 0x20, and DEL and higher bytes under b >= 0x7f.
bool odd_card(std::string_view image) {
  size_t a = image.find_first_not_of(' ');
  if (a != std::string_view::npos && a > 0 && image[a] == '*') return true;
  for (char ch : image) {
    unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b >= 0x7f) return true;
  }
  return false;
}

namespace {

// Notes a line the scan passed over in `sp`, keeping of it only what is
// said about it.
void pass_over(SeenProblem& sp, const SeenCard& c) {
  if (!sp.skipped.empty() && sp.skipped.back().last + 1 == c.line)
    sp.skipped.back().last = c.line;
  else
    sp.skipped.push_back(LineRun{c.line, c.line});
  if (trimmed(c.image).empty()) return;
  if (!sp.skipped_runs.empty() && sp.skipped_runs.back().last + 1 == c.line)
    sp.skipped_runs.back().last = c.line;
  else
    sp.skipped_runs.push_back(SkippedRun{c.line, c.line, c.image});
  if (odd_card(c.image)) {
    SeenCard kept;
    kept.line = c.line;
    kept.expected = c.expected;
    kept.image = c.image;
    sp.skipped_odd.push_back(std::move(kept));
  }
}

}  // namespace

void follow_deck(DeckReader& cards, const std::function<void(const SeenProblem&)>& seen,
                 const std::function<void(const SeenProblem&, const SeenCard&)>& passed) {
  // One Problem on the heap serves every problem; start_problem is called on it before each one.
  auto p = std::make_unique<Problem>();
  Watch watch;
  cards.watch(&watch);
  RunStamp stamp;
  stamp.RUNDATE.fill(' ');
  stamp.RUNTIME.fill(' ');
  // For later problems, the scan below has already read the "*" card and left CARDID "*", and that
  // card's SeenCard comes from first.
  p->deck.head.CARDID = Word(" ");  // the first problem's first card is unread
  std::vector<SeenCard> scan;       // the line being scanned
  SeenCard first;
  bool more = true;
  for (int number = 1; more; ++number) {
    SeenProblem sp;
    sp.number = number;
    if (number > 1) sp.cards.push_back(first);
    start_problem(*p);
    Report report;
    scan.clear();
    try {
      watch.into = &sp.cards;
      SDATA(stamp, cards, report, p->deck, p->STATUS);
      note_used(sp.cards, p->deck);
      sp.deck = p->deck;
      sp.status = p->STATUS;
      SETUP(*p, report);
      sp.messages = messages_of(report.text());
      // The run's scan to the next first card, line by line, each line
      // handed on and let go as soon as it is read.
      watch.into = &scan;
      // more stays false unless a "*" card is found, so the deck ending ends the outer loop.
      more = false;
      while (cards.next()) {
        scan.clear();
        // Each line is parsed as a first card into the problem's head. scan is cleared for each
        // line, so it holds at most one.
        cards.parse(first_card_layout(), "*", first_card_targets(p->deck.head));
        if (p->deck.head.CARDID == Word("*")) {
          more = true;
          first = scan.back();
          break;
        }
        // passed sees each line before pass_over records it, and before seen is called for the
        // problem.
        if (passed) passed(sp, scan.back());
        pass_over(sp, scan.back());
      }
      scan.clear();
    } catch (const RunStop& stop) {
      // On a stop, the deck and status as far as they were read are kept, and no later problem is
      // read.
      sp.deck = p->deck;
      sp.status = p->STATUS;
      place_stop(sp, scan, cards, stop);
      more = false;
    }
    // Messages are taken again here, so a problem ended by a stop also gets those written before
    // it.
    sp.messages = messages_of(report.text());
    seen(sp);
  }
  // Detaches the watcher because watch is a local about to go out of scope.
  cards.watch(nullptr);
}

std::string shown_real(float value, int decimals) {
  char buf[64];
  // Fixed notation unless the value is very large or very small.
  float mag = value < 0.0f ? -value : value;
  // Fixed notation is used for zero and for magnitudes from 1e-6 up to below 1e9; other values use
  // the shortest general form.
  bool fixed = mag == 0.0f || (mag >= 1e-6f && mag < 1e9f);
  auto r = fixed ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                 : std::to_chars(buf, buf + sizeof buf, value);
  std::string s(buf, r.ptr);
  if (s.find_first_of("eEn") != std::string::npos) return s;  // exponent, inf or nan
  size_t point = s.find('.');
  // 0.09f with 3 decimals gives "0.09", padded to "0.090". 5.0f gives "5" with 0 decimals and
  // "5.00" with 2.
  if (point == std::string::npos) {
    if (decimals == 0) return s;
    s += '.';
    point = s.size() - 1;
  }
  while (static_cast<int>(s.size() - point - 1) < decimals) s += '0';
  return s;
}

std::string terminal_safe(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    unsigned char b = static_cast<unsigned char>(ch);
    // The backslash is doubled, so an escaped \xNN cannot be mistaken for a literal backslash in
    // the text.
    if (b == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

std::FILE* open_deck(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr)
    std::fprintf(stderr, "vorbelt: cannot open the input deck \"%s\": %s\n", name.c_str(),
                 std::strerror(errno));
  return file;
}
