#pragma once

#include <memory>
#include <string>

#include "Wicker/AppEngine/ISkinCollectionItemFactory.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/DataModel/ICollection.h"

namespace Wicker::AppEngine {

/// What COLLECTION and FOREACH share: the wanted count, the item naming
/// ("<item>_id" = "<id>[<i>]", "<item>_index" = "<i>", decimal in the C
/// locale), the item factory (owned) and the two events. Items follow the
/// count only once the factory is set. No lock: the model's thread.
class CSkinCollectionBase : public virtual DataModel::IConstCollection {
public:
  explicit CSkinCollectionBase(const char* id);
  ~CSkinCollectionBase() override;
  CSkinCollectionBase(const CSkinCollectionBase&) = delete;
  CSkinCollectionBase& operator=(const CSkinCollectionBase&) = delete;

  int GetCount() const override { return mCount; }
  /// Disconnects every item, index 0 upwards.
  void Disconnect() override;
  Core::TIArgEventProvider<int>* GetCountChangingEvent() override { return &mCountChanging; }
  Core::IEventProvider* GetChangedEvent() override { return &mChanged; }
  bool Compile() override;

  const char* GetId() const { return mId.c_str(); }
  void SetItemName(const char* name) { mItemName = name != nullptr ? name : ""; }
  const char* GetItemName() const { return mItemName.c_str(); }
  /// Takes the factory and brings the items in line with the count.
  void SetItemFactory(ISkinCollectionItemFactory* factory);
  ISkinCollectionItemFactory* GetItemFactory() const { return mFactory.get(); }
  /// Creates items at the end or disconnects and destroys them from the
  /// end, between the count-changing and the changed events.
  void UpdateItems();
  /// The attributes item index receives (index -1: the placeholder's).
  void BuildItemAttributes(Containers::CNamedAttributes& attributes, int index) const;
  /// Undo what Compile made: disconnect, then discard, the placeholder.
  void DisconnectPlaceholder();
  void DiscardPlaceholder();

protected:
  virtual void AddItemAttributes(Containers::INamedAttributes& attributes, int index) const;
  virtual bool CompileSources() { return true; }
  /// Stores the count (never below 0 or above the limit) without updating.
  void StoreCount(int count);

private:
  int mCount = 0;
  std::string mId;
  std::string mItemName = "item";
  std::unique_ptr<ISkinCollectionItemFactory> mFactory;
  bool mCompiled = false;
  bool mPlaceholder = false;
  Core::TArgEventProvider<int> mCountChanging;
  Core::CEventProvider mChanged;
};

/// Decimal text of an index in the C locale.
std::string IndexText(int index);
/// "[<index>]", or "[]" for the placeholder (index below 0).
std::string IndexSuffix(int index);

} // namespace Wicker::AppEngine
