#pragma once

#include "Wicker/Containers/IConstCount.h"
#include "Wicker/Containers/ICount.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace Wicker::Core {

/// A ring of samples whose size is always a power of two (at least 1), so
/// that every index is a mask operation. Position is the index of the newest
/// sample. The content after a resize is undefined until the owner clears it.
template <class T> class TCircularBuffer : public virtual Containers::ICount, public virtual Containers::IConstCount {
public:
  explicit TCircularBuffer(int count = 1) { SetCount(count); }
  TCircularBuffer(const TCircularBuffer& other) : Containers::IConstCount(), Containers::ICount() { *this = other; }
  TCircularBuffer& operator=(const TCircularBuffer& other) {
    if (this != &other) {
      mSamples.reset(new T[static_cast<std::size_t>(other.mSize)]);
      std::memcpy(mSamples.get(), other.mSamples.get(), sizeof(T) * static_cast<std::size_t>(other.mSize));
      mSize = other.mSize;
      mMask = other.mMask;
      mPosition = other.mPosition;
    }
    return *this;
  }

  int GetCount() const override { return mSize; }
  /// n itself when n >= 2 is a power of two, else 2 to the number of bits
  /// of n (0 gives 1, 1 gives 2, 3 gives 4, 100 gives 128).
  void SetCount(int n) override {
    const int size = RoundedSize(n);
    if (size == mSize && mSamples)
      return;
    mSamples.reset(new T[static_cast<std::size_t>(size)]);
    mSize = size;
    mMask = size - 1;
    if (mPosition > mMask)
      mPosition = 0;
  }
  static int RoundedSize(int n) {
    if (n >= 2 && (n & (n - 1)) == 0)
      return n;
    int bits = 0;
    for (unsigned v = n < 0 ? 0u : static_cast<unsigned>(n); v != 0; v >>= 1)
      ++bits;
    // A count above 2^30 stays at 2^30: the size must fit an int.
    return bits > 30 ? 1 << 30 : 1 << bits;
  }
  void Clear() {
    std::memset(mSamples.get(), 0, sizeof(T) * static_cast<std::size_t>(mSize));
    mPosition = 0;
  }
  T* Samples() { return mSamples.get(); }
  const T* Samples() const { return mSamples.get(); }
  std::int32_t GetMask() const { return mMask; }
  std::int32_t& Position() { return mPosition; }

private:
  std::unique_ptr<T[]> mSamples;
  std::int32_t mMask = 0;
  std::int32_t mPosition = 0;
  std::int32_t mSize = 0;
};

} // namespace Wicker::Core
