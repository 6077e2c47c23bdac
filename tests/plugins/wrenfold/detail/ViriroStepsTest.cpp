// The closed form of the oscillator's running sum that the vector loops use:
// wherever it is offered, every partial sum equals the one-by-one additions
// bit for bit; where the additions would round differently along the way
// (an increment halfway between two ulps, a sum leaving its binade) it is
// refused.

#include "detail/ViriroSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using PluginsFilters::detail::ViriroStepsInClosedForm;

namespace {

// Whether a + i * step equals the i-th running sum for every i up to count.
bool MatchesRunningSum(double a, double increment, int count, double step) {
  double sum = a;
  for (int i = 1; i <= count; ++i) {
    sum += increment;
    if (sum != a + static_cast<double>(i) * step)
      return false;
  }
  return true;
}

} // namespace

TEST(ViriroSteps, OfferedFormsEqualTheRunningSumBitForBit) {
  std::mt19937_64 random(38);
  std::uniform_real_distribution<double> exponent(-12.0, 13.0), unit(0.0, 1.0);
  int offered = 0;
  const int trials = 20000;
  for (int t = 0; t < trials; ++t) {
    const double a = std::exp2(exponent(random)) * (1.0 + unit(random));
    // Oscillator increments from a slow sweep to a fast one, and some on
    // the grid of a's ulp or halfway between.
    double increment = std::exp2(exponent(random) - 8.0);
    if (t % 7 == 0)
      increment = std::ldexp(std::floor(std::ldexp(increment, 52 - std::ilogb(a))) + 0.5, std::ilogb(a) - 52);
    const int count = 1 + static_cast<int>(unit(random) * 255.0);
    double step = 0.0;
    if (ViriroStepsInClosedForm(a, increment, count, step)) {
      ++offered;
      ASSERT_TRUE(MatchesRunningSum(a, increment, count, step)) << a << " " << increment << " " << count;
    }
  }
  // Not a vacuous pass: a good share of these (whose sums often leave
  // their binade) take the closed form.
  EXPECT_GT(offered, trials / 3);
}

TEST(ViriroSteps, RefusedWhereTheRunningSumRoundsOtherwise) {
  struct Case {
    const char* what;
    double a, increment;
    int count;
  };
  const double ulpOfOne = std::numeric_limits<double>::epsilon();
  const Case cases[] = {
      // 1.5 ulps from an odd last bit: the sums round to even, by one ulp
      // and by two in turn.
      {"halfway between ulps", 1.0 + ulpOfOne, 1.5 * ulpOfOne, 64},
      {"half an ulp", 1.0 + ulpOfOne, 0.5 * ulpOfOne, 8},
      // The sums leave [1, 2), where the ulp doubles.
      {"leaving the binade", 1.9, 0.01, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double step = 0.0;
    EXPECT_FALSE(ViriroStepsInClosedForm(c.a, c.increment, c.count, step));
    // The refusal matters: the first step repeated misses the running sum.
    const double first = (c.a + c.increment) - c.a;
    EXPECT_FALSE(MatchesRunningSum(c.a, c.increment, c.count, first));
  }
}

TEST(ViriroSteps, OnlyPositiveNormalAccumulatorsAndNonNegativeIncrements) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const double values[][2] = {
      {0.0, 0.01}, {-3.0, 0.01}, {nan, 0.01},      {inf, 0.01},    {3.0, -0.01},
      {3.0, nan},  {3.0, inf},   {1e-310, 1e-312}, {1e308, 1e300}, {std::numeric_limits<double>::max(), 1.0}};
  for (const auto& v : values) {
    double step = 0.0;
    EXPECT_FALSE(ViriroStepsInClosedForm(v[0], v[1], 64, step)) << v[0] << " " << v[1];
  }
  // An ordinary oscillator: 0.4 Hz over a 4 096-entry table at 44.1 kHz.
  double step = 0.0;
  ASSERT_TRUE(ViriroStepsInClosedForm(1234.5678, 0.4 * 4096.0 / 44100.0, 256, step));
  EXPECT_TRUE(MatchesRunningSum(1234.5678, 0.4 * 4096.0 / 44100.0, 256, step));
}
