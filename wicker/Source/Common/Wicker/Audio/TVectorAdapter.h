#pragma once

#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Containers {

/// The converter that presents an element as its own interface.
template <class C, class I> struct TIdentityConverter {
  static I& Convert(C& item) { return item; }
  static const I& Convert(const C& item) { return item; }
};

/// A view of elements first .. first + count - 1 of an array of C as a
/// vector of I (count -1: up to the array's current end). No range test:
/// callers stay below GetCount. The array is not owned.
template <class C, class I, class TConverter = TIdentityConverter<C, I>>
class TVectorAdapter : public virtual IVector<I>, public virtual IConstVector<I> {
public:
  TVectorAdapter(Core::TDynamicVector<C>* array, int first, int count)
      : mFirst(first), mCount(count), mArray(array) {}

  int GetCount() const override {
    if (mArray == nullptr)
      return 0;
    return mCount == -1 ? mArray->GetSize() - mFirst : mCount;
  }
  I& GetItem(int index) override { return TConverter::Convert((*mArray)[mFirst + index]); }
  const I& GetItem(int index) const override {
    return TConverter::Convert(static_cast<const Core::TDynamicVector<C>&>(*mArray)[mFirst + index]);
  }

private:
  int mFirst;
  int mCount;
  Core::TDynamicVector<C>* mArray;
};

} // namespace Wicker::Containers
