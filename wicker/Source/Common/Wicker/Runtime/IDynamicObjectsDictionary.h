#pragma once

#include <cstdint>

#include "Wicker/Containers/IConstValueIterator.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/Runtime/IDynamicObject.h"

namespace Wicker::Runtime {

/// Id text -> dynamic object. Iteration order is the table's and carries no
/// meaning; created iterators belong to the caller.
class IConstDynamicObjectsDictionary {
public:
  /// What the added and removed events carry; id valid during the call.
  struct Entry {
    const char* id;
    IDynamicObject* object;
  };
  using CEntryEvent = Core::TArgEventProvider<Entry>;

  /// Null for a null or absent id.
  virtual IDynamicObject* FindObject(const char* id) const = 0;
  /// The interface (faceId, faceHash: an id text and its Core::HashText)
  /// of id's object, or null; object receives the object itself (null for
  /// a null or absent id). A dictionary may keep an answer it found: an
  /// object's answer for an interface it offers does not change while it is
  /// in a dictionary (interfaces are added, never taken away).
  virtual void* FindObjectInterface(const char* id, const char* faceId, std::uint64_t faceHash,
                                    IDynamicObject** object) const {
    IDynamicObject* found = FindObject(id);
    *object = found;
    return found == nullptr ? nullptr : found->FindInterface(faceId, faceHash);
  }
  virtual Containers::IIterator<IDynamicObject>* CreateIterator() const = 0;
  virtual Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const = 0;
  virtual Containers::IConstValueIterator<const char*>* CreateIdIterator() const = 0;
  /// Fires after an entry is in the dictionary.
  virtual Core::TIArgEventProvider<Entry>& GetObjectAddedEvent() = 0;
  /// Fires while the entry is still in the dictionary.
  virtual Core::TIArgEventProvider<Entry>& GetObjectRemovedEvent() = 0;
  virtual ~IConstDynamicObjectsDictionary() = default;
};

class IDynamicObjectsDictionary : public virtual IConstDynamicObjectsDictionary {
public:
  virtual void Clear() = 0;
  /// ownership 1: the dictionary owns object. A present (or null) id is
  /// refused: false, and an owned object is deleted at once.
  virtual bool AddObject(const char* id, IDynamicObject* object, int ownership) = 0;
  virtual void RemoveObject(const char* id) = 0;
};

} // namespace Wicker::Runtime
