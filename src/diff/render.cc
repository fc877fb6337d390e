/*
 * Turns a Comparison into its two written forms. The terminal text gives each changed problem a
 * heading with its id, title, position and lines. Field changes, any outcome change and message
 * changes follow, then result changes, with members of one group gathered onto wrapped lines.
 * Removed and added problems and a count of unchanged ones come last. The JSON form has the same
 * content, with keys in a fixed order.
 */
#include "diff/render.h"

#include <nlohmann/json.hpp>

#include "check/follow.h"

namespace {

std::string lines(long a, long b) {
  return a == b ? "line " + std::to_string(a) : "lines " + std::to_string(a) + " -> " + std::to_string(b);
}

std::string problem_line(const std::string& verb, const RunProblem& p) {
  return verb + " problem \"" + terminal_safe(p.id) + "\" (position " + std::to_string(p.position) +
         ", line " + std::to_string(p.line) + ")\n";
}

// A line grows past this only when a single item is already longer.
constexpr size_t kWidth = 100;  // a flat group's changes are wrapped here

}  // namespace

std::string comparison_text(const Comparison& c) {
  std::string out;
  for (const ProblemDiff& d : c.changed) {
    out += "problem \"" + terminal_safe(d.a.id) + "\"";
    if (!d.title.empty()) out += " " + terminal_safe(d.title);
    out += " (position " + std::to_string(d.a.position);
    // Only a problem that moved shows both positions, e.g. "position 3 -> 5".
    if (d.b.position != d.a.position) out += " -> " + std::to_string(d.b.position);
    out += ", " + lines(d.a.line, d.b.line) + ")\n";
    for (const FieldChange& f : d.fields) {
      out += "  " + terminal_safe(f.name);
      // A field with no card is shown without its card, lines and columns.
      if (!f.card.empty())
        out += " (card \"" + f.card + "\", " + lines(f.line_a, f.line_b) + ", columns " +
               std::to_string(f.first) + "-" + std::to_string(f.last) + ")";
      out += ": " + f.before + " -> " + f.after + "\n";
    }
    if (!d.outcome_a.empty()) out += "  outcome: " + d.outcome_a + " -> " + d.outcome_b + "\n";
    for (const std::string& m : d.messages_removed) out += "  - message: " + terminal_safe(m) + "\n";
    for (const std::string& m : d.messages_added) out += "  + message: " + terminal_safe(m) + "\n";
    // Members of one group on one line (wrapped); a station table a line.
    std::string line;
    std::string group;
    auto flush = [&] {
      if (!line.empty()) out += line + "\n";
      line.clear();
    };
    for (const ResultChange& r : d.results) {
      // Names come from the documents' members: shown safe like any text.
    const std::string change = r.before + " -> " + r.after;
    const std::string group_shown = terminal_safe(r.group), station = terminal_safe(r.station);
      // Station tables and nameless results each take a whole line and end any open group line, so
      // the next named member starts a fresh one.
      if (!r.station.empty() || r.name.empty()) {
        flush();
        group.clear();
        out += "  " + group_shown + ": " +
               (r.station.empty() ? change
                                  : "at " + station + " " + change + " (" + std::to_string(r.stations) +
                                        (r.stations == 1 ? " station)" : " stations)")) +
               "\n";
        continue;
      }
      const std::string item = terminal_safe(r.name) + " " + change;
      // Example: "  shears: V1 1.000 -> 1.002" starts a group. The next shears member is appended
      // after ", " if the line stays within kWidth; otherwise it starts an indented line without
      // the group name.
      if (r.group != group || line.empty()) {
        flush();
        group = r.group;
        line = "  " + (group.empty() ? std::string() : group_shown + ": ") + item;
      } else if (line.size() + item.size() + 2 > kWidth) {
        flush();
        line = "    " + item;
      } else {
        line += ", " + item;
      }
    }
    flush();
  }
  for (const RunProblem& p : c.removed) out += problem_line("removed:", p);
  for (const RunProblem& p : c.added) out += problem_line("added:", p);
  // The count is printed only when something differs, so runs that are the same give an empty
  // text.
  if (!c.same())
    out += std::to_string(c.unchanged) + (c.unchanged == 1 ? " problem" : " problems") + " unchanged\n";
  return out;
}

std::string comparison_json(const Comparison& c) {
  using nlohmann::ordered_json;
  auto where = [](const RunProblem& p) {
    return ordered_json{{"id", p.id}, {"position", p.position}, {"line", p.line}};
  };
  ordered_json doc;
  doc["a"] = c.a;
  doc["b"] = c.b;
  // null when no tolerance was given, so a reader can tell the default rule from a tolerance of 0.
  doc["tolerance"] = c.tolerance.given ? ordered_json(c.tolerance.relative) : ordered_json();
  doc["same"] = c.same();
  doc["unchanged"] = c.unchanged;
  ordered_json changed = ordered_json::array();
  for (const ProblemDiff& d : c.changed) {
    ordered_json p;
    p["id"] = d.a.id;
    p["title"] = d.title;
    p["a"] = where(d.a);
    p["b"] = where(d.b);
    ordered_json fields = ordered_json::array();
    for (const FieldChange& f : d.fields)
      fields.push_back({{"name", f.name},
                        {"card", f.card},
                        {"line_a", f.line_a},
                        {"line_b", f.line_b},
                        {"columns", {f.first, f.last}},
                        {"before", f.before},
                        {"after", f.after}});
    p["fields"] = fields;
    // null when both runs had the same outcome.
    p["outcome"] = d.outcome_a.empty() ? ordered_json()
                                       : ordered_json{{"before", d.outcome_a}, {"after", d.outcome_b}};
    p["messages_removed"] = d.messages_removed;
    p["messages_added"] = d.messages_added;
    ordered_json results = ordered_json::array();
    for (const ResultChange& r : d.results) {
      ordered_json x{{"group", r.group}, {"name", r.name}};
      // Station and stations appear only for station tables.
      if (!r.station.empty()) x["station"] = r.station, x["stations"] = r.stations;
      x["before"] = r.before;
      x["after"] = r.after;
      results.push_back(std::move(x));
    }
    p["results"] = results;
    changed.push_back(std::move(p));
  }
  doc["changed"] = changed;
  ordered_json removed = ordered_json::array(), added = ordered_json::array();
  for (const RunProblem& p : c.removed) removed.push_back(where(p));
  for (const RunProblem& p : c.added) added.push_back(where(p));
  doc["removed"] = removed;
  doc["added"] = added;
  // Deck text is bytes: any that is not UTF-8 is replaced, not an error.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
