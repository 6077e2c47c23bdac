#pragma once

#include <cstdint>

namespace Wicker::Audio::DSP::Algorithm {

/// A power-of-two ring of float samples: the viriro's delay line and the
/// storage of every wave table. Readers and writers address it as
/// GetSamples()[index & GetMask()]; there is no bounds check beyond the mask.
/// One thread at a time; allocates only in the constructor, the copy and
/// Reserve (allocation failure throws std::bad_alloc, not caught here).
class CCircularAudioBuffer {
public:
  /// Allocates size rounded up to a power of two (0 stays empty) and zeroes it.
  explicit CCircularAudioBuffer(int size);
  /// Copies size, mask, write index and every sample into a buffer of its own.
  CCircularAudioBuffer(const CCircularAudioBuffer& other);
  CCircularAudioBuffer& operator=(const CCircularAudioBuffer&) = delete;
  virtual ~CCircularAudioBuffer();

  /// Grows to hold at least n samples (never shrinks). The write index is kept
  /// and the new samples are not cleared. False when no array could be had.
  bool Reserve(int n);
  /// Zeroes every sample; the write index is kept.
  void Clear();
  /// Writes n zeros at the write index, advancing it; n above the size zeroes
  /// everything and resets the write index to 0.
  void WriteZeros(int n);

  float* GetSamples() { return mSamples; }
  const float* GetSamples() const { return mSamples; }
  /// 0 or a power of two >= 2.
  int GetSize() const { return mSize; }
  /// size - 1 once samples exist, else 0.
  int GetMask() const { return mMask; }
  /// Always within 0..mask.
  int GetWriteIndex() const { return mWriteIndex; }
  void SetWriteIndex(int index) { mWriteIndex = index & mMask; }

  /// The size Allocate gives for a request of n: 0 for n <= 0, else the
  /// smallest power of two >= n that is at least 2 (1 -> 2, 5 -> 8,
  /// 3529 -> 4096); -1 when it would not fit in 32 bits.
  static int RoundedSize(int n);

protected:
  /// Replaces the array by a new one of RoundedSize(n) floats (not
  /// initialised); n = 0 does nothing. False when no array was allocated.
  bool Allocate(int n);

private:
  float* mSamples = nullptr;
  std::int32_t mSize = 0;
  std::int32_t mMask = 0;
  std::int32_t mWriteIndex = 0;
};

} // namespace Wicker::Audio::DSP::Algorithm
