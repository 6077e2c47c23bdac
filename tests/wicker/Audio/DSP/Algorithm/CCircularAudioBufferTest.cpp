/*
 * Checks a ring buffer whose size is a power of two, so that its mask is the size less one and an
 * index wraps by masking. The tests work directly on the sample array and the write index, then
 * look at what allocating, reserving, writing zeros and copying do to both. Each test builds its
 * own buffer, so no state passes between them.
 */
#include "Wicker/Audio/DSP/Algorithm/CCircularAudioBuffer.h"

#include <gtest/gtest.h>

using Wicker::Audio::DSP::Algorithm::CCircularAudioBuffer;

TEST(CCircularAudioBuffer, AllocationRoundsByBitCount) {
  struct Case {
    int request;
    int size;
  };
  // A request of 1 still gives 2 samples, an exact power such as 4096 stays as it is, and 4097
  // doubles to 8192.
  const Case cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 4}, {5, 8}, {3529, 4096}, {4096, 4096}, {4097, 8192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    CCircularAudioBuffer b(c.request);
    EXPECT_EQ(b.GetSize(), c.size);
    EXPECT_EQ(b.GetMask(), c.size == 0 ? 0 : c.size - 1);
    EXPECT_EQ(b.GetSamples() == nullptr, c.size == 0);
    for (int i = 0; i < c.size; ++i)
      ASSERT_EQ(b.GetSamples()[i], 0.0f) << i; // the constructor zeroes
  }
}

TEST(CCircularAudioBuffer, ViriroLineSizesPerRate) {
  // 1 + trunc(0.08 * rate) samples, rounded up.
  struct Case {
    double rate;
    int size;
  };
  const Case cases[] = {{44100, 4096}, {48000, 4096}, {88200, 8192}, {96000, 8192}, {176400, 16384}, {192000, 16384}};
  // 0.08f lies just below 0.08, so 44100 Hz gives 3527.9999, truncated to 3527, plus 1 = 3528,
  // which rounds up to 4096.
  for (const Case& c : cases)
    EXPECT_EQ(CCircularAudioBuffer::RoundedSize(1 + static_cast<int>(c.rate * 0.08f)), c.size) << c.rate;
}

TEST(CCircularAudioBuffer, ReserveNeverShrinksAndKeepsWriteIndex) {
  CCircularAudioBuffer b(8);
  b.GetSamples()[3] = 7.0f;
  b.SetWriteIndex(5);
  EXPECT_TRUE(b.Reserve(4));
  EXPECT_TRUE(b.Reserve(8));
  EXPECT_EQ(b.GetSize(), 8);
  EXPECT_EQ(b.GetSamples()[3], 7.0f);
  EXPECT_EQ(b.GetWriteIndex(), 5);
  EXPECT_TRUE(b.Reserve(9));
  EXPECT_EQ(b.GetSize(), 16);
  EXPECT_EQ(b.GetWriteIndex(), 5);
  // (1 << 30) + 1 would round up to 2^31, one more than an int can hold.
  EXPECT_FALSE(b.Reserve(1 << 30 | 1)); // would not fit in 32 bits: refused, state kept
  EXPECT_EQ(b.GetSize(), 16);
}

TEST(CCircularAudioBuffer, WriteZerosWrapsAndResetsWhenLargerThanRing) {
  CCircularAudioBuffer b(8);
  for (int i = 0; i < 8; ++i)
    b.GetSamples()[i] = 1.0f + i;
  b.SetWriteIndex(6);
  b.WriteZeros(4); // 6, 7, 0, 1
  const float expected[8] = {0, 0, 3, 4, 5, 6, 0, 0};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(b.GetSamples()[i], expected[i]) << i;
  EXPECT_EQ(b.GetWriteIndex(), 2);
  b.GetSamples()[4] = 9.0f;
  // Nine zeros exceed the ring of 8, so the index restarts at 0 instead of moving on to (2 + 9) &
  // 7 = 3.
  b.WriteZeros(9);
  EXPECT_EQ(b.GetWriteIndex(), 0);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(b.GetSamples()[i], 0.0f);
  CCircularAudioBuffer empty(0);
  empty.WriteZeros(3);
  empty.Clear();
  EXPECT_EQ(empty.GetWriteIndex(), 0);
}

TEST(CCircularAudioBuffer, CopyOwnsItsSamples) {
  auto* a = new CCircularAudioBuffer(4);
  a->GetSamples()[2] = 5.0f;
  a->SetWriteIndex(3);
  CCircularAudioBuffer b(*a);
  // The source goes before the copy is read, so a copy that shared its memory would read freed
  // samples here.
  delete a;
  EXPECT_EQ(b.GetSize(), 4);
  EXPECT_EQ(b.GetMask(), 3);
  EXPECT_EQ(b.GetWriteIndex(), 3);
  EXPECT_EQ(b.GetSamples()[2], 5.0f);
}
