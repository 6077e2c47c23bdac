// The plug-in core's double buffer of filter properties: per-sample
// variations and the commit at the end of a block.

#include "PluginTestFilter.h"

#include "Wicker/Audio/DSP/CFilterPropertiesVariations.h"

#include <gtest/gtest.h>

using namespace PluginTest;
using Wicker::Audio::DSP::CFilterPropertiesVariations;
using Wicker::Audio::DSP::kKindCount;
using Wicker::Audio::DSP::kKindParameter;

TEST(CFilterPropertiesVariations, OneParameterMovingOverABlockGivesItsPerSampleStep) {
  CGainFilter f(3);
  CFilterPropertiesVariations v;
  v.Reset(f, 1);
  v.GetStartPropertiesForWriting().SetParamValue(1, 0.2);
  // Clearing the marks left by preparing the start value leaves the move to 0.6 as the only
  // pending change. The step is then (0.6 - 0.2) / 100 = 0.004 per sample.
  v.GetStartPropertiesForWriting().ClearChanges();
  v.GetNextPropertiesForWriting().SetParamValue(1, 0.6);
  v.ComputeVariations(100);
  // One slot holds the steps of all three parameters; those that did not move read 0.
  ASSERT_EQ(v.GetVariations(kKindParameter).GetCount(), 1);
  const auto& slot = v.GetVariations(kKindParameter).GetItem(0);
  EXPECT_NEAR(slot.GetValue(1), 0.004, 1e-15);
  EXPECT_EQ(slot.GetValue(0), 0.0);
  EXPECT_EQ(slot.GetValue(2), 0.0);
  for (int kind = 1; kind < kKindCount; ++kind)
    EXPECT_EQ(v.GetVariations(kind).GetCount(), 0) << kind;
}

TEST(CFilterPropertiesVariations, EmptyBlockGivesZeroEntriesForChangedItems) {
  CGainFilter f(2);
  CFilterPropertiesVariations v;
  v.Reset(f, 1);
  v.GetNextPropertiesForWriting().SetParamValue(0, 0.9);
  // A block of no samples must not divide by its length. The changed parameter still gets its
  // slot, with a step of 0.
  v.ComputeVariations(0);
  ASSERT_EQ(v.GetVariations(kKindParameter).GetCount(), 1);
  EXPECT_EQ(v.GetVariations(kKindParameter).GetItem(0).GetValue(0), 0.0);
}

TEST(CFilterPropertiesVariations, CommitLeavesBothSnapshotsEqualAndClean) {
  CGainFilter f(2);
  CFilterPropertiesVariations v;
  v.Reset(f, 1);
  v.GetNextPropertiesForWriting().SetParamValue(0, 0.9);
  v.ComputeVariations(10);
  // Committing carries the end value 0.9 into the start snapshot and drops the computed
  // variations. Passing true also clears the change marks in both snapshots; parameter 1, never
  // written, keeps 0.5.
  v.CommitBlock(true);
  EXPECT_EQ(v.GetStartProperties().GetParamsValues().GetValue(0), 0.9);
  EXPECT_EQ(v.GetEndProperties().GetParamsValues().GetValue(0), 0.9);
  EXPECT_EQ(v.GetStartProperties().GetParamsValues().GetValue(1), 0.5);
  EXPECT_FALSE(v.GetStartProperties().HasChanges(kKindParameter));
  EXPECT_FALSE(v.GetEndProperties().HasChanges(kKindParameter));
  EXPECT_EQ(v.GetVariations(kKindParameter).GetCount(), 0);
  // Without clearing, the current snapshot shows what changed.
  v.GetNextPropertiesForWriting().SetParamValue(1, 0.1);
  // Only item 1 is dirty, because the mark of item 0 went with the earlier clearing commit.
  v.CommitBlock(false);
  EXPECT_TRUE(v.GetStartProperties().GetChanges(kKindParameter).GetItem(1).IsDirty());
  EXPECT_FALSE(v.GetStartProperties().GetChanges(kKindParameter).GetItem(0).IsDirty());
}
