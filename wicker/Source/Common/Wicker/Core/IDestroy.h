#pragma once

namespace Wicker::Core {

/// An object that can only be destroyed: lists of owned objects hold these.
class IDestroy {
public:
  virtual ~IDestroy() = default;
};

} // namespace Wicker::Core
