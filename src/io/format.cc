#include "io/format.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

Value& ValueList::push() {
  if (n_ >= CAPACITY) throw std::logic_error("too many values for one write");
  return v_[n_++];
}

namespace {

void stars(std::string& out, int w) { out.append(static_cast<size_t>(w), '*'); }

void right(std::string& out, int w, const char* s, int len) {
  if (len > w) return stars(out, w);
  out.append(static_cast<size_t>(w - len), ' ');
  out.append(s, static_cast<size_t>(len));
}

const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
const uint64_t kIPow10[] = {1,      10,      100,      1000,      10000,
                            100000, 1000000, 10000000, 100000000, 1000000000};

}  // namespace

void format_int(std::string& out, int w, long long x) {
  char buf[24];
  int n = 0;
  unsigned long long u = x < 0 ? 0ULL - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
  char digits[24];
  int nd = 0;
  do {
    digits[nd++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (x < 0) buf[n++] = '-';
  while (nd > 0) buf[n++] = digits[--nd];
  right(out, w, buf, n);
}

// The float is converted to double exactly and scaled by 10^d, which is still
// exact for d <= 9 (a 24-bit significand times 5^d fits in 53 bits), so the
// rounding below is that of the float's exact value; halfway cases round away
// from zero.
void format_real(std::string& out, int w, int d, float x) {
  if (std::isnan(x)) return right(out, w, "NaN", 3);
  if (std::isinf(x)) return x > 0 ? right(out, w, "Inf", 3) : right(out, w, "-Inf", 4);
  double scaled = std::round(std::fabs(static_cast<double>(x) * kPow10[d]));
  if (scaled >= 1e18) return stars(out, w);
  uint64_t u = static_cast<uint64_t>(scaled);
  bool negative = x < 0 && u != 0;  // a value printed as all zeros has no sign
  uint64_t ipart = u / kIPow10[d];
  uint64_t fpart = u % kIPow10[d];

  char idig[24];
  int ni = 0;
  while (ipart != 0) {
    idig[ni++] = static_cast<char>('0' + ipart % 10);
    ipart /= 10;
  }
  int len = (negative ? 1 : 0) + ni + 1 + d;
  bool lead_zero = false;
  if (ni == 0 && len + 1 <= w) {
    lead_zero = true;
    ++len;
  }
  if (len > w) return stars(out, w);
  out.append(static_cast<size_t>(w - len), ' ');
  if (negative) out += '-';
  if (lead_zero) out += '0';
  while (ni > 0) out += idig[--ni];
  out += '.';
  for (int k = d - 1; k >= 0; --k) out += static_cast<char>('0' + (fpart / kIPow10[k]) % 10);
}

namespace {

[[noreturn]] void wrong_kind(const Layout& layout, const Item& it) {
  const char* want = it.kind == Item::Int ? "an integer" : it.kind == Item::Real ? "a real" : "a text word";
  throw std::logic_error(std::string("layout field needs ") + want + ": " + layout.source());
}

}  // namespace

void format_records(const Layout& layout, const Value* values, int count, RecordSink& sink) {
  const std::vector<Item>& items = layout.items();
  std::string rec;
  rec.reserve(256);
  bool no_newline = false;
  size_t pos = 0;
  int vi = 0;
  int taken_since_revert = 0;
  bool reverted = false;
  for (;;) {
    if (pos == items.size()) {
      if (vi == count) break;
      if (reverted && taken_since_revert == 0)
        throw std::logic_error("layout takes no values but values remain: " + layout.source());
      sink.record(rec, no_newline);
      rec.clear();
      no_newline = false;
      pos = layout.revert();
      reverted = true;
      taken_since_revert = 0;
      continue;
    }
    const Item& it = items[pos++];
    switch (it.kind) {
      case Item::Text:
        rec += it.text;
        break;
      case Item::Skip:
        rec.append(static_cast<size_t>(it.w), ' ');
        break;
      case Item::Slash:
        sink.record(rec, no_newline);
        rec.clear();
        no_newline = false;
        break;
      case Item::Dollar:
        no_newline = true;
        break;
      case Item::Int:
      case Item::Real:
      case Item::Chars: {
        if (vi == count) {
          sink.record(rec, no_newline);
          return;
        }
        const Value& v = values[vi++];
        ++taken_since_revert;
        if (it.kind == Item::Int) {
          if (v.kind != Value::Int) wrong_kind(layout, it);
          format_int(rec, it.w, v.i);
        } else if (it.kind == Item::Real) {
          if (v.kind != Value::Real) wrong_kind(layout, it);
          format_real(rec, it.w, it.d, v.f);
        } else {
          if (v.kind != Value::Text) wrong_kind(layout, it);
          if (it.w <= 4) {
            rec.append(v.w, static_cast<size_t>(it.w));
          } else {
            rec.append(static_cast<size_t>(it.w - 4), ' ');
            rec.append(v.w, 4);
          }
        }
        break;
      }
    }
  }
  sink.record(rec, no_newline);
}
