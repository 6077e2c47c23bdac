#pragma once

#include <boost/unordered_map.hpp>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/Runtime/IDynamicObjectsDictionary.h"

namespace Wicker::Runtime {

/// The plain dictionary. Belongs to one thread (its model's); listeners run
/// on the thread that adds or removes. Adding allocates.
class CDynamicObjectsDictionary : public virtual IDynamicObjectsDictionary {
public:
  CDynamicObjectsDictionary();
  CDynamicObjectsDictionary(const CDynamicObjectsDictionary&) = delete;
  CDynamicObjectsDictionary& operator=(const CDynamicObjectsDictionary&) = delete;
  /// Clear first, so listeners hear every removal.
  ~CDynamicObjectsDictionary() override;

  IDynamicObject* FindObject(const char* id) const override;
  Containers::IIterator<IDynamicObject>* CreateIterator() const override;
  Containers::IConstIterator<IDynamicObject>* CreateConstIterator() const override;
  Containers::IConstValueIterator<const char*>* CreateIdIterator() const override;
  Core::TIArgEventProvider<Entry>& GetObjectAddedEvent() override { return mAdded; }
  Core::TIArgEventProvider<Entry>& GetObjectRemovedEvent() override { return mRemoved; }

  void Clear() override;
  bool AddObject(const char* id, IDynamicObject* object, int ownership) override;
  void RemoveObject(const char* id) override;
  /// Takes the object out without deleting it; ownership receives its owned
  /// flag (the caller now owns it if it was 1). Null for a null or absent id.
  virtual IDynamicObject* DetachObject(const char* id, int& ownership);

  int GetCount() const { return static_cast<int>(mEntries.size()); }

private:
  using CHolder = Core::TOwnership<IDynamicObject>;
  using CMap = boost::unordered_map<Core::CCharString, CHolder*, Core::CTextHash, Core::CTextEqual>;

  CMap mEntries;
  CEntryEvent mAdded;
  CEntryEvent mRemoved;
};

} // namespace Wicker::Runtime
