#pragma once

namespace Wicker::Runtime {

/// Run-time record of an interface: its name and its GUID id text.
class IRTTypeInfo {
public:
  virtual const char* GetTypeName() const = 0;
  virtual const char* GetTypeId() const = 0;
  virtual ~IRTTypeInfo() = default;
};

} // namespace Wicker::Runtime
