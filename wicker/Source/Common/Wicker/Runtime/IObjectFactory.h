#pragma once

namespace Wicker::Runtime {

/// Creates objects by (class id, interface id). The result is a new object
/// seen as the asked interface (cast the pointer to it), owned by the caller;
/// null for a pair the factory does not make.
class IObjectFactory {
public:
  virtual void* CreateObject(const char* classId, const char* interfaceId) = 0;
  virtual ~IObjectFactory() = default;
};

} // namespace Wicker::Runtime
