#pragma once

#include "Wicker/Containers/IConstVector.h"

namespace Wicker::Containers {

/// Two vectors seen as one read-only vector, without copying (first's items
/// first). Not owned; callers stay below GetCount.
template <class T, class TSource = IVector<T>> class TConstVectorMux : public virtual IConstVector<T> {
public:
  TConstVectorMux(TSource* first, TSource* second) : mFirst(first), mSecond(second) {}
  int GetCount() const override { return mFirst->GetCount() + mSecond->GetCount(); }
  const T& GetItem(int index) const override {
    const int n = mFirst->GetCount();
    return index < n ? mFirst->GetItem(index) : mSecond->GetItem(index - n);
  }

protected:
  TSource* mFirst;
  TSource* mSecond;
};

/// The writable view of the same pair; Swap exchanges first and second.
template <class T, class TSource = IVector<T>>
class TVectorMux : public TConstVectorMux<T, TSource>, public virtual IVector<T> {
public:
  TVectorMux(TSource* first, TSource* second) : TConstVectorMux<T, TSource>(first, second) {}
  int GetCount() const override { return TConstVectorMux<T, TSource>::GetCount(); }
  using TConstVectorMux<T, TSource>::GetItem;
  T& GetItem(int index) override {
    const int n = this->mFirst->GetCount();
    return index < n ? this->mFirst->GetItem(index) : this->mSecond->GetItem(index - n);
  }
  virtual void Swap() {
    TSource* first = this->mFirst;
    this->mFirst = this->mSecond;
    this->mSecond = first;
  }
};

} // namespace Wicker::Containers
