#include "io/format.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace {

// Fields and texts are stored in blocks of 16 characters (or a word of 4),
// which compile into plain stores: no library call per field. A block may
// reach past the end of its field; what it leaves there is overwritten by
// the next field or lies beyond the record, in the room the sink gives.
constexpr char kBlanks[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr char kStars[16] = {'*', '*', '*', '*', '*', '*', '*', '*',
                             '*', '*', '*', '*', '*', '*', '*', '*'};

void blanks(char* p, int n) {
  int k = 0;
  do {
    std::memcpy(p + k, kBlanks, 16);
    k += 16;
  } while (k < n);
}

void stars(char* p, int n) {
  for (int k = 0; k < n; k += 16) std::memcpy(p + k, kStars, 16);
}

// A text of the layout's pool, which is padded for reading whole blocks.
void copy_blocks(char* p, const char* s, int n) {
  for (int k = 0; k < n; k += 16) std::memcpy(p + k, s + k, 16);
}

// n characters of an array that may end right after them.
void copy_exact(char* p, const char* s, int n) {
  if (n >= 16) {
    for (int k = 0; k + 16 < n; k += 16) std::memcpy(p + k, s + k, 16);
    std::memcpy(p + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(p, s, 8);
    std::memcpy(p + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(p, s, 4);
    std::memcpy(p + n - 4, s + n - 4, 4);
  } else {
    if (n > 0) p[0] = s[0];
    if (n > 1) p[1] = s[1];
    if (n > 2) p[2] = s[2];
  }
}

// A short text right-justified in a field of w.
void right(char* p, int w, const char* s, int len) {
  if (len > w) return stars(p, w);
  blanks(p, w - len);
  copy_exact(p + w - len, s, len);
}

// A 4-character word: the whole word right-justified in a wider field, its
// first w characters in a narrower one.
void put_word(char* p, int w, const char* word) {
  if (w > 4) {
    blanks(p, w - 4);
    p += w - 4;
  }
  std::memcpy(p, word, 4);
}

constexpr uint64_t kPow10[20] = {1ULL,
                                 10ULL,
                                 100ULL,
                                 1000ULL,
                                 10000ULL,
                                 100000ULL,
                                 1000000ULL,
                                 10000000ULL,
                                 100000000ULL,
                                 1000000000ULL,
                                 10000000000ULL,
                                 100000000000ULL,
                                 1000000000000ULL,
                                 10000000000000ULL,
                                 100000000000000ULL,
                                 1000000000000000ULL,
                                 10000000000000000ULL,
                                 100000000000000000ULL,
                                 1000000000000000000ULL,
                                 10000000000000000000ULL};

const double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// "00", "01", ... "99": two digits at a time.
struct DigitPairs {
  char c[200];
  constexpr DigitPairs() : c() {
    for (int k = 0; k < 100; ++k) {
      c[2 * k] = static_cast<char>('0' + k / 10);
      c[2 * k + 1] = static_cast<char>('0' + k % 10);
    }
  }
};
constexpr DigitPairs kPairs;

// Decimal digits of u (1 for zero): from the bit length, 1233 / 4096 being
// just above log10(2), then one comparison. u | 1 has as many digits as u.
int digits(uint64_t u) {
  u |= 1;
  const int bits = 64 - __builtin_clzll(u);
  const int t = (bits * 1233) >> 12;
  return t + (u >= kPow10[t] ? 1 : 0);
}

// Writes the `count` lowest digits of u (leading zeros included) so that
// they end just before `end`, and drops them from u. Returns where they start.
template <class U>
inline __attribute__((always_inline)) char* put_digits(char* end, U& u, int count) {
  for (; count >= 2; count -= 2) {
    const unsigned r = static_cast<unsigned>(u % 100);
    u /= 100;
    end -= 2;
    std::memcpy(end, kPairs.c + 2 * r, 2);
  }
  if (count == 1) {
    *--end = static_cast<char>('0' + u % 10);
    u /= 10;
  }
  return end;
}

// The digits of a field from the right: `decimals` digits (leading zeros
// included), then the point when `point` is set, then `whole` digits. Most
// values fit 32 bits, whose division by 100 is cheaper.
char* put_number(char* end, uint64_t u, int decimals, bool point, int whole) {
  if (u <= UINT32_MAX) {
    uint32_t v = static_cast<uint32_t>(u);
    end = put_digits(end, v, decimals);
    if (point) *--end = '.';
    return put_digits(end, v, whole);
  }
  end = put_digits(end, u, decimals);
  if (point) *--end = '.';
  return put_digits(end, u, whole);
}

void put_int(char* p, int w, long long x) {
  uint64_t u = x < 0 ? 0ULL - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
  const int nd = digits(u);
  const int len = nd + (x < 0 ? 1 : 0);
  if (len > w) return stars(p, w);
  blanks(p, w - len);
  char* q = put_number(p + w, u, 0, false, nd);
  if (x < 0) q[-1] = '-';
}

// The float is converted to double exactly and scaled by 10^d, which is still
// exact for d <= 9 (a 24-bit significand times 5^d fits in 53 bits), so the
// rounding below is that of the float's exact value; halfway cases round away
// from zero.
void put_real(char* p, int w, int d, float x) {
  if (std::isnan(x)) return right(p, w, "NaN", 3);
  if (std::isinf(x)) return x > 0 ? right(p, w, "Inf", 3) : right(p, w, "-Inf", 4);
  // |x| 10^d + 0.5 is exact too (at most 46 significant bits), so its
  // truncation is the rounding, halfway cases away from zero.
  const double scaled = std::fabs(static_cast<double>(x) * kScale[d]) + 0.5;
  if (scaled >= 1e18) return stars(p, w);
  uint64_t u = static_cast<uint64_t>(scaled);
  const bool negative = x < 0 && u != 0;  // a value printed as all zeros has no sign

  // d decimals, the point and the integer digits, if any; a zero before the
  // point only when the field has room for it.
  const int nd = digits(u);
  const int integer_digits = nd > d && u != 0 ? nd - d : 0;
  int len = integer_digits + 1 + d + (negative ? 1 : 0);
  const bool zero = integer_digits == 0 && len + 1 <= w;
  if (zero) ++len;
  if (len > w) return stars(p, w);
  blanks(p, w - len);
  char* q = put_number(p + w, u, d, true, integer_digits);
  if (zero) *--q = '0';
  if (negative) q[-1] = '-';
}

// Cells of a plot line, one field each.
void put_cells(char* p, int w, const char* cells, int n) {
  if (w == 1) return copy_exact(p, cells, n);
  for (int k = 0; k < n; ++k, p += w) {
    const char word[4] = {cells[k], ' ', ' ', ' '};
    put_word(p, w, word);
  }
}

[[noreturn]] void wrong_kind(const Layout& layout, const Step& s) {
  const char* want =
      s.kind == Step::Int ? "an integer" : s.kind == Step::Real ? "a real" : "a text word";
  throw std::logic_error(std::string("layout field needs ") + want + ": " + layout.source());
}

}  // namespace

void format_records(const Layout& layout, const ValueList& list, RecordSink& sink) {
  const Step* steps = layout.steps().data();
  const size_t nsteps = layout.steps().size();
  const char* pool = layout.text_pool();

  const Value* values = list.data();
  int left = list.fields();  // fields still to fill
  int vi = 0;    // the value taken next
  int cell = 0;  // and its next cell, in a line of cells

  // The record is formatted in the sink's own buffer when it has one.
  char aside[RecordSink::ROOM];
  char* rec = nullptr;  // start of the record
  char* p = nullptr;    // end of what is formatted so far
  bool direct = false;
  bool no_newline = false;
  auto open = [&](size_t at) {
    const char control = at < nsteps ? steps[at].control : ' ';
    rec = sink.place(control != 0 ? control : ' ');
    direct = rec != nullptr;
    if (!direct) rec = aside;
    p = rec;
  };
  auto emit = [&]() {
    if (direct)
      sink.placed(rec, p, no_newline);
    else
      sink.record(std::string_view(rec, static_cast<size_t>(p - rec)), no_newline);
    no_newline = false;
  };
  auto room = [&](long long w) {
    if (p - rec + w > RecordSink::MAX_RECORD) throw std::logic_error("report record too long");
  };

  size_t pos = 0;
  int taken_since_revert = 0;
  bool reverted = false;
  open(0);
  for (;;) {
    if (pos == nsteps) {
      if (left == 0) break;
      if (reverted && taken_since_revert == 0)
        throw std::logic_error("layout takes no values but values remain: " + layout.source());
      emit();
      pos = layout.step_revert();
      reverted = true;
      taken_since_revert = 0;
      open(pos);
      continue;
    }
    const Step& s = steps[pos++];
    switch (s.kind) {
      case Step::Text:
        room(s.w);
        copy_blocks(p, pool + s.text, s.w);
        p += s.w;
        break;
      case Step::Slash:
        emit();
        open(pos);
        break;
      case Step::Dollar:
        no_newline = true;
        break;
      case Step::Int:
      case Step::Real:
      case Step::Chars: {
        if (left == 0) {
          emit();
          return;
        }
        // A run of identical fields takes as many values as remain for it.
        const int n = s.run < left ? s.run : left;
        room(static_cast<long long>(n) * s.w);
        if (s.kind == Step::Int) {
          for (int k = 0; k < n; ++k, ++vi, p += s.w) {
            if (values[vi].kind != Value::Int) wrong_kind(layout, s);
            put_int(p, s.w, values[vi].i);
          }
        } else if (s.kind == Step::Real) {
          for (int k = 0; k < n; ++k, ++vi, p += s.w) {
            if (values[vi].kind != Value::Real) wrong_kind(layout, s);
            put_real(p, s.w, s.d, values[vi].f);
          }
        } else {
          for (int k = 0; k < n;) {
            const Value& v = values[vi];
            if (v.kind == Value::Cells) {
              const int m = n - k < v.n - cell ? n - k : v.n - cell;
              put_cells(p, s.w, v.cells + cell, m);
              p += m * s.w;
              k += m;
              cell += m;
              if (cell == v.n) ++vi, cell = 0;
            } else if (v.kind == Value::Text) {
              put_word(p, s.w, v.w);
              p += s.w;
              ++vi, ++k;
            } else {
              wrong_kind(layout, s);
            }
          }
        }
        pos += static_cast<size_t>(n - 1);
        taken_since_revert += n;
        left -= n;
        break;
      }
    }
  }
  emit();
}

namespace {

// Appends each record without its print control.
class AppendSink : public RecordSink {
 public:
  explicit AppendSink(std::string& out) : out_(out) {}
  void record(std::string_view text, bool) override {
    if (!text.empty()) out_.append(text.substr(1));
  }

 private:
  std::string& out_;
};

// The one-field layout `kind` w.d, parsed once per thread and shape.
const Layout& field_layout(char kind, int w, int d) {
  thread_local std::map<std::tuple<char, int, int>, std::unique_ptr<Layout>> parsed;
  std::unique_ptr<Layout>& layout = parsed[{kind, w, d}];
  if (layout == nullptr) {
    std::string source = "\" \", ";
    source += kind;
    source += std::to_string(w);
    if (kind == 'F') {
      source += '.';
      source += std::to_string(d);
    }
    layout = std::make_unique<Layout>(source);
  }
  return *layout;
}

}  // namespace

void format_int(std::string& out, int w, int x) {
  ValueList values;
  values.add(x);
  AppendSink sink(out);
  format_records(field_layout('I', w, 0), values, sink);
}

void format_real(std::string& out, int w, int d, float x) {
  ValueList values;
  values.add(x);
  AppendSink sink(out);
  format_records(field_layout('F', w, d), values, sink);
}
