// COLLECTION and FOREACH over a recording item factory: item naming, growth
// and shrinking at the end, the events around them, compiling, the FOREACH
// sources and the bounds of the count.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SkinModelTestObjects.h"
#include "Wicker/AppEngine/CForEachSkinCollection.h"
#include "Wicker/AppEngine/CSkinCollection.h"
#include "Wicker/AppEngine/SkinLimits.h"
#include "Wicker/AppEngine/TConnectCommand.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

using TLog = std::vector<std::string>;

/// Items and a factory writing what happens to one shared log, each entry
/// prefixed with the factory's name.
class CRecordingItem : public ISkinCollectionItem {
public:
  CRecordingItem(TLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  void Disconnect() override { mLog.push_back(mName + " disconnect"); }

private:
  // Held by reference, so the log must outlive every item: an item still writes here when it is
  // disconnected, which can be as late as the end of its collection.
  TLog& mLog;
  std::string mName;
};

class CRecordingFactory : public ISkinCollectionItemFactory {
public:
  CRecordingFactory(TLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  int GetCount() const override { return static_cast<int>(mItems.size()); }
  void BeginResize(int delta) override { mLog.push_back(mName + " begin " + std::to_string(delta)); }
  // Both creation calls go through Add and differ only in the word logged, which lets a test tell
  // a real item ("create") from a compile placeholder ("check").
  bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override {
    return Add("create", index, attributes);
  }
  bool CreateCheckItem(int index, const Containers::IConstNamedAttributes& attributes) override {
    return Add("check", index, attributes);
  }
  // The call is logged before the index is checked, so an index already gone still leaves its
  // entry. With five items, destroying 2 cuts the list to two; the calls for 3 and 4 then find
  // nothing and only log.
  void DestroyItem(int index) override {
    mLog.push_back(mName + " destroy " + std::to_string(index));
    // Items go from the end: destroying one drops those after it.
    if (index >= 0 && index < GetCount())
      mItems.resize(static_cast<std::size_t>(index));
  }
  // Gives null outside the current range. The item stays owned by the factory and dies with
  // DestroyItem.
  ISkinCollectionItem* GetItem(int index) override {
    return index >= 0 && index < GetCount() ? mItems[static_cast<std::size_t>(index)].get() : nullptr;
  }
  void EndResize(int delta) override { mLog.push_back(mName + " end " + std::to_string(delta)); }

  // One map per item ever made, in order of creation. Destroying items does not shorten it, so
  // back() is the item made last, not the last one alive.
  std::vector<std::map<std::string, std::string>> attributes;
  // Highest index ever asked for, -1 before the first. It is not lowered when items go.
  int largestIndex = -1;

private:
  // Copies the attribute values into strings, because the given set need not live past the call. A
  // name whose value is null gets no key, so a test reading it sees an empty string. The item is
  // appended whatever its index, so GetItem(index) finds the right one only if items are created
  // in ascending order without gaps.
  bool Add(const char* what, int index, const Containers::IConstNamedAttributes& given) {
    mLog.push_back(mName + " " + what + " " + std::to_string(index));
    std::map<std::string, std::string> copy;
    for (const char* name : {"item_id", "item_index", "_id", "_index", "voices_item_id", "pads_item_id"})
      if (const char* value = given.GetValue(name))
        copy[name] = value;
    attributes.push_back(copy);
    largestIndex = index > largestIndex ? index : largestIndex;
    // The item's name joins the factory's name and the index, so item 2 of factory "c" later logs
    // "c 2 disconnect".
    mItems.push_back(std::make_unique<CRecordingItem>(mLog, mName + " " + std::to_string(index)));
    return true;
  }
  TLog& mLog;
  std::string mName;
  std::vector<std::unique_ptr<CRecordingItem>> mItems;
};

// A collection with its recording factory. The log is declared first for two reasons: the factory
// takes a reference to it during construction, and it must be destroyed after the collection,
// whose end still writes to it.
struct SCollection {
  TLog log;
  // Kept only to look inside the factory; the tests hand it to the collection and never delete it.
  CRecordingFactory* factory;
  CSkinCollection collection;
  // Passing a shared log puts several collections into one sequence, so the order between them can
  // be compared. The own log then stays empty, and the shared one has to be declared before this
  // object.
  explicit SCollection(const char* id, TLog* shared = nullptr, const char* name = "c")
      : factory(new CRecordingFactory(shared != nullptr ? *shared : log, name)), collection(id) {
    collection.SetItemFactory(factory);
  }
};

/// Records the count-changing argument into the same log.
class CChangingRecorder : public Core::TIArgCommand<int> {
public:
  explicit CChangingRecorder(TLog& log) : mLog(log) {}
  // Logs the count to come, not the difference: growing from 2 to 5 gives "changing 5" while the
  // factory is told 3.
  void Execute(int count) override { mLog.push_back("changing " + std::to_string(count)); }

private:
  TLog& mLog;
};

TEST(CSkinCollection, GrowsAndShrinksAtTheEnd) {
  SCollection c("voices");
  CChangingRecorder changing(c.log);
  CCounter changed;
  c.collection.GetCountChangingEvent()->AddListener(&changing);
  c.collection.GetChangedEvent()->AddListener(&changed);
  c.collection.SetCount(2);
  // Drops the entries of the first growth, so that what follows shows the repeated call alone.
  c.log.clear();
  // Asking for the current count is no change: neither event is raised and the factory is not
  // called.
  c.collection.SetCount(2);
  EXPECT_TRUE(c.log.empty());
  EXPECT_EQ(changed.count, 1);

  c.collection.SetCount(5);
  // The listener hears of the change before the factory does, and only the missing indices 2 to 4
  // are created.
  EXPECT_EQ(c.log, TLog({"changing 5", "c begin 3", "c create 2", "c create 3", "c create 4", "c end 3"}));
  c.log.clear();
  c.collection.SetCount(2);
  // All leaving items are disconnected before the first is destroyed. The order matters with this
  // factory, since "destroy 2" also drops items 3 and 4, and they could no longer be reached to be
  // disconnected.
  EXPECT_EQ(c.log, TLog({"changing 2", "c begin -3", "c 2 disconnect", "c 3 disconnect", "c 4 disconnect",
                         "c destroy 2", "c destroy 3", "c destroy 4", "c end -3"}));
  // Three real changes, 0 to 2, 2 to 5 and 5 to 2; the repeated 2 adds none.
  EXPECT_EQ(changed.count, 3);
  // The listeners are declared after the collection and so are destroyed before it; they are taken
  // off while both sides still exist.
  c.collection.GetCountChangingEvent()->RemoveListener(&changing);
  c.collection.GetChangedEvent()->RemoveListener(&changed);
}

TEST(CSkinCollection, ItemsAreNamedByIdAndIndex) {
  SCollection c("voices");
  c.collection.SetCount(3);
  ASSERT_EQ(c.factory->attributes.size(), 3u);
  // Indices count from zero, so the third item carries 2 in both its id and its index.
  EXPECT_EQ(c.factory->attributes[2]["item_id"], "voices[2]");
  EXPECT_EQ(c.factory->attributes[2]["item_index"], "2");

  SCollection unnamed("pads");
  // Has to come before SetCount, because the attributes are handed over when an item is created.
  unnamed.collection.SetItemName("");
  unnamed.collection.SetCount(1);
  EXPECT_EQ(unnamed.factory->attributes[0]["_id"], "pads[0]");
  EXPECT_EQ(unnamed.factory->attributes[0]["_index"], "0");
}

TEST(CSkinCollection, CountsFromOutsideStayWithinBounds) {
  struct SCase {
    int asked;
    int count;
  };
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so a
  // minus sign before it would act on another type.
  for (const SCase& c : {SCase{-3, 0}, SCase{1000000000, kMaxCollectionCount}, SCase{-2147483647 - 1, 0}}) {
    SCollection s("voices");
    s.collection.SetCount(c.asked);
    EXPECT_EQ(s.collection.GetCount(), c.count) << c.asked;
    // Comparing the factory's own count shows that the bound limits the items really made, not
    // just the number reported.
    EXPECT_EQ(s.factory->GetCount(), c.count);
    // For the negative requests nothing is created and this stays at -1.
    EXPECT_LT(s.factory->largestIndex, kMaxCollectionCount);
  }
}

TEST(CSkinCollection, CountChangesWaitForTheFactory) {
  TLog log; // outlives the collection, whose end is logged
  CSkinCollection collection("voices");
  // Without a factory the count is only remembered; the two items are made when the factory
  // arrives.
  collection.SetCount(2);
  auto* factory = new CRecordingFactory(log, "c");
  collection.SetItemFactory(factory);
  EXPECT_EQ(factory->GetCount(), 2);
}

TEST(CSkinCollection, CompilesOnceWithAPlaceholder) {
  SCollection c("voices");
  c.log.clear();
  EXPECT_TRUE(c.collection.Compile());
  EXPECT_TRUE(c.collection.Compile());
  // The second Compile adds nothing. The placeholder takes index 0 in the factory, although its
  // attributes call it "voices[]" with index -1, so it cannot be mistaken for the first real item.
  EXPECT_EQ(c.log, TLog({"c begin 1", "c check 0", "c end 1"}));
  EXPECT_EQ(c.factory->attributes.back()["item_id"], "voices[]");
  EXPECT_EQ(c.factory->attributes.back()["item_index"], "-1");
  // Disconnecting comes first, as when shrinking; discarding then resizes the factory by -1.
  c.collection.DisconnectPlaceholder();
  c.collection.DiscardPlaceholder();
  EXPECT_EQ(c.factory->GetCount(), 0);
  EXPECT_EQ(c.log.back(), "c end -1");
  // Discarded: the next compile checks again.
  c.log.clear();
  c.collection.Compile();
  // Begin, check and end once more.
  EXPECT_EQ(c.log.size(), 3u);
}

// The FOREACH counterpart of SCollection. It has no log of its own, so the caller's must be
// declared earlier. Every factory made here logs as "f", whatever the collection's id.
struct SForEach {
  CRecordingFactory* factory;
  CForEachSkinCollection forEach;
  SForEach(TLog& log, const char* id) : factory(new CRecordingFactory(log, "f")), forEach(id) {
    forEach.SetItemFactory(factory);
  }
};

TEST(CForEachSkinCollection, HasTheLeastCountOfItsSources) {
  TLog log;
  SCollection voices("voices", &log, "v");
  SCollection pads("pads", &log, "p");
  voices.collection.SetCount(3);
  pads.collection.SetCount(5);
  SForEach each(log, "each");
  each.forEach.AddSource("voices", voices.collection);
  each.forEach.AddSource("pads", pads.collection);
  // The smaller of 3 and 5. Voices alone already gives 3 and adding pads leaves that unchanged, so
  // the early records are checked for the voices name only.
  EXPECT_EQ(each.forEach.GetCount(), 3);
  EXPECT_EQ(each.factory->GetCount(), 3);
  EXPECT_EQ(each.factory->attributes[2]["voices_item_id"], "voices[2]");
  log.clear();
  // Only the source is touched: the FOREACH follows by itself, the least of 4 and 5 now being 4.
  voices.collection.SetCount(4);
  EXPECT_EQ(each.forEach.GetCount(), 4);
  // Searched for rather than compared as a whole, since the voices factory writes its own entries
  // into the same log.
  EXPECT_NE(std::find(log.begin(), log.end(), "f create 3"), log.end());
  // An item made with both sources names both.
  EXPECT_EQ(each.factory->attributes.back()["voices_item_id"], "voices[3]");
  EXPECT_EQ(each.factory->attributes.back()["pads_item_id"], "pads[3]");
}

TEST(CForEachSkinCollection, ItsItemsGoBeforeTheSourcesItems) {
  TLog log;
  SCollection voices("voices", &log, "v");
  voices.collection.SetCount(2);
  SForEach each(log, "each");
  each.forEach.AddSource("voices", voices.collection);
  log.clear();
  voices.collection.SetCount(0);
  // The source's count-changing event comes before its resize.
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "f 0 disconnect");
  EXPECT_EQ(log[1], "f 1 disconnect");
  // The FOREACH only disconnects its items ahead of the source; its own resize is not logged
  // between the two. Its items may refer to the source's items, so they must let go while those
  // still exist.
  EXPECT_EQ(log[2], "v begin -2");
  EXPECT_EQ(log[3], "v 0 disconnect");
  EXPECT_EQ(each.forEach.GetCount(), 0);
  EXPECT_EQ(each.factory->GetCount(), 0);
}

TEST(CForEachSkinCollection, CompilesItsSourcesFirst) {
  TLog log;
  SCollection voices("voices", &log, "v");
  SForEach each(log, "each");
  each.forEach.AddSource("voices", voices.collection);
  log.clear();
  EXPECT_TRUE(each.forEach.Compile());
  // The source's placeholder is made first, and the FOREACH's check item is then named after it,
  // as "voices[]".
  EXPECT_EQ(log, TLog({"v begin 1", "v check 0", "v end 1", "f begin 1", "f check 0", "f end 1"}));
  EXPECT_EQ(each.factory->attributes.back()["voices_item_id"], "voices[]");
  log.clear();
  EXPECT_TRUE(each.forEach.Compile());
  // A compiled FOREACH does not send its sources through another check either.
  EXPECT_TRUE(log.empty());
}

TEST(CForEachSkinCollection, ACycleEndsAtNoItems) {
  TLog log;
  SForEach a(log, "a");
  SForEach b(log, "b");
  // Each one's count now depends on the other's. Both start at 0, and the calls below must return
  // instead of following the circle without end.
  a.forEach.AddSource("b", b.forEach);
  b.forEach.AddSource("a", a.forEach);
  EXPECT_EQ(a.forEach.GetCount(), 0);
  EXPECT_EQ(b.forEach.GetCount(), 0);
  EXPECT_TRUE(a.forEach.Compile());
  // Each refers to the other and b is destroyed first, so both let go before either ends.
  a.forEach.Disconnect();
  b.forEach.Disconnect();
}

TEST(CForEachSkinCollection, SourcesResolveThroughTheModelsTypedLookup) {
  TLog log;
  CRecordingLog messages;
  CSkinModel model(nullptr, nullptr, nullptr, &messages);
  auto* voices = new CSkinCollection("voices");
  voices->SetItemFactory(new CRecordingFactory(log, "v"));
  voices->SetCount(2);
  ASSERT_TRUE(model.AddCollection("voices", static_cast<DataModel::ICollection*>(voices), nullptr, true));
  model.AddParam("gain", MakeParam("Gain", 0, 1, 0), nullptr, true);
  auto* each = new CForEachSkinCollection("each");
  each->SetItemFactory(new CRecordingFactory(log, "f"));
  // The finder writes to the model's log, which is how failed lookups reach the messages checked
  // below.
  CObjectFinder finder(&model.GetObjects(), model.GetObjects().GetMessageLog());
  using TCommand = TConnectByRefWithIdCommand<CForEachSkinCollection, DataModel::IConstCollection>;
  CLinkQueue queue;
  for (const char* id : {"voices", "gain", "nothing"})
    queue.Add(new TCommand(&finder, each, &CForEachSkinCollection::AddSource, id, nullptr));
  // One failed lookup makes the whole run answer false, yet the remaining commands still run: of
  // three ids only "voices" becomes a source, and its count of 2 carries over.
  EXPECT_FALSE(queue.RunAll(nullptr));
  EXPECT_EQ(each->GetSourceCount(), 1);
  EXPECT_EQ(each->GetCount(), 2);
  ASSERT_EQ(messages.entries.size(), 2u);
  // An object of the wrong kind and an id that does not exist give different messages.
  EXPECT_EQ(messages.entries[0].text, "gain: Unknown read only collection identifier (wrong object type).");
  EXPECT_EQ(messages.entries[1].text, "nothing: Unknown identifier (object does not exist).");
  // Disconnected before the model destroys the source.
  each->Disconnect();
  // Never added to the model, so the test deletes it.
  delete each;
}

TEST(CSkinCollection, ItsCountTravelsWithTheModelState) {
  // Gives both models the same structure; the state carries the count, while the collection itself
  // has to be there already under the same id.
  auto build = [](CSkinModel& model, TLog& log) {
    auto* voices = new CSkinCollection("voices");
    voices->SetItemFactory(new CRecordingFactory(log, "v"));
    model.AddCollection("voices", static_cast<DataModel::ICollection*>(voices), nullptr, true);
    model.AddPersistentObject("voices", nullptr, true);
    return voices;
  };
  // Declared before both models, whose collections write to it until they are destroyed.
  TLog log;
  CSkinModel source(nullptr, nullptr, nullptr, nullptr);
  CCounter stateChanged;
  source.GetStateChangedEvent()->AddListener(&stateChanged);
  build(source, log)->SetCount(3);
  // Going from 0 to 3 counts as one change of state, not one per item.
  EXPECT_EQ(stateChanged.count, 1);
  source.GetStateChangedEvent()->RemoveListener(&stateChanged);
  Serialization::CXmlDataObject xml("Preset");
  ASSERT_TRUE(source.Serialize(&xml));

  CSkinModel target(nullptr, nullptr, nullptr, nullptr);
  // No count is set here, so the 3 found below can only come from the XML.
  CSkinCollection* restored = build(target, log);
  EXPECT_TRUE(target.DeSerialize(&xml));
  EXPECT_EQ(restored->GetCount(), 3);
}

} // namespace
