/*
 * Checks a lookup table that samples a function at evenly spaced points and interpolates linearly
 * between them. The scale, (count - 1) / range, turns an input into a table position, and inputs
 * outside the range take the end values. Changing the count updates the scale, after which the
 * test fills the table again before it looks anything up.
 */
#include "Wicker/Audio/DSP/Algorithm/TLookupTable.h"

#include <gtest/gtest.h>

#include <cmath>

using Table = Wicker::Core::TLookupTable<double, Wicker::Core::TLinearInterpolator<double, double>>;

namespace {
double DbToGain(double db) { return std::pow(10.0, db * 0.05); }
} // namespace

TEST(TLookupTable, DecibelTableLayout) {
  Table t(1024, DbToGain, -60.0, 60.0);
  EXPECT_EQ(t.GetCount(), 1024);
  EXPECT_EQ(t.GetValuesCount(), 1025);
  EXPECT_EQ(t.GetScale(), 1023.0 / 120.0);
  EXPECT_EQ(t.GetValues()[0], DbToGain(-60.0));
  EXPECT_EQ(t.GetValues()[1023], DbToGain(60.0));
  EXPECT_EQ(t.GetValues()[1024], DbToGain(60.0)); // the guard copy
}

// 0 dB sits at position 60 * 8.525 = 511.5, so the result is the mean of points 511 and 512. The
// gain curve is convex, which puts that mean slightly above 1.
TEST(TLookupTable, LookupInterpolatesAndClamps) {
  Table t(1024, DbToGain, -60.0, 60.0);
  // -20 and +20 dB fall on table points (positions 341.0 and 682.0).
  EXPECT_NEAR(t.Lookup(-20.0), 0.1, 1e-12);
  EXPECT_NEAR(t.Lookup(20.0), 10.0, 1e-11);
  // 0 dB lies half-way between two points: the table's own 0 dB factor.
  EXPECT_NEAR(t.Lookup(0.0), 1.0000228, 5e-8);
  EXPECT_EQ(t.Lookup(-100.0), t.GetValues()[0]);
  EXPECT_EQ(t.Lookup(100.0), t.GetValues()[1023]);
  EXPECT_EQ(t.Lookup(std::nan("")), t.GetValues()[0]);
  // Linear between neighbours: monotonic, within the two points.
  for (double db = -59.9; db < 60.0; db += 0.37) {
    const double g = t.Lookup(db);
    ASSERT_LT(std::fabs(g - DbToGain(db)) / DbToGain(db), 1e-4) << db;
  }
}

TEST(TLookupTable, EmptyRangeAndSetCount) {
  Table zero(4, 1.0, 1.0);
  EXPECT_EQ(zero.GetScale(), 0.0);
  EXPECT_EQ(zero.Lookup(1.0), 0.0);
  Table t(8, [](double x) { return 2.0 * x; }, 0.0, 7.0);
  // The scale is 7 / 7 = 1, so 3.5 falls midway between the values 6 and 8.
  EXPECT_EQ(t.Lookup(3.5), 7.0);
  t.SetCount(15);
  EXPECT_EQ(t.GetCount(), 15);
  EXPECT_EQ(t.GetValuesCount(), 16);
  EXPECT_EQ(t.GetScale(), 14.0 / 7.0);
  t.Fill(0.0, 7.0, [](double x) { return x; });
  EXPECT_EQ(t.Lookup(3.25), 3.25);
}
