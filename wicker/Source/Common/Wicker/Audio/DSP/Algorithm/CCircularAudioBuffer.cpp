#include "Wicker/Audio/DSP/Algorithm/CCircularAudioBuffer.h"

#include <cstring>

namespace Wicker::Audio::DSP::Algorithm {

int CCircularAudioBuffer::RoundedSize(int n) {
  if (n <= 0)
    return 0;
  if (n > (1 << 30))
    return -1;
  if (n >= 2 && (n & (n - 1)) == 0)
    return n;
  // 2 raised to the number of significant bits of n: the next power above it.
  int bits = 0;
  for (unsigned v = static_cast<unsigned>(n); v != 0; v >>= 1)
    ++bits;
  return 1 << bits;
}

CCircularAudioBuffer::CCircularAudioBuffer(int size) {
  Allocate(size);
  Clear();
}

CCircularAudioBuffer::CCircularAudioBuffer(const CCircularAudioBuffer& other)
    : mSize(other.mSize), mMask(other.mMask), mWriteIndex(other.mWriteIndex) {
  if (other.mSamples != nullptr && other.mSize > 0) {
    mSamples = new float[static_cast<std::size_t>(other.mSize)];
    std::memcpy(mSamples, other.mSamples, sizeof(float) * static_cast<std::size_t>(other.mSize));
  } else {
    mSize = mMask = mWriteIndex = 0;
  }
}

CCircularAudioBuffer::~CCircularAudioBuffer() { delete[] mSamples; }

bool CCircularAudioBuffer::Allocate(int n) {
  if (n == 0)
    return true;
  const int size = RoundedSize(n);
  if (size <= 0)
    return false; // negative or beyond 2^30: keep what we have
  // Allocate first so that a throwing allocation leaves the old state whole.
  float* fresh = new float[static_cast<std::size_t>(size)];
  delete[] mSamples;
  mSamples = fresh;
  mSize = size;
  mMask = size - 1;
  mWriteIndex &= mMask;
  return mSamples != nullptr;
}

bool CCircularAudioBuffer::Reserve(int n) {
  if (mSize >= n)
    return true;
  return Allocate(n);
}

void CCircularAudioBuffer::Clear() {
  if (mSamples != nullptr)
    std::memset(mSamples, 0, sizeof(float) * static_cast<std::size_t>(mSize));
}

void CCircularAudioBuffer::WriteZeros(int n) {
  if (n <= 0)
    return;
  if (n > mSize) {
    Clear();
    mWriteIndex = 0;
    return;
  }
  // Two fills at most: up to the end of the ring, then from its start.
  const int first = n < mSize - mWriteIndex ? n : mSize - mWriteIndex;
  std::memset(mSamples + mWriteIndex, 0, sizeof(float) * static_cast<std::size_t>(first));
  if (n > first)
    std::memset(mSamples, 0, sizeof(float) * static_cast<std::size_t>(n - first));
  mWriteIndex = (mWriteIndex + n) & mMask;
}

} // namespace Wicker::Audio::DSP::Algorithm
