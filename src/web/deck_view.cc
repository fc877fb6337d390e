#include "web/deck_view.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/check.h"
#include "check/follow.h"
#include "deck/fields.h"
#include "io/card.h"
#include "io/run_stop.h"
#include "web/engine_api.h"

namespace {

// Single-precision floats written as the shortest decimal that reads back
// the same; members keep their order.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

const char* kind_letter(Item::Kind kind) {
  return kind == Item::Int ? "I" : kind == Item::Real ? "F" : "A";
}

Json spec_json(const FieldSpec* spec) {
  Json j;
  j["meaning"] = spec != nullptr ? spec->meaning : "";
  j["unit"] = spec != nullptr ? spec->unit : "";
  j["blank"] = spec != nullptr ? spec->blank : "";
  return j;
}

// One field of a form. The words of a text (the title) make one field, typed
// as one text across their columns.
void add_fields(const SeenCard& card, Json& out) {
  const FieldSpec* text_spec = nullptr;  // the text whose words are being joined
  for (const SeenField& f : card.fields) {
    if (f.kind == Item::Chars && f.element > 1 && f.spec == text_spec && !out.empty()) {
      Json& last = out.back();
      last["last"] = f.last;
      last["width"] = f.last - last["first"].get<int>() + 1;
      last["text"] = last["text"].get<std::string>() + f.text;
      last["value"] = last["text"];
      continue;
    }
    text_spec = f.kind == Item::Chars && f.element == 1 ? f.spec : nullptr;
    Json j;
    j["name"] = text_spec != nullptr ? std::string(f.spec->name) : f.name();
    j["first"] = f.first;
    j["last"] = f.last;
    j["kind"] = kind_letter(f.kind);
    j["width"] = f.last - f.first + 1;
    j["decimals"] = f.decimals;
    j["text"] = f.text;
    if (!f.ok)
      j["value"] = nullptr;
    else if (f.kind == Item::Int)
      j["value"] = std::to_string(f.i);
    else if (f.kind == Item::Real)
      j["value"] = shown_real(f.f, f.decimals);
    else
      j["value"] = f.text;
    // The blank rule shared with explain's JSON (explain/explain.cc). On
    // purpose the page differs: its form edits text, so values and defaults
    // are strings; a blank text has no default (the form shows its blanks
    // as they are), and a value the strand pass settles shows the table's
    // word for it.
    switch (blank_gives(f, f.text)) {
      case BlankGives::nothing:
      case BlankGives::blanks:
        j["default"] = nullptr;
        break;
      case BlankGives::table_word:
        j["default"] = f.spec->blank;
        break;
      case BlankGives::used:
        if (f.kind == Item::Int)
          j["default"] = std::to_string(f.used_i);
        else
          j["default"] = shown_real(f.used_f, 0);
        break;
    }
    j.update(spec_json(f.spec));
    out.push_back(std::move(j));
  }
}

Json problem_json(const SeenProblem& sp) {
  Json p;
  p["number"] = sp.number;
  p["line"] = sp.cards.empty() ? 0 : sp.cards.front().line;
  p["cards"] = Json::array();
  for (const SeenCard& c : sp.cards) {
    Json card;
    card["line"] = c.line;
    card["id"] = c.expected;
    card["continuation"] = c.continuation;
    card["title"] = c.continuation ? "further concentrated loads" : card_spec(c.expected.c_str()).title;
    card["fields"] = Json::array();
    add_fields(c, card["fields"]);
    p["cards"].push_back(std::move(card));
  }
  p["skipped_lines"] = Json::array();
  for (const LineRun& run : sp.skipped)
    for (long line = run.first; line <= run.last; ++line) p["skipped_lines"].push_back(line);
  p["messages"] = sp.messages;
  std::vector<Finding> found;
  check_problem(sp, found);
  std::stable_sort(found.begin(), found.end(), [](const Finding& a, const Finding& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  p["findings"] = Json::array();
  for (const Finding& f : found)
    p["findings"].push_back(Json{{"line", f.line}, {"column", f.column}, {"error", f.error}, {"text", f.text}});
  p["stop"] = sp.stopped ? Json(sp.stop) : Json(nullptr);
  return p;
}

}  // namespace

std::string deck_view_json(std::string_view text, const std::string& name) {
  Json doc;
  doc["problems"] = Json::array();
  doc["stop"] = nullptr;
  try {
    DeckReader cards(text, name);
    follow_deck(cards, [&](const SeenProblem& sp) { doc["problems"].push_back(problem_json(sp)); });
  } catch (const RunStop& stop) {
    doc["stop"] = stop.what();
  }
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string card_table_json() {
  Json doc = Json::array();
  for (const CardSpec& card : deck_cards()) {
    Json c;
    c["id"] = card.id;
    c["title"] = card.title;
    c["fields"] = Json::array();
    for (const PlacedField& f : place_fields(card)) {
      Json j;
      j["name"] = f.name();
      j["card"] = f.card;
      j["first"] = f.first;
      j["last"] = f.last;
      j["kind"] = kind_letter(f.item->kind);
      j["width"] = f.last - f.first + 1;
      j["decimals"] = f.item->kind == Item::Real ? f.item->d : 0;
      j.update(spec_json(f.spec));
      c["fields"].push_back(std::move(j));
    }
    doc.push_back(std::move(c));
  }
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Entry points of the WebAssembly build (engine_api.h).
extern "C" {

void vorbelt_read_deck(const char* deck, int size, const char* deck_name) {
  web_result(WEB_DECK) = deck_view_json(std::string_view(deck, static_cast<size_t>(size)), deck_name);
}

void vorbelt_cards() { web_result(WEB_CARDS) = card_table_json(); }

}  // extern "C"
