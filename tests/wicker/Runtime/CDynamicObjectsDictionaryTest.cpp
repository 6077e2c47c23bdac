#include "Wicker/Containers/TConstValueIteratorMux.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Wicker::Runtime {
namespace {

using Entry = IConstDynamicObjectsDictionary::Entry;

struct CCounted : CDynamicObject {
  explicit CCounted(int& deaths) : mDeaths(deaths) {}
  ~CCounted() override { ++mDeaths; }
  int& mDeaths;
};

struct CEntryLog : Core::TIArgCommand<Entry> {
  void Execute(Entry entry) override { ids.push_back(entry.id); }
  std::vector<std::string> ids;
};

std::set<std::string> Ids(Containers::IConstValueIterator<const char*>* iterator) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(iterator);
  std::set<std::string> ids;
  for (owned->First(); !owned->IsEnd(); owned->Next())
    ids.insert(owned->GetValue());
  return ids;
}

TEST(CDynamicObjectsDictionary, DuplicateIdRefusedAndOwnedObjectDeleted) {
  int deaths = 0;
  CDynamicObjectsDictionary dictionary;
  CEntryLog added;
  dictionary.GetObjectAddedEvent().AddListener(&added);
  auto* first = new CCounted(deaths);
  EXPECT_TRUE(dictionary.AddObject("gain", first, 1));
  EXPECT_FALSE(dictionary.AddObject("gain", new CCounted(deaths), 1));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(dictionary.FindObject("gain"), first);
  EXPECT_EQ(added.ids, std::vector<std::string>{"gain"});
  EXPECT_TRUE(dictionary.AddObject("", new CCounted(deaths), 1)) << "the empty id is a key";
  EXPECT_EQ(dictionary.FindObject(nullptr), nullptr);
  EXPECT_EQ(dictionary.FindObject("GAIN"), nullptr);
}

TEST(CDynamicObjectsDictionary, DetachKeepsRemoveDeletes) {
  int deaths = 0;
  CDynamicObjectsDictionary dictionary;
  CEntryLog removed;
  dictionary.GetObjectRemovedEvent().AddListener(&removed);
  auto* object = new CCounted(deaths);
  dictionary.AddObject("a", object, 1);
  int ownership = -1;
  EXPECT_EQ(dictionary.DetachObject("a", ownership), object);
  EXPECT_EQ(ownership, 1);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(dictionary.FindObject("a"), nullptr);
  EXPECT_EQ(dictionary.DetachObject("a", ownership), nullptr);
  dictionary.AddObject("a", object, 1);
  dictionary.RemoveObject("a");
  EXPECT_EQ(deaths, 1);
  dictionary.RemoveObject(nullptr);
  dictionary.RemoveObject("absent");
  EXPECT_EQ(removed.ids.size(), 2u);
}

TEST(CDynamicObjectsDictionary, ClearAnnouncesEveryEntry) {
  int deaths = 0;
  CEntryLog removed;
  {
    CDynamicObjectsDictionary dictionary;
    dictionary.GetObjectRemovedEvent().AddListener(&removed);
    CCounted notOwned(deaths);
    for (const char* id : {"x", "y", "z"})
      dictionary.AddObject(id, new CCounted(deaths), 1);
    dictionary.AddObject("kept", &notOwned, 0);
    EXPECT_EQ(Ids(dictionary.CreateIdIterator()), (std::set<std::string>{"x", "y", "z", "kept"}));
    dictionary.RemoveObject("kept");
    dictionary.Clear();
    EXPECT_EQ(removed.ids.size(), 4u);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(dictionary.GetCount(), 0);
    dictionary.AddObject("late", new CCounted(deaths), 1);
  }
  EXPECT_EQ(removed.ids.size(), 5u) << "destruction clears with announcements";
  EXPECT_EQ(deaths, 5);
}

TEST(CDynamicObjectsDictionary, ListenerRemovingDuringClearIsSafe) {
  int deaths = 0;
  CDynamicObjectsDictionary dictionary;
  struct CRemover : Core::TIArgCommand<Entry> {
    CDynamicObjectsDictionary* dictionary = nullptr;
    void Execute(Entry) override {
      dictionary->RemoveObject("a");
      dictionary->RemoveObject("b");
    }
  } remover;
  remover.dictionary = &dictionary;
  dictionary.AddObject("a", new CCounted(deaths), 1);
  dictionary.AddObject("b", new CCounted(deaths), 1);
  dictionary.GetObjectRemovedEvent().AddListener(&remover);
  dictionary.Clear();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(dictionary.GetCount(), 0);
}

TEST(TConstValueIteratorMux, JoinsTwoSources) {
  CDynamicObjectsDictionary empty, some, more;
  some.AddObject("s1", new CDynamicObject(), 1);
  more.AddObject("m1", new CDynamicObject(), 1);
  more.AddObject("m2", new CDynamicObject(), 1);
  EXPECT_EQ(Ids(new Containers::TConstValueIteratorMux<const char*>(empty.CreateIdIterator(), more.CreateIdIterator())),
            (std::set<std::string>{"m1", "m2"}));
  EXPECT_EQ(Ids(new Containers::TConstValueIteratorMux<const char*>(some.CreateIdIterator(), more.CreateIdIterator())),
            (std::set<std::string>{"s1", "m1", "m2"}));
  EXPECT_EQ(Ids(new Containers::TConstValueIteratorMux<const char*>(some.CreateIdIterator(), nullptr)),
            (std::set<std::string>{"s1"}));
  Containers::TConstValueIteratorMux<const char*> mux(some.CreateIdIterator(), more.CreateIdIterator());
  mux.SetEnd();
  EXPECT_TRUE(mux.IsEnd());
  mux.Next();
  EXPECT_TRUE(mux.IsEnd());
  int objects = 0;
  std::unique_ptr<Containers::IIterator<IDynamicObject>> it(more.CreateIterator());
  for (it->First(); !it->IsEnd(); it->Next())
    objects += it->GetValue() != nullptr ? 1 : 0;
  EXPECT_EQ(objects, 2);
}

} // namespace
} // namespace Wicker::Runtime
