#pragma once

#include "Wicker/Containers/IConstCount.h"
#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Core/IEnable.h"

namespace Wicker::AppEngine {

/// One instance of a collection's content.
class ISkinCollectionItem : public virtual Core::IDisconnect {
public:
  ~ISkinCollectionItem() override = default;
};

/// Builds and destroys the items of one collection; its count is the number
/// of item slots it holds. Items are added and removed at the end only.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
public:
  virtual void BeginResize(int delta) = 0;
  /// A failed item still holds its slot.
  virtual bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
  /// As CreateItem, checking the content without running it.
  virtual bool CreateCheckItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
  virtual void DestroyItem(int index) = 0;
  /// Null outside 0..count-1.
  virtual ISkinCollectionItem* GetItem(int index) = 0;
  virtual void EndResize(int delta) = 0;
};

} // namespace Wicker::AppEngine
