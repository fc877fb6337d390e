#include "explain/explain.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "check/follow.h"
#include "explain/text.h"
#include "io/run_stop.h"
#include "platform/platform.h"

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

// The problem's cards, before the lines passed over after it.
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
}

void text_passed(const SeenCard& c, std::string& out) {
  out += "line " + std::to_string(c.line) + ": skipped before the next problem: \"" +
         terminal_safe(c.image) + "\"\n";
}

// The problem's messages and the stop, after the lines passed over.
void text_end(const SeenProblem& sp, std::string& out) {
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

// Stands for the skipped lines in a problem's JSON until it is written.
const char* const kSkippedLater = "@";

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
  // Written by JsonStream, line by line: a deck of comment lines has millions.
  p["skipped_lines"] = sp.skipped.empty() ? Json::array() : Json(kSkippedLater);
  p["messages"] = Json::array();
  for (const std::string& m : sp.messages) p["messages"].push_back(m);
  if (sp.stopped)
    p["stop"] = Json{{"line", sp.stop_line}, {"column", sp.stop_column}, {"text", sp.stop}};
  else
    p["stop"] = nullptr;
  return p;
}

// The document {"deck": ..., "problems": [...]} written problem by problem,
// byte for byte as the whole document dumped with an indent of one.
class JsonStream {
 public:
  JsonStream(std::FILE* out, const std::string& deck_name) : out_(out) {
    put("{\n \"deck\": " + Json(deck_name).dump(-1, ' ', false, Json::error_handler_t::replace) +
        ",\n \"problems\": [");
  }
  void problem(const SeenProblem& sp) {
    std::string dumped = problem_json(sp).dump(1, ' ', false, Json::error_handler_t::replace);
    // Two levels deeper in the document.
    std::string s = first_ ? "\n  " : ",\n  ";
    for (char c : dumped) {
      s += c;
      if (c == '\n') s += "  ";
    }
    first_ = false;
    // A raw quote never stands inside a dumped string, so this is the member.
    const std::string later = "\"skipped_lines\": \"" + std::string(kSkippedLater) + "\"";
    size_t at = s.find(later);
    if (at == std::string::npos) return put(s);
    put(std::string_view(s).substr(0, at + 17));
    std::string lines = "[";
    bool first_line = true;
    for (const LineRun& run : sp.skipped)
      for (long line = run.first; line <= run.last; ++line) {
        lines += first_line ? "\n    " : ",\n    ";
        first_line = false;
        lines += std::to_string(line);
        if (lines.size() > (1u << 16)) {
          put(lines);
          lines.clear();
        }
      }
    put(lines);
    put("\n   ]");
    put(std::string_view(s).substr(at + later.size()));
  }
  void end() { put(first_ ? "]\n}\n" : "\n ]\n}\n"); }
  // The errno of the first write that failed, or 0.
  int error() const { return error_; }

 private:
  void put(std::string_view t) {
    if (std::fwrite(t.data(), 1, t.size(), out_) != t.size() && error_ == 0) error_ = errno != 0 ? errno : EIO;
  }
  std::FILE* out_;
  bool first_ = true;
  int error_ = 0;
};

int usage() {
  std::fputs("usage: vorbelt explain DECK [--json FILE] [-f|--replace]\n       vorbelt explain --cards\n"
             "Try \"vorbelt explain --help\".\n",
             stderr);
  return 2;
}

// Text to standard output; the reason of the first write that failed is kept.
void put_stdout(const std::string& text, int& failed) {
  if (failed == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
    failed = errno != 0 ? errno : EIO;
}

// Whether standard output took every byte; otherwise status 1 with a message.
int checked_stdout(int status, int failed) {
  std::string error;
  if (failed == 0 && platform::write_stdout("", error)) return status;
  std::fprintf(stderr, "vorbelt: cannot write to standard output: %s\n",
               failed != 0 ? std::strerror(failed) : error.c_str());
  return 1;
}

// The message of a document that could not be written.
void json_file_failed(const std::string& name, const std::string& error) {
  std::fprintf(stderr, "vorbelt: cannot write \"%s\" (--json): %s\n", terminal_safe(name).c_str(),
               error.c_str());
}

}  // namespace

bool explain_deck(DeckReader& cards, const std::string& deck_name, std::FILE* text,
                  std::FILE* json, std::string& failure, int* text_error_out, int* json_error_out) {
  int text_error = 0;
  bool stopped = false;
  std::optional<JsonStream> doc;
  if (json != nullptr) doc.emplace(json, deck_name);
  // The text is written as it comes: the cards of a problem, each line
  // passed over after it, then its messages.
  std::string t;
  bool head = false;  // the problem's cards are written
  auto write = [&](bool all) {
    if (all || t.size() > (1u << 16)) {
      if (std::fwrite(t.data(), 1, t.size(), text) != t.size() && text_error == 0)
        text_error = errno != 0 ? errno : EIO;
      t.clear();
    }
  };
  try {
    follow_deck(
        cards,
        [&](const SeenProblem& sp) {
          if (text != nullptr) {
            if (!head) text_problem(sp, t);
            text_end(sp, t);
            write(true);
            head = false;
          }
          if (doc) doc->problem(sp);
          stopped = stopped || sp.stopped;
        },
        [&](const SeenProblem& sp, const SeenCard& c) {
          if (text == nullptr) return;
          if (!head) text_problem(sp, t);
          head = true;
          text_passed(c, t);
          write(false);
        });
  } catch (const RunStop& stop) {  // a read error of the file itself
    failure = stop.what();
    stopped = true;
  }
  if (doc) doc->end();
  if (text_error_out != nullptr) *text_error_out = text_error;
  if (json_error_out != nullptr) *json_error_out = doc ? doc->error() : 0;
  return stopped;
}

const char* explain_help_text() {
  return R"(Usage: vorbelt explain DECK [--json FILE] [-f|--replace]
       vorbelt explain --cards

Shows every field of every card of DECK as the program reads it: its
columns, name, meaning and unit, the text as written, the value read and,
for a blank field, the value then used; then the messages reading and the
set-up would write into the report. No report is written.

Options:
      --json FILE  also write the same as one JSON document ("-": standard
                 output, instead of the text); never the deck itself
  -f, --replace  replace an existing FILE (without it the command stops and
                 the file is left untouched)
      --cards    the reference of every card: columns, fields, units and
                 defaults (no DECK)
  -h, --help     this text

Exit status:
  0  the deck was explained to its end
  1  the deck or the JSON file cannot be opened or written, the JSON file
     exists (without --replace), or a field cannot be read
  2  a usage error (also: FILE is the deck itself)
)";
}

int explain_main(int argc, char** argv) {
  std::string deck_name, json_name;
  bool cards_only = false, json = false, replace = false;
  for (int k = 1; k < argc; ++k) {
    std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      std::fputs(explain_help_text(), stdout);
      return 0;
    }
    if (a == "--cards") {
      cards_only = true;
    } else if (a == "-f" || a == "--replace") {
      replace = true;
    } else if (a == "--json" || a.rfind("--json=", 0) == 0) {
      if (json) return usage();  // given twice
      if (a == "--json" && k + 1 >= argc) return usage();
      json = true;
      json_name = a == "--json" ? argv[++k] : a.substr(7);
      if (json_name.empty()) return usage();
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
    int failed = 0;
    put_stdout(card_reference(), failed);
    return checked_stdout(0, failed);
  }
  if (deck_name.empty()) return usage();
  if (json) {
    // The document never replaces the deck, whatever its spelling; standard
    // output in any spelling takes the document in place of the text.
    const platform::Target target = platform::target_of(json_name);
    if (platform::same_target(target, platform::target_of(deck_name))) {
      std::fprintf(stderr,
                   "vorbelt: the output file \"%s\" (--json) is the input deck itself; choose another "
                   "name\n",
                   terminal_safe(json_name).c_str());
      return 2;
    }
    if (platform::same_target(target, platform::target_of("-"))) json_name = "-";
    if (json_name != "-" && !replace && platform::exists(json_name) && !target.stream) {
      std::fprintf(stderr, "vorbelt: \"%s\" already exists; give --replace (-f) to replace it\n",
                   terminal_safe(json_name).c_str());
      return 1;
    }
  }
  std::FILE* file = open_deck(deck_name);
  if (file == nullptr) return 1;
  // The document is written beside a temporary name and put in place whole.
  platform::OutputFile out;
  std::FILE* json_file = nullptr;
  if (json && json_name == "-") {
    json_file = stdout;
  } else if (json) {
    std::string error;
    if (!out.open(json_name, error)) {
      json_file_failed(json_name, error);
      std::fclose(file);
      return 1;
    }
    json_file = out.stream();
  }
  DeckReader cards(file, deck_name);
  std::string failure;
  int text_error = 0, json_error = 0;  // errno of a failed write
  const bool stopped = explain_deck(cards, deck_name, json && json_name == "-" ? nullptr : stdout, json_file,
                                    failure, &text_error, &json_error);
  if (!failure.empty()) std::fprintf(stderr, "%s\n", failure.c_str());
  std::fclose(file);
  if (json_file != nullptr && json_file != stdout) {
    std::string error;
    if (std::ferror(json_file) != 0 || !out.commit(error)) {
      if (error.empty()) error = std::strerror(errno != 0 ? errno : EIO);
      out.discard();
      json_file_failed(json_name, error);
      return 1;
    }
  }
  return checked_stdout(stopped ? 1 : 0, json_file == stdout ? json_error : text_error);
}
