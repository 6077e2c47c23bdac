#include "Wicker/AppEngine/CSkinUICollectionItemFactory.h"

#include <unordered_set>

#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/AppEngine/ISkinUI.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"
#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

CSkinUICollectionItem::CSkinUICollectionItem(ISkinUI& parent) : mParent(parent), mSkin(parent.CreateChild()) {
  CSkinModelCollectionItemFactory::CountLiveItem(*mParent.GetSkinModel(), 1);
}

CSkinUICollectionItem::~CSkinUICollectionItem() {
  Disconnect();
  mSkin.reset();
  CSkinModelCollectionItemFactory::CountLiveItem(*mParent.GetSkinModel(), -1);
}

void CSkinUICollectionItem::SetPlaced(Layout::IGroupLayoutCell* container, std::vector<Layout::ILayoutCell*> cells,
                                      std::vector<std::string> ids, SModelAdditions additions) {
  mContainer = container;
  mCells = std::move(cells);
  mIds = std::move(ids);
  mAdditions = std::move(additions);
}

void CSkinUICollectionItem::Disconnect() {
  // The ids first, while their objects are whole (the model unwatches them).
  ISkinModel& parentModel = *mParent.GetSkinModel();
  for (const std::string& id : mIds)
    parentModel.RemoveObject(id.c_str());
  mIds.clear();
  // The item's own model lets go next: its open commands on the parent's
  // lists refer to the widgets and windows destroyed below.
  ISkinModel& own = *mSkin->GetSkinModel();
  own.DisconnectAll();
  // Then what the item made in the parent's model, before its cells:
  // collections inside the item take their items out of the item's cells,
  // which must still stand. This is the order of a Clear of the parent.
  if (&own != &parentModel)
    parentModel.DropAdditions(mAdditions);
  mAdditions = {};
  // Newest first.
  if (mContainer != nullptr)
    for (auto it = mCells.rbegin(); it != mCells.rend(); ++it)
      mContainer->RemoveCell(*it, true);
  mCells.clear();
  own.Clear();
}

CSkinUICollectionItemFactory::CSkinUICollectionItemFactory(ISkinUI& parent, IParsedTemplate* content, void* resources,
                                                           const CHandlerState& start, CSkinParser::CPublicState& state)
    : mParent(parent), mContent(content), mResources(resources), mStateFlags(state.GetFlags()), mStates{start} {
  state.Serialize(&mState);
}

CSkinUICollectionItemFactory::~CSkinUICollectionItemFactory() {
  for (auto item = mItems.rbegin(); item != mItems.rend(); ++item)
    delete *item;
}

void CSkinUICollectionItemFactory::BeginResize(int delta) {
  // The items about to go let go newest first: each one's entries in the
  // parent's model then lie at the end of its lists, where taking them out
  // is quick. The collection's own disconnects that follow find nothing.
  if (delta < 0)
    for (std::size_t i = mItems.size(), left = static_cast<std::size_t>(-static_cast<long long>(delta));
         i > 0 && left > 0; --i, --left)
      if (mItems[i - 1] != nullptr)
        mItems[i - 1]->Disconnect();
  // One layout of the container for the whole change.
  if (Layout::IGroupLayoutCell* container = mStates.front().layout) {
    mSavedAutoUpdate = container->IsLayoutEnabled();
    container->SetLayoutEnabled(false, false);
  }
  if (delta > 0) {
    mStates.resize(mStates.size() + static_cast<std::size_t>(delta), mStates.back());
    mItems.resize(mItems.size() + static_cast<std::size_t>(delta), nullptr);
  }
}

void CSkinUICollectionItemFactory::EndResize(int delta) {
  if (Layout::IGroupLayoutCell* container = mStates.front().layout)
    container->SetLayoutEnabled(mSavedAutoUpdate, true);
  if (delta >= 0)
    return;
  const std::size_t drop = static_cast<std::size_t>(-static_cast<long long>(delta));
  if (drop > mItems.size())
    return;
  // Newest first: quick to take out of the parent's lists.
  for (std::size_t i = mItems.size(); i > mItems.size() - drop; --i)
    delete mItems[i - 1];
  mItems.resize(mItems.size() - drop);
  mStates.resize(mItems.size() + 1);
}

bool CSkinUICollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  return Create(index, attributes, false);
}

bool CSkinUICollectionItemFactory::CreateCheckItem(int index, const Containers::IConstNamedAttributes& attributes) {
  return Create(index, attributes, true);
}

bool CSkinUICollectionItemFactory::Create(int index, const Containers::IConstNamedAttributes& attributes, bool check) {
  if (!InRange(index))
    return false;
  DestroyItem(index);
  ISkinModel& parentModel = *mParent.GetSkinModel();
  if (CSkinModelCollectionItemFactory::LiveItems(parentModel) >= SkinItemBounds::Live())
    return false;
  auto* item = new CSkinUICollectionItem(mParent);
  CAddedIdsRecorder added(parentModel.GetObjects());
  // The item builds into the parent's model: what it adds to the lists
  // there is its own, to go with it.
  const SModelListsMark mark = parentModel.MarkLists();
  const auto slot = static_cast<std::size_t>(index);
  bool result = true;
  std::vector<Layout::ILayoutCell*> cells;
  // The item's summary comes after its build (a model change builds it,
  // maybe inside a state read holding the editor's lock).
  System::CMessageBoxDeferral boxes(GUI::PostBoxesToUiThread(GUI::kNoWindow));
  {
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CSkinParser::CPublicState state(parser, mStateFlags);
    state.DeSerialize(&mState);
    CSkinUIElementsHandler handler(&log, &parser, &item->GetSkinUI(), mResources, &mParent);
    // Item i goes on where item i - 1 ended.
    handler.SetRootContext(mStates[slot]);
    const Containers::CNamedAttributes none;
    result = handler.GetModelFactory().BeginModel(none, check);
    if (mContent) {
      std::unique_ptr<IParsedTemplateInstance> instance(mContent->Instantiate(&attributes, &parser));
      if (instance)
        instance->Play();
    }
    // During a resize the container lays out once, at its end: the item
    // leaves the container's switch as it finds it.
    if (Layout::IGroupLayoutCell* container = mStates[slot].layout)
      handler.SetLayOutOnOpen(container->IsLayoutEnabled());
    result = handler.ExecutePostOpenCommands() && result;
    item->GetSkinUI().SetOpened();
    if (slot + 1 < mStates.size())
      mStates[slot + 1] = handler.MakeContextSnapshot();
    cells = handler.GetBaseLevelCells();
    const bool errors = log.GetMessagesCount(Core::IMessageLog::kError) > 0;
    const bool warnings = log.GetMessagesCount(Core::IMessageLog::kWarning) > 0;
    // The user sees what went wrong in an item (warnings too for the check
    // item); the skin's own log does not.
    if (errors || (check && warnings))
      log.ShowLoadingSummary(nullptr, check, false, nullptr);
    result = result && !errors;
    handler.ResetContext();
    parser.ClearElementHandlers();
  }
  item->SetPlaced(mStates[slot].layout, std::move(cells), added.Take(), parentModel.GetAddedSince(mark));
  mItems[slot] = item;
  return result;
}

void CSkinUICollectionItemFactory::DestroyItem(int index) {
  if (!InRange(index))
    return;
  delete mItems[static_cast<std::size_t>(index)];
  mItems[static_cast<std::size_t>(index)] = nullptr;
}

ISkinCollectionItem* CSkinUICollectionItemFactory::GetItem(int index) {
  return InRange(index) ? mItems[static_cast<std::size_t>(index)] : nullptr;
}

} // namespace Wicker::AppEngine
