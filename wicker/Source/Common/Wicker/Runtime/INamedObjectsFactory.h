#pragma once

#include "Wicker/Containers/IConstValueIterator.h"

namespace Wicker::System {
class IThreadInvoker;
}

namespace Wicker::Runtime {

/// Creates objects by name: metadata of descriptions, model dictionaries.
class INamedObjectsFactory {
public:
  /// A new object for name seen as the interface typeId (cast the pointer),
  /// owned by the caller; null when unknown. consumer (may be null): the
  /// thread the caller uses the object on, so a factory whose objects live
  /// on another thread delivers the object's events there; null leaves them
  /// where the factory's objects raise them.
  virtual void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker* consumer) const = 0;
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
