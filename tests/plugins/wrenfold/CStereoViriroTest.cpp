/*
 * Drives a stereo viriro made of a left and a right mono filter, and checks both what comes out
 * and the state of the two filters inside. Filters are mostly made by Ready, which calls Init and
 * then SetValues; signals go through RunBlock on a Channels object whose in and out buffers are
 * then compared. Delay line and oscillator state carry over from one block to the next, so the
 * order of runs within a test matters. The SIMD level is not tied to one filter, so a test that
 * forces it resets it afterwards.
 */
#include "CStereoViriro.h"

#include "FilterFixtures.h"

#include "Wicker/Audio/DSP/SimdLevel.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace WrenfoldTest;
using PluginsFilters::CStereoViriro;

namespace {
std::unique_ptr<CStereoViriro> Ready(double rate) {
  auto f = std::make_unique<CStereoViriro>();
  const CFilterSetup s = Defaults();
  f->Init(rate, &s);
  SetValues(*f, {}); // the stereo defaults: spread 100 %
  return f;
}
} // namespace

TEST(CStereoViriro, Descriptions) {
  CStereoViriro f;
  const auto& p = f.GetInputParamInfos();
  ASSERT_EQ(p.GetCount(), 8);
  EXPECT_STREQ(p.GetItem(6).GetName(), "Spread");
  EXPECT_EQ(p.GetItem(6).GetDefault(), 100.0);
  EXPECT_STREQ(p.GetItem(6).GetUnit(), "%");
  EXPECT_STREQ(p.GetItem(5).GetName(), "Rate");
  // The mono filter has Phase at index 6; here Spread takes that place and Phase must not show up
  // elsewhere.
  for (int i = 0; i < 8; ++i)
    EXPECT_STRNE(p.GetItem(i).GetName(), "Phase");
  EXPECT_EQ(f.GetOutputParamInfos().GetCount(), 0);
  EXPECT_EQ(f.GetOutputParamsValues().GetCount(), 0);
  EXPECT_STREQ(f.GetProductInfo().GetName(), "Viriro (Stereo)");
  std::unique_ptr<Wicker::Audio::DSP::IFilter> made(PluginsFilters::CreateViriroFilter());
  EXPECT_STREQ(made->GetProductInfo().GetName(), "Viriro (Stereo)");
  // One input object: the plug-in slot, empty by default; the mono viriro
  // has none.
  const auto& custom = f.GetInputCustomPropertyInfos();
  ASSERT_EQ(custom.GetCount(), 1);
  EXPECT_STREQ(custom.GetItem(0).GetName(), "Plug-in Slot");
  // ASSERT rather than EXPECT, since the next check reads through this pointer.
  ASSERT_NE(custom.GetItem(0).GetDefaultValue(), nullptr);
  EXPECT_STREQ(custom.GetItem(0).GetDefaultValue()->GetTypeId(),
               Wicker::DataModel::Objects::CEmptyDynamicPropertyValue::GetClassId());
  EXPECT_EQ(made->GetInputCustomPropertyInfos().GetCount(), 1);
  EXPECT_EQ(f.GetLeft().GetInputCustomPropertyInfos().GetCount(), 0);
  EXPECT_EQ(f.GetInputStringInfos().GetCount() + f.GetInputCurveInfos().GetCount() +
                f.GetInputSurfaceInfos().GetCount() + f.GetOutputCustomPropertyInfos().GetCount(),
            0);
  EXPECT_EQ(made->GetOutputDataSync(), nullptr);
}

TEST(CStereoViriro, SpreadGivesOppositeOffsets) {
  auto f = Ready(44100);
  // Full spread moves each channel a quarter of the 4096-entry table, in opposite directions, so
  // the two sweeps run half a cycle apart.
  EXPECT_EQ(f->GetLeft().GetEngine().GetCurrentOscillator().GetOffset(), -1024.0);
  EXPECT_EQ(f->GetRight().GetEngine().GetCurrentOscillator().GetOffset(), 1024.0);
  const float* sine = f->GetLeft().GetEngine().GetCurrentOscillator().GetTable().GetSamples();
  // The mask wraps a negative index: -1024 & 4095 is 3072, the trough of the sine, while the right
  // channel starts at its peak, 1024.
  EXPECT_EQ(sine[(0 - 1024) & 4095], -1.0f); // left reads 3072
  EXPECT_EQ(sine[1024], 1.0f);
  EXPECT_EQ(f->GetTailSize(), 4096);
  EXPECT_EQ(f->GetLeft().GetConnectedInputs(), 1);
}

TEST(CStereoViriro, ZeroSpreadGivesIdenticalChannels) {
  auto f = Ready(48000);
  SetValues(*f, {{6, 0.0}});
  Channels ch(2, 4000);
  ch.Noise(1);
  // With the same input on both sides, only the oscillator offsets can make the outputs differ.
  ch.in[1] = ch.in[0];
  RunBlock(*f, ch, 0, 4000);
  EXPECT_EQ(ch.out[0], ch.out[1]);
  SetValues(*f, {{6, 100.0}});
  RunBlock(*f, ch, 0, 4000);
  EXPECT_NE(ch.out[0], ch.out[1]);
}

TEST(CStereoViriro, SpreadInBlockVariationsIsScaledPerChannel) {
  auto f = Ready(48000);
  CFilterPropertiesVariations v;
  v.Init(*f, 2);
  v.GetStartPropertiesForWriting().InitFromFilter(*f);
  v.GetEndPropertiesForWriting().InitFromFilter(*f);
  // Spread runs from 100 at the start to 0 at the end of the 64-sample block. Both offsets must
  // then be exactly 0, so the end value has to reach each mono filter.
  v.GetEndPropertiesForWriting().SetParamValue(6, 0.0);
  v.SetLinearParamsRamp(64);
  Channels ch(2, 64);
  ch.Noise(2);
  RunBlock(*f, ch, 0, 64, &v);
  EXPECT_EQ(f->GetLeft().GetEngine().GetCurrentOscillator().GetOffset(), 0.0);
  EXPECT_EQ(f->GetRight().GetEngine().GetCurrentOscillator().GetOffset(), 0.0);
  // The block's own variations are left as they were.
  EXPECT_EQ(v.GetStartProperties().GetParamsValues().GetValue(6), 100.0);
}

TEST(CStereoViriro, TailSizeCombinations) {
  CStereoViriro f;
  CFilterSetup s = Defaults();
  // The two filters are initialised one by one, at different rates, to give them lines of 4096 and
  // 8192. The stereo tail is the larger one, whichever side it is on; g repeats the check with the
  // sides swapped.
  f.GetLeft().Init(44100, &s);
  f.GetRight().Init(96000, &s);
  EXPECT_EQ(f.GetTailSize(), 8192);
  f.GetRight().Init(44100, &s);
  EXPECT_EQ(f.GetTailSize(), 8192); // the line never shrinks
  CStereoViriro g;
  g.GetLeft().Init(96000, &s);
  g.GetRight().Init(44100, &s);
  EXPECT_EQ(g.GetTailSize(), 8192);
}

TEST(CStereoViriro, InitHalvesConnectedChannels) {
  CStereoViriro f;
  CFilterSetup s = Defaults();
  // Each mono filter gets half the count by integer division: 2 / 2 = 1 input, 1 / 2 = 0 outputs.
  s.ConnectedInputs = 2;
  s.ConnectedOutputs = 1;
  f.Init(48000, &s);
  EXPECT_EQ(f.GetLeft().GetConnectedInputs(), 1);
  EXPECT_EQ(f.GetRight().GetConnectedOutputs(), 0);
}

TEST(CStereoViriro, OneBlockEqualsRandomBlocks) {
  for (bool generic : {true, false}) {
    SCOPED_TRACE(generic);
    if (generic)
      Wicker::Audio::DSP::ForceSimdLevel(Wicker::Audio::DSP::SimdLevel::Generic);
    auto a = Ready(48000), b = Ready(48000);
    const int n = 24000;
    Channels one(2, n), pieces(2, n);
    one.Noise(3);
    pieces.in = one.in;
    RunBlock(*a, one, 0, n);
    std::mt19937 rng(4);
    // Zero is a possible length, so empty blocks in mid-stream must leave the state alone; j then
    // stays put and the loop draws again.
    std::uniform_int_distribution<int> size(0, 1500);
    for (int j = 0; j < n;) {
      const int m = std::min(size(rng), n - j);
      RunBlock(*b, pieces, j, m);
      j += m;
    }
    // Splitting the signal may change the rounding, so the outputs are compared within 2e-5 and
    // not bit for bit.
    for (int c = 0; c < 2; ++c)
      for (int j = 0; j < n; ++j)
        ASSERT_NEAR(one.out[c][j], pieces.out[c][j], 2e-5f) << c << " " << j;
    Wicker::Audio::DSP::ResetSimdLevel();
  }
}

TEST(CStereoViriro, FormsAgreeThroughTheFilter) {
  if (!Wicker::Audio::DSP::CpuSupportsAvx2Fma())
    GTEST_SKIP() << "no AVX2+FMA";
  auto a = Ready(96000), b = Ready(96000);
  Channels x(2, 9000), y(2, 9000);
  x.Noise(5);
  y.in = x.in;
  // Only the run of a is forced to the generic form; the reset before b runs lets the best
  // available form be used.
  Wicker::Audio::DSP::ForceSimdLevel(Wicker::Audio::DSP::SimdLevel::Generic);
  RunBlock(*a, x, 0, 9000);
  Wicker::Audio::DSP::ResetSimdLevel();
  RunBlock(*b, y, 0, 9000);
  // The tolerance is absolute up to a magnitude of 1, about 2.4e-7, and grows with the sample
  // above that, so loud samples are allowed the same relative error.
  for (int c = 0; c < 2; ++c)
    for (int j = 0; j < 9000; ++j)
      ASSERT_LE(std::fabs(x.out[c][j] - y.out[c][j]), 4 * 0x1p-24f * std::max(1.0f, std::fabs(x.out[c][j])));
}

TEST(CStereoViriro, EveryRateAndBlockSizeStaysFinite) {
  const double rates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};
  const int blocks[] = {0, 1, 3, 8, 31, 256, 1000, 8192};
  for (double rate : rates) {
    auto f = Ready(rate);
    // Gain, Delay, Depth and Rate all at their maxima, for the widest and fastest sweep at each
    // sample rate.
    SetValues(*f, {{0, 20}, {3, 30}, {4, 100}, {5, 20}});
    Channels ch(2, 8192);
    ch.Noise(6);
    // One filter takes all the lengths in turn, so each block meets the line and phase left by the
    // one before, including after the empty block.
    for (int block : blocks) {
      RunBlock(*f, ch, 0, block);
      for (int c = 0; c < 2; ++c)
        for (int j = 0; j < block; ++j)
          ASSERT_TRUE(std::isfinite(ch.out[c][j])) << rate << " " << block;
    }
  }
}

TEST(CStereoViriro, SilentBlocksRunTheTailThenIdle) {
  auto f = Ready(48000);
  Channels ch(2, 512);
  ch.Noise(7);
  RunBlock(*f, ch, 0, 512);
  int running = 0;
  for (int block = 0; block < 12; ++block) {
    std::vector<CAudioStream> iv, ov;
    CAudioStreams *il = nullptr, *ol = nullptr;
    CProcessBlock b = ch.Block(0, 512, iv, ov, il, ol);
    // Block still builds an input collection, which il keeps for the delete below; the filter
    // itself is given none.
    b.Inputs = nullptr;
    // The return value tells whether the tail was still running: 8 x 512 = 4096 samples, so the
    // last four of the twelve blocks must report false.
    running += f->ProcessWithoutInput(&b) ? 1 : 0;
    delete il;
    delete ol;
  }
  EXPECT_EQ(running, 8); // 4096 samples of tail in blocks of 512
  // Every pass writes to the same 512 samples, so this looks at what is left after the last one,
  // not at the decaying tail.
  for (int c = 0; c < 2; ++c)
    for (float y : ch.out[c])
      ASSERT_EQ(y, 0.0f);
}

TEST(TStereoFromMonoFilter, ChannelsGoToTheirOwnFilters) {
  // The bare template over the mono filter, without the stereo viriro's own parameters: index 6
  // stays Phase and both sides get the same value.
  Wicker::Audio::DSP::TStereoFromMonoFilter<PluginsFilters::CViriro> f;
  const CFilterSetup s = Defaults();
  f.Init(48000, &s);
  EXPECT_STREQ(f.GetInputParamInfos().GetItem(6).GetName(), "Phase"); // no spread here
  EXPECT_STREQ(f.GetProductInfo().GetName(), "Viriro (Mono)");
  Channels ch(2, 3000);
  ch.Noise(8);
  ch.in[1] = ch.in[0];
  RunBlock(f, ch, 0, 3000);
  EXPECT_EQ(ch.out[0], ch.out[1]); // same values, same phase
  // A collection with one channel feeds the left filter only; the right one
  // gets empty collections rather than a stream that does not exist.
  Channels mono(1, 256);
  mono.Noise(9);
  RunBlock(f, mono, 0, 256);
  // Dry is at 100 % by default, so the first input sample reaches the output at once, without
  // waiting for the delay.
  EXPECT_NE(mono.out[0][0], 0.0f);
  // Clone hands over a raw pointer that the caller owns. The copy must report the same line length
  // as the filter it came from.
  std::unique_ptr<Wicker::Audio::DSP::IFilter> copy(f.Clone());
  EXPECT_EQ(copy->GetTailSize(), 4096);
  EXPECT_FALSE(f.HandlesBypass());
  EXPECT_EQ(f.GetLatency(), 0);
}
