#include "explain/explain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/follow.h"
#include "explain/text.h"
#include "io/run_stop.h"

namespace {

// JSON whose floats are single precision, so a value is written as the
// shortest decimal that reads back as the same float; keys keep their order.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// A field as shown: the words of a title are shown as one text.
struct Shown {
  std::string name;
  int first = 0, last = 0;
  const SeenField* field = nullptr;  // the (first) field
  std::string text;                  // as written
};

// `merge_text`: the words of a text array (the title) shown as one field.
std::vector<Shown> shown_fields(const SeenCard& card, bool merge_text = true) {
  std::vector<Shown> out;
  for (const SeenField& f : card.fields) {
    if (!merge_text) {
      out.push_back(Shown{f.name(), f.first, f.last, &f, f.text});
      continue;
    }
    bool word_of_text =
        f.kind == Item::Chars && f.element > 1 && !out.empty() && out.back().field->spec == f.spec;
    if (word_of_text) {
      out.back().last = f.last;
      out.back().text += f.text;
      continue;
    }
    bool text_array = f.kind == Item::Chars && f.element == 1;
    out.push_back(
        Shown{text_array ? std::string(f.spec->name) : f.name(), f.first, f.last, &f, f.text});
  }
  return out;
}

std::string value_text(const Shown& s) {
  const SeenField& f = *s.field;
  if (!f.ok) return "(unreadable)";
  if (f.kind == Item::Int) return std::to_string(f.i);
  if (f.kind == Item::Real) return shown_real(f.f, f.decimals);
  return "\"" + s.text + "\"";
}

std::string used_text(const SeenField& f) {
  if (!f.used_known) return f.spec->blank;
  if (f.kind == Item::Int) return std::to_string(f.used_i);
  return shown_real(f.used_f, 0);
}

std::string meaning_text(const Shown& s) {
  const SeenField& f = *s.field;
  std::string m = f.spec != nullptr ? f.spec->meaning : "";
  if (f.spec != nullptr && *f.spec->unit != '\0') m += ", " + std::string(f.spec->unit);
  if (f.kind != Item::Chars && f.blank() && f.ok) m += "; blank: " + used_text(f);
  return m;
}

std::string pad(std::string s, size_t n) {
  if (s.size() < n)
    s.append(n - s.size(), ' ');
  else
    s += ' ';
  return s;
}

std::string card_heading(const SeenCard& c) {
  std::string id = c.continuation ? "continuation of card \"8\"" : "card \"" + c.expected + "\"";
  const CardSpec& spec = card_spec(c.expected.c_str());
  return wrap_at("",
                 "line " + std::to_string(c.line) + ", " + id + ": " +
                     (c.continuation ? "further concentrated loads" : spec.title),
                 0);
}

void text_problem(const SeenProblem& sp, std::string& out) {
  std::string probno = sp.deck.head.PROBNO.str();
  out +=
      "Problem " + std::to_string(sp.number) + " (PROB. NO. \"" + terminal_safe(probno) + "\")\n";
  out += "  cols  field      as written read as    meaning, unit\n";
  for (const SeenCard& c : sp.cards) {
    out += card_heading(c);
    for (const Shown& s : shown_fields(c)) {
      std::string cols = s.first == s.last ? std::to_string(s.first)
                                           : std::to_string(s.first) + "-" + std::to_string(s.last);
      std::string written = std::string(1, '"').append(terminal_safe(s.text)).append(1, '"');
      // A text is read as written; a long one (the title) gets a line of its own.
      bool text = s.field->kind == Item::Chars;
      bool long_text = written.size() > 10;
      std::string head = "  " + pad(cols, 6) + pad(s.name, 11) +
                         (long_text ? "" : pad(written, 11)) +
                         (text ? "" : pad(terminal_safe(value_text(s)), 11));
      while (!head.empty() && head.back() == ' ') head.pop_back();
      out += wrap_at(head, meaning_text(s), 41);
      if (long_text) out += "    " + written + "\n";
    }
  }
  for (const SeenCard& c : sp.skipped)
    out += "line " + std::to_string(c.line) + ": skipped before the next problem: \"" +
           terminal_safe(c.image) + "\"\n";
  if (sp.messages.empty()) {
    out += "messages: none\n";
  } else {
    out += "messages:\n";
    for (const std::string& m : sp.messages) out += "  \"" + terminal_safe(m) + "\"\n";
  }
  if (sp.stopped)
    out += "the run stops at line " + std::to_string(sp.stop_line) + ", column " +
           std::to_string(sp.stop_column) + ": " + terminal_safe(sp.stop) + "\n";
  out += "\n";
}

Json field_json(const Shown& s) {
  const SeenField& f = *s.field;
  Json j;
  j["name"] = s.name;
  j["first_column"] = s.first;
  j["last_column"] = s.last;
  j["text"] = s.text;
  if (!f.ok)
    j["value"] = nullptr;
  else if (f.kind == Item::Int)
    j["value"] = f.i;
  else if (f.kind == Item::Real)
    j["value"] = f.f;
  else
    j["value"] = s.text;
  // The blank rule shared with the page's deck view (web/deck_view.cc).
  // On purpose this document differs from the page's: values are numbers,
  // a blank text keeps its blanks as its default, and a value the strand
  // pass settles has none (the text output gives the table's word for it).
  switch (blank_gives(f, s.text)) {
    case BlankGives::nothing:
    case BlankGives::table_word:
      j["default"] = nullptr;
      break;
    case BlankGives::blanks:
      j["default"] = s.text;
      break;
    case BlankGives::used:
      if (f.kind == Item::Int)
        j["default"] = f.used_i;
      else
        j["default"] = f.used_f;
      break;
  }
  return j;
}

Json problem_json(const SeenProblem& sp) {
  Json p;
  p["number"] = sp.number;
  p["cards"] = Json::array();
  for (const SeenCard& c : sp.cards) {
    Json card;
    card["line"] = c.line;
    card["id"] = c.expected;
    card["continuation"] = c.continuation;
    card["fields"] = Json::array();
    // Named as the diagnostics name them: the title's words are TITLE(1) to TITLE(18).
    for (const Shown& s : shown_fields(c, false)) card["fields"].push_back(field_json(s));
    p["cards"].push_back(std::move(card));
  }
  p["skipped_lines"] = Json::array();
  for (const SeenCard& c : sp.skipped) p["skipped_lines"].push_back(c.line);
  p["messages"] = Json::array();
  for (const std::string& m : sp.messages) p["messages"].push_back(m);
  if (sp.stopped)
    p["stop"] = Json{{"line", sp.stop_line}, {"column", sp.stop_column}, {"text", sp.stop}};
  else
    p["stop"] = nullptr;
  return p;
}

int usage() {
  std::fputs("usage: vorbelt explain DECK [--json FILE]\n       vorbelt explain --cards\n", stderr);
  return 2;
}

}  // namespace

int explain_main(int argc, char** argv) {
  std::string deck_name, json_name;
  bool cards_only = false, json = false;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--cards") {
      cards_only = true;
    } else if (a == "--json") {
      if (k + 1 >= argc || json) return usage();
      json = true;
      json_name = argv[++k];
    } else if (a.size() > 1 && a[0] == '-') {
      return usage();
    } else if (deck_name.empty()) {
      deck_name = a;
    } else {
      return usage();
    }
  }
  if (cards_only) {
    if (!deck_name.empty() || json) return usage();
    std::string ref = card_reference();
    std::fwrite(ref.data(), 1, ref.size(), stdout);
    return 0;
  }
  if (deck_name.empty()) return usage();
  std::FILE* file = open_deck(deck_name);
  if (file == nullptr) return 1;
  bool text_out = !(json && json_name == "-");
  Json doc;
  doc["deck"] = deck_name;
  doc["problems"] = Json::array();
  bool stopped = false;
  try {
    DeckReader cards(file, deck_name);
    follow_deck(cards, [&](const SeenProblem& sp) {
      if (text_out) {
        std::string t;
        text_problem(sp, t);
        std::fwrite(t.data(), 1, t.size(), stdout);
      }
      if (json) doc["problems"].push_back(problem_json(sp));
      stopped = stopped || sp.stopped;
    });
  } catch (const RunStop& stop) {
    std::fprintf(stderr, "%s\n", stop.what());
    stopped = true;
  }
  std::fclose(file);
  if (json) {
    std::string s = doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
    if (json_name == "-") {
      std::fwrite(s.data(), 1, s.size(), stdout);
    } else {
      std::ofstream f(json_name, std::ios::binary);
      f << s;
      if (!f) {
        std::fprintf(stderr, "vorbelt: cannot write \"%s\"\n", json_name.c_str());
        return 1;
      }
    }
  }
  std::fflush(stdout);
  return stopped ? 1 : 0;
}
