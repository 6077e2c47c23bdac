/*
 * Chains two iterators by pointing mCurrent at the one being read. First rewinds the first
 * iterator and Next advances the current one; both hand over to the second through StartSecond
 * once the first has no values left.
 */
#pragma once

#include "Wicker/Containers/IConstValueIterator.h"

namespace Wicker::Containers {

/// Yields the first iterator's values, then the second's. Owns both (either
/// may be null, standing for an empty source).
template <class T> class TConstValueIteratorMux : public IConstValueIterator<T> {
public:
  TConstValueIteratorMux(IConstValueIterator<T>* first, IConstValueIterator<T>* second)
      : mFirst(first), mSecond(second), mCurrent(first) {
    First();
  }
  ~TConstValueIteratorMux() override {
    delete mFirst;
    delete mSecond;
  }
  TConstValueIteratorMux(const TConstValueIteratorMux&) = delete;
  TConstValueIteratorMux& operator=(const TConstValueIteratorMux&) = delete;

  bool IsEnd() const override { return mCurrent == nullptr || mCurrent->IsEnd(); }
  void SetEnd() override {
    if (mFirst != nullptr)
      mFirst->SetEnd();
    if (mSecond != nullptr)
      mSecond->SetEnd();
    // Resting on the second keeps a later Next from calling StartSecond, which would rewind it and
    // leave the end.
    mCurrent = mSecond != nullptr ? mSecond : mFirst;
  }
  void First() override {
    mCurrent = mFirst;
    if (mFirst != nullptr)
      mFirst->First();
    if (mFirst == nullptr || mFirst->IsEnd())
      StartSecond();
  }
  void Next() override {
    if (mCurrent == nullptr)
      return;
    mCurrent->Next();
    if (mCurrent == mFirst && mFirst->IsEnd())
      StartSecond();
  }
  T GetValue() const override { return mCurrent->GetValue(); }

private:
  void StartSecond() {
    // Without a second iterator mCurrent stays on the exhausted first, or null, and IsEnd reports
    // true either way.
    if (mSecond == nullptr)
      return;
    mSecond->First();
    mCurrent = mSecond;
  }

  IConstValueIterator<T>* mFirst;
  IConstValueIterator<T>* mSecond;
  IConstValueIterator<T>* mCurrent;
};

} // namespace Wicker::Containers
