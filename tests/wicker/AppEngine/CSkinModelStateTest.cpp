/*
 * Exercises how a CSkinModel fires its object, state and enabled events, and how its state goes to
 * XML and comes back. The event tests hook counters to a model, change a parameter, its metadata
 * or the enabled switch, and compare exact counts. The round trips build two identical models,
 * change the first, write it with ToXml and read the text into the second with FromXml. Heap
 * objects are handed to the model with a final true, while the fixtures keep raw pointers to set
 * and read them directly.
 */
#include "Wicker/AppEngine/CSkinModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinModelTestObjects.h"
#include "Wicker/Core/TArgEventProvider.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureCustomProperty.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;
using DataModel::Objects::CCaptureParam;

namespace {

// The counters listen from construction on, so events fired while a test adds its objects count
// too: an expected 1 also says that the set-up fired nothing.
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
  // Members are destroyed in reverse order, so the counters go before the model. Unhooking them
  // here keeps the model from holding pointers to dead listeners during its own destruction.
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
  // Two ids now share the object, but its metadata is watched once, so the count goes from 1 to 2
  // and not to 3.
  metadata.LevelChanged().Notify();
  EXPECT_EQ(w.objectChanged.count, 2);
  gain->SetValue(1);
  // The value is listened to once per id, so a single SetValue adds two: 2 + 2 = 4.
  EXPECT_EQ(w.objectChanged.count, 4);
  // Removing the object stops every event it caused.
  w.model.RemoveObject("gain");
  gain->SetValue(2);
  metadata.LevelChanged().Notify();
  // Removing "gain" also ends what "alias" had set up, so neither the value change nor the
  // metadata event moves the count from 4.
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
  // Restoring an enabled model switches it off and on again, which adds two events to the one from
  // SetEnabled: 1 + 2 = 3.
  EXPECT_EQ(w.enabledChanged.count, 3);
  EXPECT_TRUE(w.model.IsEnabled());
  w.model.SetEnabled(false);
  w.model.RestoreState(state);
  // Switching off is the fourth event. The restore adds none, although the state was stored while
  // the model was enabled: restoring puts back the switch position it found, so a disabled model
  // stays disabled.
  EXPECT_EQ(w.enabledChanged.count, 4);
}

// Records the model's enabled state at each enabled-changed event.
class CEnabledRecorder : public Core::ICommand {
public:
  explicit CEnabledRecorder(const CSkinModel& model) : mModel(model) {}
  // Reads the model during the event, so the recorded values are right only if the model sets its
  // flag before it fires.
  void Execute() override { seen.push_back(mModel.IsEnabled()); }
  std::vector<bool> seen;

private:
  const CSkinModel& mModel;
};

TEST(CSkinModelState, RestoringAnEnabledModelFiresOffThenOn) {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  model.SetEnabled(true);
  CEnabledRecorder recorder(model);
  model.GetEnabledChangedEvent()->AddListener(&recorder);
  CModelState state;
  model.StoreState(state, nullptr, 0);
  model.RestoreState(state);
  EXPECT_EQ(recorder.seen, std::vector<bool>({false, true}));
  model.GetEnabledChangedEvent()->RemoveListener(&recorder);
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

// Returns the text of a document with the root "Preset". Failures are reported with EXPECT,
// because gtest's ASSERT macros return without a value and do not compile in a function that
// returns one.
std::string ToXml(const CSkinModel& model) {
  Serialization::CXmlDataObject xml("Preset");
  EXPECT_TRUE(model.Serialize(&xml));
  // ToText hands out an array that has to be freed with delete[]. If the pointer stays null, the
  // result is an empty string and the delete[] does nothing.
  char* text = nullptr;
  xml.ToText(text);
  std::string out = text != nullptr ? text : "";
  delete[] text;
  return out;
}

// Returns DeSerialize's own answer, so a test can expect false as well as true. A failed parse is
// reported but does not stop the call. With partial set, the document may name just some of the
// objects.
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
  // Stores first and fires afterwards, so a listener that calls GetCount gets the new number. The
  // changing event is not fired here, and tests that write count directly fire nothing at all.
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
    // The group takes the object the model holds under "inner", so that parameter has to be added
    // before this lookup.
    group->AddObject("inner", model.GetObjects().FindObject("inner"));
    model.AddObjectsGroup("group", group, nullptr, true);
    // "inner" is left out of this list, so its value can reach the state only as a member of
    // "group".
    for (const char* id : {"gain", "title", "bands", "group"})
      EXPECT_TRUE(model.AddPersistentObject(id, nullptr, true)) << id;
    model.SetEnabled(true);
  }
};

TEST(CSkinModelState, AStateRoundTripRestoresEveryKind) {
  SStatefulModel source;
  // These values differ from what a new model holds (gain 5, bands 0, inner 0), so a target left
  // untouched would fail below. The numbers are exact in binary and can be compared with ==; the
  // title ends in two non-ASCII bytes that the XML has to carry unchanged.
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

/// A custom property value of one number, made by its class id when read.
class CCountValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  static const char* GetClassId() { return "{7C1B2E40-5D3A-4F60-9E21-00000000C0DE}"; }
  int number = 0;
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* s) const override { return s->WriteInt("n", number); }
  bool DeSerialize(Serialization::IReadDataStream* s) override { return s->ReadInt("n", number); }
  IDynamicPropertyValue* Clone() const override {
    auto* copy = new CCountValue;
    copy->number = number;
    return copy;
  }
  // The dynamic_cast gives null both for a null argument and for a value of another class, so
  // either one compares unequal.
  bool Equals(const IDynamicPropertyValue* other) const override {
    auto* o = dynamic_cast<const CCountValue*>(other);
    return o != nullptr && o->number == number;
  }
};

// Runs with the program's global initialisers, before gtest starts a test, so the factory is in
// place when a state naming this class id is read. A call cannot stand alone at namespace scope,
// hence the constant that takes its result.
const bool gCountValueRegistered = Runtime::RegisterObjectFactory(
    CCountValue::GetClassId(), Runtime::GetInterfaceIdOf<DataModel::Objects::IDynamicPropertyValue>(),
    Runtime::TObjectFactory<CCountValue, DataModel::Objects::IDynamicPropertyValue>::GetFactory());

// The application registers the function classes its states may name at
// load time; this program does it for the two it stores.
const bool gFunctionsRegistered =
    Runtime::RegisterObjectFactory(Math::CConstantFunction::GetClassId(), Runtime::GetInterfaceIdOf<Math::IFunction>(),
                                   Runtime::TObjectFactory<Math::CConstantFunction, Math::IFunction>::GetFactory()) &&
    Runtime::RegisterObjectFactory(
        Math::CConstantBinaryFunction::GetClassId(), Runtime::GetInterfaceIdOf<Math::IBinaryFunction>(),
        Runtime::TObjectFactory<Math::CConstantBinaryFunction, Math::IBinaryFunction>::GetFactory());

// Reads the "locked" entry of a description's metadata. It answers -1 if there is no such entry,
// so a missing lock cannot be mistaken for one with the value 0.
double ReadLocked(const DataModel::IConstObjectInfo* info) {
  const Runtime::IClonableNamedObjectsFactory* metadata = info->GetMetadata();
  const char* id = Runtime::TTypeInfo<DataModel::IConstCaptureParam>::GetId();
  auto* locked = static_cast<DataModel::IConstCaptureParam*>(metadata->CreateObject("locked", id, 0));
  if (locked == nullptr)
    return -1;
  const double value = locked->GetValue();
  // On false the object was not taken back and is still ours to delete; after true a delete would
  // free it a second time.
  if (!metadata->DestroyObject(locked, id))
    delete locked;
  return value;
}

// Works like ReadLocked but asks for the writable interface. The created object acts as a handle
// onto the metadata: what is written through it remains after the handle is destroyed.
void WriteLocked(const DataModel::IConstObjectInfo* info, double value) {
  const Runtime::IClonableNamedObjectsFactory* metadata = info->GetMetadata();
  const char* id = Runtime::TTypeInfo<DataModel::ICaptureParam>::GetId();
  auto* locked = static_cast<DataModel::ICaptureParam*>(metadata->CreateObject("locked", id, 0));
  ASSERT_NE(locked, nullptr);
  locked->SetValue(value);
  if (!metadata->DestroyObject(locked, id))
    delete locked;
}

// The kinds with function and polymorphic values, and a description's
// metadata, built the same way twice.
struct SFunctionsModel {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  DataModel::Objects::CCaptureCurve* curve = new DataModel::Objects::CCaptureCurve;
  DataModel::Objects::CCaptureSurface* surface = new DataModel::Objects::CCaptureSurface;
  DataModel::Objects::CCaptureCustomProperty* property = new DataModel::Objects::CCaptureCustomProperty;
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  SFunctionsModel() {
    // This local ends with the constructor, so the description has to keep metadata of its own
    // after SetMetadata.
    DataModel::Objects::CMTSharedMetadata metadata;
    metadata.AddLocked(false);
    metadata.AddLockContext("preset");
    gain->GetEditableInfo().SetMetadata(&metadata);
    model.AddCurve("curve", static_cast<DataModel::ICaptureCurve*>(curve), nullptr, true);
    model.AddSurface("surface", static_cast<DataModel::ICaptureSurface*>(surface), nullptr, true);
    model.AddCustomProperty("property", static_cast<DataModel::ICaptureCustomProperty*>(property), nullptr, true);
    model.AddParam("gain", gain, nullptr, true);
    for (const char* id : {"curve", "surface", "property", "gain"})
      EXPECT_TRUE(model.AddPersistentObject(id, nullptr, true)) << id;
    model.SetEnabled(true);
  }
};

TEST(CSkinModelState, AStateRoundTripRestoresFunctionsPropertiesAndMetadata) {
  SFunctionsModel source;
  source.curve->SetValue(Math::CConstantFunction(0.25));
  source.surface->SetValue(Math::CConstantBinaryFunction(-3));
  CCountValue count;
  count.number = 42;
  source.property->SetValue(count);
  source.gain->SetValue(7);
  WriteLocked(source.gain->GetInfo(), 1);
  const std::string text = ToXml(source.model);
  ASSERT_NE(text.find("gain.meta"), std::string::npos) << text;

  SFunctionsModel target;
  // A new target has to read 0 first. That shows its lock is separate from the source's, and that
  // the 1 checked below came with the text.
  ASSERT_EQ(ReadLocked(target.gain->GetInfo()), 0.0);
  EXPECT_TRUE(FromXml(text, target.model, false)) << text;
  EXPECT_EQ(target.curve->GetValue().Evaluate(3), 0.25);
  EXPECT_EQ(target.surface->GetValue().Evaluate(1, 2), -3.0);
  auto* restored = dynamic_cast<const CCountValue*>(&target.property->GetValue());
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->number, 42);
  EXPECT_EQ(target.gain->GetValue(), 7.0);
  EXPECT_EQ(ReadLocked(target.gain->GetInfo()), 1.0);
  // The lock context is metadata too, and travels unchanged.
  EXPECT_NE(text.find("preset"), std::string::npos);
}

TEST(CSkinModelState, AChangeOfADescriptionsLockFiresBothEvents) {
  SWatched w;
  CCaptureParam* gain = MakeParam("Gain", 0, 10, 5);
  {
    DataModel::Objects::CMTSharedMetadata metadata;
    metadata.AddLocked(false);
    gain->GetEditableInfo().SetMetadata(&metadata);
  }
  ASSERT_TRUE(w.model.AddParam("gain", gain, nullptr, true));
  ASSERT_TRUE(w.model.AddPersistentObject("gain", nullptr, true));
  WriteLocked(gain->GetInfo(), 1);
  EXPECT_EQ(w.objectChanged.count, 1);
  EXPECT_EQ(w.stateChanged.count, 1);
  w.model.RemoveObject("gain");
  WriteLocked(gain->GetInfo(), 0);
  EXPECT_EQ(w.objectChanged.count, 1);
}

// The "nesting" entry leads to the same metadata again, so following it would never end; storing
// has to stop at a fixed depth.
TEST(CSkinModelState, MetadataDescribingItselfIsSavedEightLevelsDeep) {
  CSkinModel model{nullptr, nullptr, nullptr, nullptr};
  CCaptureParam* gain = MakeParam("Gain", 0, 1, 0);
  CTestMetadata metadata({"nesting"});
  gain->GetEditableInfo().SetMetadata(&metadata);
  ASSERT_TRUE(model.AddParam("gain", gain, nullptr, true));
  ASSERT_TRUE(model.AddPersistentObject("gain", nullptr, true));
  CModelState state;
  model.StoreState(state, nullptr, 0);
  int levels = 0;
  // Follows the first entry of each level and counts the meta lists that are not empty. With a
  // limit of 8 it passes eight states and stops at the ninth, whose list is empty.
  for (const CModelState* at = &state; !at->meta.empty(); at = &at->meta.front().value)
    ++levels;
  EXPECT_EQ(levels, CModelState::kMaxMetadataDepth);
  // Read back as far, and the fresh model stays disabled.
  model.RestoreState(state);
  EXPECT_FALSE(model.IsEnabled());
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
  // Without a state element the document is refused in both modes and nothing is reset: gain keeps
  // 9 instead of going back to its default of 5.
  EXPECT_FALSE(FromXml("<Preset><other/></Preset>", model.model, GetParam().partial));
  EXPECT_EQ(model.gain->GetValue(), 9.0);
  EXPECT_STREQ(model.title->GetValue(), "kept");
  EXPECT_EQ(model.bands->count, 2);
}

INSTANTIATE_TEST_SUITE_P(CSkinModelState, StreamWithoutState,
                         ::testing::Values(SStreamCase{"full", false}, SStreamCase{"incremental", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSkinModelState, BadStoredStatesSetWhatFitsAndNothingElse) {
  // In order: a negative entry count; a huge count with one entry present and a negative value; a
  // value that is not a number; a text entry naming a parameter, followed by a number far above
  // the range; and a well-formed group that sets only "inner".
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
      // The answer is ignored, since the test is about the condition the model is left in: gain
      // within 0 to 10, no negative count, and the switch still on.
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
  // A group's value is a complete state of its own, with its own version and params, so "inner"
  // sits one level down. The document is read as partial, and gain, which it does not name, keeps
  // 4 instead of returning to 5.
  EXPECT_TRUE(FromXml("<Preset><state version=\"5\"><groups gCount=\"1\"><g0 name=\"group\"><value "
                      "version=\"5\"><params pCount=\"1\"><p0 name=\"inner\" value=\"0.5\"/></params></value>"
                      "</g0></groups></state></Preset>",
                      model.model, true));
  EXPECT_EQ(model.inner->GetValue(), 0.5);
  EXPECT_EQ(model.gain->GetValue(), 4.0);
}

} // namespace
