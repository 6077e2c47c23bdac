#pragma once

namespace Wicker::Core {

/// Attaches an object to another one, which it does not own.
template <class T> class TIConnect {
public:
  virtual void Connect(T* object) = 0;
  virtual ~TIConnect() = default;
};

} // namespace Wicker::Core
