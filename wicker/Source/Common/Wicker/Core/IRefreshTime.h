#pragma once

#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::Core {

/// How often an object refreshes, in milliseconds.
class IRefreshTime {
public:
  virtual void SetRefreshTime(int milliseconds) = 0;
  virtual int GetRefreshTime() const = 0;
  virtual ~IRefreshTime() = default;
};

} // namespace Wicker::Core

WICKER_DECLARE_TYPE_INFO(Wicker::Core::IRefreshTime, "IRefreshTime", "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}")
