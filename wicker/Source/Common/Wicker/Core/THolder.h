#pragma once
#include <utility>

namespace Wicker::Core {

/// Holds one object as a base: a class that lists THolder<T> first has its
/// T built before, and destroyed after, the bases that read it.
template <class T> class THolder {
public:
  template <class... TArgs> explicit THolder(TArgs&&... args) : mHeld(std::forward<TArgs>(args)...) {}
  T& GetHeld() { return mHeld; }
  const T& GetHeld() const { return mHeld; }

private:
  T mHeld;
};

} // namespace Wicker::Core
