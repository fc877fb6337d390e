// Fixed-size arrays indexed from 1, as the report numbers stations and rows:
// station 1 is the bearing, 11 is midspan; row 1 is the bottom strand row.
#pragma once

#include <cassert>

constexpr int NSTATIONS = 11;  // report stations BRNG, 0.05 L ... 0.50 L
constexpr int NROWMAX = 20;    // strand rows, counted from the bottom
constexpr int NPLMAX = 20;     // concentrated loads of one problem
constexpr int NCELLS = 121;    // cells of the shared plot line

template <class T, int N>
struct Indexed {
  T v[N] = {};

  T& operator()(int k) {
    assert(k >= 1 && k <= N);
    return v[k - 1];
  }
  const T& operator()(int k) const {
    assert(k >= 1 && k <= N);
    return v[k - 1];
  }
  void fill(const T& x) {
    for (T& e : v) e = x;
  }
  static constexpr int size() { return N; }
};

template <class T>
using Stations = Indexed<T, NSTATIONS>;
template <class T>
using Rows = Indexed<T, NROWMAX>;
template <class T>
using PLoads = Indexed<T, NPLMAX>;

// Values per (row, station): strand heights, debonded and effective counts.
template <class T>
struct RowsByStations {
  T v[NROWMAX][NSTATIONS] = {};

  T& operator()(int r, int s) {
    assert(r >= 1 && r <= NROWMAX && s >= 1 && s <= NSTATIONS);
    return v[r - 1][s - 1];
  }
  const T& operator()(int r, int s) const {
    assert(r >= 1 && r <= NROWMAX && s >= 1 && s <= NSTATIONS);
    return v[r - 1][s - 1];
  }
  void fill(const T& x) {
    for (auto& row : v)
      for (T& e : row) e = x;
  }
};

// The shared print line of the eccentricity plot and the arrangement prints.
using PlotLine = Indexed<char, NCELLS>;
