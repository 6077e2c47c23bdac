#include "detail/CViriroEngine.h"

#include "Wicker/Audio/DSP/CParamsValues.h"
#include "Wicker/Audio/DSP/SimdLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using PluginsFilters::detail::CViriroEngine;
using Wicker::Audio::DSP::CParamsValues;

namespace {

// Display units: gain dB, dry %, wet %, delay ms, depth %, rate Hz, phase %, shape.
struct Params {
  double gain = 0, dry = 100, wet = 50, delay = 20, depth = 50, rate = 0.4000000059604645, phase = 0, shape = 0;
  CParamsValues Values() const {
    const double v[8] = {gain, dry, wet, delay, depth, rate, phase, shape};
    return CParamsValues(8, v);
  }
};

CViriroEngine Ready(double rate, const Params& p = {}) {
  CViriroEngine e;
  e.OnSampleRateChanged(rate);
  e.ApplyParamsValues(p.Values());
  e.Reset();
  return e;
}

std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (float& x : v)
    x = d(rng);
  return v;
}

// Distance in units in the last place between two floats of the same sign
// region (used for the form comparison).
long UlpDistance(float a, float b) {
  if (a == b)
    return 0;
  int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  if (ia < 0)
    ia = INT32_MIN - ia;
  if (ib < 0)
    ib = INT32_MIN - ib;
  return std::labs(static_cast<long>(ia) - ib);
}

struct ForceGeneric {
  ForceGeneric() { Wicker::Audio::DSP::ForceSimdLevel(Wicker::Audio::DSP::SimdLevel::Generic); }
  ~ForceGeneric() { Wicker::Audio::DSP::ResetSimdLevel(); }
};

} // namespace

TEST(CViriroEngine, DecibelTable) {
  struct Case {
    double db, gain, tolerance;
  };
  const Case cases[] = {{-20, 0.1, 1e-12}, {20, 10, 1e-11}, {0, 1.0000228, 5e-8},
                        {-60, 0.001, 1e-15}, {60, 1000, 1e-9}, {-70, 0.001, 1e-15}, {75, 1000, 1e-9}};
  for (const Case& c : cases)
    EXPECT_NEAR(CViriroEngine::DecibelsToGain(c.db), c.gain, c.tolerance) << c.db;
  EXPECT_EQ(CViriroEngine::DecibelsToGain(std::nan("")), CViriroEngine::DecibelsToGain(-60));
}

TEST(CViriroEngine, DefaultsAt44100) {
  CViriroEngine e = Ready(44100);
  EXPECT_EQ(e.GetDelay(), 882.0f);
  EXPECT_EQ(e.GetDepth(), 0.5f);
  EXPECT_EQ(e.GetDryGain(), static_cast<float>(CViriroEngine::DecibelsToGain(0)));
  EXPECT_FALSE(e.IsTriangleCurrent());
  EXPECT_DOUBLE_EQ(e.GetCurrentOscillator().GetIncrement(), 4096 * 0.4000000059604645 / 44100);
  const float y = e.ProcessSample(0.5f);
  EXPECT_NEAR(y / 0.5f, 1.0000228f, 1e-7f); // dry only: the line is still empty
}

TEST(CViriroEngine, StaticDelayPutsTheImpulseAt882Samples) {
  Params p;
  p.rate = 0; // a still oscillator at phase 0 reads 0: the delay is the average
  CViriroEngine e = Ready(44100, p);
  std::vector<float> in(1000, 0.0f), out(1000);
  in[0] = 1.0f;
  e.Process(in.data(), 1, out.data(), 1, 1000, 0);
  const float g = static_cast<float>(CViriroEngine::DecibelsToGain(0));
  EXPECT_EQ(out[0], g); // dry
  for (int j = 1; j < 1000; ++j) {
    if (j != 882) {
      ASSERT_EQ(out[j], 0.0f) << j;
    }
  }
  EXPECT_FLOAT_EQ(out[882], static_cast<float>(CViriroEngine::DecibelsToGain(0) * 0.5));
}

TEST(CViriroEngine, FullDepthAtTheTroughReadsTheInputItself) {
  Params p;
  p.depth = 100;
  p.rate = 0;
  p.phase = 75; // sine at 3072 of 4096: -1
  p.dry = 0;
  p.wet = 100;
  CViriroEngine e = Ready(48000, p);
  const float in[4] = {0.25f, -0.5f, 1.0f, 0.125f};
  float out[4];
  e.Process(in, 1, out, 1, 4, 0);
  const float g = static_cast<float>(CViriroEngine::DecibelsToGain(0));
  for (int j = 0; j < 4; ++j)
    EXPECT_EQ(out[j], in[j] * g) << j;
}

TEST(CViriroEngine, TailSizePerRate) {
  struct Case {
    double rate;
    int tail;
  };
  const Case cases[] = {{8000, 1024}, {22050, 2048}, {44100, 4096}, {48000, 4096}, {88200, 8192},
                        {96000, 8192}, {192000, 16384}, {384000, 32768}};
  for (const Case& c : cases) {
    CViriroEngine e;
    EXPECT_EQ(e.OnSampleRateChanged(c.rate), c.tail) << c.rate;
  }
  CViriroEngine e;
  e.OnSampleRateChanged(96000);
  EXPECT_EQ(e.OnSampleRateChanged(44100), 8192); // never shrinks
}

TEST(CViriroEngine, RateChangeKeepsTheDelayTime) {
  CViriroEngine e = Ready(44100);
  e.OnSampleRateChanged(96000);
  EXPECT_EQ(e.GetDelay(), 1920.0f);
  EXPECT_DOUBLE_EQ(e.GetCurrentOscillator().GetIncrement(), 4096 * 0.4000000059604645 / 96000);
}

TEST(CViriroEngine, ProcessingBeforeInitGivesSilence) {
  CViriroEngine e;
  std::vector<float> in(64, 1.0f), out(64, 7.0f);
  e.Process(in.data(), 1, out.data(), 1, 64, 0);
  e.Process(in.data(), 1, out.data(), 1, 64, 2);
  for (float y : out)
    ASSERT_EQ(y, 0.0f);
  EXPECT_EQ(e.ProcessSample(1.0f), 0.0f);
  e.Skip(100);
  e.Reset();
}

TEST(CViriroEngine, WrongValueCountChangesNothing) {
  CViriroEngine e = Ready(44100);
  const double seven[7] = {1, 2, 3, 4, 5, 6, 7};
  e.StoreParamsValues(CParamsValues(7, seven), 1);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(e.GetSet(1, i), 0.0);
  e.ApplyParamsValues(CParamsValues(7, seven));
  EXPECT_EQ(e.GetDelay(), 882.0f);
}

TEST(CViriroEngine, ShapeSwitchKeepsThePhase) {
  CViriroEngine e = Ready(44100);
  std::vector<float> in = Noise(1000, 1), out(1000);
  e.Process(in.data(), 1, out.data(), 1, 1000, 0);
  const double phase = e.GetCurrentOscillator().GetAccumulator();
  EXPECT_GT(phase, 30.0);
  Params p;
  p.shape = 1;
  e.ApplyParamsValues(p.Values());
  EXPECT_TRUE(e.IsTriangleCurrent());
  EXPECT_EQ(e.GetCurrentOscillator().GetAccumulator(), phase);
  p.shape = 0.5; // neither 0 nor 1: keeps the current shape
  e.ApplyParamsValues(p.Values());
  EXPECT_TRUE(e.IsTriangleCurrent());
}

TEST(CViriroEngine, CopyContinuesLikeTheOriginal) {
  CViriroEngine a = Ready(48000);
  std::vector<float> in = Noise(3000, 2), outA(3000), outB(3000);
  a.Process(in.data(), 1, outA.data(), 1, 1000, 0);
  a.Reset(); // both start from the same phase 0 after the copy
  CViriroEngine b(a);
  a.Process(in.data(), 1, outA.data(), 1, 3000, 0);
  b.Process(in.data(), 1, outB.data(), 1, 3000, 0);
  for (int j = 0; j < 3000; ++j)
    ASSERT_EQ(outA[j], outB[j]) << j;
}

TEST(CViriroEngine, GenericAndAvx2FormsAgree) {
  if (!Wicker::Audio::DSP::CpuSupportsAvx2Fma())
    GTEST_SKIP() << "no AVX2+FMA";
  struct Case {
    double rate;
    Params p;
  };
  Params wide;
  wide.depth = 100;
  wide.delay = 30;
  wide.rate = 7;
  wide.phase = 33;
  Params tri;
  tri.shape = 1;
  tri.gain = -7;
  tri.rate = 20;
  Params none;
  none.delay = 0;
  none.depth = 0;
  // Values beyond the parameter ranges (nothing clamps them) drive the
  // delay below zero or past the ring, where the vector form falls back.
  Params negative;
  negative.depth = 150;
  Params beyond;
  beyond.delay = 200;
  // Near 10 Hz at 48 kHz the oscillator's table reads of a batch stop
  // fitting one row and the vector form switches between its two ways of
  // reading; a deep fast sweep does the same for the delay line's reads.
  Params edge;
  edge.rate = 10.3;
  Params sweep;
  sweep.depth = 100;
  sweep.delay = 30;
  sweep.rate = 4;
  const Case cases[] = {{44100, {}}, {8000, wide}, {96000, tri}, {384000, wide}, {48000, none},
                        {48000, negative}, {48000, beyond}, {48000, edge}, {44100, sweep}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const int n = 20000;
    std::vector<float> in = Noise(n, 3), generic(n), avx(n);
    CViriroEngine a = Ready(c.rate, c.p), b = Ready(c.rate, c.p);
    {
      ForceGeneric force;
      a.Process(in.data(), 1, generic.data(), 1, n, 0);
    }
    b.Process(in.data(), 1, avx.data(), 1, n, 0);
    long worst = 0;
    for (int j = 0; j < n; ++j) {
      // The dry and wet terms are of order 0.5 and may cancel: below that
      // level the ulps are counted at 0.5 (2^-24 each).
      if (std::fabs(generic[j]) < 0.5f)
        ASSERT_LE(std::fabs(generic[j] - avx[j]), 4 * 0x1p-24f) << j;
      else
        worst = std::max(worst, UlpDistance(generic[j], avx[j]));
    }
    EXPECT_LE(worst, 4);
    EXPECT_EQ(a.GetCurrentOscillator().GetAccumulator(), b.GetCurrentOscillator().GetAccumulator());
  }
}

TEST(CViriroEngine, RandomBlockSizesGiveTheSameOutput) {
  const int n = 48000;
  std::vector<float> in = Noise(n, 4);
  for (bool generic : {true, false}) {
    SCOPED_TRACE(generic);
    if (generic)
      Wicker::Audio::DSP::ForceSimdLevel(Wicker::Audio::DSP::SimdLevel::Generic);
    CViriroEngine a = Ready(48000), b = Ready(48000);
    std::vector<float> one(n), pieces(n);
    a.Process(in.data(), 1, one.data(), 1, n, 0);
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> size(0, 700);
    for (int j = 0; j < n;) {
      const int m = std::min(size(rng), n - j);
      b.Process(in.data() + j, 1, pieces.data() + j, 1, m, 0);
      j += m;
    }
    // The oscillator is wrapped after every block, so its phase is rounded
    // at other magnitudes: equal to far below audibility, not bit for bit.
    for (int j = 0; j < n; ++j)
      ASSERT_NEAR(one[j], pieces[j], 2e-5f) << j;
    Wicker::Audio::DSP::ResetSimdLevel();
  }
}

TEST(CViriroEngine, EveryRateAndBlockSizeStaysFinite) {
  const double rates[] = {8000, 11025, 22050, 44100, 48000, 88200, 96000, 176400, 192000, 352800, 384000};
  const int blocks[] = {0, 1, 2, 7, 8, 9, 63, 512, 4097, 8192};
  std::vector<float> in = Noise(8192, 6), out(8192);
  Params extreme;
  extreme.gain = 20;
  extreme.depth = 100;
  extreme.delay = 30;
  extreme.rate = 20;
  for (double rate : rates)
    for (const Params& p : {Params{}, extreme}) {
      CViriroEngine e = Ready(rate, p);
      for (int block : blocks) {
        e.Process(in.data(), 1, out.data(), 1, block, 0);
        for (int j = 0; j < block; ++j)
          ASSERT_TRUE(std::isfinite(out[j])) << rate << " " << block << " " << j;
      }
    }
}

TEST(CViriroEngine, NonFiniteRateNeverReachesThePhase) {
  const double bad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e308};
  const int n = 512;
  std::vector<float> in = Noise(n, 7), out(n), fresh(n);
  for (bool generic : {true, false}) {
    if (generic)
      Wicker::Audio::DSP::ForceSimdLevel(Wicker::Audio::DSP::SimdLevel::Generic);
    for (double rate : bad) {
      SCOPED_TRACE(::testing::Message() << "rate " << rate << (generic ? " generic" : " default form"));
      CViriroEngine e = Ready(44100);
      Params p;
      p.rate = rate;
      e.ApplyParamsValues(p.Values());
      e.Process(in.data(), 1, out.data(), 1, n, 0);
      EXPECT_TRUE(std::isfinite(e.GetCurrentOscillator().GetAccumulator()));
      EXPECT_TRUE(std::isfinite(e.GetCurrentOscillator().GetIncrement()));
      // The same through the in-block variations: the rate integrates to the
      // bad value sample by sample.
      Params step;
      step.gain = step.dry = step.wet = step.delay = step.depth = step.phase = step.shape = 0;
      step.rate = rate;
      e.StoreParamsValues(step.Values(), 1);
      e.Process(in.data(), 1, out.data(), 1, n, 1);
      EXPECT_TRUE(std::isfinite(e.GetCurrentOscillator().GetAccumulator()));
      // The next valid rate and a reset give what a fresh filter gives.
      e.ApplyParamsValues(Params{}.Values());
      e.Reset();
      CViriroEngine f = Ready(44100);
      e.Process(in.data(), 1, out.data(), 1, n, 0);
      f.Process(in.data(), 1, fresh.data(), 1, n, 0);
      for (int j = 0; j < n; ++j)
        ASSERT_EQ(out[j], fresh[j]) << j;
    }
    Wicker::Audio::DSP::ResetSimdLevel();
  }
}

// The generic block loop runs the oscillator ahead of the line in chunks:
// sample for sample the same bits as the one-sample step, across chunk
// boundaries, with strides, and where the delay leaves the line or the mix
// leaves the float range.
TEST(CViriroEngine, GenericBlocksEqualTheSampleStepBitForBit) {
  Params wide;
  wide.depth = 100;
  wide.delay = 30;
  wide.rate = 7;
  wide.phase = 33;
  Params tri;
  tri.shape = 1;
  tri.gain = -7;
  tri.rate = 20;
  Params none;
  none.delay = 0;
  none.depth = 0;
  Params negative;
  negative.depth = 150;
  Params beyond;
  beyond.delay = 200;
  Params loud;
  loud.gain = 20;
  loud.wet = 100;
  const struct {
    double rate;
    Params p;
    float scale; // of the noise; FLT_MAX bursts drive the mix past the float range
  } cases[] = {{44100, {}, 1.0f},       {8000, wide, 1.0f},    {96000, tri, 1.0f},    {48000, none, 1.0f},
               {48000, negative, 1.0f}, {48000, beyond, 1.0f}, {22050, loud, 3.0e38f}};
  ForceGeneric force;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const int n = 3001;
    std::vector<float> in = Noise(n, 9);
    for (float& x : in)
      x *= c.scale;
    for (int stride : {1, 2}) {
      SCOPED_TRACE(stride);
      CViriroEngine a = Ready(c.rate, c.p), b = Ready(c.rate, c.p);
      std::vector<float> spaced(static_cast<std::size_t>(n) * stride), block(static_cast<std::size_t>(n) * stride);
      for (int j = 0; j < n; ++j)
        spaced[static_cast<std::size_t>(j) * stride] = in[j];
      a.Process(spaced.data(), stride, block.data(), stride, n, 0);
      for (int j = 0; j < n; ++j) {
        const float y = b.ProcessSample(in[j]);
        ASSERT_EQ(std::memcmp(&y, &block[static_cast<std::size_t>(j) * stride], sizeof y), 0) << j;
      }
    }
  }
}
