// Transfer and development length reduction near the beam end.
//
// A strand bonded from the end of the beam builds up its force linearly over
// the transfer (or development) length: at a distance x from the beam end it
// is effective in the proportion x / length. For every station within the
// length the strands of a row not yet effective are
//     deficit = Q - (Q x) / length
// and the effective top strands are NTOPST(1) x / length.
#include "design/devel.h"

namespace {

// Fractions of the span from the bearing to stations 1..10; single-precision
// constants, so that the station distance is c L + XDIST rounded once.
constexpr float kStationFraction[10] = {0.0f,  0.05f, 0.10f, 0.15f, 0.20f,
                                        0.25f, 0.30f, 0.35f, 0.40f, 0.45f};

}  // namespace

void DEVEL(int NROWS, const RowsByStations<float>& Q, float XDIST, float length,
           RowsByStations<float>& D, Stations<float>& NT, const Stations<int>& NTOPST,
           float LENGTH, int K, Report& report) {
  static const Layout kTooMuch(R"L("0", /, /, " DEVELOPMENT LENGTH TO MUCH")L");

  for (int i = 1; i <= NROWS; ++i) {
    for (int j = 1; j <= 10; ++j) {
      if (K < j) continue;
      // Distance of station j from the beam end, ft (the bearing is XDIST).
      float x = XDIST;
      if (j > 1) x = kStationFraction[j - 1] * LENGTH + XDIST;
      if (!(x <= length)) continue;
      const float q = Q(i, 1);
      D(i, j) = q - (q * x) / length;
      const float t = static_cast<float>(NTOPST(1));
      NT(j) = t * x / length;
    }
    if (K >= 11) report.write(kTooMuch);
  }
}
