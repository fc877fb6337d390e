#include "pattern/geometry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr float kUntouched = -7.0f;

struct DevelCase {
  RowsByStations<float> Q;  // bonded strands, only column 1 read
  RowsByStations<float> D;  // deficit, pre-set so that untouched entries show
  Stations<float> NT;
  Stations<int> NTOPST;
  Report report;

  DevelCase() {
    D.fill(kUntouched);
    NT.fill(kUntouched);
  }
  void run(int NROWS, float XDIST, float length, float LENGTH, int K) {
    DEVEL(NROWS, Q, XDIST, length, D, NT, NTOPST, LENGTH, K, report);
  }
};

int count(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t p = text.find(word); p != std::string::npos; p = text.find(word, p + 1)) ++n;
  return n;
}

TEST(Devel, WorkedExampleAtTheBearing) {
  // L = 100 ft, XDIST = 0.5 ft, final transfer length 2.5 ft, K = 1:
  // deficit 10 - 10 x 0.5 / 2.5 = 8, top strands 4 x 0.5 / 2.5 = 0.8.
  DevelCase c;
  c.Q(1, 1) = 10.0f;
  c.Q(1, 2) = 99.0f;  // only the bearing count is read
  c.NTOPST(1) = 4;
  c.NTOPST(2) = 50;  // only the first top count is read
  c.run(1, 0.5f, 2.5f, 100.0f, 1);
  EXPECT_FLOAT_EQ(c.D(1, 1), 8.0f);
  EXPECT_FLOAT_EQ(c.NT(1), 0.8f);
  EXPECT_EQ(c.D(1, 2), kUntouched);
  EXPECT_EQ(c.D(2, 1), kUntouched);
  EXPECT_EQ(c.NT(2), kUntouched);
  EXPECT_EQ(c.report.text(), "");
}

TEST(Devel, StationExactlyAtTheLengthIsFullyEffective) {
  // Station 3 lies 0.10 x 100 + 0.5 = 10.5 ft from the end, the length.
  DevelCase c;
  c.Q(1, 1) = 10.0f;
  c.Q(2, 1) = 6.0f;
  c.NTOPST(1) = 3;
  c.run(2, 0.5f, 10.5f, 100.0f, 3);
  EXPECT_FLOAT_EQ(c.D(1, 1), 10.0f - 5.0f / 10.5f);
  EXPECT_FLOAT_EQ(c.D(1, 2), 10.0f - 55.0f / 10.5f);
  EXPECT_FLOAT_EQ(c.D(2, 2), 6.0f - 33.0f / 10.5f);
  EXPECT_EQ(c.D(1, 3), 0.0f);
  EXPECT_EQ(c.D(2, 3), 0.0f);
  EXPECT_EQ(c.NT(3), 3.0f);
  EXPECT_FLOAT_EQ(c.NT(2), 3.0f * 5.5f / 10.5f);
  EXPECT_EQ(c.D(1, 4), kUntouched);
}

TEST(Devel, BearingBeyondTheLengthWritesNothing) {
  DevelCase c;
  c.Q(1, 1) = 10.0f;
  c.NTOPST(1) = 4;
  c.run(1, 3.0f, 2.5f, 100.0f, 1);
  EXPECT_EQ(c.D(1, 1), kUntouched);
  EXPECT_EQ(c.NT(1), kUntouched);
}

TEST(Devel, StationsBeyondKAreSkipped) {
  // The length would cover station 3, but the caller asks for two stations.
  DevelCase c;
  c.Q(1, 1) = 10.0f;
  c.run(1, 0.5f, 20.0f, 100.0f, 2);
  EXPECT_NE(c.D(1, 2), kUntouched);
  EXPECT_EQ(c.D(1, 3), kUntouched);
}

TEST(Devel, KOfElevenWarnsOncePerRowAndNeverTouchesMidspan) {
  DevelCase c;
  c.Q(1, 1) = 10.0f;
  c.Q(2, 1) = 10.0f;
  c.Q(3, 1) = 10.0f;
  c.run(3, 0.5f, 80.0f, 100.0f, 11);
  EXPECT_EQ(count(c.report.text(), "DEVELOPMENT LENGTH TO MUCH"), 3);
  EXPECT_FLOAT_EQ(c.D(3, 10), 10.0f - 10.0f * 45.5f / 80.0f);
  EXPECT_EQ(c.D(1, 11), kUntouched);
  EXPECT_EQ(c.NT(11), kUntouched);
}

TEST(Devel, NoRowsWritesNothingNotEvenTheMessage) {
  DevelCase c;
  c.Q(1, 1) = 10.0f;
  c.NTOPST(1) = 4;
  c.run(0, 0.5f, 80.0f, 100.0f, 11);
  EXPECT_EQ(c.D(1, 1), kUntouched);
  EXPECT_EQ(c.NT(1), kUntouched);
  EXPECT_EQ(c.report.text(), "");
}

}  // namespace
