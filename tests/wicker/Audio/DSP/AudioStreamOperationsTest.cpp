/*
 * Checks the operations that copy, add, clear, crossfade, measure and compare audio streams,
 * singly or as collections of channels. Most tests build small collections with known ramps, run
 * one operation and read the samples back, along with the silent flag where it matters. They cover
 * mismatched channel counts and lengths, a stride of 0, and counts larger than a stream. The last
 * test holds the generic and the AVX2 addition to identical results.
 */
#include "Wicker/Audio/DSP/AudioStreamOperations.h"

#include "Wicker/Audio/DSP/CAudioStreamToStreams.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Audio/DSP/CDynamicAudioStream.h"
#include "Wicker/Audio/DSP/CEmptyStreams.h"
#include "Wicker/Audio/DSP/SimdLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Wicker::Audio::DSP;

namespace {

// A small owning collection of dynamic streams built in code.
struct Streams {
  std::vector<float*> buffers;
  CAudioStream* array;
  CAudioStreams list;
  // A start of 0 gives all zeros; otherwise sample k of channel c is start + c * 100 + k, so start
  // 1 puts 106 at sample 5 of channel 1. The list is built on the array before the streams are
  // assigned, so array must stay declared ahead of list.
  Streams(int channels, int length, float start = 0.0f)
      : array(new CAudioStream[channels > 0 ? channels : 1]), list(channels, array, true) {
    for (int c = 0; c < channels; ++c) {
      float* b = new float[length];
      for (int k = 0; k < length; ++k)
        b[k] = start == 0.0f ? 0.0f : start + c * 100 + k;
      array[c] = CAudioStream(b, length, 0, 1, true);
    }
  }
  IAudioStream& operator[](int c) { return list.GetItem(c); }
};

} // namespace

TEST(AudioStreamOperations, CopyOfASilentSourceOverAWholeDestinationOnlyFlags) {
  Streams src(1, 8, 1.0f), dst(1, 8, 5.0f);
  src[0].SetSilent(true);
  const float before = dst[0].GetConstSamples()[3];
  CopyStream(src[0], dst[0], 8);
  EXPECT_TRUE(dst[0].IsSilent());
  EXPECT_EQ(dst[0].GetConstSamples()[3], 0.0f) << before; // CAudioStream zeroes when flagged
  // Only 4 of 8 samples are covered, so the whole stream cannot be flagged silent: the first four
  // are zeroed and sample 4 keeps 5 + 4 = 9.
  Streams part(1, 8, 5.0f);
  CopyStream(src[0], part[0], 4);
  EXPECT_FALSE(part[0].IsSilent());
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(part[0].GetConstSamples()[k], 0.0f);
  EXPECT_EQ(part[0].GetConstSamples()[4], 9.0f);
}

TEST(AudioStreamOperations, CopyAndAddFromOneChannelToTwo) {
  Streams mono(1, 8, 1.0f);
  Streams a(2, 8, 3.0f);
  // The plain copy silences destination channels that have no source, whereas the repeating copy
  // and the addition below feed the last source channel into them.
  CopyStreams(mono.list, a.list, 8);
  EXPECT_EQ(a[0].GetConstSamples()[5], 6.0f);
  EXPECT_TRUE(a[1].IsSilent());
  EXPECT_EQ(a[1].GetConstSamples()[5], 0.0f);

  Streams b(2, 8);
  CopyStreamsRepeatLast(mono.list, b.list, 8);
  Streams c(2, 8);
  AddStreams(mono.list, c.list, 8);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(b[1].GetConstSamples()[k], 1.0f + k);
    EXPECT_EQ(c[0].GetConstSamples()[k], 1.0f + k);
    EXPECT_EQ(c[1].GetConstSamples()[k], 1.0f + k);
  }
}

TEST(AudioStreamOperations, CountsBeyondAStreamStayInsideIt) {
  Streams shortSrc(1, 4, 1.0f), dst(1, 8, 5.0f);
  // The count is cut to the lengths of the streams. The copy zeroes the destination past the end
  // of the source, while the addition below touches only the four samples both have, so sample 3
  // becomes 4 + 4 = 8.
  CopyStream(shortSrc[0], dst[0], 100);
  const float expected[8] = {1, 2, 3, 4, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(dst[0].GetConstSamples()[k], expected[k]);
  AddStream(shortSrc[0], dst[0], 100);
  EXPECT_EQ(dst[0].GetConstSamples()[3], 8.0f);
  ClearStream(dst[0], 100);
  EXPECT_EQ(dst[0].GetConstSamples()[7], 0.0f);
}

TEST(AudioStreamOperations, StrideZeroDestinationGetsOneValue) {
  Streams src(1, 4, 2.0f);
  float single = 9.0f;
  // With stride 0 all four positions are the same float. The copy stores the first source value,
  // 2, and the addition adds it once, giving 4, not once per position.
  CAudioStream one(&single, 4, 0, 0, false);
  CopyStream(src[0], one, 4);
  EXPECT_EQ(single, 2.0f);
  AddStream(src[0], one, 4);
  EXPECT_EQ(single, 4.0f);
  SilenceStream(one);
  EXPECT_EQ(single, 0.0f);
  EXPECT_TRUE(one.IsSilent());
}

TEST(AudioStreamOperations, CrossfadeWeights) {
  Streams from(1, 8), to(1, 8), out(1, 8);
  for (int k = 0; k < 8; ++k)
    to[0].GetSamples()[k] = 1.0f; // out = p
  float position = 0.0f;
  // Each sample uses the current position as its weight, then the position moves by the step and
  // stops at 0 or 1. The result says whether the fade is still between the ends, so reaching 1
  // gives false. A channel limit of -1 means no limit.
  EXPECT_FALSE(CrossfadeStreams(from.list, to.list, out.list, 8, position, 0.25f, -1));
  const float weights[8] = {0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(out[0].GetConstSamples()[k], weights[k]) << k;
  EXPECT_EQ(position, 1.0f);
  position = 0.5f;
  // With a step of 0 the position rests at 0.5, so the fade counts as unfinished.
  EXPECT_TRUE(CrossfadeStreams(from.list, to.list, out.list, 8, position, 0.0f, -1));
  position = 1.0f;
  // A negative step runs the fade backwards: weights 1, 0.5, 0, 0.
  EXPECT_FALSE(CrossfadeStreams(from.list, to.list, out.list, 4, position, -0.5f, -1));
  EXPECT_EQ(position, 0.0f);
  // A NaN position must report a finished fade even when there are no samples to process.
  float nan = std::nanf("");
  EXPECT_FALSE(CrossfadeStreams(from.list, to.list, out.list, 0, nan, 0.1f, -1));
  // No channel processed (limit 0): the position is unchanged.
  position = 0.3f;
  EXPECT_TRUE(CrossfadeStreams(from.list, to.list, out.list, 8, position, 0.25f, 0));
  EXPECT_EQ(position, 0.3f);
}

TEST(AudioStreamOperations, CrossfadeToAMissingChannelFadesToSilenceAndFlushesDenormals) {
  // The second output channel has no target. With a step of 1, its first sample is all source
  // (weight 0) and its second is all silence (weight 1).
  Streams from(2, 4, 1.0f), to(1, 4, 1.0f), out(2, 4);
  float position = 0.0f;
  CrossfadeStreams(from.list, to.list, out.list, 4, position, 1.0f, -1);
  EXPECT_EQ(out[1].GetConstSamples()[0], from[1].GetConstSamples()[0]);
  EXPECT_EQ(out[1].GetConstSamples()[1], 0.0f);
  Streams tiny(1, 1), zero(1, 1), o(1, 1);
  // 1e-40 is below the smallest normal float, about 1.2e-38, so even at full source weight the
  // output must be a positive zero.
  tiny[0].GetSamples()[0] = 1e-40f;
  position = 0.0f;
  CrossfadeStreams(tiny.list, zero.list, o.list, 1, position, 0.0f, -1);
  EXPECT_EQ(o[0].GetConstSamples()[0], 0.0f);
  EXPECT_FALSE(std::signbit(o[0].GetConstSamples()[0]));
}

TEST(AudioStreamOperations, ThresholdAndSignificantLength) {
  Streams s(1, 1000);
  s[0].GetSamples()[500] = 1e-10f;
  // A sample equal to the threshold still counts as below it.
  EXPECT_TRUE(IsBelowThreshold(s.list, 1e-10f));
  s[0].GetSamples()[500] = 2e-10f;
  EXPECT_FALSE(IsBelowThreshold(s.list, 1e-10f));
  Streams none(0, 0);
  EXPECT_TRUE(IsBelowThreshold(none.list, 1e-10f));
  EXPECT_EQ(GetSignificantLength(none.list, 1e-10f), 0);

  Streams g(2, 1000);
  g[0].GetSamples()[299] = 0.5f;
  g[0].GetSamples()[10] = 0.5f;
  g[1].GetSamples()[100] = 0.5f;
  g[1].GetSamples()[800] = 1e-11f; // negligible
  // The length is the index of the last sample above the threshold in any channel, plus one: 299 +
  // 1 = 300. The earlier peak at 10 does not end the search.
  EXPECT_EQ(GetSignificantLength(g.list, 1e-10f), 300);
  g[1].SetSilent(true);
  EXPECT_EQ(GetSignificantLength(g.list, 1e-10f), 300);
  CEmptyStreams empty(2, 64);
  EXPECT_EQ(GetSignificantLength(empty, 1e-10f), 0);
  EXPECT_TRUE(IsBelowThreshold(empty, 1e-10f));
}

TEST(AudioStreamOperations, StreamEquality) {
  Streams a(1, 100, 1.0f), b(1, 200, 1.0f);
  EXPECT_FALSE(AreStreamsEqual(a[0], b[0], 150)); // only b is longer than 150
  EXPECT_TRUE(AreStreamsEqual(a[0], b[0], -1)); // -1: 200, which neither exceeds; 100 compared
  EXPECT_FALSE(AreStreamsEqual(a[0], b[0], 100)); // only b is longer than 100
  EXPECT_TRUE(AreStreamsEqual(a[0], b[0], 99));   // both are
  // Sample 99 is the last one both streams have. A count of -1 compares it and finds a difference,
  // while a count of 99 stops at sample 98.
  b[0].GetSamples()[99] = 0.0f;
  EXPECT_FALSE(AreStreamsEqual(a[0], b[0], -1));
  EXPECT_TRUE(AreStreamsEqual(a[0], b[0], 99));
  // The other stream holds 6 at this index, yet the streams still compare equal: a NaN does not
  // count as a difference.
  a[0].GetSamples()[5] = std::nanf("");
  EXPECT_TRUE(AreStreamsEqual(a[0], b[0], 99));
}

TEST(AudioStreamOperations, AddFormsAgree) {
  // Running AVX2 code on a processor without it would stop the whole test program with an illegal
  // instruction.
  if (!CpuSupportsAvx2Fma())
    GTEST_SKIP() << "no AVX2+FMA";
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> d(-1, 1);
  // The lengths lie on both sides of the 8 floats an AVX register holds, and offsets 1 and 3 move
  // the data off vector alignment. The 8 extra floats at the end reveal writes past n.
  for (int n : {0, 1, 7, 8, 9, 63, 1000}) {
    for (int offset : {0, 1, 3}) {
      std::vector<float> src(n + offset + 8), a(n + offset + 8), b;
      for (float& x : src)
        x = d(rng);
      for (float& x : a)
        x = d(rng);
      // Both forms must start from the same destination values, because the addition works in
      // place.
      b = a;
      detail::AddSamplesGeneric(src.data() + offset, a.data() + offset, n);
      detail::avx2::AddSamples(src.data() + offset, b.data() + offset, n);
      for (size_t k = 0; k < a.size(); ++k)
        ASSERT_EQ(a[k], b[k]) << n << " " << offset << " " << k; // guards included
    }
  }
}
