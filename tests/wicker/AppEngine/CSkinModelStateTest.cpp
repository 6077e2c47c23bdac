#include "Wicker/AppEngine/CSkinModel.h"

#include <gtest/gtest.h>

#include <string>

#include "SkinModelTestObjects.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using DataModel::Objects::CCaptureParam;

namespace {

struct SWatched {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  CCounter objectChanged;
  CCounter stateChanged;
  CCounter enabledChanged;
  SWatched() {
    model.GetObjectChangedEvent()->AddListener(&objectChanged);
    model.GetStateChangedEvent()->AddListener(&stateChanged);
    model.GetEnabledChangedEvent()->AddListener(&enabledChanged);
  }
  ~SWatched() {
    model.GetObjectChangedEvent()->RemoveListener(&objectChanged);
    model.GetStateChangedEvent()->RemoveListener(&stateChanged);
    model.GetEnabledChangedEvent()->RemoveListener(&enabledChanged);
  }
};

struct SNotifyCase {
  bool notify;
  int stateEvents;
};
class PersistentChange : public ::testing::TestWithParam<SNotifyCase> {};

TEST_P(PersistentChange, FiresTheObjectEventAndWithNotifyTheStateEvent) {
  SWatched w;
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  ASSERT_TRUE(w.model.AddParam("gain", gain, nullptr, true));
  ASSERT_TRUE(w.model.AddPersistentObject("gain", nullptr, GetParam().notify));
  gain->SetValue(6);
  EXPECT_EQ(w.objectChanged.count, 1);
  EXPECT_EQ(w.stateChanged.count, GetParam().stateEvents);
}

INSTANTIATE_TEST_SUITE_P(CSkinModelState, PersistentChange,
                         ::testing::Values(SNotifyCase{true, 1}, SNotifyCase{false, 0}));

TEST(CSkinModelState, AMetadataChangeFiresLikeAValueChange) {
  SWatched w;
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  CTestMetadata metadata({"level", "odd"});
  gain->GetEditableInfo().SetMetadata(&metadata);
  ASSERT_TRUE(w.model.AddParam("gain", gain, nullptr, true));
  ASSERT_TRUE(w.model.AddPersistentObject("gain", nullptr, true));
  metadata.LevelChanged().Notify();
  EXPECT_EQ(w.objectChanged.count, 1);
  EXPECT_EQ(w.stateChanged.count, 1);
  // A second id for the same object: listeners twice, one watch chain.
  ASSERT_TRUE(w.model.AddPersistentObject("alias", w.model.GetObjects().FindObject("gain"), true));
  metadata.LevelChanged().Notify();
  EXPECT_EQ(w.objectChanged.count, 2);
  gain->SetValue(1);
  EXPECT_EQ(w.objectChanged.count, 4);
  // Removing the object stops every event it caused.
  w.model.RemoveObject("gain");
  gain->SetValue(2);
  metadata.LevelChanged().Notify();
  EXPECT_EQ(w.objectChanged.count, 4);
}

TEST(CSkinModelState, EnableFiresOnRealChangesOnly) {
  SWatched w;
  w.model.SetEnabled(false);
  EXPECT_EQ(w.enabledChanged.count, 0);
  w.model.SetEnabled(true);
  w.model.SetEnabled(true);
  EXPECT_EQ(w.enabledChanged.count, 1);
  CModelState state;
  w.model.StoreState(state, nullptr, 0);
  w.model.RestoreState(state);
  EXPECT_EQ(w.enabledChanged.count, 3);
  EXPECT_TRUE(w.model.IsEnabled());
  w.model.SetEnabled(false);
  w.model.RestoreState(state);
  EXPECT_EQ(w.enabledChanged.count, 4);
}

TEST(CSkinModelState, RestoringPausesThePausablesMeanwhile) {
  CRecordingPausable pausable; // outlives the model, which disconnects it
  SWatched w;
  w.model.SetEnabled(true);
  w.model.AddPausable(&pausable, false);
  EXPECT_TRUE(pausable.calls.empty());
  CModelState state;
  w.model.StoreState(state, nullptr, 0);
  w.model.RestoreState(state);
  ASSERT_EQ(pausable.calls.size(), 2u);
  EXPECT_EQ(pausable.calls[0], "pause");
  EXPECT_EQ(pausable.calls[1], "resume");
}

std::string ToXml(const CSkinModel& model) {
  Serialization::CXmlDataObject xml("Preset");
  EXPECT_TRUE(model.Serialize(&xml));
  char* text = nullptr;
  xml.ToText(text);
  std::string out = text != nullptr ? text : "";
  delete[] text;
  return out;
}

bool FromXml(const std::string& text, CSkinModel& model, bool partial) {
  Serialization::CXmlDataObject xml;
  EXPECT_TRUE(xml.Parse(text.c_str()));
  xml.SetPartial(partial);
  return model.DeSerialize(&xml);
}

// A collection with no items of its own: the count alone is saved.
class CCollection : public virtual DataModel::ICollection, public virtual AppEngine::ICollection {
public:
  int GetCount() const override { return count; }
  void SetCount(int value) override {
    count = value;
    changed.Notify();
  }
  void Disconnect() override {}
  Core::TIArgEventProvider<int>* GetCountChangingEvent() override { return &changing; }
  Core::IEventProvider* GetChangedEvent() override { return &changed; }
  bool Compile() override { return true; }
  int count = 0;
  Core::TArgEventProvider<int> changing;
  Core::CEventProvider changed;
};

// One model of each kind the state holds, built the same way twice.
struct SStatefulModel {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  CCaptureParam* inner = MakeParam("Inner", 0, 1, 0);
  DataModel::Objects::CCaptureString* title = new DataModel::Objects::CCaptureString;
  CCollection* bands = new CCollection;
  DataModel::CObjectsGroup* group = new DataModel::CObjectsGroup;
  SStatefulModel() {
    model.AddParam("gain", gain, nullptr, true);
    model.AddString("title", static_cast<DataModel::ICaptureString*>(title), nullptr, true);
    model.AddCollection("bands", bands, nullptr, true);
    model.AddParam("inner", inner, nullptr, true);
    group->AddObject("inner", model.GetObjects().FindObject("inner"));
    model.AddObjectsGroup("group", group, nullptr, true);
    for (const char* id : {"gain", "title", "bands", "group"})
      EXPECT_TRUE(model.AddPersistentObject(id, nullptr, true)) << id;
    model.SetEnabled(true);
  }
};

TEST(CSkinModelState, AStateRoundTripRestoresEveryKind) {
  SStatefulModel source;
  source.gain->SetValue(2.5);
  source.title->SetValue("caf\xC3\xA9");
  source.bands->count = 3;
  source.inner->SetValue(0.75);
  const std::string text = ToXml(source.model);
  ASSERT_NE(text.find("state"), std::string::npos);

  SStatefulModel target;
  EXPECT_TRUE(FromXml(text, target.model, false));
  EXPECT_EQ(target.gain->GetValue(), 2.5);
  EXPECT_STREQ(target.title->GetValue(), "caf\xC3\xA9");
  EXPECT_EQ(target.bands->count, 3);
  EXPECT_EQ(target.inner->GetValue(), 0.75);
  EXPECT_TRUE(target.model.IsEnabled());
}

struct SStreamCase {
  const char* name;
  bool partial;
};
class StreamWithoutState : public ::testing::TestWithParam<SStreamCase> {};

TEST_P(StreamWithoutState, AnswersFalseAndChangesNothing) {
  SStatefulModel model;
  model.gain->SetValue(9);
  model.title->SetValue("kept");
  model.bands->count = 2;
  EXPECT_FALSE(FromXml("<Preset><other/></Preset>", model.model, GetParam().partial));
  EXPECT_EQ(model.gain->GetValue(), 9.0);
  EXPECT_STREQ(model.title->GetValue(), "kept");
  EXPECT_EQ(model.bands->count, 2);
}

INSTANTIATE_TEST_SUITE_P(CSkinModelState, StreamWithoutState,
                         ::testing::Values(SStreamCase{"full", false}, SStreamCase{"incremental", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSkinModelState, BadStoredStatesSetWhatFitsAndNothingElse) {
  const char* states[] = {
      "<Preset><state version=\"5\"><params pCount=\"-1\"><p0 name=\"gain\" value=\"7\"/></params></state></Preset>",
      "<Preset><state version=\"5\"><collectionCounts cCount=\"2147483647\"><c0 name=\"bands.count\" "
      "value=\"-7\"/></collectionCounts></state></Preset>",
      "<Preset><state version=\"5\"><params pCount=\"1\"><p0 name=\"gain\" value=\"abc\"/></params></state>"
      "</Preset>",
      "<Preset><state version=\"5\"><strings sCount=\"1\"><s0 name=\"gain\" value=\"text\"/></strings>"
      "<params pCount=\"1\"><p0 name=\"gain\" value=\"1e308\"/></params></state></Preset>",
      "<Preset><state version=\"5\"><groups gCount=\"1\"><g0 name=\"group\"><value version=\"5\"><params "
      "pCount=\"1\"><p0 name=\"inner\" value=\"0.5\"/></params></value></g0></groups></state></Preset>",
  };
  for (const char* text : states) {
    SStatefulModel model;
    model.gain->SetValue(4);
    Serialization::CXmlDataObject xml;
    if (xml.Parse(text)) {
      xml.SetPartial(true);
      model.model.DeSerialize(&xml);
    }
    EXPECT_GE(model.gain->GetValue(), 0.0) << text;
    EXPECT_LE(model.gain->GetValue(), 10.0) << text;
    EXPECT_GE(model.bands->count, 0) << text;
    EXPECT_TRUE(model.model.IsEnabled()) << text;
  }
}

TEST(CSkinModelState, AStateNamingOnlyAGroupMemberSetsThatMember) {
  SStatefulModel model;
  model.gain->SetValue(4);
  EXPECT_TRUE(FromXml("<Preset><state version=\"5\"><groups gCount=\"1\"><g0 name=\"group\"><value "
                      "version=\"5\"><params pCount=\"1\"><p0 name=\"inner\" value=\"0.5\"/></params></value>"
                      "</g0></groups></state></Preset>",
                      model.model, true));
  EXPECT_EQ(model.inner->GetValue(), 0.5);
  EXPECT_EQ(model.gain->GetValue(), 4.0);
}

} // namespace
