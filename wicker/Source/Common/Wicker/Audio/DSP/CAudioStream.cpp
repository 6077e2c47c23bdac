/*
 * Implements a strided view of float memory that is either borrowed or owned, together with its
 * silent flag. The flag promises that the covered samples are already zero: SetSilent(true) zeroes
 * them, and GetSamples withdraws the promise because its caller may write.
 */
#include "Wicker/Audio/DSP/CAudioStream.h"

#include <cstring>

namespace Wicker::Audio::DSP {

CAudioStream::CAudioStream(float* samples, std::int32_t length, std::int32_t firstIndex, std::int32_t stride,
                           bool owns)
    : mSamples(samples), mFirstIndex(firstIndex), mLength(length), mStride(stride), mOwns(owns) {}

CAudioStream::CAudioStream(const CAudioStream& other) : IAudioStream() { CopyFrom(other); }

CAudioStream& CAudioStream::operator=(const CAudioStream& other) {
  // Self-assignment must be skipped, as the memory to be copied would be freed first.
  if (this != &other) {
    if (mOwns)
      delete[] mSamples;
    mSamples = nullptr;
    mOwns = false;
    CopyFrom(other);
  }
  return *this;
}

// samples must not point into memory this stream owns, which is freed before the new pointer is
// stored.
void CAudioStream::Borrow(float* samples, std::int32_t length) {
  if (mOwns)
    delete[] mSamples;
  mSamples = samples;
  mFirstIndex = 0;
  mLength = length;
  mStride = 1;
  mOwns = false;
  mSilent = false;
}

// Overwrites mSamples without freeing it, so callers release owned memory beforehand.
void CAudioStream::CopyFrom(const CAudioStream& other) {
  mFirstIndex = other.mFirstIndex;
  mLength = other.mLength;
  mStride = other.mStride;
  mOwns = other.mOwns;
  mSilent = other.mSilent;
  mSamples = other.mSamples;
  if (other.mOwns && other.GetConstSamples() != nullptr) {
    // The region from the memory's start through the last covered sample:
    // first + stride * (length - 1) + 1 floats. (first + stride * length
    // would read up to stride - 1 floats past the source's memory.)
    long long floats = static_cast<long long>(other.mFirstIndex) + 1LL;
    // With first index 2, stride 2 and length 3 this gives 2 + 1 + 4 = 7 floats, the last sample
    // being at index 6.
    if (other.mStride > 0 && other.mLength > 1)
      floats += static_cast<long long>(other.mStride) * (other.mLength - 1);
    mSamples = new float[static_cast<std::size_t>(floats)];
    std::memcpy(mSamples, other.mSamples, sizeof(float) * static_cast<std::size_t>(floats));
  }
}

CAudioStream::~CAudioStream() {
  if (mOwns)
    delete[] mSamples;
}

float* CAudioStream::GetSamples() {
  mSilent = false;
  return mSamples != nullptr ? mSamples + mFirstIndex : nullptr;
}

const float* CAudioStream::GetConstSamples() const { return mSamples != nullptr ? mSamples + mFirstIndex : nullptr; }

void CAudioStream::SetSilent(bool silent) {
  // An already silent stream is not zeroed again. Writing through a pointer kept from before
  // SetSilent(true) would therefore leave a silent stream with non-zero samples.
  if (silent == mSilent)
    return;
  mSilent = silent;
  if (!silent || mSamples == nullptr)
    return;
  float* p = mSamples + mFirstIndex;
  if (mStride == 1) {
    if (mLength > 0)
      std::memset(p, 0, sizeof(float) * static_cast<std::size_t>(mLength));
  } else if (mStride == 0) {
    p[0] = 0.0f;
  } else {
    for (std::int32_t k = 0; k < mLength; ++k)
      p[static_cast<long long>(k) * mStride] = 0.0f;
  }
}

} // namespace Wicker::Audio::DSP
