#pragma once

#include "Wicker/Runtime/IDynamicObject.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::DataModel {

/// One entry of the process-wide proxy registry: how to build the proxy of
/// an interface id over a source object, and how to end it.
struct SMTProxyEntry {
  const char* id;
  /// The proxy's face for id over source (whose objects live on the source
  /// invoker's thread), delivering to the consumer invoker (may be null);
  /// null when the source lacks the interface.
  void* (*create)(Runtime::IDynamicObject* source, const char* id, System::IThreadInvoker* consumer,
                  System::IThreadInvoker* sourceInvoker);
  /// Deletes a face made by create for the same id (null is accepted);
  /// false for another id.
  bool (*destroy)(void* object, const char* id);
};

/// The registry, filled once (thread-safe) on first use: the ten value
/// interfaces and their ten proxy interfaces, the description, the
/// value-changed event and the three value-serialisation interfaces.
int GetMTProxyEntryCount();
/// The entry of id (compared exactly, case-sensitive), or null.
const SMTProxyEntry* FindMTProxyEntry(const char* id);
/// Builds through the registry; null for a null or unknown id or source.
void* CreateMTProxy(Runtime::IDynamicObject* source, const char* id, System::IThreadInvoker* consumer,
                    System::IThreadInvoker* sourceInvoker);
/// True when id has an entry (the object, which may be null, is deleted).
bool DestroyMTProxy(void* object, const char* id);

} // namespace Wicker::DataModel
