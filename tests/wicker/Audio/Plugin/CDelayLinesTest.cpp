// The hosted processors' delay lines: ring sizes, delays, feeding and the
// channels beyond the outputs.

#include "PluginTestFilter.h"

#include "Wicker/Audio/Plugin/CDelayLines.h"

#include <gtest/gtest.h>

using namespace PluginTest;
using Wicker::Audio::Plugin::CDelayLines;
using Wicker::Core::TCircularBuffer;

TEST(TCircularBuffer, SizesArePowersOfTwo) {
  // Sizes round up to the next power of two and exact powers stay: 100 gives 128, and so does 128.
  // Zero and negative requests still give a ring of one sample.
  const int cases[][2] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {100, 128}, {128, 128}, {-5, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TCircularBuffer<float>::RoundedSize(c[0]), c[1]) << c[0];
}

TEST(CDelayLines, ImpulseComesOutAfterTheDelay) {
  CDelayLines d(1);
  d.SetDelay(3);
  EXPECT_EQ(d.GetBufferSize(0), 4);
  CBuffers b(1, 8);
  b.in[0][0] = 1.0f;
  d.Process(&b.inputs, &b.outputs, 8);
  const std::vector<float> expected = {0, 0, 0, 1, 0, 0, 0, 0};
  EXPECT_EQ(b.out[0], expected);
}

TEST(CDelayLines, DelayEqualToTheRingSize) {
  CDelayLines d(1);
  // The slot to read and the slot to write coincide when the delay fills the ring, so the old
  // sample must be read before the new one replaces it. The impulse at 1 then leaves at 1 + 4 = 5.
  d.SetDelay(4);
  ASSERT_EQ(d.GetBufferSize(0), 4);
  CBuffers b(1, 8);
  b.in[0][1] = 1.0f;
  d.Process(&b.inputs, &b.outputs, 8);
  EXPECT_EQ(b.out[0][5], 1.0f);
}

TEST(CDelayLines, BuffersOnlyGrow) {
  CDelayLines d(2);
  d.SetDelay(100);
  EXPECT_EQ(d.GetBufferSize(0), 128);
  d.SetDelay(50);
  EXPECT_EQ(d.GetBufferSize(1), 128);
  EXPECT_EQ(d.GetDelay(1), 50);
  // A negative delay is taken as none.
  d.SetDelay(-3);
  EXPECT_EQ(d.GetDelay(0), 0);
}

TEST(CDelayLines, ZeroDelayCopiesAndFeedKeepsTheRingCurrent) {
  CDelayLines d(1);
  CBuffers b(1, 4);
  b.in[0] = {1, 2, 3, 4};
  d.Process(&b.inputs, &b.outputs, 4);
  EXPECT_EQ(b.out[0], b.in[0]);
  // Running (Feed) then bypassed (Process): the output continues the input
  // without a gap.
  d.SetDelay(2);
  // Feed puts 1 to 4 into the ring, so the next block opens with the 3 and 4 still waiting there.
  d.Feed(&b.inputs, &b.outputs, 4);
  b.in[0] = {5, 6, 7, 8};
  d.Process(&b.inputs, &b.outputs, 4);
  const std::vector<float> expected = {3, 4, 5, 6};
  EXPECT_EQ(b.out[0], expected);
  // Flush: the tail, then zeros.
  d.Process(nullptr, &b.outputs, 4);
  const std::vector<float> tail = {7, 8, 0, 0};
  EXPECT_EQ(b.out[0], tail);
  EXPECT_EQ(d.GetFlushed(), 4);
}

TEST(CDelayLines, ChannelsBeyondTheInputsAreSilent) {
  CDelayLines d(3);
  d.SetDelay(1);
  CBuffers in(1, 4), out(2, 4);
  // Old samples in the output without an input must not survive as sound.
  out.out[1] = {9, 9, 9, 9};
  in.in[0] = {1, 1, 1, 1};
  d.Process(&in.inputs, &out.outputs, 4);
  EXPECT_EQ(out.out[0][1], 1.0f);
  EXPECT_TRUE(out.outputs.GetItem(1).IsSilent());
}
