// wrenfold.so in the test host fed full-scale float input: bursts of
// +-FLT_MAX (steady, alternating, random signs) at the defaults and with
// Gain, Dry and Wet at their largest. Every output sample stays finite,
// during the burst and while it passes through the delay line.
#include "platform/vst2/host/Plugin.h"
#include "platform/vst2/host/RecordingHost.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;

namespace {

enum class Burst { Steady, Alternating, RandomSigns };

/// Non-finite output samples over 20 ms of silence, 20 ms of burst and 120 ms
/// after it, in blocks of 256; `first` gets the first one's frame.
int NonFiniteOutputs(Plugin& p, int rate, Burst kind, int& first) {
  const int block = 256, frames = rate * 16 / 100, start = rate / 50, end = 2 * rate / 50;
  std::mt19937 rng(5);
  PlanarBuffer<float> in(p.numInputs(), block), out(p.numOutputs(), block);
  int bad = 0;
  first = -1;
  for (int at = 0; at < frames; at += block) {
    for (int i = 0; i < block; ++i) {
      const int frame = at + i;
      float sign = 1.0f;
      if (kind == Burst::Alternating) sign = (frame & 1) ? -1.0f : 1.0f;
      if (kind == Burst::RandomSigns) sign = (rng() & 1) ? -1.0f : 1.0f;
      for (int c = 0; c < in.channels(); ++c)
        in.channel(c)[std::size_t(i)] = (frame >= start && frame < end) ? sign * FLT_MAX : 0.0f;
    }
    p.process(in.data(), out.data(), block);
    for (int c = 0; c < out.channels(); ++c)
      for (int i = 0; i < block; ++i)
        if (!std::isfinite(out.channel(c)[std::size_t(i)])) {
          if (first < 0) first = at + i;
          ++bad;
        }
  }
  return bad;
}

TEST(WrenfoldExtremeInput, BurstsOfFloatMaxGiveFiniteOutputAtTheDefaultsAndTheLargestGains) {
  const int rate = 48000;
  for (bool largest : {false, true}) {
    RecordingHost host;
    std::string error;
    auto plugin = Plugin::load(WRENFOLD_MODULE, host, error);
    ASSERT_TRUE(plugin) << error;
    plugin->setup(float(rate), 256);
    if (largest)
      for (int param : {1, 2, 3}) plugin->setParameter(param, 1.0f);  // Gain +20 dB, Dry and Wet 100 %
    plugin->resume();
    for (Burst kind : {Burst::Steady, Burst::Alternating, Burst::RandomSigns}) {
      int first = -1;
      EXPECT_EQ(NonFiniteOutputs(*plugin, rate, kind, first), 0)
          << (largest ? "largest gains" : "defaults") << ", burst " << int(kind) << ", first at "
          << first * 1000.0 / rate << " ms";
    }
  }
}

}  // namespace
