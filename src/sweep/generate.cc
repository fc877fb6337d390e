#include "sweep/sweep.h"

namespace {

struct Line {
  std::string text;  // without its line end
  std::string end;   // "\n", "\r\n" or "" (the last line)
};

std::vector<Line> split_lines(const std::string& deck) {
  std::vector<Line> lines;
  size_t a = 0;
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

}  // namespace

bool generate_sweep_deck(const std::string& deck_text, const std::vector<SweepGroup>& groups,
                         std::string& out, std::vector<SweepVariant>& variants, int& problems,
                         std::string& error) {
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
  // The title's columns on the first card.
  int title_first = 0, title_last = 0;
  for (const PlacedField& f : place_fields(card_spec("*")))
    if (std::string(f.spec->name) == "TITLE") {
      if (title_first == 0) title_first = f.first;
      title_last = f.last;
    }

  variants.clear();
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
  // Each problem's cards as a pattern written once per variant: its lines
  // after the first, padded to the last column a varied field writes, with
  // the places the fields' columns go; the first card, whose title grows
  // with the variant's lead, is put together for each variant.
  struct Place {
    size_t at;      // from the start of the problem's pattern
    size_t group, field;
  };
  struct Pattern {
    std::string first_line, first_end, rest;
    std::vector<Place> first_places, places;
  };
  std::vector<Pattern> patterns(starts.size());
  for (size_t p = 0; p < starts.size(); ++p) {
    const size_t end = p + 1 < starts.size() ? starts[p + 1] : lines.size();
    Pattern& pat = patterns[p];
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
  size_t per_variant = 0;
  for (const Pattern& pat : patterns) per_variant += pat.first_line.size() + 80 + pat.rest.size();
  out.reserve(out.size() + count * per_variant);
  std::vector<size_t> index(groups.size(), 0);
  std::string text, title;
  for (;;) {
    variants.push_back(SweepVariant{index});
    std::string lead = "V" + std::to_string(variants.size());
    for (size_t g = 0; g < groups.size(); ++g)
      lead += " " + groups[g].fields.front().name + "=" + groups[g].fields.front().values[index[g]];
    auto columns = [&](const Place& h) -> const std::string& {
      return groups[h.group].fields[h.field].columns[index[h.group]];
    };
    for (const Pattern& pat : patterns) {
      // The first card: the variant's lead before the title, cut to the
      // title's columns, the line's trailing blanks dropped.
      text = pat.first_line;
      title = text.size() >= static_cast<size_t>(title_first)
                  ? text.substr(static_cast<size_t>(title_first - 1),
                                static_cast<size_t>(title_last - title_first + 1))
                  : std::string();
      size_t a = title.find_first_not_of(' ');
      title = lead + (a == std::string::npos ? "" : " " + title.substr(a));
      title.resize(static_cast<size_t>(title_last - title_first + 1), ' ');
      put_columns(text, title_first, title);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      for (const Place& h : pat.first_places) put_columns(text, static_cast<int>(h.at + 1), columns(h));
      out += text;
      out += pat.first_end;
      // The other cards: the pattern with the variant's columns written in.
      const size_t base = out.size();
      out += pat.rest;
      for (const Place& h : pat.places) {
        const std::string& c = columns(h);
        out.replace(base + h.at, c.size(), c);
      }
    }
    // The next combination, the last group fastest.
    size_t g = groups.size();
    while (g > 0) {
      --g;
      if (++index[g] < groups[g].size()) break;
      index[g] = 0;
      if (g == 0) return true;
    }
  }
}
