// Incremental data objects (values shared with the base, differences) and
// the undo history over them.

#include "Wicker/Serialization/CIncrementalHistoryManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace Wicker::Serialization;

namespace {

/// A target with named ints, one nested group of ints, and a record of what
/// each read received.
struct CTarget : ISerializable {
  std::map<std::string, int> values{{"a", 1}, {"b", 2}};
  std::map<std::string, int> nested{{"x", 10}, {"y", 20}};
  int reads = 0;
  bool lastPartial = false;
  // Refers to the caller's map and does not copy it, so reading the group changes the target's
  // nested values directly.
  struct CGroup : ISerializable {
    std::map<std::string, int>& v;
    explicit CGroup(std::map<std::string, int>& m) : v(m) {}
    bool Serialize(IWriteDataStream* s) const override {
      for (const auto& [k, x] : v)
        s->WriteInt(k.c_str(), x);
      return true;
    }
    bool DeSerialize(IReadDataStream* s) override {
      // Relies on ReadInt leaving the value alone when the name is absent, since a partial stream
      // carries just the changed names.
      for (auto& [k, x] : v)
        s->ReadInt(k.c_str(), x);
      return true;
    }
  };
  bool Serialize(IWriteDataStream* s) const override {
    for (const auto& [k, x] : values)
      s->WriteInt(k.c_str(), x);
    // The group takes a non-const map because it can also read into it; on this path it is only
    // written out, so the cast changes nothing.
    CGroup g(const_cast<std::map<std::string, int>&>(nested));
    return s->WriteObject("group", g);
  }
  bool DeSerialize(IReadDataStream* s) override {
    ++reads;
    // Noted on each read so that a test can tell a difference from a full state.
    lastPartial = s->IsPartial();
    for (auto& [k, x] : values)
      s->ReadInt(k.c_str(), x);
    CGroup g(nested);
    s->ReadObject("group", g);
    return true;
  }
};

struct CCounter : Wicker::Core::ICommand {
  int runs = 0;
  void Execute() override { ++runs; }
};

} // namespace

TEST(CIncrementalMemDataObject, EqualValuesShareTheBaseRecord) {
  CIncrementalMemDataObject base(nullptr, false, nullptr);
  base.WriteInt("n", 5);
  base.WriteFloat("f", 1.5f);
  CIncrementalMemDataObject next(&base, false, nullptr);
  next.WriteInt("n", 5);
  // Writing an equal value twice must not add another owner, or the count below would exceed 3.
  next.WriteInt("n", 5);
  EXPECT_TRUE(next.IsUnchanged());
  EXPECT_EQ(next.FindRecord("n").use_count(), 3); // base, next, and this query
  // 1.5 is exact in both types, so the type alone makes the entry count as changed. Reading it as
  // a float then fails.
  next.WriteDouble("f", 1.5); // a double where the base holds a float
  EXPECT_FALSE(next.IsUnchanged());
  double d = 0;
  EXPECT_TRUE(next.ReadDouble("f", d));
  float f = 0;
  EXPECT_FALSE(next.ReadFloat("f", f));
}

TEST(CIncrementalMemDataObject, UnchangedNestedObjectIsShared) {
  CTarget t;
  CIncrementalMemDataObject base(nullptr, false, nullptr);
  t.Serialize(&base);
  CIncrementalMemDataObject next(&base, false, nullptr);
  t.Serialize(&next);
  EXPECT_TRUE(next.IsUnchanged());
  // Compares the pointers, not the contents: the whole nested record must be the one the base
  // holds.
  EXPECT_EQ(next.FindRecord("group"), base.FindRecord("group"));
}

TEST(CIncrementalMemDataObject, DifferenceOfANestedChangeHoldsOnlyThatValue) {
  CTarget t;
  CIncrementalMemDataObject a(nullptr, false, nullptr);
  t.Serialize(&a);
  // The single change, 20 to 21. The group's "x" and the outer "a" and "b" stay equal and must be
  // missing from the difference.
  t.nested["y"] = 21;
  CIncrementalMemDataObject b(&a, false, nullptr);
  t.Serialize(&b);
  EXPECT_FALSE(b.IsUnchanged());
  CIncrementalMemDataObject d(nullptr, false, nullptr);
  ASSERT_TRUE(CIncrementalMemDataObject::Difference(a, b, d));
  EXPECT_TRUE(d.IsPartial());
  EXPECT_EQ(d.GetEntryCount(), 1u);
  const auto group = d.FindRecord("group");
  ASSERT_NE(group, nullptr);
  ASSERT_NE(group->GetObject(), nullptr);
  EXPECT_TRUE(group->GetObject()->IsPartial());
  EXPECT_EQ(group->GetObject()->GetEntryCount(), 1u);
  EXPECT_TRUE(group->GetObject()->HasEntry("y"));
  CIncrementalMemDataObject unrelated(nullptr, false, nullptr);
  // The second object was built on the first one, not on this one, so no difference can be formed.
  EXPECT_FALSE(CIncrementalMemDataObject::Difference(unrelated, b, d));
}

TEST(CIncrementalMemDataObject, ReadDataIntoReportsTheNeededSize) {
  CIncrementalMemDataObject o(nullptr, false, nullptr);
  const char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  o.WriteData("d", bytes, sizeof bytes);
  char small[4];
  // Goes in as the buffer's capacity, 4, and comes out as the stored size, 10, even though the
  // read fails.
  std::uint64_t size = sizeof small;
  EXPECT_FALSE(o.ReadDataInto("d", small, size));
  EXPECT_EQ(size, 10u);
  std::uint64_t need = 0;
  // A null buffer asks for the size alone and counts as success.
  EXPECT_TRUE(o.ReadDataInto("d", nullptr, need));
  EXPECT_EQ(need, 10u);
}

TEST(CIncrementalHistoryManager, RecordingAfterUndoDropsTheRedoBranch) {
  CTarget t;
  CIncrementalHistoryManager h(&t);
  h.SetDifferenceMode(true);
  CCounter canRedo, canUndo;
  h.GetCanRedoChangedEvent()->AddListener(&canRedo);
  h.GetCanUndoChangedEvent()->AddListener(&canUndo);
  // The first step is the starting state, with nothing before it to return to.
  h.RecordStep(); // A
  EXPECT_FALSE(h.CanUndo());
  t.values["a"] = 100;
  t.nested["x"] = 11;
  h.RecordStep(); // B
  EXPECT_TRUE(h.CanUndo());
  EXPECT_EQ(canUndo.runs, 1);
  h.Undo();
  EXPECT_EQ(t.values["a"], 1);
  EXPECT_EQ(t.nested["x"], 10);
  // "a" and "x" go back to 1 and 10 through a partial stream; the unchanged "b" and "y" are not
  // needed in it.
  EXPECT_TRUE(t.lastPartial); // only the differences were handed over
  EXPECT_TRUE(h.CanRedo());
  EXPECT_EQ(canRedo.runs, 1);
  t.values["b"] = 7;
  h.RecordStep(); // C drops B
  EXPECT_FALSE(h.CanRedo());
  // The event fired once when redo became possible and again now that it no longer is.
  EXPECT_EQ(canRedo.runs, 2);
  // The starting state and C remain.
  EXPECT_EQ(h.GetCount(), 2);
  h.Undo();
  EXPECT_EQ(t.values["b"], 2);
  h.Redo();
  EXPECT_EQ(t.values["b"], 7);
  // Had B survived, redo could have brought back its 100.
  EXPECT_EQ(t.values["a"], 1);
  // The counters are declared after the manager and so die before it, which is why they are
  // unregistered here.
  h.GetCanRedoChangedEvent()->RemoveListener(&canRedo);
  h.GetCanUndoChangedEvent()->RemoveListener(&canUndo);
}

TEST(CIncrementalHistoryManager, DepthThreeDropsTheOldest) {
  CTarget t;
  CIncrementalHistoryManager h(&t);
  h.SetMaxDepth(3);
  h.SetDifferenceMode(true);
  // Four states with "a" from 1 to 4 go into a history of three, so the one with 1 is dropped and
  // two undos end at 2.
  for (int v = 1; v <= 4; ++v) {
    t.values["a"] = v;
    h.RecordStep();
  }
  EXPECT_EQ(h.GetCount(), 3);
  h.Undo();
  h.Undo();
  EXPECT_FALSE(h.CanUndo());
  EXPECT_EQ(t.values["a"], 2); // the second state at most
  h.Redo();
  h.Redo();
  EXPECT_EQ(t.values["a"], 4);
}

TEST(CIncrementalHistoryManager, NoChangeNoStepAndQuietEnds) {
  CTarget t;
  CIncrementalHistoryManager h(&t);
  CCounter recorded, canUndo;
  h.GetStepRecordedEvent()->AddListener(&recorded);
  h.GetCanUndoChangedEvent()->AddListener(&canUndo);
  h.Clear(); // empty: no event
  EXPECT_EQ(canUndo.runs, 0);
  h.RecordStep();
  // Nothing changed since the first step, so neither the count nor the event moves.
  h.RecordStep();
  EXPECT_EQ(h.GetCount(), 1);
  EXPECT_EQ(recorded.runs, 1);
  h.Undo(); // nothing to undo
  // With a single state, undo must not touch the target at all, not even to read the same values
  // again.
  EXPECT_EQ(t.reads, 0);
  // Even at depth 0 the count stays at 1 after a changed value is recorded.
  h.SetMaxDepth(0);
  t.values["a"] = 9;
  h.RecordStep();
  EXPECT_EQ(h.GetCount(), 1);
  h.GetStepRecordedEvent()->RemoveListener(&recorded);
  h.GetCanUndoChangedEvent()->RemoveListener(&canUndo);
}
