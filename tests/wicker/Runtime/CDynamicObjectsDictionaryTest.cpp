/*
 * Exercises a dictionary from text ids to dynamic objects: adding, finding, detaching, removing,
 * clearing and walking it, and looking up an interface of the object under an id. Objects go in
 * with an ownership flag, and destructor counters show which of them the dictionary deletes.
 * Listeners on the added and removed events log or even change the dictionary while it announces.
 * A long pseudo-random run compares the dictionary with a standard map, and the last test joins id
 * iterators of several dictionaries into one.
 */
#include "Wicker/Containers/TConstValueIteratorMux.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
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

// Copies the id into a string during the call, so the log does not depend on how long the entry's
// text lives.
struct CEntryLog : Core::TIArgCommand<Entry> {
  void Execute(Entry entry) override { ids.push_back(entry.id); }
  std::vector<std::string> ids;
};

// Takes over the iterator and deletes it on return. The result is a set because the tests rely on
// no particular order of ids.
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
  // The refused object is deleted inside the call, and no added event goes out for it, as the log
  // with one "gain" shows below.
  EXPECT_FALSE(dictionary.AddObject("gain", new CCounted(deaths), 1));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(dictionary.FindObject("gain"), first);
  EXPECT_EQ(added.ids, std::vector<std::string>{"gain"});
  EXPECT_TRUE(dictionary.AddObject("", new CCounted(deaths), 1)) << "the empty id is a key";
  // Null is not the same as the empty id: it finds nothing even though an object is stored under
  // "".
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
  // Detaching hands the object back alive and reports the flag it was added with, so the caller
  // now decides about its deletion.
  EXPECT_EQ(dictionary.DetachObject("a", ownership), object);
  EXPECT_EQ(ownership, 1);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(dictionary.FindObject("a"), nullptr);
  EXPECT_EQ(dictionary.DetachObject("a", ownership), nullptr);
  // The detached object goes back in with ownership, which lets the following removal delete it.
  dictionary.AddObject("a", object, 1);
  dictionary.RemoveObject("a");
  EXPECT_EQ(deaths, 1);
  dictionary.RemoveObject(nullptr);
  dictionary.RemoveObject("absent");
  // One event comes from the detach and one from the removal. The failed second detach and the
  // removals of null and an absent id announce nothing.
  EXPECT_EQ(removed.ids.size(), 2u);
}

TEST(CDynamicObjectsDictionary, ClearAnnouncesEveryEntry) {
  int deaths = 0;
  // The log lives outside the scope because the dictionary's destructor still sends events to it.
  CEntryLog removed;
  {
    CDynamicObjectsDictionary dictionary;
    dictionary.GetObjectRemovedEvent().AddListener(&removed);
    // Being declared after the dictionary, this object dies before it, so its entry has to be
    // removed earlier.
    CCounted notOwned(deaths);
    for (const char* id : {"x", "y", "z"})
      dictionary.AddObject(id, new CCounted(deaths), 1);
    dictionary.AddObject("kept", &notOwned, 0);
    EXPECT_EQ(Ids(dictionary.CreateIdIterator()), (std::set<std::string>{"x", "y", "z", "kept"}));
    dictionary.RemoveObject("kept");
    dictionary.Clear();
    // "kept" gives one event and the clear gives three. Removing "kept" deletes nothing, so the
    // death count is 3 and not 4.
    EXPECT_EQ(removed.ids.size(), 4u);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(dictionary.GetCount(), 0);
    dictionary.AddObject("late", new CCounted(deaths), 1);
  }
  EXPECT_EQ(removed.ids.size(), 5u) << "destruction clears with announcements";
  // Three deaths from the clear, one for "late", and one when the local object itself leaves the
  // scope.
  EXPECT_EQ(deaths, 5);
}

TEST(CDynamicObjectsDictionary, ListenerRemovingDuringClearIsSafe) {
  int deaths = 0;
  CDynamicObjectsDictionary dictionary;
  // Reenters the dictionary from inside an announcement and asks for both ids, whichever entry is
  // being removed at that moment. Each object must still be deleted exactly once, giving 2.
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

// Lookups agree with a plain map through a long run of adds, removals,
// detaches and clears over ids of every length around the word size (the
// lookup index grows, and removals shift runs of its slots back).
TEST(CDynamicObjectsDictionary, LookupsAgreeWithAMapThroughAddsAndRemovals) {
  // The fixed ids include lengths 0, 7, 8 and 9, and pairs where one is the start of the other,
  // such as "gain" and "gain2".
  std::vector<std::string> universe{"", "a", "ab", "gain", "gain2", "1234567", "12345678", "123456789"};
  for (int i = 0; i < 300; ++i)
    universe.push_back((i % 3 == 0 ? "knob" : i % 3 == 1 ? "param.value_changed." : "x") + std::to_string(i));
  int deaths = 0;
  CDynamicObjectsDictionary dictionary;
  std::map<std::string, IDynamicObject*> reference;
  // A fixed seed, with plain remainders in place of a library distribution, repeats the same
  // sequence of steps on each run.
  std::mt19937 random(7);
  for (int step = 0; step < 6000; ++step) {
    const std::string& id = universe[random() % universe.size()];
    // Values 0 to 5 add and 6 to 8 remove, so the dictionary tends to fill. A 9 detaches, except
    // on steps such as 999 or 1999, where it clears.
    const unsigned action = random() % 10;
    if (action < 6) {
      auto* object = new CCounted(deaths);
      const bool added = dictionary.AddObject(id.c_str(), object, 1);
      EXPECT_EQ(added, reference.count(id) == 0) << id;
      // A refused object is already deleted, so its pointer may enter the map only after a
      // successful add.
      if (added)
        reference[id] = object;
    } else if (action < 9) {
      dictionary.RemoveObject(id.c_str());
      reference.erase(id);
    } else if (step % 1000 == 999) {
      dictionary.Clear();
      reference.clear();
    } else {
      int ownership = -1;
      // Everything here was added with ownership, so after the detach the unique_ptr has to delete
      // the object.
      std::unique_ptr<IDynamicObject> detached(dictionary.DetachObject(id.c_str(), ownership));
      // The count is tested first because operator[] on the map would insert a null entry for an
      // absent id.
      EXPECT_EQ(detached.get(), reference.count(id) != 0 ? reference[id] : nullptr) << id;
      reference.erase(id);
    }
    // Checking all 308 ids on each step would be slow, so it happens every 50 steps and on each of
    // the last 99.
    if (step % 50 == 0 || step > 5900)
      for (const std::string& each : universe) {
        const auto it = reference.find(each);
        ASSERT_EQ(dictionary.FindObject(each.c_str()), it == reference.end() ? nullptr : it->second)
            << "step " << step << " id '" << each << "'";
      }
  }
  EXPECT_EQ(dictionary.GetCount(), static_cast<int>(reference.size()));
}

TEST(CDynamicObjectsDictionary, TypedLookupsFollowTheObjectUnderAnId) {
  using Math::IFunction;
  const char* faceId = TTypeInfo<IFunction>::GetId();
  const std::uint64_t faceHash = TTypeInfo<IFunction>::GetIdHash();
  Math::CConstantFunction first(1);
  Math::CConstantFunction second(2);
  CDynamicObjectsDictionary dictionary;
  auto* object = new CDynamicObject;
  dictionary.AddObject("f", object, 1);
  IDynamicObject* found = nullptr;
  // The two results are separate: the return value is null for the missing interface, while the
  // out parameter still receives the object.
  EXPECT_EQ(dictionary.FindObjectInterface("f", faceId, faceHash, &found), nullptr) << "not offered yet";
  EXPECT_EQ(found, object);
  object->AddInterfaceOf<IFunction>(&first, false);
  EXPECT_EQ(dictionary.FindObjectInterface("f", faceId, faceHash, &found), static_cast<IFunction*>(&first))
      << "an interface added after a failed lookup";
  // The same question is put again so that an answer kept from the first call is checked as well.
  EXPECT_EQ(dictionary.FindObjectInterface("f", faceId, faceHash, &found), static_cast<IFunction*>(&first));
  const std::string copy = faceId; // the same id at another address
  EXPECT_EQ(dictionary.FindObjectInterface("f", copy.c_str(), faceHash, &found), static_cast<IFunction*>(&first));
  EXPECT_EQ(dictionary.FindObjectInterface("f", "{other}", Core::HashText("{other}"), &found), nullptr);
  // This deletes the object but not its target, which was added without ownership.
  dictionary.RemoveObject("f");
  EXPECT_EQ(dictionary.FindObjectInterface("f", faceId, faceHash, &found), nullptr);
  // The out parameter held the deleted object until now, so a failed lookup must overwrite it with
  // null.
  EXPECT_EQ(found, nullptr);
  // The allocator may reuse the address just freed, so an equal object address does not prove that
  // a kept answer is still valid.
  auto* replacement = new CDynamicObject;
  replacement->AddInterfaceOf<IFunction>(&second, false);
  dictionary.AddObject("f", replacement, 1);
  EXPECT_EQ(dictionary.FindObjectInterface("f", faceId, faceHash, &found), static_cast<IFunction*>(&second))
      << "the new object's interface, not the one kept for the old";
  EXPECT_EQ(found, replacement);
  EXPECT_EQ(dictionary.FindObjectInterface(nullptr, faceId, faceHash, &found), nullptr);
}

TEST(TConstValueIteratorMux, JoinsTwoSources) {
  CDynamicObjectsDictionary empty, some, more;
  some.AddObject("s1", new CDynamicObject(), 1);
  more.AddObject("m1", new CDynamicObject(), 1);
  more.AddObject("m2", new CDynamicObject(), 1);
  // An empty first source must be passed over at the start, or the walk would end before reaching
  // "m1".
  EXPECT_EQ(Ids(new Containers::TConstValueIteratorMux<const char*>(empty.CreateIdIterator(), more.CreateIdIterator())),
            (std::set<std::string>{"m1", "m2"}));
  EXPECT_EQ(Ids(new Containers::TConstValueIteratorMux<const char*>(some.CreateIdIterator(), more.CreateIdIterator())),
            (std::set<std::string>{"s1", "m1", "m2"}));
  // Null is accepted in place of the second source and adds no values.
  EXPECT_EQ(Ids(new Containers::TConstValueIteratorMux<const char*>(some.CreateIdIterator(), nullptr)),
            (std::set<std::string>{"s1"}));
  Containers::TConstValueIteratorMux<const char*> mux(some.CreateIdIterator(), more.CreateIdIterator());
  mux.SetEnd();
  EXPECT_TRUE(mux.IsEnd());
  // Stepping on from the end must not wrap around or start the second source.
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
