/*
 * Checks a table oscillator in two halves: the waveform tables it fills, and the phase that steps
 * through them. Rate, phase and sample rate become an increment and an offset in table positions;
 * Advance then moves the accumulator by a number of samples and keeps it within one table length.
 * The later tests feed NaN, infinities and huge values into the same path and require the phase to
 * stay finite.
 */
#include "Wicker/Audio/DSP/Algorithm/CLFO.h"

#include <gtest/gtest.h>

#include <cmath>

using Wicker::Audio::DSP::Algorithm::CLFO;

TEST(CLFO, SineTablePoints) {
  CLFO lfo(4096);
  lfo.FillSine(-1.0f, 1.0f);
  const float* t = lfo.GetTable().GetSamples();
  EXPECT_EQ(t[0], 0.0f);
  EXPECT_EQ(t[1024], 1.0f);
  // sin(M_PI) is about 1.2e-16 rather than 0, so the expected value repeats the scaling
  // arithmetic, including the cast to float, instead of assuming an exact zero.
  EXPECT_EQ(t[2048], static_cast<float>((std::sin(M_PI) + 1.0) * 1.0) - 1.0f);
  EXPECT_EQ(t[3072], -1.0f);
  EXPECT_GT(t[1], 0.0f); // starts rising
  for (int i = 0; i < 4096; ++i)
    ASSERT_LE(std::fabs(t[i]), 1.0f);
}

TEST(CLFO, SineTableHonoursOtherRanges) {
  CLFO lfo(16);
  lfo.FillSine(2.0f, 6.0f);
  const float* t = lfo.GetTable().GetSamples();
  // The range 2 to 6 has its centre at 4 and an amplitude of 2; with 16 entries the peak falls on
  // entry 4 and the trough on entry 12.
  EXPECT_EQ(t[0], 4.0f);
  EXPECT_EQ(t[4], 6.0f);
  EXPECT_EQ(t[12], 2.0f);
}

TEST(CLFO, TriangleTablePoints) {
  CLFO lfo(4096);
  lfo.FillTriangle();
  const float* t = lfo.GetTable().GetSamples();
  EXPECT_EQ(t[0], 0.0f);
  EXPECT_EQ(t[512], 0.5f);
  EXPECT_EQ(t[1024], 1.0f);
  EXPECT_EQ(t[2048], 0.0f);
  EXPECT_EQ(t[3072], -1.0f);
  // The slope is 1/1024 per entry, so the last entry sits one step below the zero at which the
  // table starts again.
  EXPECT_EQ(t[4095], -1.0f / 1024);
  // In phase with the sine: rising through 0 at 0, falling through 0 at 2048.
  EXPECT_GT(t[1], 0.0f);
  EXPECT_LT(t[2049], 0.0f);
}

TEST(CLFO, RateAndPhase) {
  CLFO lfo(4096);
  // The return value is the increment in table positions per sample: 4096 * 0.4 / 44100.
  EXPECT_DOUBLE_EQ(lfo.SetRateAndPhase(0.4, 0.0, 44100.0), 0.037151927437641724);
  EXPECT_EQ(lfo.GetIncrement(), 4096 * 0.4 / 44100.0);
  lfo.SetRateAndPhase(1.0, 0.25, 48000.0);
  // The phase is a fraction of a cycle: 0.25 * 4096 = 1024 positions.
  EXPECT_EQ(lfo.GetOffset(), 1024.0);
  // A sample rate of 0 changes nothing.
  EXPECT_EQ(lfo.SetRateAndPhase(5.0, 0.5, 0.0), 0.0);
  EXPECT_EQ(lfo.GetOffset(), 1024.0);
  EXPECT_EQ(lfo.GetIncrement(), 4096 * 1.0 / 48000.0);
}

TEST(CLFO, AdvanceWrapAndReset) {
  CLFO lfo(4096);
  lfo.SetRateAndPhase(48000.0 / 4096.0 * 3.0, 0.0, 48000.0); // 3 positions per sample
  lfo.Advance(1000.0);
  EXPECT_EQ(lfo.GetAccumulator(), 3000.0);
  lfo.Advance(1000.0);
  EXPECT_EQ(lfo.GetAccumulator(), 6000.0 - 4096.0);
  lfo.SetAccumulator(9000.5);
  lfo.Wrap();
  // Wrap takes off as many whole table lengths as needed, here two, which leaves 808.5.
  EXPECT_EQ(lfo.GetAccumulator(), 9000.5 - 2 * 4096.0);
  lfo.ResetPhase(0.0);
  EXPECT_EQ(lfo.GetAccumulator(), 0.0);
  // The argument counts samples, not cycles: 2 samples * 3 positions = 6.
  lfo.ResetPhase(2.0);
  EXPECT_EQ(lfo.GetAccumulator(), 6.0);
}

TEST(CLFO, NonFiniteValuesNeverReachThePhase) {
  struct Case {
    const char* name;
    double rate, phase;
  };
  const Case cases[] = {{"NaN rate", std::nan(""), 0.25}, {"+inf rate", HUGE_VAL, 0.25},
                        {"-inf rate", -HUGE_VAL, 0.25}, {"NaN phase", 1.0, std::nan("")},
                        {"inf phase", 1.0, HUGE_VAL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLFO lfo(4096);
    lfo.SetRateAndPhase(3.0, 0.5, 4096.0);
    lfo.Advance(10.0);
    lfo.SetRateAndPhase(c.rate, c.phase, 4096.0);
    EXPECT_TRUE(std::isfinite(lfo.GetIncrement()));
    EXPECT_TRUE(std::isfinite(lfo.GetOffset()));
    lfo.Advance(10.0);
    EXPECT_TRUE(std::isfinite(lfo.GetAccumulator()));
    // A valid setting after the bad one must take full effect: the increment is 4096 * 2 / 4096 =
    // 2, and 3 samples make 6.
    lfo.SetRateAndPhase(2.0, 0.0, 4096.0);
    lfo.ResetPhase(3.0);
    EXPECT_EQ(lfo.GetAccumulator(), 6.0);
  }
  // A finite rate too high for the table steps by its remainder, so the
  // accumulator of a block never overflows; an overflowed one wraps to 0.
  CLFO lfo(4096);
  // 4096 * 1e308 is beyond the largest double, so the plain increment formula would give infinity.
  lfo.SetRateAndPhase(1e308, 0.0, 1.0);
  EXPECT_LT(std::fabs(lfo.GetIncrement()), 4096.0);
  lfo.SetAccumulator(HUGE_VAL);
  lfo.Wrap();
  EXPECT_EQ(lfo.GetAccumulator(), 0.0);
}

TEST(CLFO, WrapGivesWhatTheRemainderGivesForEveryAccumulator) {
  // Wrap leaves the division out inside the table; its results are those
  // of fmod followed by the finite check, bit for bit.
  const double size = 4096.0;
  const double cases[] = {0.0,          -0.0,     0.5,       4095.999999, std::nextafter(size, 0.0),
                          size,         4096.5,   8192.0,    9000.25,     -0.25,
                          -4095.5,      -size,    -5000.75,  1e300,       -1e300,
                          std::nan(""), HUGE_VAL, -HUGE_VAL, 5e-324};
  for (double a : cases) {
    SCOPED_TRACE(a);
    CLFO lfo(4096);
    lfo.SetAccumulator(a);
    lfo.Wrap();
    const double r = std::fmod(a, size);
    const double expected = std::isfinite(r) ? r : 0.0;
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is compared separately. It matters for
    // -4096, where fmod returns -0.0.
    EXPECT_EQ(std::signbit(lfo.GetAccumulator()), std::signbit(expected));
    EXPECT_EQ(lfo.GetAccumulator(), expected);
  }
}
