// Full-scale float input: bursts of +-FLT_MAX (steady, alternating, random
// signs) through the stereo viriro at the largest gains and the shortest and
// longest delays, in both forms of the sample loop. Every output sample stays
// finite during the burst and while the burst passes through the delay line.
#include "CStereoViriro.h"

#include "FilterFixtures.h"

#include "Wicker/Audio/DSP/SimdLevel.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

using namespace WrenfoldTest;
using PluginsFilters::CStereoViriro;

namespace {

enum class Burst { Steady, Alternating, RandomSigns };

/// 20 ms of silence, 20 ms of burst, then 80 ms of silence (longer than the
/// largest delay, 30 ms plus its depth).
void FillBurst(Channels& ch, int rate, Burst kind) {
  std::mt19937 rng(11);
  const int start = rate / 50, end = 2 * rate / 50;
  for (auto& c : ch.in)
    for (int j = 0; j < int(c.size()); ++j) {
      float sign = 1.0f;
      if (kind == Burst::Alternating) sign = (j & 1) ? -1.0f : 1.0f;
      if (kind == Burst::RandomSigns) sign = (rng() & 1) ? -1.0f : 1.0f;
      c[std::size_t(j)] = (j >= start && j < end) ? sign * FLT_MAX : 0.0f;
    }
}

TEST(ViriroExtremeInput, BurstsOfFloatMaxGiveFiniteOutputDuringAndAfter) {
  struct Settings {
    const char* name;
    std::initializer_list<std::pair<int, double>> values;  // Gain, Dry, Wet, Delay, Depth, Rate
  };
  const Settings settings[] = {
      {"defaults", {}},
      {"largest gains", {{0, 20}, {1, 100}, {2, 100}}},
      {"largest gains, no delay", {{0, 20}, {1, 100}, {2, 100}, {3, 0}, {4, 0}}},
      {"largest gains, longest and deepest delay", {{0, 20}, {1, 100}, {2, 100}, {3, 30}, {4, 100}, {5, 20}}},
      {"wet only", {{0, 20}, {1, 0}, {2, 100}, {4, 100}, {5, 20}}},
  };
  std::vector<Wicker::Audio::DSP::SimdLevel> forms = {Wicker::Audio::DSP::SimdLevel::Generic};
  if (Wicker::Audio::DSP::CpuSupportsAvx2Fma()) forms.push_back(Wicker::Audio::DSP::SimdLevel::Avx2Fma);
  const int rate = 48000;
  for (auto form : forms) {
    Wicker::Audio::DSP::ForceSimdLevel(form);
    for (const Settings& set : settings) {
      for (Burst kind : {Burst::Steady, Burst::Alternating, Burst::RandomSigns}) {
        SCOPED_TRACE(testing::Message() << "form " << int(form) << ", " << set.name << ", burst " << int(kind));
        CStereoViriro f;
        const CFilterSetup s = Defaults();
        f.Init(rate, &s);
        SetValues(f, set.values);
        Channels ch(2, rate * 12 / 100 + 37);
        FillBurst(ch, rate, kind);
        // Blocks of 256 frames as a host gives them; the oddly sized last
        // one goes through the single-sample tail of the loops.
        const int frames = int(ch.in[0].size());
        for (int at = 0; at < frames; at += 256) RunBlock(f, ch, at, std::min(256, frames - at));
        int bad = 0, first = -1;
        for (int c = 0; c < 2; ++c)
          for (int j = 0; j < frames; ++j)
            if (!std::isfinite(ch.out[std::size_t(c)][std::size_t(j)])) {
              ++bad;
              if (first < 0 || j < first) first = j;
            }
        EXPECT_EQ(bad, 0) << "first at " << first * 1000.0 / rate << " ms";
      }
    }
  }
  Wicker::Audio::DSP::ResetSimdLevel();
}

}  // namespace
