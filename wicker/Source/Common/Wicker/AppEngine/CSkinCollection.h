#pragma once

#include "Wicker/AppEngine/CSkinCollectionBase.h"
#include "Wicker/AppEngine/ModelStateInterfaces.h"

namespace Wicker::AppEngine {

/// A skin's COLLECTION: a count set through "<id>.count", a script or a
/// stored state (also seen by the model state as its ICollection).
class CSkinCollection : public CSkinCollectionBase,
                        public virtual DataModel::ICollection,
                        public virtual AppEngine::ICollection {
public:
  explicit CSkinCollection(const char* id) : CSkinCollectionBase(id) {}
  int GetCount() const override { return CSkinCollectionBase::GetCount(); }
  /// Below 0 counts as 0, above kMaxCollectionCount (the bound in force,
  /// SkinItemBounds) as that; then the items follow.
  void SetCount(int count) override {
    StoreCount(count);
    UpdateItems();
  }
};

} // namespace Wicker::AppEngine
