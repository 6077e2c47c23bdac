/*
 * Checks the mapping between a control position from 0 to 1 and a parameter value, in both
 * directions. One function bends the position on the way to the value and its inverse does so on
 * the way back, so the two must match for a round trip to hold.
 */
#include "Wicker/Audio/DSP/CFunctionPositionMapper.h"

#include "Wicker/Math/NormExp2.h"
#include "Wicker/Math/NormLog2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Wicker::DataModel::Objects::CFunctionPositionMapper;

namespace {
CFunctionPositionMapper RateMapper() {
  return CFunctionPositionMapper(2, 0.0, 20.0, Wicker::Math::NormExp2().Clone(), Wicker::Math::NormLog2().Clone());
}
} // namespace

TEST(CFunctionPositionMapper, RateLaw) {
  const CFunctionPositionMapper m = RateMapper();
  struct Case {
    double position, rate;
  };
  // The law is 20 * (101^p - 1) / 100. At p = 0.5, the root of 101 is 10.0499, which gives 20 *
  // 0.0905 = 1.81.
  const Case cases[] = {{0.0, 0.0}, {0.5, 1.8099751242241779}, {1.0, 20.0}};
  for (const Case& c : cases) {
    EXPECT_NEAR(m.PositionToValue(c.position), c.rate, 1e-12) << c.position;
    EXPECT_NEAR(m.ValueToPosition(c.rate), c.position, 1e-12) << c.rate;
  }
  EXPECT_NEAR(m.PositionToValue(0.5), 1.8099, 1e-4);
  EXPECT_NEAR(m.ValueToPosition(0.4000000059604645), 0.23805, 1e-5);
  EXPECT_GT(m.ValueToPosition(40.0), 1.0); // real parameters are not clamped
  for (double p = 0.0; p <= 1.0; p += 0.01)
    ASSERT_NEAR(m.ValueToPosition(m.PositionToValue(p)), p, 1e-12) << p;
}

TEST(CFunctionPositionMapper, TypesConstrainAndCopiesAreIndependent) {
  std::unique_ptr<CFunctionPositionMapper> a(new CFunctionPositionMapper(
      1, 0.0, 10.0, Wicker::Math::NormExp2().Clone(), Wicker::Math::NormLog2().Clone()));
  // Type 1 rounds to whole numbers: the law gives 0.905 here, which becomes 1.
  EXPECT_EQ(a->PositionToValue(0.5), std::round(10 * (std::sqrt(101.0) - 1) / 100));
  std::unique_ptr<Wicker::DataModel::Objects::IParamPositionMapper> b(a->Clone());
  // Destroying the first mapper before using the clone shows that the clone does not lean on its
  // functions.
  a.reset();
  EXPECT_NEAR(b->PositionToValue(1.0), 10.0, 1e-12);
  CFunctionPositionMapper boolean(0, 0.0, 1.0, Wicker::Math::NormExp2().Clone(), Wicker::Math::NormLog2().Clone());
  EXPECT_EQ(boolean.PositionToValue(0.9), 1.0);
  EXPECT_EQ(boolean.PositionToValue(0.6), 0.0); // (101^0.6 - 1) / 100 = 0.15
  // With equal limits the range is 0, and the inverse range falls back to 1 where a division would
  // have no finite result.
  CFunctionPositionMapper empty(2, 3.0, 3.0, Wicker::Math::NormExp2().Clone(), Wicker::Math::NormLog2().Clone());
  EXPECT_EQ(empty.GetInverseRange(), 1.0);
}
