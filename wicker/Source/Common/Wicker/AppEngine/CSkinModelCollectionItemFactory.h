#pragma once

// The items of a model file's COLLECTION or FOREACH: each is a small skin
// model built from the element's recorded content, replayed with the
// item's names ("<item>_id", "<item>_index") on a parser and model factory
// of its own, its ids resolved in and published to the parent model.

#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CAppObjectsDictionary.h"
#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/AppEngine/CSkinParser.h"
#include "Wicker/AppEngine/IParsedTemplate.h"
#include "Wicker/AppEngine/ISkinCollectionItemFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::AppEngine {

/// While it lives, the ids added to a dictionary (what one item's build
/// publishes in its parent), without walking the dictionary.
class CAddedIdsRecorder : public Core::TIArgCommand<Runtime::IDynamicObjectsDictionary::Entry> {
public:
  explicit CAddedIdsRecorder(IAppObjectsDictionary& dictionary);
  ~CAddedIdsRecorder() override;
  CAddedIdsRecorder(const CAddedIdsRecorder&) = delete;
  CAddedIdsRecorder& operator=(const CAddedIdsRecorder&) = delete;
  void Execute(Runtime::IDynamicObjectsDictionary::Entry entry) override;
  std::vector<std::string> Take() { return std::move(mIds); }

private:
  IAppObjectsDictionary& mDictionary;
  std::vector<std::string> mIds;
};

/// One item: its own model under the parent's construction context.
class CSkinModelCollectionItem : public ISkinCollectionItem {
public:
  explicit CSkinModelCollectionItem(ISkinModel& parent);
  /// Disconnects, then the model goes.
  ~CSkinModelCollectionItem() override;
  /// The parent forgets every id of the item's model and what the item's
  /// build added to its lists (destroying what the item owned there); the
  /// item's model is cleared.
  void Disconnect() override;
  CSkinModel& GetModel() { return mModel; }
  /// The ids the item's build published in the parent (its own model
  /// holds what only it sees) and the entries it added to the parent's lists.
  void SetPublished(std::vector<std::string> ids, SModelAdditions additions) {
    mPublished = std::move(ids);
    mAdditions = std::move(additions);
  }
  const std::vector<std::string>& GetPublishedIds() const { return mPublished; }

private:
  ISkinModel& mParent;
  CSkinModel mModel;
  std::vector<std::string> mPublished;
  SModelAdditions mAdditions;
};

class CSkinModelCollectionItemFactory : public ISkinCollectionItemFactory {
public:
  /// Items under one top-level model at most: a collection holds 4096, and
  /// collections inside items would multiply.
  static constexpr int kMaxLiveItems = 16384;

  /// Takes the content (may be null: empty items); the state is written
  /// into the factory now. An item's messages stay in its own log.
  CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content, CSkinParser::CPublicState& state);
  ~CSkinModelCollectionItemFactory() override;
  CSkinModelCollectionItemFactory(const CSkinModelCollectionItemFactory&) = delete;
  CSkinModelCollectionItemFactory& operator=(const CSkinModelCollectionItemFactory&) = delete;

  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void BeginResize(int delta) override;
  bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  bool CreateCheckItem(int index, const Containers::IConstNamedAttributes& attributes) override;
  void DestroyItem(int index) override;
  ISkinCollectionItem* GetItem(int index) override;
  void EndResize(int delta) override;

  /// Items alive under a top-level model (for the limit and the tests),
  /// model and GUI items together.
  static int LiveItems(const ISkinModel& topLevel);
  static void CountLiveItem(const ISkinModel& topLevel, int delta);

private:
  bool Create(int index, const Containers::IConstNamedAttributes& attributes, bool check);
  bool InRange(int index) const { return index >= 0 && index < GetCount(); }

  std::vector<CSkinModelCollectionItem*> mItems;
  ISkinModel& mParent;
  std::unique_ptr<IParsedTemplate> mContent;
  Serialization::CMemDataObject mState;
  int mStateFlags;
};

} // namespace Wicker::AppEngine
