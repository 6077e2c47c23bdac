#pragma once

#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::CoreUtilities {

/// An owning list of records C seen through their interface I. Elements live
/// in the vector's array: new ones are default-constructed, kept ones are
/// copied by assignment on a rebuild. The owner changes the length through
/// GetVector().Resize(n, force) and fills the elements; GetItem needs an
/// index below GetCount().
template <class C, class I> class TDynamicCollection : public virtual Containers::IVector<I> {
public:
  using CVector = Core::TDynamicVector<C, Core::CStepGrowthStrategy, Core::TEqualOperatorCopier<C>>;

  TDynamicCollection() = default;
  explicit TDynamicCollection(int count) : mVector(count) {}
  TDynamicCollection(const TDynamicCollection& other) : Containers::IVector<I>(), mVector(other.mVector) {}
  TDynamicCollection& operator=(const TDynamicCollection& other) {
    if (this != &other) {
      mVector.Resize(other.GetCount(), true);
      for (int i = 0; i < other.GetCount(); ++i)
        mVector[i] = other.mVector[i];
    }
    return *this;
  }

  int GetCount() const override { return mVector.GetSize(); }
  const I& GetItem(int index) const override { return mVector[index]; }
  I& GetItem(int index) override { return mVector[index]; }
  C& operator[](int index) { return mVector[index]; }
  const C& operator[](int index) const { return mVector[index]; }

  CVector& GetVector() { return mVector; }
  const CVector& GetVector() const { return mVector; }

private:
  CVector mVector;
};

} // namespace Wicker::CoreUtilities
