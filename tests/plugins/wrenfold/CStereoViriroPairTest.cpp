// The stereo viriro's one-pass route for blocks without variations against
// its two mono filters driven one after the other, which is what every other
// block does: the same bits, in either form, for every setting and block
// length, in place or not; buffers shared across channels keep the order of
// the channel-by-channel route.

#include "CStereoViriro.h"

#include "FilterFixtures.h"

#include "Wicker/Audio/DSP/SimdLevel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace WrenfoldTest;
using PluginsFilters::CStereoViriro;

namespace {

struct Setting {
  const char* name;
  double rate;
  std::initializer_list<std::pair<int, double>> values;
};

// Defaults; the deepest sweep of the longest delay; no delay (every batch
// takes the per-sample fallback); a fast sweep (the table read by gathers);
// the triangle; gain and mix at their ends.
const Setting kSettings[] = {
    {"defaults", 44100, {}},
    {"deep and long", 96000, {{3, 30.0}, {4, 100.0}, {5, 3.0}}},
    {"no delay", 48000, {{3, 0.0}, {4, 100.0}}},
    {"fast sweep", 44100, {{5, 20.0}, {4, 80.0}}},
    {"triangle", 48000, {{7, 1.0}, {6, 37.0}}},
    {"loud mix", 22050, {{0, 20.0}, {1, 0.0}, {2, 100.0}, {3, 0.5}}},
};

std::unique_ptr<CStereoViriro> Make(const Setting& s) {
  auto f = std::make_unique<CStereoViriro>();
  const CFilterSetup setup = Defaults();
  f->Init(s.rate, &setup);
  SetValues(*f, s.values);
  return f;
}

// The block of one channel of a stereo block: what the channel-by-channel
// route hands each mono filter.
void RunMono(PluginsFilters::CViriro& f, float* in, float* out, int count) {
  CAudioStream i(in, count, 0, 1, false), o(out, count, 0, 1, false);
  CAudioStreams is(1, &i, false), os(1, &o, false);
  CProcessBlock b;
  b.Inputs = &is;
  b.Outputs = &os;
  b.Count = count;
  f.Process(&b);
}

// One stereo block through the filter. direct: the one-pass route is asked
// first, by hand (the filter's Process asks the same); returns whether it
// was taken.
bool RunStereo(CStereoViriro& f, float* in0, float* in1, float* out0, float* out1, int count, bool direct = true) {
  CAudioStream i[2] = {CAudioStream(in0, count, 0, 1, false), CAudioStream(in1, count, 0, 1, false)};
  CAudioStream o[2] = {CAudioStream(out0, count, 0, 1, false), CAudioStream(out1, count, 0, 1, false)};
  CAudioStreams is(2, i, false), os(2, o, false);
  CProcessBlock b;
  b.Inputs = &is;
  b.Outputs = &os;
  b.Count = count;
  const bool paired = direct && PluginsFilters::CViriro::ProcessPair(f.GetLeft(), f.GetRight(), b);
  if (!paired)
    f.Process(&b);
  return paired;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  std::vector<float> v(static_cast<std::size_t>(n));
  for (float& x : v)
    x = d(rng);
  return v;
}

class StereoPair : public ::testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    if (!GetParam())
      Wicker::Audio::DSP::ForceSimdLevel(Wicker::Audio::DSP::SimdLevel::Generic);
  }
  void TearDown() override { Wicker::Audio::DSP::ResetSimdLevel(); }
};

} // namespace

TEST_P(StereoPair, OnePassEqualsChannelByChannelBitForBit) {
  const int n = 30000;
  for (const Setting& s : kSettings) {
    for (bool inPlace : {false, true}) {
      SCOPED_TRACE(std::string(s.name) + (inPlace ? ", in place" : ""));
      auto pair = Make(s), apart = Make(s);
      std::vector<float> in0 = Noise(n, 1), in1 = Noise(n, 2);
      std::vector<float> a0(n), a1(n), b0(n), b1(n);
      if (inPlace) {
        a0 = b0 = in0;
        a1 = b1 = in1;
      }
      std::mt19937 rng(9);
      // Lengths around the eight-sample batches, and long ones.
      std::uniform_int_distribution<int> size(1, 700);
      for (int j = 0; j < n;) {
        const int m = std::min(j < 200 ? 1 + j % 17 : size(rng), n - j);
        float* x0 = inPlace ? a0.data() + j : in0.data() + j;
        float* x1 = inPlace ? a1.data() + j : in1.data() + j;
        // Every other block through the filter's own Process.
        if (j % 2 == 0)
          ASSERT_TRUE(RunStereo(*pair, x0, x1, a0.data() + j, a1.data() + j, m));
        else
          RunStereo(*pair, x0, x1, a0.data() + j, a1.data() + j, m, false);
        RunMono(apart->GetLeft(), inPlace ? b0.data() + j : in0.data() + j, b0.data() + j, m);
        RunMono(apart->GetRight(), inPlace ? b1.data() + j : in1.data() + j, b1.data() + j, m);
        j += m;
      }
      EXPECT_TRUE(SameBits(a0, b0));
      EXPECT_TRUE(SameBits(a1, b1));
      // Not trivially equal: the wet signal is there.
      EXPECT_FALSE(SameBits(a0, in0));
      EXPECT_EQ(pair->GetLeft().GetSamplesSinceInput(), 0);
      EXPECT_TRUE(pair->GetRight().HasHadInput());
      EXPECT_EQ(pair->GetLeft().GetEngine().GetCurrentOscillator().GetAccumulator(),
                apart->GetLeft().GetEngine().GetCurrentOscillator().GetAccumulator());
      EXPECT_EQ(pair->GetRight().GetEngine().GetDelayLine().GetWriteIndex(),
                apart->GetRight().GetEngine().GetDelayLine().GetWriteIndex());
    }
  }
}

// The left output in the right input's buffer (or the outputs in one
// buffer): the right channel reads what the left one wrote, as it does
// channel by channel.
TEST_P(StereoPair, BuffersSharedAcrossChannelsKeepTheChannelOrder) {
  const int n = 4096;
  enum Share { LeftOutIsRightIn, RightOutIsLeftIn, OneOutput };
  for (Share share : {LeftOutIsRightIn, RightOutIsLeftIn, OneOutput}) {
    SCOPED_TRACE(static_cast<int>(share));
    auto pair = Make(kSettings[0]), apart = Make(kSettings[0]);
    std::vector<float> l0 = Noise(n, 3), r0 = Noise(n, 4), o0(n), o1(n);
    std::vector<float> l1 = l0, r1 = r0, p0(n), p1(n);
    for (int j = 0; j < n; j += 512) {
      if (share == LeftOutIsRightIn) {
        EXPECT_FALSE(RunStereo(*pair, l0.data() + j, r0.data() + j, r0.data() + j, o1.data() + j, 512));
        RunMono(apart->GetLeft(), l1.data() + j, r1.data() + j, 512);
        RunMono(apart->GetRight(), r1.data() + j, p1.data() + j, 512);
      } else if (share == RightOutIsLeftIn) {
        EXPECT_FALSE(RunStereo(*pair, l0.data() + j, r0.data() + j, o0.data() + j, l0.data() + j, 512));
        RunMono(apart->GetLeft(), l1.data() + j, p0.data() + j, 512);
        RunMono(apart->GetRight(), r1.data() + j, l1.data() + j, 512);
      } else {
        EXPECT_FALSE(RunStereo(*pair, l0.data() + j, r0.data() + j, o0.data() + j, o0.data() + j, 512));
        RunMono(apart->GetLeft(), l1.data() + j, p0.data() + j, 512);
        RunMono(apart->GetRight(), r1.data() + j, p0.data() + j, 512);
      }
    }
    EXPECT_TRUE(SameBits(l0, l1));
    EXPECT_TRUE(SameBits(r0, r1));
    EXPECT_TRUE(SameBits(o0, p0));
    EXPECT_TRUE(SameBits(o1, p1));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, StereoPair, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Best" : "Generic"; });
