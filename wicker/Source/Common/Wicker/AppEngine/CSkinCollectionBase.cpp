#include "Wicker/AppEngine/CSkinCollectionBase.h"

#include <charconv>

#include "Wicker/AppEngine/SkinItemBounds.h"

namespace Wicker::AppEngine {

std::string IndexText(int index) {
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, index);
  return std::string(text, result.ptr);
}

std::string IndexSuffix(int index) {
  // Appended piece by piece (GCC 12 misreads "[" + text + "]" as overlap).
  std::string suffix = "[";
  if (index >= 0)
    suffix += IndexText(index);
  suffix += ']';
  return suffix;
}

CSkinCollectionBase::CSkinCollectionBase(const char* id) : mId(id != nullptr ? id : "") {}

CSkinCollectionBase::~CSkinCollectionBase() {
  mCount = 0;
  UpdateItems();
}

void CSkinCollectionBase::StoreCount(int count) {
  // Counts come from skins, scripts and stored states.
  const int most = SkinItemBounds::PerCollection();
  mCount = count < 0 ? 0 : (count > most ? most : count);
}

void CSkinCollectionBase::Disconnect() {
  if (mFactory == nullptr)
    return;
  // As one change: the container is laid out once, not once per item.
  // Newest first: an item may have linked to what an older one put in the
  // parent (never the other way round), so its links go before those
  // objects do.
  mFactory->BeginResize(0);
  for (int i = mFactory->GetCount(); i > 0; --i)
    if (ISkinCollectionItem* item = mFactory->GetItem(i - 1))
      item->Disconnect();
  mFactory->EndResize(0);
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory* factory) {
  mFactory.reset(factory);
  UpdateItems();
}

void CSkinCollectionBase::BuildItemAttributes(Containers::CNamedAttributes& attributes, int index) const {
  const std::string suffix = IndexSuffix(index);
  attributes.SetAttribute((mItemName + "_id").c_str(), (mId + suffix).c_str());
  attributes.SetAttribute((mItemName + "_index").c_str(), IndexText(index < 0 ? -1 : index).c_str());
  AddItemAttributes(attributes, index);
}

void CSkinCollectionBase::AddItemAttributes(Containers::INamedAttributes&, int) const {}

void CSkinCollectionBase::UpdateItems() {
  if (mFactory == nullptr)
    return;
  const int before = mFactory->GetCount();
  const int after = mCount;
  if (before == after)
    return;
  mCountChanging.Notify(after);
  mFactory->BeginResize(after - before);
  for (int i = before; i < after; ++i) {
    Containers::CNamedAttributes attributes;
    BuildItemAttributes(attributes, i);
    mFactory->CreateItem(i, attributes);
  }
  if (after < before) {
    for (int i = after; i < before; ++i)
      if (ISkinCollectionItem* item = mFactory->GetItem(i))
        item->Disconnect();
    for (int i = after; i < before; ++i)
      mFactory->DestroyItem(i);
  }
  mFactory->EndResize(after - before);
  mChanged.Notify();
}

bool CSkinCollectionBase::Compile() {
  if (mCompiled)
    return true;
  mCompiled = true;
  bool result = CompileSources();
  if (mFactory == nullptr)
    return result;
  // Items that exist already (a FOREACH whose sources were counted by an
  // earlier build) have checked the content; a placeholder in slot 0 would
  // take the place of item 0.
  if (mFactory->GetCount() > 0)
    return result;
  Containers::CNamedAttributes attributes;
  BuildItemAttributes(attributes, -1);
  mFactory->BeginResize(1);
  result = mFactory->CreateCheckItem(0, attributes) && result;
  mFactory->EndResize(1);
  mPlaceholder = true;
  return result;
}

void CSkinCollectionBase::DisconnectPlaceholder() {
  if (mCompiled && mPlaceholder && mFactory != nullptr && mFactory->GetCount() > 0)
    if (ISkinCollectionItem* item = mFactory->GetItem(0))
      item->Disconnect();
}

void CSkinCollectionBase::DiscardPlaceholder() {
  if (mCompiled && mPlaceholder && mFactory != nullptr && mFactory->GetCount() > 0) {
    mFactory->BeginResize(-1);
    mFactory->DestroyItem(0);
    mFactory->EndResize(-1);
  }
  mPlaceholder = false;
  mCompiled = false;
}

} // namespace Wicker::AppEngine
