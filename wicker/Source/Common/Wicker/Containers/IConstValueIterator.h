#pragma once

namespace Wicker::Containers {

/// A forward iterator handed out by containers and owned by the caller, who
/// deletes it. Next at the end stays at the end; GetValue only when not IsEnd.
/// Valid while its container is not changed.
template <class T> class IConstValueIterator {
public:
  virtual bool IsEnd() const = 0;
  /// Moves past the last value.
  virtual void SetEnd() = 0;
  /// Back to the first value.
  virtual void First() = 0;
  virtual void Next() = 0;
  virtual T GetValue() const = 0;
  virtual ~IConstValueIterator() = default;
};

/// Iterators over objects, writable and read-only.
template <class T> using IIterator = IConstValueIterator<T*>;
template <class T> using IConstIterator = IConstValueIterator<const T*>;

/// Adapts a standard container; convert(element) gives the value. The
/// container must outlive the iterator and stay unchanged while it is used.
template <class TContainer, class T, class TConvert>
class TStdConstValueIterator : public IConstValueIterator<T> {
public:
  TStdConstValueIterator(const TContainer& container, TConvert convert)
      : mContainer(container), mConvert(convert), mCurrent(container.begin()) {}
  bool IsEnd() const override { return mCurrent == mContainer.end(); }
  void SetEnd() override { mCurrent = mContainer.end(); }
  void First() override { mCurrent = mContainer.begin(); }
  void Next() override {
    if (mCurrent != mContainer.end())
      ++mCurrent;
  }
  T GetValue() const override { return mConvert(*mCurrent); }

private:
  const TContainer& mContainer;
  TConvert mConvert;
  typename TContainer::const_iterator mCurrent;
};

template <class T, class TContainer, class TConvert>
IConstValueIterator<T>* MakeStdIterator(const TContainer& container, TConvert convert) {
  return new TStdConstValueIterator<TContainer, T, TConvert>(container, convert);
}

} // namespace Wicker::Containers
