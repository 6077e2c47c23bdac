#pragma once

// The items of a skin's COLLECTION or FOREACH: each is a child skin built
// from the element's recorded content by an element handler of its own,
// continuing the layout where the previous item ended (the first where the
// element stood), its ids resolved in and published to the parent skin's
// model.

#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinUIElementsHandler.h"
#include "Wicker/AppEngine/IParsedTemplate.h"
#include "Wicker/AppEngine/ISkinCollectionItemFactory.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::AppEngine {

class CSkinUICollectionItem : public ISkinCollectionItem {
public:
  /// A child skin of the parent.
  explicit CSkinUICollectionItem(ISkinUI& parent);
  ~CSkinUICollectionItem() override;
  /// Takes the item's cells out of the layout, its ids out of the parent's
  /// model and what it added to the parent's lists (its widgets, windows,
  /// controllers, links) out of them, destroying what it owned there; the
  /// child skin's model is cleared. What others added stays.
  void Disconnect() override;
  ISkinUI& GetSkinUI() { return *mSkin; }
  void SetPlaced(Layout::IGroupLayoutCell* container, std::vector<Layout::ILayoutCell*> cells,
                 std::vector<std::string> ids, SModelAdditions additions);

private:
  ISkinUI& mParent;
  std::unique_ptr<ISkinUI> mSkin;
  Layout::IGroupLayoutCell* mContainer = nullptr;
  std::vector<Layout::ILayoutCell*> mCells;
  std::vector<std::string> mIds;
  SModelAdditions mAdditions;
};

class CSkinUICollectionItemFactory : public ISkinCollectionItemFactory {
public:
  using CHandlerState = CSkinUIElementsHandler::CHandlerState;

  /// Takes the content; start is the layout state where the element
  /// stood; the parser state is written into the factory now.
  CSkinUICollectionItemFactory(ISkinUI& parent, IParsedTemplate* content, void* resources, const CHandlerState& start,
                               CSkinParser::CPublicState& state);
  ~CSkinUICollectionItemFactory() override;
  CSkinUICollectionItemFactory(const CSkinUICollectionItemFactory&) = delete;
  CSkinUICollectionItemFactory& operator=(const CSkinUICollectionItemFactory&) = delete;

  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void BeginResize(int delta) override;
  bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  bool CreateCheckItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) override;
  void EndResize(int delta) override;

private:
  bool Create(int index, const Containers::IConstNamedAttributes& attributes, bool check);
  bool InRange(int index) const { return index >= 0 && index < GetCount(); }

  ISkinUI& mParent;
  std::unique_ptr<IParsedTemplate> mContent;
  void* mResources;
  Serialization::CMemDataObject mState;
  int mStateFlags;
  bool mSavedAutoUpdate = false;
  /// One longer than the items: entry k is where item k starts.
  std::vector<CHandlerState> mStates;
  std::vector<CSkinUICollectionItem*> mItems;
};

} // namespace Wicker::AppEngine
