#pragma once

#include "Wicker/Core/ILock.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"

namespace Wicker::DataModel::Objects {

/// Hands out thread-safe proxies of the value objects of a dictionary: the
/// proxy of a name's interface (any of the ten value interfaces, writable or
/// read-only, the value's writer and reader, its description and its
/// value-changed event) runs every call under the lock, on the calling
/// thread. The value-changed event asked for with a consumer invoker is
/// delivered on that invoker's thread (posted from any other). The
/// dictionary and the lock are not owned and must outlive the proxies; the
/// consumer outlives the event it was given and runs what is posted to it.
class CNamedObjectsMTProxyFactory : public virtual Runtime::INamedObjectsFactory {
public:
  CNamedObjectsMTProxyFactory(const Runtime::IConstDynamicObjectsDictionary* objects, Core::ILock* lock)
      : mObjects(objects), mLock(lock) {}

  /// Null when the name, the interface or the type id is unknown.
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker* consumer) const override;
  /// Deletes a proxy made here; true when the type id is one it makes.
  bool DestroyObject(void* object, const char* typeId) const override;
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override;

private:
  const Runtime::IConstDynamicObjectsDictionary* mObjects;
  Core::ILock* mLock;
};

} // namespace Wicker::DataModel::Objects
