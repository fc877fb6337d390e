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
  out.reserve(out.size() + count * (deck_text.size() + 64 * starts.size()));
  std::vector<size_t> index(groups.size(), 0);
  for (;;) {
    variants.push_back(SweepVariant{index});
    std::string lead = "V" + std::to_string(variants.size());
    for (size_t g = 0; g < groups.size(); ++g)
      lead += " " + groups[g].fields.front().name + "=" + groups[g].fields.front().values[index[g]];
    for (size_t p = 0; p < starts.size(); ++p) {
      size_t end = p + 1 < starts.size() ? starts[p + 1] : lines.size();
      std::string text;
      for (size_t k = starts[p]; k < end; ++k) {
        text = lines[k].text;
        if (k == starts[p]) {
          std::string title = text.size() >= static_cast<size_t>(title_first)
                                  ? text.substr(static_cast<size_t>(title_first - 1),
                                                static_cast<size_t>(title_last - title_first + 1))
                                  : std::string();
          size_t a = title.find_first_not_of(' ');
          title = lead + (a == std::string::npos ? "" : " " + title.substr(a));
          title.resize(static_cast<size_t>(title_last - title_first + 1), ' ');
          put_columns(text, title_first, title);
          while (!text.empty() && text.back() == ' ') text.pop_back();
        }
        for (size_t g = 0; g < groups.size(); ++g)
          for (size_t f = 0; f < groups[g].fields.size(); ++f)
            if (where[p][g][f] == k)
              put_columns(text, groups[g].fields[f].place.first, groups[g].fields[f].columns[index[g]]);
        out += text;
        out += lines[k].end.empty() ? "\n" : lines[k].end;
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
