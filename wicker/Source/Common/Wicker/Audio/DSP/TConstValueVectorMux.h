#pragma once

#include "Wicker/Containers/IConstValueVector.h"

namespace Wicker::Containers {

/// Two value vectors seen as one, without copying: index i reads first[i]
/// below first's count, else second[i - first's count]. The sources are not
/// owned; callers stay below GetCount.
template <class T, class TSource = IConstValueVector<T>> class TConstValueVectorMux : public virtual IConstValueVector<T> {
public:
  TConstValueVectorMux(const TSource* first, const TSource* second) : mFirst(first), mSecond(second) {}
  void SetSources(const TSource* first, const TSource* second) {
    mFirst = first;
    mSecond = second;
  }
  int GetCount() const override { return mFirst->GetCount() + mSecond->GetCount(); }
  T GetValue(int index) const override {
    const int n = mFirst->GetCount();
    return index < n ? mFirst->GetValue(index) : mSecond->GetValue(index - n);
  }

private:
  const TSource* mFirst;
  const TSource* mSecond;
};

} // namespace Wicker::Containers
