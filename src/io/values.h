// The typed values a report layout is applied to: integers, single-precision
// reals and 4-character words. Arrays expand to their elements in index
// order, so a StationArray fills eleven fields. An array of characters (the
// plot line) stays one value that stands for its cells, each of which fills
// one field as a word of that character would, so that a line of cells is
// copied as one block.
#pragma once

#include <type_traits>

#include "io/indexed.h"
#include "io/word.h"

struct Value {
  enum Kind : unsigned char { Int, Real, Text, Cells };
  Kind kind;
  int n;  // Cells: how many characters, one field each
  union {
    int i;
    float f;
    char w[4];
    const char* cells;
  };
};

class ValueList {
 public:
  static constexpr int CAPACITY = 256;

  void add(int x) { push().i = x, last().kind = Value::Int; }
  void add(float x) { push().f = x, last().kind = Value::Real; }
  void add(const Word& x) {
    Value& v = push();
    v.kind = Value::Text;
    for (int k = 0; k < 4; ++k) v.w[k] = x.c[k];
  }
  void add(char x) {
    Value& v = push();
    v.kind = Value::Text;
    v.w[0] = x;
    v.w[1] = v.w[2] = v.w[3] = ' ';
  }
  void add(double) = delete;  // all arithmetic is single precision
  void add(bool) = delete;
  void add(long) = delete;
  template <class T, int N>
  void add(const Indexed<T, N>& a) {
    if constexpr (std::is_same_v<T, char>)
      add_cells(&a(1), N);
    else
      for (int k = 1; k <= N; ++k) add(a(k));
  }
  // A slice of consecutive cells of an array, first..last.
  template <class T, int N>
  struct Slice {
    const Indexed<T, N>& a;
    int first, last;
  };
  template <class T, int N>
  void add(const Slice<T, N>& s) {
    if constexpr (std::is_same_v<T, char>) {
      if (s.first <= s.last) add_cells(&s.a(s.first), s.last - s.first + 1);
    } else {
      for (int k = s.first; k <= s.last; ++k) add(s.a(k));
    }
  }

  // Interleaved elements a(1), b(1), a(2), b(2), ... for k = 1..count.
  template <class A, class B, int N>
  struct Pairs {
    const Indexed<A, N>& a;
    const Indexed<B, N>& b;
    int count;
  };
  template <class A, class B, int N>
  void add(const Pairs<A, B, N>& p) {
    for (int k = 1; k <= p.count; ++k) add(p.a(k)), add(p.b(k));
  }

  const Value* data() const { return v_; }
  int size() const { return n_; }
  // Fields the values fill: one each, a line of cells one per cell.
  int fields() const { return fields_; }

 private:
  Value& push() {
    if (n_ >= CAPACITY) overflow();
    ++fields_;
    return v_[n_++];
  }
  [[noreturn]] static void overflow();
  Value& last() { return v_[n_ - 1]; }
  void add_cells(const char* cells, int n) {
    Value& v = push();
    v.kind = Value::Cells;
    v.n = n;
    v.cells = cells;
    fields_ += n - 1;
  }
  Value v_[CAPACITY];
  int n_ = 0;
  int fields_ = 0;
};

// Elements first..last of an array, e.g. cells 1..20 of the plot line.
template <class T, int N>
ValueList::Slice<T, N> slice(const Indexed<T, N>& a, int first, int last) {
  return {a, first, last};
}

// a(1), b(1), a(2), b(2), ... up to count (all N elements by default).
template <class A, class B, int N>
ValueList::Pairs<A, B, N> pairs(const Indexed<A, N>& a, const Indexed<B, N>& b, int count = N) {
  return {a, b, count};
}
