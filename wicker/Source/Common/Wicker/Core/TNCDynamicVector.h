#pragma once

#include "Wicker/Core/CExpGrowthStrategy.h"
#include "Wicker/Core/CStepGrowthStrategy.h"

#include <new>

namespace Wicker::Core {

/// Non-copyable growable array. The growth policy decides the capacity after
/// each change of size; this base never keeps elements across a reallocation
/// (TDynamicVector does). Not thread-safe: one thread at a time.
template <class T, class TGrowth = CStepGrowthStrategy> class TNCDynamicVector {
public:
  TNCDynamicVector() = default;
  /// size = capacity = count, each element default-constructed.
  explicit TNCDynamicVector(int count) {
    if (count > 0) {
      mData = new T[count];
      mSize = mCapacity = count;
    }
  }
  TNCDynamicVector(const TNCDynamicVector&) = delete;
  TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;

  virtual ~TNCDynamicVector() {
    delete[] mData;
    mData = nullptr;
    mSize = mCapacity = 0;
  }

  /// Sets the size; reallocates when the policy asks (shrinking only with
  /// force). This base form drops the old elements when it reallocates.
  /// Allocates; when the allocation throws, size, capacity and data are
  /// unchanged. A size the policy cannot give a capacity for throws
  /// std::bad_array_new_length (a std::bad_alloc) the same way.
  virtual void Resize(int newSize, bool force) { ResizeKeeping(newSize, force, false); }

  int GetSize() const { return mSize; }
  int GetCount() const { return mSize; }
  int GetCapacity() const { return mCapacity; }
  /// The element array, null when nothing is allocated.
  T* GetBuffer() { return mData; }
  const T* GetBuffer() const { return mData; }
  /// Callers stay within 0..size-1.
  T& operator[](int i) { return mData[i]; }
  const T& operator[](int i) const { return mData[i]; }

  TGrowth& GetGrowthStrategy() { return mGrowth; }

protected:
  /// Shared resize: keep copies the first min(new capacity, old size)
  /// elements with copy(destination, source, count).
  void ResizeKeeping(int newSize, bool force, bool keep, void (*copy)(T*, const T*, int) = nullptr) {
    if (newSize < 0)
      newSize = 0;
    const int newCapacity = mGrowth.GetNewCapacity(mCapacity, newSize);
    // A capped policy answers below the size asked for: taking it would leave
    // the size past the buffer, and the next write would run off the heap.
    if (newCapacity < newSize)
      throw std::bad_array_new_length();
    if (newCapacity == mCapacity || (newCapacity < mCapacity && !force)) {
      mSize = newSize;
      return;
    }
    // Allocate before touching any field: a failed allocation must leave
    // size <= capacity, or later accesses run past the buffer.
    T* fresh = newCapacity > 0 ? new T[newCapacity] : nullptr;
    if (keep && copy != nullptr && mData != nullptr && fresh != nullptr)
      copy(fresh, mData, newCapacity < mSize ? newCapacity : mSize);
    delete[] mData;
    mData = fresh;
    mCapacity = newCapacity;
    mSize = newSize;
  }

  /// Takes over a buffer of capacity elements, size elements in use.
  void Adopt(T* data, int size, int capacity) {
    delete[] mData;
    mData = data;
    mSize = size;
    mCapacity = capacity;
  }
  /// Hands the buffer out, leaving the array empty without a buffer.
  T* Release() {
    T* data = mData;
    mData = nullptr;
    mSize = mCapacity = 0;
    return data;
  }

  T* mData = nullptr;
  int mSize = 0;
  int mCapacity = 0;
  TGrowth mGrowth;
};

} // namespace Wicker::Core
