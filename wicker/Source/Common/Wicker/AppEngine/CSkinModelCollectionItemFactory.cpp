#include "Wicker/AppEngine/CSkinModelCollectionItemFactory.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Wicker/AppEngine/CSkinModelFactory.h"
#include "Wicker/AppEngine/CSkinParserPublicState.h"
#include "Wicker/AppEngine/SkinItemBounds.h"
#include "Wicker/PluginGUI/SkinModelMirroring.h"
#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/CoreUtilities/CMemMessageLog.h"

namespace Wicker::AppEngine {

namespace {
// Live items per top-level model; the models' thread only.
std::unordered_map<const ISkinModel*, int>& LiveCounts() {
  static std::unordered_map<const ISkinModel*, int> counts;
  return counts;
}

} // namespace

CAddedIdsRecorder::CAddedIdsRecorder(IAppObjectsDictionary& dictionary) : mDictionary(dictionary) {
  mDictionary.GetObjectAddedEvent().AddListener(this);
}

CAddedIdsRecorder::~CAddedIdsRecorder() {
  mDictionary.GetObjectAddedEvent().RemoveListener(this);
}

void CAddedIdsRecorder::Execute(Runtime::IDynamicObjectsDictionary::Entry entry) {
  if (entry.id != nullptr)
    mIds.emplace_back(entry.id);
}

CSkinModelCollectionItem::CSkinModelCollectionItem(ISkinModel& parent)
    : mParent(parent),
      mModel(parent.GetTimerProvider(), parent.GetThreadInvoker(), parent.GetValueSerializerFactory(), nullptr) {
  CSkinModelCollectionItemFactory::CountLiveItem(mParent, 1);
}

CSkinModelCollectionItem::~CSkinModelCollectionItem() {
  Disconnect();
  CSkinModelCollectionItemFactory::CountLiveItem(mParent, -1);
}

void CSkinModelCollectionItem::Disconnect() {
  // Ids first: the parent must not keep an object the item's model owns
  // (the item's model has no name: its ids are the parent's).
  RemoveMirroredObjects(mParent, mModel);
  for (const std::string& id : mPublished)
    mParent.RemoveObject(id.c_str());
  mPublished.clear();
  // The item's own connections go before the parent destroys its objects.
  mModel.DisconnectAll();
  mParent.DropAdditions(mAdditions);
  mAdditions = {};
  mModel.Clear();
}

CSkinModelCollectionItemFactory::CSkinModelCollectionItemFactory(ISkinModel& parent, IParsedTemplate* content,
                                                                 CSkinParser::CPublicState& state)
    : mParent(parent), mContent(content), mStateFlags(state.GetFlags()) {
  state.Serialize(&mState);
}

CSkinModelCollectionItemFactory::~CSkinModelCollectionItemFactory() {
  // The collection destroyed the items before; any left go now.
  for (auto item = mItems.rbegin(); item != mItems.rend(); ++item)
    delete *item;
}

void CSkinModelCollectionItemFactory::BeginResize(int delta) {
  // The items about to go let go newest first: each one's entries in the
  // parent's model then lie at the end of its lists, where taking them out
  // is quick. The collection's own disconnects that follow find nothing.
  if (delta < 0)
    for (std::size_t i = mItems.size(), left = static_cast<std::size_t>(-static_cast<long long>(delta));
         i > 0 && left > 0; --i, --left)
      if (mItems[i - 1] != nullptr)
        mItems[i - 1]->Disconnect();
  if (delta > 0)
    mItems.resize(mItems.size() + static_cast<std::size_t>(delta), nullptr);
}

void CSkinModelCollectionItemFactory::EndResize(int delta) {
  if (delta >= 0)
    return;
  const std::size_t drop = static_cast<std::size_t>(-static_cast<long long>(delta));
  if (drop > mItems.size())
    return;
  // Newest first: quick to take out of the parent's lists.
  for (std::size_t i = mItems.size(); i > mItems.size() - drop; --i)
    delete mItems[i - 1];
  mItems.resize(mItems.size() - drop);
}

bool CSkinModelCollectionItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
  return Create(index, attributes, false);
}

bool CSkinModelCollectionItemFactory::CreateCheckItem(int index, const Containers::IConstNamedAttributes& attributes) {
  return Create(index, attributes, true);
}

bool CSkinModelCollectionItemFactory::Create(int index, const Containers::IConstNamedAttributes& attributes,
                                             bool check) {
  if (!InRange(index))
    return false;
  DestroyItem(index);
  if (LiveItems(mParent) >= SkinItemBounds::Live())
    return false;
  auto* item = new CSkinModelCollectionItem(mParent);
  // What the build adds to the parent is the item's: its disconnection
  // takes exactly those ids away again.
  CAddedIdsRecorder added(mParent.GetObjects());
  const SModelListsMark mark = mParent.MarkLists();
  bool result = true;
  {
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CSkinParser::CPublicState state(parser, mStateFlags);
    state.DeSerialize(&mState);
    CSkinModelFactory factory(&log, &parser, &item->GetModel(), &mParent);
    const Containers::CNamedAttributes none;
    result = factory.BeginModel(none, check);
    if (mContent) {
      std::unique_ptr<IParsedTemplateInstance> instance(mContent->Instantiate(&attributes, &parser));
      if (instance)
        instance->Play();
    }
    result = factory.BuildModel() && result;
    // The item's messages end with its private log: an item with errors
    // only answers false (the check item's answer fails the build).
    result = result && log.GetMessagesCount(Core::IMessageLog::kError) == 0;
    // The parser keeps handlers of the factory: both go together here.
    parser.ClearElementHandlers();
  }
  item->SetPublished(added.Take(), mParent.GetAddedSince(mark));
  mItems[static_cast<std::size_t>(index)] = item;
  return result;
}

void CSkinModelCollectionItemFactory::DestroyItem(int index) {
  if (!InRange(index))
    return;
  delete mItems[static_cast<std::size_t>(index)];
  mItems[static_cast<std::size_t>(index)] = nullptr;
}

ISkinCollectionItem* CSkinModelCollectionItemFactory::GetItem(int index) {
  return InRange(index) ? mItems[static_cast<std::size_t>(index)] : nullptr;
}

void CSkinModelCollectionItemFactory::CountLiveItem(const ISkinModel& topLevel, int delta) {
  auto& counts = LiveCounts();
  const int now = (counts[&topLevel] += delta);
  if (now <= 0)
    counts.erase(&topLevel);
}

int CSkinModelCollectionItemFactory::LiveItems(const ISkinModel& topLevel) {
  auto it = LiveCounts().find(&topLevel);
  return it == LiveCounts().end() ? 0 : it->second;
}

} // namespace Wicker::AppEngine
