#pragma once

#include "Wicker/Containers/IConstValueIterator.h"

namespace Wicker::Runtime {

/// Creates objects by name: metadata of descriptions, model dictionaries.
class INamedObjectsFactory {
public:
  /// A new object for name seen as the interface typeId (cast the pointer),
  /// owned by the caller; null when unknown. flags is passed as 0.
  virtual void* CreateObject(const char* name, const char* typeId, int flags) const = 0;
  /// Destroys an object this factory created; true when the type is known.
  virtual bool DestroyObject(void* object, const char* typeId) const = 0;
  /// A new iterator over the names it can create, owned by the caller (may be null).
  virtual Containers::IConstValueIterator<const char*>* CreateNamesIterator() const = 0;
  virtual ~INamedObjectsFactory() = default;
};

/// The metadata of every description: a named-objects factory that can be
/// copied. Descriptions keep only clones and destroy them when done.
class IClonableNamedObjectsFactory : public virtual INamedObjectsFactory {
public:
  virtual IClonableNamedObjectsFactory* Clone() const = 0;
};

} // namespace Wicker::Runtime
