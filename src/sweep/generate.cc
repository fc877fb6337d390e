#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "sweep/sweep.h"

namespace {

struct Line {
  std::string text;  // without its line end
  std::string end;   // "\n", "\r\n" or "" (the last line)
};

std::vector<Line> split_lines(const std::string& deck) {
  std::vector<Line> lines;
  // A byte-order mark some editors put before a UTF-8 text is not part of
  // the first card (the run's reader passes over it too).
  size_t a = deck.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  while (a < deck.size()) {
    size_t b = deck.find('\n', a);
    Line l;
    if (b == std::string::npos) {
      l.text = deck.substr(a);
      a = deck.size();
    } else {
      l.text = deck.substr(a, b - a);
      l.end += '\n';
      a = b + 1;
    }
    if (!l.text.empty() && l.text.back() == '\r') {
      l.text.pop_back();
      l.end = "\r" + l.end;
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

// `line` with columns first..last (1-based) replaced by `columns`.
void put_columns(std::string& line, int first, const std::string& columns) {
  size_t last = static_cast<size_t>(first - 1) + columns.size();
  if (line.size() < last) line.append(last - line.size(), ' ');
  line.replace(static_cast<size_t>(first - 1), columns.size(), columns);
}

// Where each varied field lies in one problem: its line, from the problem's first.
bool field_lines(const std::vector<Line>& lines, size_t begin, size_t end,
                 const std::vector<SweepGroup>& groups, int problem,
                 std::vector<std::vector<size_t>>& where, std::string& error) {
  where.clear();
  for (const SweepGroup& g : groups) {
    where.emplace_back();
    for (const SweepField& f : g.fields) {
      size_t at = end;
      // Cards come in id order; a later card's id ends the search (so the
      // P-load continuation cards, which carry no id, are never taken).
      for (size_t k = begin + 1; k < end; ++k) {
        const char id = lines[k].text.empty() ? ' ' : lines[k].text[0];
        if (id == f.card->id[0]) {
          at = k;
          break;
        }
        if (id > f.card->id[0] && id <= '8') break;
      }
      if (at != end) at += static_cast<size_t>(f.place.card);
      if (at >= end) {
        error = "field " + f.name + ": problem " + std::to_string(problem) + " has no card " +
                f.card->id + (f.place.card > 0 ? " continuation" : "") + " to write it in";
        return false;
      }
      where.back().push_back(at);
    }
  }
  return true;
}

// Each problem's cards as a pattern written once per variant: its lines
// after the first, padded to the last column a varied field writes, with
// the places the fields' columns go; the first card, whose title grows with
// the variant's lead, is put together for each variant.
struct Place {
  size_t at;  // from the start of the problem's pattern (its first card: the column - 1)
  size_t group, field;
};
struct ProblemCards {
  std::string first_line, first_end, rest;
  std::vector<Place> first_places, places;
};

std::vector<ProblemCards> problem_patterns(const std::vector<Line>& lines, const std::vector<size_t>& starts,
                                      const std::vector<std::vector<std::vector<size_t>>>& where,
                                      const std::vector<SweepGroup>& groups) {
  std::vector<ProblemCards> patterns(starts.size());
  for (size_t p = 0; p < starts.size(); ++p) {
    const size_t end = p + 1 < starts.size() ? starts[p + 1] : lines.size();
    ProblemCards& pat = patterns[p];
    for (size_t k = starts[p]; k < end; ++k) {
      std::string text = lines[k].text;
      std::vector<Place> here;
      for (size_t g = 0; g < groups.size(); ++g)
        for (size_t f = 0; f < groups[g].fields.size(); ++f)
          if (where[p][g][f] == k) {
            const SweepField& field = groups[g].fields[f];
            put_columns(text, field.place.first, field.columns.front());
            here.push_back({static_cast<size_t>(field.place.first - 1), g, f});
          }
      const std::string line_end = lines[k].end.empty() ? "\n" : lines[k].end;
      if (k == starts[p]) {
        pat.first_line = lines[k].text;
        pat.first_end = line_end;
        pat.first_places = std::move(here);
        continue;
      }
      for (Place& h : here) {
        h.at += pat.rest.size();
        pat.places.push_back(h);
      }
      pat.rest += text;
      pat.rest += line_end;
    }
  }
  return patterns;
}

// The title's columns on the first card.
struct TitleColumns {
  int first = 0, last = 0;
  size_t width() const { return static_cast<size_t>(last - first + 1); }
};
TitleColumns title_columns() {
  TitleColumns t;
  for (const PlacedField& f : place_fields(card_spec("*")))
    if (std::string(f.spec->name) == "TITLE") {
      if (t.first == 0) t.first = f.first;
      t.last = f.last;
    }
  return t;
}

// The values of variant `v` (0-based): the last group's changing fastest.
std::vector<size_t> variant_values(size_t v, const std::vector<SweepGroup>& groups) {
  std::vector<size_t> index(groups.size(), 0);
  for (size_t g = groups.size(); g > 0;) {
    --g;
    index[g] = v % groups[g].size();
    v /= groups[g].size();
  }
  return index;
}

// "V<n> NAME=value ...", which leads the titles of variant `v` (0-based).
// (Built by appends: g++ 12 warns falsely on "x" + s.)
std::string variant_lead(size_t v, const std::vector<size_t>& index, const std::vector<SweepGroup>& groups) {
  std::string lead = "V";
  lead += std::to_string(v + 1);
  for (size_t g = 0; g < groups.size(); ++g) {
    lead += ' ';
    lead += groups[g].fields.front().name;
    lead += '=';
    lead += groups[g].fields.front().values[index[g]];
  }
  return lead;
}

// A problem's first card for a variant: the lead before the title, cut to
// the title's columns, the line's trailing blanks dropped, then the varied
// columns the card holds.
void first_card(std::string& text, const ProblemCards& pat, const std::string& lead, const std::vector<size_t>& index,
                const std::vector<SweepGroup>& groups, const TitleColumns& tc) {
  text = pat.first_line;
  std::string title = text.size() >= static_cast<size_t>(tc.first)
                          ? text.substr(static_cast<size_t>(tc.first - 1), tc.width())
                          : std::string();
  const size_t a = title.find_first_not_of(' ');
  std::string led = lead;
  if (a != std::string::npos) {
    led += ' ';
    led.append(title, a);
  }
  led.resize(tc.width(), ' ');
  put_columns(text, tc.first, led);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  for (const Place& h : pat.first_places)
    put_columns(text, static_cast<int>(h.at + 1), groups[h.group].fields[h.field].columns[index[h.group]]);
}

// A range of variants made by one thread: a piece of the deck.
struct Range {
  size_t first = 0, last = 0;
  std::string heads;            // the first cards, one after the other
  std::vector<size_t> head_at;  // where each variant's problem's first card starts in `heads`
  std::unique_ptr<char[]> bytes;  // the range's bytes of the deck (made without being cleared first)
  size_t size = 0;
  bool made = false;
};

// The range's first card of each variant's problems.
void make_heads(Range& r, const std::vector<ProblemCards>& patterns, const std::vector<SweepGroup>& groups,
                const TitleColumns& tc, const std::vector<SweepVariant>& variants) {
  r.head_at.assign(1, 0);
  std::string text;
  for (size_t v = r.first; v < r.last; ++v) {
    const std::string lead = variant_lead(v, variants[v].index, groups);
    for (const ProblemCards& pat : patterns) {
      first_card(text, pat, lead, variants[v].index, groups, tc);
      r.heads += text;
      r.head_at.push_back(r.heads.size());
    }
  }
}

// The range's bytes of the deck.
void write_range(Range& r, const std::vector<ProblemCards>& patterns, const std::vector<SweepGroup>& groups,
                 const std::vector<SweepVariant>& variants) {
  const size_t per = patterns.size();
  size_t rest = 0;  // a variant's bytes after its problems' first cards
  for (const ProblemCards& pat : patterns) rest += pat.first_end.size() + pat.rest.size();
  r.size = r.heads.size() + (r.last - r.first) * rest;
  r.bytes.reset(new char[r.size]);
  char* at = r.bytes.get();
  for (size_t v = r.first; v < r.last; ++v) {
    const std::vector<size_t>& values = variants[v].index;
    for (size_t p = 0; p < per; ++p) {
      const ProblemCards& pat = patterns[p];
      const size_t n = (v - r.first) * per + p;
      at = std::copy(r.heads.data() + r.head_at[n], r.heads.data() + r.head_at[n + 1], at);
      at = std::copy(pat.first_end.begin(), pat.first_end.end(), at);
      char* base = at;
      at = std::copy(pat.rest.begin(), pat.rest.end(), at);
      for (const Place& h : pat.places) {
        const std::string& c = groups[h.group].fields[h.field].columns[values[h.group]];
        std::copy(c.begin(), c.end(), base + h.at);
      }
    }
  }
  std::string().swap(r.heads);
  std::vector<size_t>().swap(r.head_at);
}

// Problems to a piece of the deck: small enough that the run starts at
// once, large enough that handing the pieces over costs nothing.
constexpr size_t kProblemsPerPiece = 256;

}  // namespace

// The deck made piece by piece on a thread of its own. One thread is many
// times as fast as the run that reads the pieces (a microsecond or two a
// problem against tens), so the run waits only for the first piece.
struct SweepDeck::Making {
  Making(const std::vector<SweepGroup>& g, const std::vector<SweepVariant>& v, std::vector<ProblemCards> p)
      : groups(g), variants(v), patterns(std::move(p)), tc(title_columns()) {}

  const std::vector<SweepGroup>& groups;
  const std::vector<SweepVariant>& variants;
  const std::vector<ProblemCards> patterns;
  const TitleColumns tc;
  std::vector<Range> ranges;
  std::mutex mutex;
  std::condition_variable made;
  std::thread thread;

  void make() {
    for (Range& r : ranges) {
      make_heads(r, patterns, groups, tc, variants);
      write_range(r, patterns, groups, variants);
      {
        std::lock_guard<std::mutex> lock(mutex);
        r.made = true;
      }
      made.notify_all();
    }
  }
};

SweepDeck::SweepDeck() = default;

SweepDeck::~SweepDeck() {
  if (making_ != nullptr && making_->thread.joinable()) making_->thread.join();
}

std::optional<std::string_view> SweepDeck::piece(size_t k) const {
  if (making_ == nullptr || k >= making_->ranges.size()) return std::nullopt;
  Range& r = making_->ranges[k];
  std::unique_lock<std::mutex> lock(making_->mutex);
  making_->made.wait(lock, [&] { return r.made; });
  return std::string_view(r.bytes.get(), r.size);
}

DeckReader::Pieces SweepDeck::pieces() const {
  return [this, k = size_t{0}]() mutable { return piece(k++); };
}

bool generate_sweep_deck(const std::string& deck_text, const std::vector<SweepGroup>& groups, SweepDeck& out,
                         std::vector<SweepVariant>& variants, int& problems, std::string& error) {
  const std::vector<Line> lines = split_lines(deck_text);
  std::vector<size_t> starts;
  for (size_t k = 0; k < lines.size(); ++k)
    if (!lines[k].text.empty() && lines[k].text[0] == '*') starts.push_back(k);
  problems = static_cast<int>(starts.size());
  if (starts.empty()) {
    error = "the deck has no problem (no card with \"*\" in column 1)";
    return false;
  }
  std::vector<std::vector<std::vector<size_t>>> where(starts.size());
  for (size_t p = 0; p < starts.size(); ++p) {
    size_t end = p + 1 < starts.size() ? starts[p + 1] : lines.size();
    if (!field_lines(lines, starts[p], end, groups, static_cast<int>(p + 1), where[p], error)) return false;
  }
  // A study is held in memory while it is written: a million variants at most.
  constexpr size_t kMostVariants = 1000000;
  size_t count = 1;
  for (const SweepGroup& g : groups) {
    count *= g.size();
    if (count > kMostVariants) {
      error = "the study has more than " + std::to_string(kMostVariants) + " variants";
      return false;
    }
  }
  variants.assign(count, SweepVariant{});
  for (size_t v = 0; v < count; ++v) variants[v].index = variant_values(v, groups);

  // The variants are made in ranges, in order, while the run reads the
  // ranges made.
  out.making_ = std::make_unique<SweepDeck::Making>(groups, variants, problem_patterns(lines, starts, where, groups));
  SweepDeck::Making& m = *out.making_;
  const size_t per_piece = std::max<size_t>(1, kProblemsPerPiece / starts.size());
  m.ranges = std::vector<Range>((count + per_piece - 1) / per_piece);
  for (size_t k = 0; k < m.ranges.size(); ++k) {
    m.ranges[k].first = k * per_piece;
    m.ranges[k].last = std::min(count, (k + 1) * per_piece);
  }
  m.thread = std::thread([&m] { m.make(); });
  return true;
}
