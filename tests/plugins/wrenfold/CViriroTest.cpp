/*
 * Checks the mono viriro on its own: its parameter table, the conversion of settings to samples,
 * the growth of its delay line, and parameters that move inside a block. Tests call Init with a
 * sample rate first, except those on the descriptions and on processing without it. Moving
 * parameters come as a CFilterPropertiesVariations: start and end values plus a ramp between them.
 * Several checks look into the engine, where set 0 holds the current values and set 1 their change
 * per sample; the end values are applied once the block is done.
 */
#include "CViriro.h"

#include "FilterFixtures.h"

#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/PluginInfo/CProcessInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace WrenfoldTest;
using PluginsFilters::CViriro;

TEST(CViriro, ParameterDescriptions) {
  CViriro f;
  const auto& p = f.GetInputParamInfos();
  ASSERT_EQ(p.GetCount(), 8);
  const char* names[8] = {"Gain", "Dry", "Wet", "Delay", "Depth", "Rate", "Phase", "Shape"};
  // The Rate default is 0.4 as a float widened to double, written out in full because the
  // comparison is exact.
  const double defaults[8] = {0, 100, 50, 20, 50, 0.4000000059604645, 0, 0};
  const double maxima[8] = {20, 100, 100, 30, 100, 20, 100, 1};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(p.GetItem(i).GetName(), names[i]);
    EXPECT_EQ(p.GetItem(i).GetDefault(), defaults[i]);
    EXPECT_EQ(p.GetItem(i).GetMax(), maxima[i]);
    EXPECT_EQ(p.GetItem(i).GetType(), i == 7 ? 1 : 2);
  }
  EXPECT_EQ(p.GetItem(0).GetMin(), -20);
  EXPECT_STREQ(p.GetItem(3).GetUnit(), "ms");
  // The rate's own control law.
  EXPECT_NEAR(p.GetItem(5).GetPositionMapper()->PositionToValue(0.5), 1.8099751242241779, 1e-12);
  // The two directions of the law: half the travel gives about 1.81, far below half of the maximum
  // of 20, so low rates get more of the travel. The default of 0.4 sits at about 0.238.
  EXPECT_NEAR(p.GetItem(5).GetPositionMapper()->ValueToPosition(0.4000000059604645), 0.23805, 1e-5);
  EXPECT_EQ(f.GetOutputParamInfos().GetCount(), 0);
  EXPECT_STREQ(f.GetProductInfo().GetName(), "Viriro (Mono)");
  EXPECT_EQ(f.GetProductInfo().GetCategory(), 13);
}

TEST(CViriro, DefaultsAt44100) {
  CViriro f;
  const CFilterSetup s = Defaults();
  f.Init(44100, &s);
  EXPECT_EQ(f.GetTailSize(), 4096);
  // 20 ms at 44100 Hz is 20 x 44.1 = 882 samples.
  EXPECT_EQ(f.GetEngine().GetDelay(), 882.0f);
  EXPECT_EQ(f.GetConnectedInputs(), 1);
  Channels ch(1, 4);
  ch.in[0] = {0.5f, 0.25f, -1.0f, 0.0f};
  RunBlock(f, ch, 0, 4);
  // The line is still empty, so the first output is the dry signal alone. The ratio is not exactly
  // 1 because DecibelsToGain(0) is slightly above it; the next check ties the output to that
  // function bit for bit.
  EXPECT_NEAR(ch.out[0][0] / 0.5f, 1.0000228f, 1e-7f);
  EXPECT_EQ(ch.out[0][0], ch.in[0][0] * static_cast<float>(CViriro::DecibelsToGain(0)));
}

TEST(CViriro, TailPerRateAndGrowthClearsTheLine) {
  CViriro f;
  const CFilterSetup s = Defaults();
  struct Case {
    double rate;
    int tail;
  };
  // The order matters, since one filter goes through all the cases: 44100 gives 4096 at first, but
  // 8192 after the 96000 case has grown the line.
  for (const Case& c : {Case{44100, 4096}, Case{48000, 4096}, Case{96000, 8192}, Case{44100, 8192}}) {
    f.Init(c.rate, &s);
    EXPECT_EQ(f.GetTailSize(), c.tail) << c.rate;
    const auto& line = f.GetEngine().GetDelayLine();
    for (int i = 0; i < line.GetSize(); ++i)
      ASSERT_EQ(line.GetSamples()[i], 0.0f); // Init resets after growing
  }
}

TEST(CViriro, ProcessingBeforeInitGivesSilence) {
  CViriro f;
  Channels ch(1, 64);
  ch.Noise(1);
  // Filled with a value other than zero, so the test shows that silence is written and not just
  // left in the buffer.
  ch.out[0].assign(64, 3.0f);
  RunBlock(f, ch, 0, 64);
  for (float y : ch.out[0])
    ASSERT_EQ(y, 0.0f);
}

TEST(CViriro, VariationsMoveParametersSampleBySample) {
  CViriro f;
  const CFilterSetup s = Defaults();
  f.Init(48000, &s);
  CFilterPropertiesVariations v;
  v.Init(f, 2);
  CFilterProperties& start = v.GetStartPropertiesForWriting();
  CFilterProperties& end = v.GetEndPropertiesForWriting();
  start.InitFromFilter(f);
  end.InitFromFilter(f);
  end.SetParamValue(3, 10.0); // delay 20 -> 10 ms over the block
  // The delay goes from 960 to 480 samples in 100 steps, 4.8 samples shorter at each one.
  v.SetLinearParamsRamp(100);
  Channels ch(1, 100);
  ch.Noise(2);
  RunBlock(f, ch, 0, 100, &v);
  EXPECT_EQ(f.GetEngine().GetDelay(), 480.0f); // the exact end value applied after the block
  // Set 0 got here by adding up the steps, hence the small tolerance, while the delay above comes
  // from the end value and is compared exactly.
  EXPECT_NEAR(f.GetEngine().GetSet(0, 3), 480.0, 1e-9);
}

TEST(CViriro, ShapeMovingInsideABlockSwitchesOnlyAtOne) {
  CViriro f;
  const CFilterSetup s = Defaults();
  f.Init(48000, &s);
  CFilterPropertiesVariations v;
  v.Init(f, 2);
  v.GetStartPropertiesForWriting().InitFromFilter(f);
  v.GetEndPropertiesForWriting().InitFromFilter(f);
  v.GetEndPropertiesForWriting().SetParamValue(7, 1.0);
  v.GetEndPropertiesForWriting().GetParamsValuesForWriting().SetValue(7, 1.0);
  // Increments of 0.1 per sample over 8 samples never reach exactly 1.
  v.SetLinearParamsRamp(10);
  Channels ch(1, 8);
  std::vector<CAudioStream> iv, ov;
  CAudioStreams *il = nullptr, *ol = nullptr;
  CProcessBlock b = ch.Block(0, 8, iv, ov, il, ol);
  b.Variations = &v;
  // Must be copied before Process, which moves f on to the triangle.
  CViriro probe(f); // the same state, for the second run below
  f.Process(&b);
  EXPECT_TRUE(f.GetEngine().IsTriangleCurrent()); // the end values select the triangle
  const double phase = f.GetEngine().GetCurrentOscillator().GetAccumulator();
  // The triangle was selected only after the eight samples, yet the oscillator now in use does not
  // stand at phase zero.
  EXPECT_GT(phase, 0.0);
  delete il;
  delete ol;
  // Within the block (7 x 0.1 < 1) the sine stays: a copy fed the same
  // movement without the end values is still on the sine.
  CViriro g(probe);
  CFilterPropertiesVariations w;
  w.Init(g, 2);
  w.CopyFrom(v);
  // Without changes in the end values nothing is applied after the block, so what remains is the
  // effect of the steps alone.
  w.GetEndPropertiesForWriting().ClearChanges();
  Channels ch2(1, 8);
  RunBlock(g, ch2, 0, 8, &w);
  EXPECT_FALSE(g.GetEngine().IsTriangleCurrent());
  // Eight steps of 0.1 leave 0.8, while the last sample was computed with 0.7; both are below 1.
  EXPECT_NEAR(g.GetEngine().GetSet(0, 7), 0.8, 1e-12);
}

TEST(CViriro, ShortAndSurplusVariationVectors) {
  CViriro f;
  const CFilterSetup s = Defaults();
  f.Init(48000, &s);
  // A seven-value first vector leaves set 1 as it was; a third vector (more
  // than the filter holds) is ignored instead of writing past the sets.
  CFilterPropertiesVariations v;
  v.Init(f, 3);
  v.GetStartPropertiesForWriting().InitFromFilter(f);
  v.GetEndPropertiesForWriting().InitFromFilter(f);
  // The end values would otherwise set the parameters after the block and hide what the vectors
  // themselves did.
  v.GetEndPropertiesForWriting().ClearChanges();
  v.GetVariation(kKindParameter, 0).SetCount(7);
  // Zeros in the second vector and ones in the third, so a value taken from the surplus vector
  // would show up in set 1.
  for (int i = 0; i < 8; ++i) {
    v.GetVariation(kKindParameter, 1).SetValue(i, 0.0);
    v.GetVariation(kKindParameter, 2).SetValue(i, 1.0);
  }
  Channels ch(1, 16);
  ch.Noise(3);
  RunBlock(f, ch, 0, 16, &v);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(f.GetEngine().GetSet(1, i), 0.0) << i;
  // Still the default 20 ms: 20 x 48 = 960 samples.
  EXPECT_EQ(f.GetEngine().GetDelay(), 960.0f); // nothing moved
  for (float y : ch.out[0])
    ASSERT_TRUE(std::isfinite(y));
}

TEST(CViriro, CloneContinuesLikeTheOriginal) {
  CViriro f;
  const CFilterSetup s = Defaults();
  f.Init(48000, &s);
  // Values away from the defaults, so a clone that lost its settings would sweep differently and
  // fail the comparison.
  SetValues(f, {{5, 3.0}, {4, 80}});
  Channels ch(1, 2000);
  ch.Noise(4);
  RunBlock(f, ch, 0, 500);
  f.Reset();
  // Cloned before f runs again; later, f would be 2000 samples ahead of its copy. Both then get
  // the same input and must match exactly.
  std::unique_ptr<Wicker::Audio::DSP::IFilter> c(f.Clone());
  Channels a(1, 2000), b(1, 2000);
  a.in = ch.in;
  b.in = ch.in;
  RunBlock(f, a, 0, 2000);
  RunBlock(*c, b, 0, 2000);
  EXPECT_EQ(a.out[0], b.out[0]);
}
