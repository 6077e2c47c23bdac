#pragma once

#include <memory>

#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CCustomPropertyInfo.h"
#include "Wicker/DataModel/Objects/CNamedObjectsFactoryAggregate.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CStringInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::DataModel::Objects {

/// The metadata of a description: named thread-safe value objects that share
/// this metadata's lock ("locked", "lock_context", "persistence_context" and
/// others), plus further factories. CreateObject answers the factories'
/// objects first, else a thread-safe proxy of an item (the caller destroys it
/// with DestroyObject). The first item of a name wins; a later one is
/// destroyed. Clones are independent and start with the items' present
/// values. Filled on one thread before it is shared.
class CMTSharedMetadata : public virtual Runtime::IClonableNamedObjectsFactory {
public:
  CMTSharedMetadata();
  /// Holds the source's lock while it reads the source's items.
  CMTSharedMetadata(const CMTSharedMetadata& source);
  CMTSharedMetadata& operator=(const CMTSharedMetadata&) = delete;
  ~CMTSharedMetadata() override;

  /// Each adds an item with a copy of the description, its value the
  /// description's default; false when the name is taken (or null).
  bool AddParam(const char* name, const IConstParamInfo* info);
  bool AddConstParam(const char* name, const IConstParamInfo* info);
  bool AddString(const char* name, const IConstStringInfo* info);
  bool AddConstString(const char* name, const IConstStringInfo* info);
  bool AddCurve(const char* name, const IConstCurveInfo* info);
  bool AddConstCurve(const char* name, const IConstCurveInfo* info);
  bool AddSurface(const char* name, const IConstSurfaceInfo* info);
  bool AddConstSurface(const char* name, const IConstSurfaceInfo* info);
  bool AddCustomProperty(const char* name, const IConstCustomPropertyInfo* info);
  bool AddConstCustomProperty(const char* name, const IConstCustomPropertyInfo* info);

  /// "locked" = 1, read-only.
  bool AddAlwaysLocked();
  /// "locked" = locked, writable.
  bool AddLocked(bool locked);
  bool AddLockContext(const char* contexts);
  bool AddPersistenceContext(const char* contexts);
  /// Appends a clone of factory.
  void AddFactory(const Runtime::IClonableNamedObjectsFactory* factory);
  /// Appends a factory making the registry's file loader classId under name
  /// (the file type followed by "_file_loader").
  void AddFileLoader(const char* name, const char* classId);

  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker* consumer) const override;
  bool DestroyObject(void* object, const char* typeId) const override;
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override;
  IClonableNamedObjectsFactory* Clone() const override { return new CMTSharedMetadata(*this); }

  int GetItemCount() const { return mItems.GetCount(); }
  /// The item's dynamic object (the real object, not a proxy), or null.
  Runtime::IDynamicObject* FindItem(const char* name) const { return mItems.FindObject(name); }

private:
  /// valueSource null: the description's default.
  template <class TObject, class TInfo, class I, class IConst>
  bool AddItem(const char* name, const TInfo* info, bool writable, IConst* valueSource = nullptr);
  template <class TObject, class TInfo, class I, class IConst>
  bool CopyKind(Runtime::IDynamicObject* item, const char* name);

  mutable System::CCriticalSection mLock;
  Runtime::CDynamicObjectsDictionary mItems;
  std::unique_ptr<CNamedObjectsFactoryAggregate> mFactories;
};

} // namespace Wicker::DataModel::Objects
