#pragma once

#include <list>
#include <memory>

#include "Wicker/Containers/IConstValueIterator.h"

namespace Wicker::Containers {

/// Chains any number of owned iterators in insertion order. First does not
/// skip an empty first iterator (the chain then reports its end at once);
/// Next skips later empty ones.
template <class T, class TIterator = IConstValueIterator<T>> class TConstValueIteratorStdMux : public IConstValueIterator<T> {
public:
  /// Takes the iterator (null is ignored); the cursor goes to the end.
  void Add(TIterator* iterator) {
    if (iterator == nullptr)
      return;
    mIterators.emplace_back(iterator);
    mCurrent = mIterators.end();
  }
  bool IsEnd() const override { return mCurrent == mIterators.end() || (*mCurrent)->IsEnd(); }
  void SetEnd() override {
    for (auto& iterator : mIterators)
      iterator->SetEnd();
    mCurrent = mIterators.end();
  }
  void First() override {
    mCurrent = mIterators.begin();
    if (mCurrent != mIterators.end())
      (*mCurrent)->First();
  }
  void Next() override {
    if (mCurrent == mIterators.end())
      return;
    (*mCurrent)->Next();
    while (mCurrent != mIterators.end() && (*mCurrent)->IsEnd()) {
      ++mCurrent;
      if (mCurrent != mIterators.end())
        (*mCurrent)->First();
    }
  }
  T GetValue() const override { return (*mCurrent)->GetValue(); }
  int GetIteratorCount() const { return static_cast<int>(mIterators.size()); }

private:
  std::list<std::unique_ptr<TIterator>> mIterators;
  typename std::list<std::unique_ptr<TIterator>>::iterator mCurrent = mIterators.end();
};

} // namespace Wicker::Containers
