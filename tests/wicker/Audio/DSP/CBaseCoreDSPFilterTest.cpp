/*
 * Drives the base filter through a recording subclass and checks when it calls the hooks a derived
 * filter overrides. Init clamps the channel counts and resets, and SetInputValues passes values on
 * only when a change is flagged. Blocks with input go through Process, the others through
 * ProcessWithoutInput, which either processes the tail or skips. The tests read the traces that
 * the hooks leave in public counters.
 */
#include "Wicker/Audio/DSP/CBaseCoreDSPFilter.h"

#include "WickerTestFilter.h"

#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/PluginInfo/CFilterProductInfo.h"
#include "Wicker/Audio/DSP/CFilterProperties.h"
#include "Wicker/PluginInfo/CProcessInfo.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Wicker::Audio::DSP;
using Wicker::DataModel::Objects::CParamInfo;

namespace {

// A filter that records what the base asks of it.
class CProbe : public lmx::test::CTestFilter {
public:
  explicit CProbe(std::int32_t tail, int inputs = 1) : CTestFilter(inputs, 1) {
    GetInputParamsCollection().Add(CParamInfo(2, 0, 10, 3, "A"));
    GetInputParamsCollection().Add(CParamInfo(2, 0, 10, 7, "B"));
    SetTailSize(tail);
  }
  using CBaseCoreDSPFilter::Process;

  // These count calls, except skipped, which adds up samples; -1 channels means no block has been
  // processed yet.
  int applied = 0, skipped = 0, processed = 0, resets = 0, rateChanges = 0, lastInputChannels = -1;
  std::vector<double> values;

protected:
  void ApplyParamsValues(const Wicker::Containers::IConstValueVector<double>& v) override {
    ++applied;
    values.clear();
    for (int i = 0; i < v.GetCount(); ++i)
      values.push_back(v.GetValue(i));
  }
  void Skip(std::int32_t count) override { skipped += count; }
  void OnSampleRateChanged(const CFilterSetup&) override { ++rateChanges; }
  void DoReset() override { ++resets; }
  // Reads the count of in without a null check, so the base has to supply input streams even for a
  // block that has none. The constant 1 marks a processed block in the output buffer.
  void Process(AudioStreams* in, AudioStreams* out, std::int32_t count, const IConstFilterPropertiesVariations*) override {
    ++processed;
    lastInputChannels = in->GetCount();
    for (int c = 0; c < out->GetCount(); ++c)
      for (int k = 0; k < count; ++k)
        out->GetItem(c).GetSamples()[k] = 1.0f;
  }
};

// The streams point at the arrays and the collections at the streams, so a Buffers must stay in
// place and outlive the blocks it hands out.
struct Buffers {
  float in[512] = {}, out[512] = {};
  CAudioStream inStream{in, 512, 0, 1, false}, outStream{out, 512, 0, 1, false};
  CAudioStreams inputs{1, &inStream, false}, outputs{1, &outStream, false};
  CProcessBlock Block(bool withInput) {
    CProcessBlock b;
    b.Inputs = withInput ? &inputs : nullptr;
    b.Outputs = &outputs;
    b.Count = 512;
    return b;
  }
};

} // namespace

TEST(CBaseCoreDSPFilter, InitClampsConnectedCounts) {
  struct Case {
    int connected, stored;
  };
  // The probe has one input and one output: -1 becomes the full count 1, 5 is cut to 1, and 0
  // stays 0.
  const Case cases[] = {{-1, 1}, {5, 1}, {0, 0}, {1, 1}};
  for (const Case& c : cases) {
    CProbe f(0);
    CFilterSetup s;
    s.ConnectedInputs = c.connected;
    s.ConnectedOutputs = c.connected;
    f.Init(48000, &s);
    EXPECT_EQ(f.GetConnectedInputs(), c.stored) << c.connected;
    EXPECT_EQ(f.GetConnectedOutputs(), c.stored) << c.connected;
  }
}

TEST(CBaseCoreDSPFilter, InitAppliesDefaultsWhenAskedAndResets) {
  CProbe f(0);
  CFilterSetup s;
  f.Init(44100, &s);
  EXPECT_EQ(f.applied, 0);
  EXPECT_EQ(f.resets, 1);
  EXPECT_EQ(f.rateChanges, 1);
  s.ApplyDefaults = true;
  f.Init(48000, &s);
  EXPECT_EQ(f.GetSampleRate(), 48000);
  ASSERT_EQ(f.applied, 1);
  EXPECT_EQ(f.values, (std::vector<double>{3, 7}));
  f.Init(96000, nullptr); // a null setup is the default setup
  EXPECT_EQ(f.resets, 3);
}

TEST(CBaseCoreDSPFilter, UnchangedPropertiesAreNotApplied) {
  CProbe f(0);
  f.Init(48000, nullptr);
  CFilterProperties p;
  p.InitFromFilter(f);
  // InitFromFilter flags every value, so the flags must be cleared before a hand-over can count as
  // unchanged.
  p.ClearChanges();
  f.SetInputValues(p);
  EXPECT_EQ(f.applied, 0);
  p.SetParamValue(1, 9);
  f.SetInputValues(p);
  // One flagged value brings the whole vector: the untouched 3 comes along with the new 9.
  EXPECT_EQ(f.values, (std::vector<double>{3, 9}));
}

// The tail of 4096 samples lasts 4096 / 512 = 8 silent blocks. Blocks 9 to 12 are skipped, yet the
// count since the last input runs on through them.
TEST(CBaseCoreDSPFilter, TailStateMachine) {
  CProbe f(4096);
  f.Init(48000, nullptr);
  Buffers b;
  CProcessBlock withInput = b.Block(true);
  f.Process(&withInput);
  EXPECT_TRUE(f.HasHadInput());
  for (int block = 1; block <= 12; ++block) {
    SCOPED_TRACE(block);
    // Neither outcome writes 5, so the 1 of a processed block and the 0 of a cleared one both
    // prove a write.
    b.out[0] = 5.0f;
    CProcessBlock silent = b.Block(false);
    const bool produced = f.ProcessWithoutInput(&silent);
    if (block <= 8) {
      EXPECT_TRUE(produced);
      EXPECT_EQ(f.lastInputChannels, 1); // silent stand-in inputs
      EXPECT_EQ(b.out[0], 1.0f);
    } else {
      EXPECT_FALSE(produced);
      EXPECT_EQ(b.out[0], 0.0f);
      EXPECT_TRUE(b.outStream.IsSilent());
    }
  }
  EXPECT_EQ(f.processed, 1 + 8);
  EXPECT_EQ(f.skipped, 4 * 512);
  EXPECT_EQ(f.GetSamplesSinceInput(), 12 * 512);
  f.Process(&withInput); // input again: running
  CProcessBlock silent = b.Block(false);
  EXPECT_TRUE(f.ProcessWithoutInput(&silent));
}

TEST(CBaseCoreDSPFilter, NeverFedFilterIdlesAndNegativeTailRunsForEver) {
  Buffers b;
  CProbe idle(4096);
  idle.Init(48000, nullptr);
  CProcessBlock silent = b.Block(false);
  // Without any earlier input there is no tail to play out, so even the first silent block is
  // skipped.
  EXPECT_FALSE(idle.ProcessWithoutInput(&silent));
  EXPECT_EQ(idle.skipped, 512);
  CProbe forever(-1);
  forever.Init(48000, nullptr);
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(forever.ProcessWithoutInput(&silent));
  CProcessBlock noOutputs;
  EXPECT_FALSE(forever.ProcessWithoutInput(&noOutputs));
  EXPECT_FALSE(forever.ProcessWithoutInput(nullptr));
  forever.Process(nullptr);
}
