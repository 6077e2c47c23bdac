/*
 * Keeps as many items as its shortest source has, following the sources through two events. The
 * count-changing event disconnects items that are about to lose their index, and the changed event
 * then stores the new count and updates the items. Both listeners are members of this object, so
 * they have to be off every source before it is destroyed.
 */
#include "Wicker/AppEngine/CForEachSkinCollection.h"

namespace Wicker::AppEngine {

CForEachSkinCollection::CForEachSkinCollection(const char* id)
    : CSkinCollectionBase(id), mCountChangingListener(this, &CForEachSkinCollection::OnSourceCountChanging),
      mChangedListener(this, &CForEachSkinCollection::OnSourceChanged) {}

CForEachSkinCollection::~CForEachSkinCollection() {
  Disconnect();
}

void CForEachSkinCollection::AddSource(const char* id, DataModel::IConstCollection& source) {
  mSources.push_back({id != nullptr ? id : "", &source});
  source.GetChangedEvent()->AddListener(&mChangedListener);
  source.GetCountChangingEvent()->AddListener(&mCountChangingListener);
  // Adding a source can lower the count at once: joining a source of 3 to one of 5 leaves 3 items.
  OnSourceChanged();
}

int CForEachSkinCollection::LeastCount() const {
  if (mSources.empty())
    return 0;
  int least = mSources.front().source->GetCount();
  for (const SSource& entry : mSources)
    if (entry.source->GetCount() < least)
      least = entry.source->GetCount();
  return least < 1 ? 0 : least;
}

void CForEachSkinCollection::OnSourceCountChanging(int count) {
  // The items of indexes the source loses go first, before the source's.
  ISkinCollectionItemFactory* factory = GetItemFactory();
  if (factory == nullptr)
    return;
  // With 5 items and a new count of 2, items 2, 3 and 4 are disconnected; a negative count starts
  // at 0.
  for (int i = count < 0 ? 0 : count; i < factory->GetCount(); ++i)
    if (ISkinCollectionItem* item = factory->GetItem(i))
      item->Disconnect();
}

void CForEachSkinCollection::OnSourceChanged() {
  // A FOREACH among its own sources (a cycle) must not feed itself.
  if (mUpdating)
    return;
  mUpdating = true;
  StoreCount(LeastCount());
  UpdateItems();
  mUpdating = false;
}

void CForEachSkinCollection::AddItemAttributes(Containers::INamedAttributes& attributes, int index) const {
  // For source "bands" and item name "row", the attribute "bands_row_id" gets "bands" plus the
  // index suffix.
  const std::string suffix = IndexSuffix(index);
  for (const SSource& entry : mSources)
    attributes.SetAttribute((entry.id + "_" + GetItemName() + "_id").c_str(), (entry.id + suffix).c_str());
}

bool CForEachSkinCollection::CompileSources() {
  bool result = true;
  // Compile comes first in the && so that one failing source does not keep the others from
  // compiling.
  for (const SSource& entry : mSources)
    result = entry.source->Compile() && result;
  return result;
}

void CForEachSkinCollection::Disconnect() {
  CSkinCollectionBase::Disconnect();
  for (const SSource& entry : mSources) {
    entry.source->GetChangedEvent()->RemoveListener(&mChangedListener);
    entry.source->GetCountChangingEvent()->RemoveListener(&mCountChangingListener);
  }
  // With the list empty, a later call, such as the destructor's, finds no listeners to remove.
  mSources.clear();
}

} // namespace Wicker::AppEngine
