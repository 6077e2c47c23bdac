// The dynamic objects of object groups: their interfaces and ownership, and
// the group's content written and read through them.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Serialization/CXmlDataObject.h"

namespace Wicker::DataModel {
namespace {

using Runtime::CDynamicObject;
using Runtime::TTypeInfo;

// The interface's id string, which is the key GetInterface takes. Naming interfaces by type here
// keeps a lookup and the cast of its result easy to match.
template <class T> const char* Id() { return TTypeInfo<T>::GetId(); }

// Counts destructions in an int that belongs to the test, so the count can still be read once the
// group is gone. The int has to outlive the group.
class CCountedGroup : public CObjectsGroup {
public:
  explicit CCountedGroup(int* deaths) : mDeaths(deaths) {}
  ~CCountedGroup() override { ++*mDeaths; }

private:
  int* mDeaths;
};

TEST(ObjectsGroupDynamicObjects, AnswersItsInterfacesUnderTheirIds) {
  // Literals and not Id on both sides: a changed id would still agree with itself in every other
  // lookup of this file, and shows up here alone.
  EXPECT_STREQ(Id<IConstObjectsGroup>(), "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}");
  EXPECT_STREQ(TTypeInfo<IConstObjectsGroup>::GetInstance().GetTypeName(), "IConstObjectsGroup");
  EXPECT_STREQ(Id<IObjectsGroup>(), "{12663D68-42B5-49C5-B0FD-980E2E9CC844}");
  EXPECT_STREQ(TTypeInfo<IObjectsGroup>::GetInstance().GetTypeName(), "IObjectsGroup");

  CObjectsGroup group;
  // The five interfaces that both wrappers answer. The writable one adds four more below, nine in
  // all.
  const std::vector<const char*> constIds = {Id<IConstObjectsGroup>(), Id<Core::IValueChangedEventProvider>(),
                                             Id<Core::IConstCapture>(), Id<IConstObjectInfo>(),
                                             Id<Serialization::IValueSerialize>()};
  std::vector<const char*> ids = constIds;
  for (const char* id : {Id<IObjectsGroup>(), Id<Core::ICapture>(), Id<Serialization::IValueSerializable>(),
                         Id<Serialization::IValueDeSerialize>()})
    ids.push_back(id);
  for (bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "writable" : "read-only");
    // The group is on the stack, so both wrappers are told not to own it (false). Each is deleted
    // at the end of its pass, while the group lives on.
    std::unique_ptr<CDynamicObject> dynamic(
        writable ? CreateCaptureDynamicObject(&group, false, 0)
                 : CreateConstCaptureDynamicObject(static_cast<IConstObjectsGroup*>(&group), false, 0));
    const std::vector<const char*>& expected = writable ? ids : constIds;
    // The exact count also catches an interface too many, which the loop over the expected ids
    // would not notice.
    EXPECT_EQ(dynamic->GetInterfaceCount(), static_cast<int>(expected.size()));
    for (const char* id : expected)
      EXPECT_NE(dynamic->GetInterface(id), nullptr) << id;
    // The group is cast to the interface before it becomes void*, because a base class part may
    // lie at another address than the whole object. GetInterface has to return that same adjusted
    // address, or a cast back from void* would be wrong.
    EXPECT_EQ(dynamic->GetInterface(Id<IConstObjectsGroup>()),
              static_cast<void*>(static_cast<IConstObjectsGroup*>(&group)));
    // The info interface is answered with the object that GetInfo returns; the cast to const
    // selects the const call.
    EXPECT_EQ(dynamic->GetInterface(Id<IConstObjectInfo>()),
              static_cast<const void*>(static_cast<const CObjectsGroup&>(group).GetInfo()));
    // Asking the read-only object for the writable interface gives null, so its holder gets no way
    // to change the group from it.
    EXPECT_EQ(dynamic->GetInterface(Id<IObjectsGroup>()),
              writable ? static_cast<void*>(static_cast<IObjectsGroup*>(&group)) : nullptr);
  }
}

TEST(ObjectsGroupDynamicObjects, AnOwnedGroupIsDeletedOnce) {
  for (bool writable : {false, true})
    for (bool owned : {false, true}) {
      SCOPED_TRACE(std::string(writable ? "writable" : "read-only") + (owned ? ", owned" : ", borrowed"));
      int deaths = 0;
      // On the heap even in the borrowed passes, since an owning wrapper deletes it.
      auto* group = new CCountedGroup(&deaths);
      {
        // The inner scope ends the wrapper before the count is read, and before the borrowed group
        // is deleted by hand below.
        std::unique_ptr<CDynamicObject> dynamic(
            writable ? CreateCaptureDynamicObject(group, owned, 0)
                     : CreateConstCaptureDynamicObject(static_cast<IConstObjectsGroup*>(group), owned, 0));
      }
      EXPECT_EQ(deaths, owned ? 1 : 0);
      // An owned group is already gone here, and a second delete would be undefined behaviour.
      if (!owned)
        delete group;
    }
}

// Admits every member except those whose description is named "skip".
struct CSkipPolicy : IDataModelPersistencyPolicy {
  bool IsMetadataPersistent(const Containers::IConstNamedAttributes*, const Runtime::INamedObjectsFactory*,
                            const char*) const override {
    return true;
  }
  bool IsMetadataRestorable(const Containers::IConstNamedAttributes*, const Runtime::INamedObjectsFactory*,
                            const char*) const override {
    return true;
  }
  bool IsPersistent(const Containers::IConstNamedAttributes*, const IConstObjectInfo* info) const override {
    // A member without info is admitted; testing for null first also keeps GetName from being
    // called on it.
    return info == nullptr || std::strcmp(info->GetName(), "skip") != 0;
  }
  bool IsRestorable(const Containers::IConstNamedAttributes* context, const IConstObjectInfo* info) const override {
    // Reading follows the same rule as writing, so a member left out of the stream is not expected
    // when the stream is read.
    return IsPersistent(context, info);
  }
};

// A writable group of a parameter "gain" (default 2, up to 10), a string
// "name" (default "none") and a parameter "kept" that the policy skips,
// each as the dynamic object the model would register.
struct CGroupFixture {
  Objects::CCaptureParam gain, kept;
  Objects::CCaptureString name{"n"};
  std::unique_ptr<CDynamicObject> gainObject, nameObject, keptObject;
  // groupObject is given its address, so it stands before groupObject and is destroyed after it.
  CSkipPolicy policy;
  CObjectsGroup group; // after the members: it goes first
  std::unique_ptr<CDynamicObject> groupObject;

  // Every wrapper is made with ownership off: the parameters, the string and the group are held by
  // value here, and the unique_ptrs delete just the wrappers.
  CGroupFixture() {
    for (Objects::CCaptureParam* p : {&gain, &kept}) {
      p->GetEditableInfo().SetMax(10.0);
      p->GetEditableInfo().SetDefault(2.0);
    }
    // The policy compares this info name and not the key "kept" under which the group holds the
    // member. Without this line the member would be written and read like the others.
    kept.GetEditableInfo().SetName("skip");
    name.GetEditableInfo().SetDefaultValue("none");
    gainObject.reset(CreateCaptureDynamicObject(&gain, false, 0));
    nameObject.reset(CreateCaptureDynamicObject(&name, false, 0));
    keptObject.reset(CreateCaptureDynamicObject(&kept, false, 0));
    EXPECT_TRUE(group.AddObject("gain", gainObject.get()));
    EXPECT_TRUE(group.AddObject("name", nameObject.get()));
    EXPECT_TRUE(group.AddObject("kept", keptObject.get()));
    // A duplicate key returns false and the first entry stays: the later tests still find the
    // parameter under "gain", not the string.
    EXPECT_FALSE(group.AddObject("gain", nameObject.get())) << "a name is taken once";
    groupObject.reset(CreateCaptureDynamicObject(&group, false, 0, &policy));
  }
  // The wrapper borrows the group and the policy, so it goes before either of them.
  ~CGroupFixture() { groupObject.reset(); }
  void Set(double g, const char* n, double k) {
    gain.SetValue(g);
    name.SetValue(n);
    kept.SetValue(k);
  }
  Serialization::IValueSerialize& Writer() {
    // The cast from void* is valid only while the id asked for and the type cast to are the same
    // interface. The reference lasts as long as groupObject.
    return *static_cast<Serialization::IValueSerialize*>(groupObject->GetInterface(Id<Serialization::IValueSerialize>()));
  }
  Serialization::IValueDeSerialize& Reader() {
    return *static_cast<Serialization::IValueDeSerialize*>(
        groupObject->GetInterface(Id<Serialization::IValueDeSerialize>()));
  }
};

TEST(ObjectsGroupDynamicObjects, TheContentRoundTripsThroughAStream) {
  CGroupFixture source, target;
  source.Set(7.5, "left", 9.0);
  // Each starting value differs both from the source's and from the default, so a member left
  // alone, reset or read can be told apart: "kept" would be 9 if read, 2 if reset, and has to stay
  // 3.
  target.Set(1.0, "x", 3.0);
  Serialization::CXmlDataObject xml("Root");
  ASSERT_TRUE(source.Writer().Serialize(&xml));
  EXPECT_TRUE(target.Reader().DeSerialize(&xml));
  EXPECT_EQ(target.gain.GetValue(), 7.5);
  EXPECT_STREQ(target.name.GetValue(), "left");
  EXPECT_EQ(target.kept.GetValue(), 3.0) << "a member the policy skips is neither written nor read";

  // The read-only group's writer writes the same content.
  std::unique_ptr<CDynamicObject> readOnly(
      CreateConstCaptureDynamicObject(static_cast<IConstObjectsGroup*>(&source.group), false, 0, &source.policy));
  // A new document, so nothing left from the first write can satisfy the check.
  Serialization::CXmlDataObject again("Root");
  ASSERT_TRUE(static_cast<Serialization::IValueSerialize*>(readOnly->GetInterface(Id<Serialization::IValueSerialize>()))
                  ->Serialize(&again));
  // The first read left 7.5 in the target; without this reset the last check would pass even if
  // nothing were read.
  target.Set(1.0, "x", 3.0);
  EXPECT_TRUE(target.Reader().DeSerialize(&again));
  EXPECT_EQ(target.gain.GetValue(), 7.5);
}

TEST(ObjectsGroupDynamicObjects, PartialCompleteAndBadStreams) {
  struct Case {
    const char* document;
    bool partial;
    bool ok;
    double gain; // the group starts at gain 7.5, name "x", kept 3
    const char* name;
  };
  // A complete read gives missing members their defaults and returns false, so gain="4" alone ends
  // as 4 and "none". A partial read leaves missing members as they are and returns true: 4 and
  // "x". A refused member does not stop the others: with gain "nan", gain stays 7.5 while the name
  // still becomes "y".
  const Case cases[] = {
      // No content: every member as a missing value.
      {"<Root/>", false, false, 2.0, "none"},
      {"<Root/>", true, true, 7.5, "x"},
      // Part of the members.
      {"<Root><value><gain value=\"4\"/></value></Root>", false, false, 4.0, "none"},
      {"<Root><value><gain value=\"4\"/></value></Root>", true, true, 4.0, "x"},
      {"<Root><value><gain value=\"4\"/><name value=\"y\"/></value></Root>", false, true, 4.0, "y"},
      // Refused: the content or a member entry of the wrong kind, a bad
      // member value; what is refused stays as it was.
      {"<Root value=\"3\"/>", false, false, 7.5, "x"},
      {"<Root><value gain=\"4\"><name value=\"y\"/></value></Root>", false, false, 7.5, "y"},
      {"<Root><value><gain value=\"nan\"/><name value=\"y\"/></value></Root>", false, false, 7.5, "y"},
  };
  CGroupFixture fixture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document + std::string(c.partial ? " (partial)" : ""));
    // The fixture is shared by all cases, so the starting values are set again before each one.
    fixture.Set(7.5, "x", 3.0);
    Serialization::CXmlDataObject in("Root");
    ASSERT_TRUE(in.Parse(c.document, -1));
    in.SetPartial(c.partial);
    EXPECT_EQ(fixture.Reader().DeSerialize(&in), c.ok);
    EXPECT_EQ(fixture.gain.GetValue(), c.gain);
    EXPECT_STREQ(fixture.name.GetValue(), c.name);
    // Even a complete read of an empty document leaves this at 3. A 2 here, the default, would
    // mean that the skipped member was treated as missing.
    EXPECT_EQ(fixture.kept.GetValue(), 3.0);
  }
}

// Counts the notifications of one event.
struct CCounter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

TEST(ObjectsGroupDynamicObjects, TheGroupRelaysItsMembersEvents) {
  CGroupFixture fixture;
  CCounter changed, began, ended;
  // The listeners are added after the fixture has set up its members, so the counts start from a
  // group at rest.
  fixture.group.GetValueChangedEvent()->AddListener(&changed);
  fixture.group.GetBeginCaptureEvent()->AddListener(&began);
  fixture.group.GetEndCaptureEvent()->AddListener(&ended);
  fixture.gain.SetValue(5.0);
  EXPECT_EQ(changed.count, 1);
  // The group reports the first begin and the last end of overlapping captures: gain begins (began
  // 1), kept begins (still 1), gain ends (ended 0), kept ends (ended 1). "kept" counts too, since
  // the skip policy is given to the wrapper and not to the group.
  fixture.gain.BeginCapture();
  fixture.kept.BeginCapture();
  EXPECT_TRUE(fixture.group.IsCapturing());
  fixture.gain.EndCapture();
  EXPECT_EQ(ended.count, 0) << "one member still captures";
  fixture.kept.EndCapture();
  EXPECT_EQ(began.count, 1);
  EXPECT_EQ(ended.count, 1);
  // In the other direction, a capture begun on the group begins one on its members.
  fixture.group.BeginCapture();
  EXPECT_TRUE(fixture.gain.IsCapturing() && fixture.name.IsCapturing());
  // The members are still capturing at this point. Leaving the group has to end its own capture,
  // which takes ended from 1 to 2.
  fixture.group.Disconnect();
  EXPECT_FALSE(fixture.group.IsCapturing()) << "members that leave stop counting";
  EXPECT_EQ(ended.count, 2);
  fixture.gain.SetValue(6.0);
  EXPECT_EQ(changed.count, 1) << "a member that left is no longer heard";
  // Disconnecting did not end the members' own captures, so each is ended by hand to match its
  // begin.
  fixture.gain.EndCapture();
  fixture.name.EndCapture();
  fixture.kept.EndCapture();
}

TEST(ObjectsGroupDynamicObjects, AGroupThatReachesItselfStops) {
  CGroupFixture fixture;
  // The group now contains the wrapper of itself, so writing or reading its content would descend
  // without end unless the cycle is noticed.
  ASSERT_TRUE(fixture.group.AddObject("self", fixture.groupObject.get()));
  Serialization::CXmlDataObject xml("Root");
  // Both directions have to report failure and return, and not run until the stack is used up.
  EXPECT_FALSE(fixture.Writer().Serialize(&xml));
  EXPECT_FALSE(fixture.Reader().DeSerialize(&xml));
  // The cycle is undone before the fixture's destructor deletes groupObject, which the group would
  // otherwise still list.
  fixture.group.GetObjectsDictionary()->RemoveObject("self");
}

} // namespace
} // namespace Wicker::DataModel
