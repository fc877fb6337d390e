#include "io/format.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

void ValueList::overflow() { throw std::logic_error("too many values for one write"); }

namespace {

// A record under construction: fields are written straight into a fixed
// buffer, longer than any record of the report.
struct Record {
  static constexpr int CAPACITY = 1024;
  char text[CAPACITY];
  int n = 0;

  char* room(int w) {
    if (w < 0 || n + w > CAPACITY) throw std::logic_error("report record too long");
    char* p = text + n;
    n += w;
    return p;
  }
  // Fields are short: plain loops beat library calls here.
  void blanks(int w) {
    char* p = room(w);
    for (int k = 0; k < w; ++k) p[k] = ' ';
  }
  void chars(const char* s, int len) {
    char* p = room(len);
    for (int k = 0; k < len; ++k) p[k] = s[k];
  }
};

void stars(Record& out, int w) { std::memset(out.room(w), '*', static_cast<size_t>(w)); }

void right(Record& out, int w, const char* s, int len) {
  if (len > w) return stars(out, w);
  out.blanks(w - len);
  out.chars(s, len);
}

const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

void put_int(Record& out, int w, long long x) {
  char buf[24];
  int n = 24;
  unsigned long long u =
      x < 0 ? 0ULL - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
  do {
    buf[--n] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (x < 0) buf[--n] = '-';
  right(out, w, buf + n, 24 - n);
}

// The float is converted to double exactly and scaled by 10^d, which is still
// exact for d <= 9 (a 24-bit significand times 5^d fits in 53 bits), so the
// rounding below is that of the float's exact value; halfway cases round away
// from zero.
void put_real(Record& out, int w, int d, float x) {
  if (std::isnan(x)) return right(out, w, "NaN", 3);
  if (std::isinf(x)) return x > 0 ? right(out, w, "Inf", 3) : right(out, w, "-Inf", 4);
  // |x| 10^d + 0.5 is exact too (at most 46 significant bits), so its
  // truncation is the rounding, halfway cases away from zero.
  double scaled = std::fabs(static_cast<double>(x) * kPow10[d]) + 0.5;
  if (scaled >= 1e18) return stars(out, w);
  uint64_t u = static_cast<uint64_t>(scaled);
  bool negative = x < 0 && u != 0;  // a value printed as all zeros has no sign

  // Digits from the right: d decimals, the point, the integer part.
  char buf[48];
  int n = 48;
  for (int k = 0; k < d; ++k) {
    buf[--n] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  buf[--n] = '.';
  bool integer_digits = u != 0;
  while (u != 0) {
    buf[--n] = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  int len = 48 - n + (negative ? 1 : 0);
  // A zero before the point only when the field has room for it.
  if (!integer_digits && len + 1 <= w) {
    buf[--n] = '0';
    ++len;
  }
  if (len > w) return stars(out, w);
  if (negative) buf[--n] = '-';
  out.blanks(w - len);
  out.chars(buf + n, len);
}

[[noreturn]] void wrong_kind(const Layout& layout, const Item& it) {
  const char* want =
      it.kind == Item::Int ? "an integer" : it.kind == Item::Real ? "a real" : "a text word";
  throw std::logic_error(std::string("layout field needs ") + want + ": " + layout.source());
}

}  // namespace

void format_records(const Layout& layout, const Value* values, int count, RecordSink& sink) {
  const std::vector<Item>& items = layout.items();
  const size_t nitems = items.size();
  Record rec;
  bool no_newline = false;
  size_t pos = 0;
  int vi = 0;
  int taken_since_revert = 0;
  bool reverted = false;
  auto emit = [&]() {
    sink.record(std::string_view(rec.text, static_cast<size_t>(rec.n)), no_newline);
    rec.n = 0;
    no_newline = false;
  };
  for (;;) {
    if (pos == nitems) {
      if (vi == count) break;
      if (reverted && taken_since_revert == 0)
        throw std::logic_error("layout takes no values but values remain: " + layout.source());
      emit();
      pos = layout.revert();
      reverted = true;
      taken_since_revert = 0;
      continue;
    }
    const Item& it = items[pos++];
    switch (it.kind) {
      case Item::Text:
        rec.chars(it.text.data(), static_cast<int>(it.text.size()));
        break;
      case Item::Skip:
        rec.blanks(it.w);
        break;
      case Item::Slash:
        emit();
        break;
      case Item::Dollar:
        no_newline = true;
        break;
      case Item::Int:
      case Item::Real:
      case Item::Chars: {
        if (vi == count) {
          emit();
          return;
        }
        // A run of identical fields takes as many values as remain for it.
        int n = it.run;
        if (n > count - vi) n = count - vi;
        for (int k = 0; k < n; ++k) {
          const Value& v = values[vi++];
          if (it.kind == Item::Int) {
            if (v.kind != Value::Int) wrong_kind(layout, it);
            put_int(rec, it.w, v.i);
          } else if (it.kind == Item::Real) {
            if (v.kind != Value::Real) wrong_kind(layout, it);
            put_real(rec, it.w, it.d, v.f);
          } else {
            if (v.kind != Value::Text) wrong_kind(layout, it);
            if (it.w <= 4) {
              rec.chars(v.w, it.w);
            } else {
              rec.blanks(it.w - 4);
              rec.chars(v.w, 4);
            }
          }
        }
        pos += static_cast<size_t>(n - 1);
        taken_since_revert += n;
        break;
      }
    }
  }
  emit();
}
