/*
 * Turns one value given for a card field into the exact columns the field holds, or gives a reason
 * it cannot. Character fields are padded on the right with blanks, while whole numbers are set to
 * the right of the field. Real numbers are tried in several spellings until one fits the field
 * width. Each number written is then parsed by the deck reader from both the typed text and the
 * field's columns, and the two results must be equal, so the field can never hold a different
 * value than the one asked for.
 */
#include <regex>

#include "io/card.h"
#include "sweep/sweep.h"

namespace {

// The value the deck reader takes from `card` under `layout`; false when it
// cannot read it.
template <class T>
bool read_back(const std::string& card, const std::string& layout, T& value) {
  // Any RunStop the reader throws becomes false, so a value it rejects reads as a failed write
  // rather than ending the program.
  try {
    DeckReader reader(std::string_view(card), "sweep");
    TargetList targets;
    targets("VALUE", value);
    reader.read(Layout(layout), "sweep", targets);
    return true;
  } catch (const RunStop&) {
    return false;
  }
}

std::string right(const std::string& text, int width) {
  // The caller must make sure the text is no wider than the field, since a negative pad count
  // would wrap around.
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

}  // namespace

bool field_columns(const PlacedField& place, const std::string& value, std::string& columns,
                   std::string& why) {
  const Item& item = *place.item;
  const int w = item.w;
  if (item.kind == Item::Chars) {
    if (static_cast<int>(value.size()) > w) {
      why = "more than " + std::to_string(w) + " characters";
      return false;
    }
    // Padding with blanks to exactly w columns keeps the card's later fields where they were.
    columns = value + std::string(static_cast<size_t>(w) - value.size(), ' ');
    return true;
  }
  if (item.kind == Item::Int) {
    static const std::regex whole(R"(^[+-]?\d+$)");
    if (!std::regex_match(value, whole)) {
      why = "not a whole number";
      return false;
    }
    if (static_cast<int>(value.size()) > w) {
      why = "needs " + std::to_string(value.size()) + " columns, the field has " + std::to_string(w);
      return false;
    }
    columns = right(value, w);
    int typed = 0, read = 0;
    // The typed value is read in a wide I20 field and compared with what the field's own layout
    // reads from the written columns.
    if (!read_back(std::string(static_cast<size_t>(20) - value.size(), ' ') + value, "I20", typed) ||
        !read_back(columns, "I" + std::to_string(w), read) || typed != read) {
      why = "reads back as another value";
      return false;
    }
    return true;
  }
  static const std::regex number(R"(^([+-]?)(\d*)(?:\.(\d*))?$)");
  std::smatch m;
  // At least one digit is needed before or after the point, so "+", "." and "-." are refused.
  if (!std::regex_match(value, m, number) || (m[2].length() == 0 && m[3].length() == 0)) {
    why = "not a number";
    return false;
  }
  const std::string sign = m[1], whole_digits = m[2], frac = m[3];
  const int d = item.d;
  // Ways of writing it, the clearest first: with the field's decimals shown,
  // as typed, without a leading zero, then as digits with implied decimals.
  std::vector<std::string> candidates;
  std::string whole = whole_digits.empty() ? "0" : whole_digits;
  std::string padded = frac;
  // For "1.5" with d=3 the candidates are "1.500", "1.5" and "1500". With w=5, "1.500" is chosen;
  // with w=4, "1.5" is chosen.
  if (static_cast<int>(padded.size()) < d) padded.append(static_cast<size_t>(d) - padded.size(), '0');
  candidates.push_back(sign + whole + "." + padded);
  candidates.push_back(sign + whole + "." + frac);
  if (whole == "0") candidates.push_back(sign + "." + frac);
  if (static_cast<int>(frac.size()) <= d) {
    std::string digits = whole + padded;
    // Leading zeros are dropped from the implied-decimal digits, and an all-zero value becomes
    // "0".
    size_t nz = digits.find_first_not_of('0');
    digits = nz == std::string::npos ? "0" : digits.substr(nz);
    candidates.push_back(sign + digits);
  }
  const std::string* fits = nullptr;
  for (const std::string& c : candidates)
    if (static_cast<int>(c.size()) <= w) {
      fits = &c;
      break;
    }
  if (fits == nullptr) {
    // The width reported is that of the last candidate tried.
    why = "needs " + std::to_string(candidates.back().size()) + " columns, the field has " +
          std::to_string(w);
    return false;
  }
  columns = right(*fits, w);
  // The value typed, read with its decimal point by the same reader.
  std::string typed_text = sign + whole + "." + frac;
  float typed = 0, read = 0;
  // The comparison is between floats, so two spellings that read as the same float both pass.
  if (typed_text.size() > 30 ||
      !read_back(right(typed_text, 30), "F30.0", typed) ||
      !read_back(columns, "F" + std::to_string(w) + "." + std::to_string(d), read) || typed != read) {
    why = "reads back as another value";
    return false;
  }
  return true;
}
