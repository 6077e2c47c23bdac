/*
 * Checks the fixed and the resizable parameter vector: what they start with, how they treat an
 * index out of range, and what a change of size keeps.
 */
#include "Wicker/Audio/DSP/CParamsValues.h"

#include <gtest/gtest.h>

using Wicker::Audio::DSP::CDynamicParamsValues;
using Wicker::Audio::DSP::CParamsValues;

TEST(CParamsValues, ReadsOutsideGiveZeroAndWritesThereDoNothing) {
  CParamsValues v(3, nullptr);
  EXPECT_EQ(v.GetCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(v.GetValue(i), 0.0);
  EXPECT_EQ(v.GetValue(3), 0.0);
  EXPECT_EQ(v.GetValue(-1), 0.0);
  v.SetValue(3, 5.0);
  v.SetValue(-1, 5.0);
  v.SetValue(1, 2.5);
  EXPECT_EQ(v.GetValue(1), 2.5);
  const double init[2] = {1.5, -2};
  CParamsValues w(2, init);
  EXPECT_EQ(w.GetValue(1), -2.0);
  EXPECT_EQ(CParamsValues(0, nullptr).GetCount(), 0);
}

TEST(CDynamicParamsValues, AssignmentTakesCountAndValues) {
  const double init[4] = {1, 2, 3, 4};
  CParamsValues src(4, init);
  CDynamicParamsValues d;
  // The cast picks the assignment from the reading interface, so any vector of values can be the
  // source.
  d = static_cast<const Wicker::Containers::IConstValueVector<double>&>(src);
  EXPECT_EQ(d.GetCount(), 4);
  EXPECT_EQ(d.GetValue(3), 4.0);
  // Growing adds zeros behind the four values; shrinking to 1 afterwards keeps the first value.
  d.SetCount(6);
  EXPECT_EQ(d.GetValue(5), 0.0);
  d.SetCount(1);
  EXPECT_EQ(d.GetCount(), 1);
  EXPECT_EQ(d.GetValue(0), 1.0);
}
