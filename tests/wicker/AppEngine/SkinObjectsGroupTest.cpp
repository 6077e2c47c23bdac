// Object groups held by a skin model: the kind ids it is found under, the
// capture counting over its members, capture commands reaching the members,
// and its content saved under the members' aliases.

#include <gtest/gtest.h>

#include <string>

#include "SkinModelTestObjects.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

// Two parameters and a group over them, all handed to one model. The plain pointers are kept for
// direct checks and are valid as long as the model is.
struct SGroupModel {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  DataModel::Objects::CCaptureParam* a = MakeParam("A", 0, 1, 0);
  DataModel::Objects::CCaptureParam* b = MakeParam("B", 0, 1, 0);
  DataModel::CObjectsGroup* group = new DataModel::CObjectsGroup;
  CCounter began;
  CCounter ended;
  explicit SGroupModel(bool captureFirst = false) {
    model.AddParam("a", a, nullptr, true);
    model.AddParam("b", b, nullptr, true);
    // Must happen before the parameter joins the group, so that the group meets a member whose
    // capture began without it.
    if (captureFirst)
      a->BeginCapture();
    // In the group the members go by the aliases "first" and "second", while the model knows them
    // as "a" and "b".
    group->AddObject("first", model.GetObjects().FindObject("a"));
    group->AddObject("second", model.GetObjects().FindObject("b"));
    // The counters listen only after both members have joined, so a capture brought along by a
    // member is not counted.
    group->GetBeginCaptureEvent()->AddListener(&began);
    group->GetEndCaptureEvent()->AddListener(&ended);
    model.AddObjectsGroup("group", group, nullptr, true);
  }
  ~SGroupModel() {
    // The counters are destroyed before the model, which is declared first. Without this the group
    // would keep pointers to dead listeners while the model is taken down.
    group->GetBeginCaptureEvent()->RemoveListener(&began);
    group->GetEndCaptureEvent()->RemoveListener(&ended);
  }
};

TEST(SkinObjectsGroup, IsFoundUnderBothGroupKinds) {
  SGroupModel m;
  Runtime::IDynamicObject* object = m.model.GetObjects().FindObject("group");
  ASSERT_NE(object, nullptr);
  // The ids are spelled out so that a change to either one fails here, even if lookups by type
  // still agree with each other.
  EXPECT_STREQ(Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::GetId(), "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}");
  EXPECT_STREQ(Runtime::TTypeInfo<DataModel::IObjectsGroup>::GetId(), "{12663D68-42B5-49C5-B0FD-980E2E9CC844}");
  EXPECT_NE(Runtime::GetInterface<DataModel::IConstObjectsGroup>(object), nullptr);
  EXPECT_NE(Runtime::GetInterface<DataModel::IObjectsGroup>(object), nullptr);
  // Adding the group under "group" also creates these four entries, named after its id.
  for (const char* id : {"group.capturing", "group.BeginCapture", "group.EndCapture", "group.value_changed"})
    EXPECT_NE(m.model.GetObjects().FindObject(id), nullptr) << id;
}

// The number of capturing members goes 0, 1, 2, 1, 0. Only leaving 0 and returning to 0 raise a
// group event, so the second begin and the first end stay silent.
TEST(SkinObjectsGroup, TwoCapturingMembersMakeOneGroupCapture) {
  SGroupModel m;
  m.a->BeginCapture();
  m.b->BeginCapture();
  EXPECT_EQ(m.began.count, 1);
  EXPECT_TRUE(m.group->IsCapturing());
  m.a->EndCapture();
  EXPECT_EQ(m.ended.count, 0);
  m.b->EndCapture();
  EXPECT_EQ(m.ended.count, 1);
  EXPECT_FALSE(m.group->IsCapturing());
}

TEST(SkinObjectsGroup, AMemberAlreadyCapturingBeginsTheGroupsCapture) {
  SGroupModel m(true);
  EXPECT_TRUE(m.group->IsCapturing());
  m.a->EndCapture();
  EXPECT_FALSE(m.group->IsCapturing());
}

TEST(SkinObjectsGroup, ItsCaptureCommandsReachEveryMember) {
  SGroupModel m;
  Runtime::GetInterface<DataModel::Objects::IConstAction>(m.model.GetObjects().FindObject("group.BeginCapture"))
      ->Execute();
  EXPECT_TRUE(m.a->IsCapturing());
  EXPECT_TRUE(m.b->IsCapturing());
  // A flag and not a count: it reads 1 although two members are capturing.
  EXPECT_EQ(Runtime::GetInterface<DataModel::IConstCaptureParam>(m.model.GetObjects().FindObject("group.capturing"))
                ->GetValue(),
            1.0);
  Runtime::GetInterface<DataModel::Objects::IConstAction>(m.model.GetObjects().FindObject("group.EndCapture"))
      ->Execute();
  EXPECT_FALSE(m.a->IsCapturing());
  EXPECT_FALSE(m.b->IsCapturing());
  // One command started two captures, yet the group reports a single begin and a single end.
  EXPECT_EQ(m.began.count, 1);
  EXPECT_EQ(m.ended.count, 1);
}

TEST(SkinObjectsGroup, AliasesNameTheSavedContent) {
  SGroupModel source;
  source.model.AddPersistentObject("group", nullptr, true);
  // The values differ from each other and from the default 0, so swapped or lost members would
  // show. Both are exact in binary, which allows the plain comparison after the trip through text.
  source.a->SetValue(0.25);
  source.b->SetValue(0.75);
  Serialization::CXmlDataObject xml("Preset");
  ASSERT_TRUE(source.model.Serialize(&xml));
  char* text = nullptr;
  // The text comes back as an array the caller must release with delete[], so it is copied first.
  xml.ToText(text);
  const std::string saved = text != nullptr ? text : "";
  delete[] text;
  // The quotes belong to the search, so the alias must stand as a complete quoted value.
  EXPECT_NE(saved.find("\"first\""), std::string::npos);
  EXPECT_NE(saved.find("\"second\""), std::string::npos);

  // A fresh model whose parameters are at 0, so the values checked below can only come from the
  // saved text. The group has to be registered as persistent here as well, before the content is
  // read.
  SGroupModel target;
  target.model.AddPersistentObject("group", nullptr, true);
  Serialization::CXmlDataObject read;
  ASSERT_TRUE(read.Parse(saved.c_str()));
  EXPECT_TRUE(target.model.DeSerialize(&read));
  EXPECT_EQ(target.a->GetValue(), 0.25);
  EXPECT_EQ(target.b->GetValue(), 0.75);
}

} // namespace
