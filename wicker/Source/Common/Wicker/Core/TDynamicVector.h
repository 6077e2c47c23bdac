#pragma once

#include "Wicker/Core/TEqualOperatorCopier.h"
#include "Wicker/Core/TMemoryCopier.h"
#include "Wicker/Core/TNCDynamicVector.h"

namespace Wicker::Core {

/// The policies an element type gets when none are named: text grows
/// exponentially and sample buffers copy raw bytes; everything else steps and
/// assigns element by element.
template <class T> struct TDefaultVectorPolicies {
  using Growth = CStepGrowthStrategy;
  using Copier = TEqualOperatorCopier<T>;
};
template <> struct TDefaultVectorPolicies<char> {
  using Growth = CExpGrowthStrategy;
  using Copier = TMemoryCopier<char>;
};
template <> struct TDefaultVectorPolicies<float> {
  using Growth = CStepGrowthStrategy;
  using Copier = TMemoryCopier<float>;
};

/// Copyable growable array whose Resize keeps the first
/// min(new capacity, old size) elements, moved by the copy policy.
/// Elements past the old size are default-initialised only (for scalars:
/// not initialised). Not thread-safe.
template <class T, class TGrowth = typename TDefaultVectorPolicies<T>::Growth,
          class TCopier = typename TDefaultVectorPolicies<T>::Copier>
class TDynamicVector : public TNCDynamicVector<T, TGrowth> {
  using Base = TNCDynamicVector<T, TGrowth>;

public:
  TDynamicVector() = default;
  explicit TDynamicVector(int count) : Base(count) {}
  TDynamicVector(const TDynamicVector& other) : Base() { CopyFrom(other); }
  TDynamicVector& operator=(const TDynamicVector& other) {
    if (this != &other)
      CopyFrom(other);
    return *this;
  }

  void Resize(int newSize, bool force) override {
    Base::ResizeKeeping(newSize, force, true, &TCopier::Copy);
  }
  /// Resize without force, the common call.
  void Resize(int newSize) { Resize(newSize, false); }

  /// Appends one element (growing by the policy); returns its index.
  int Add(const T& value) {
    const T copy = value; // value may live in the buffer that Resize replaces
    const int index = this->mSize;
    Resize(index + 1, false);
    this->mData[index] = copy;
    return index;
  }
  /// Removes the element at index, shifting the rest down; false when out of range.
  bool RemoveAt(int index) {
    if (index < 0 || index >= this->mSize)
      return false;
    for (int i = index; i + 1 < this->mSize; ++i)
      this->mData[i] = this->mData[i + 1];
    Resize(this->mSize - 1, false);
    return true;
  }
  /// Index of the first element equal to value, else -1.
  int IndexOf(const T& value) const {
    for (int i = 0; i < this->mSize; ++i)
      if (this->mData[i] == value)
        return i;
    return -1;
  }

  /// Takes the other vector's size and elements.
  void CopyFrom(const TDynamicVector& other) {
    Base::Resize(other.mSize, true);
    TCopier::Copy(this->mData, other.mData, other.mSize);
  }
};

} // namespace Wicker::Core

// The text instance carries the string operations; it must be seen wherever
// the template is, so that TDynamicVector<char> is one type everywhere.
#include "Wicker/Core/TDynamicVectorString.h"
