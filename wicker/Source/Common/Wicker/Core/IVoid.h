#pragma once

namespace Wicker::Core {

/// Answers the object a holder points at, untyped.
class IVoid {
public:
  virtual void* GetVoid() const = 0;
  virtual ~IVoid() = default;
};

} // namespace Wicker::Core
