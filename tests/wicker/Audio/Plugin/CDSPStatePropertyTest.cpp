// The DSP state as a custom property, and what the core hands to custom
// property values (metadata, model, sample rate, processing context).

#include "CoreFixture.h"

#include "Wicker/Audio/Plugin/CDSPStateProperty.h"
#include "Wicker/Audio/Plugin/CustomPropertyInit.h"
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/System/CCriticalSection.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace PluginTest;
using Wicker::Audio::Plugin::CAudioProcessingContext;
using Wicker::Audio::Plugin::CDSPStateProperty;
using Wicker::Audio::Plugin::CDSPStatePropertyValue;
using Wicker::DataModel::Objects::IDynamicPropertyValue;
using Wicker::Serialization::CXmlDataObject;

namespace {

int Counter(const CDSPStatePropertyValue& v) {
  // The -1 survives when the document has no counter, which is how the tests recognise an emptied
  // document.
  int n = -1;
  v.GetDocument().ReadInt("counter", n);
  return n;
}

} // namespace

TEST(CDSPStateProperty, ValueRoundTripsThroughItsText) {
  ASSERT_TRUE(Wicker::Audio::Plugin::IsDSPStateValueRegistered());
  CDSPStatePropertyValue v;
  v.GetDocument().WriteInt("counter", 5);
  CXmlDataObject stream("Preset", 0);
  ASSERT_TRUE(stream.WriteObject("obj", v));
  CDSPStatePropertyValue back;
  ASSERT_TRUE(stream.ReadObject("obj", back));
  EXPECT_EQ(Counter(back), 5);

  // Clone is independent.
  std::unique_ptr<IDynamicPropertyValue> clone(v.Clone());
  auto& copy = dynamic_cast<CDSPStatePropertyValue&>(*clone);
  // The clone is edited after it was made; the source must still read 5, so the two cannot share
  // one document.
  copy.GetDocument().WriteInt("counter", 9);
  EXPECT_EQ(Counter(v), 5);
  EXPECT_EQ(Counter(copy), 9);
  EXPECT_FALSE(v.Equals(&v)); // each take of the state is new
}

TEST(CDSPStateProperty, DataTextThatDoesNotParseEmptiesTheDocument) {
  // The stream carries the state as XML text inside one attribute, which is why the markup in the
  // data is escaped. Only an absent attribute on an incremental stream counts as success without
  // new content; empty or broken text fails and also discards the old state.
  struct Case {
    const char* document;
    bool incremental;
    bool result;
    int counter; // -1: the document is empty
  } cases[] = {
      {"<Preset><obj data=\"\"/></Preset>", false, false, -1},
      {"<Preset><obj data=\"&lt;Root\"/></Preset>", false, false, -1},
      {"<Preset><obj/></Preset>", false, false, -1},
      {"<Preset><obj/></Preset>", true, true, 5}, // absent on an incremental stream: unchanged
      {"<Preset><obj data=\"&lt;Root counter=&quot;3&quot;/&gt;\"/></Preset>", false, true, 3},
  };
  for (const Case& c : cases) {
    CDSPStatePropertyValue v;
    // Starting from 5 keeps the three outcomes apart: 5 means untouched, 3 means replaced and -1
    // means emptied.
    v.GetDocument().WriteInt("counter", 5);
    CXmlDataObject stream("Preset", 0);
    ASSERT_TRUE(stream.Parse(c.document));
    stream.SetPartial(c.incremental);
    // The wrapper records what the value's own DeSerialize returned, so the check does not depend
    // on how ReadObject reports a failure. It only borrows the value, which must outlive the read.
    struct CReader : Wicker::Serialization::IDeSerialize {
      CDSPStatePropertyValue* value;
      bool result = false;
      bool DeSerialize(Wicker::Serialization::IReadDataStream* s) override { return result = value->DeSerialize(s); }
    } reader;
    reader.value = &v;
    stream.ReadObject("obj", reader);
    EXPECT_EQ(reader.result, c.result) << c.document;
    EXPECT_EQ(Counter(v), c.counter) << c.document;
  }
}

TEST(CDSPStateProperty, InterfacesAndRegistryAnswerOnlyExactIds) {
  CDSPStatePropertyValue v;
  EXPECT_NE(v.GetInterface("{1DADCCFF-B8D2-4C7D-9AAD-952FAAA2269E}"), nullptr);
  EXPECT_NE(v.GetInterface("{CD005E7F-EAE4-446C-9C58-0792258FEE3A}"), nullptr);
  // Ids are compared character by character: a changed last digit finds nothing, and neither does
  // the right id with its first letters in lower case.
  EXPECT_EQ(v.GetInterface("{1DADCCFF-B8D2-4C7D-9AAD-952FAAA2269F}"), nullptr);
  EXPECT_EQ(v.GetInterface("{cd005e7f-EAE4-446C-9C58-0792258FEE3A}"), nullptr);
  const char* valueInterface = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
  // The cast is valid only because the object is requested under the id of that same interface.
  // The unique_ptr then owns the created object.
  std::unique_ptr<IDynamicPropertyValue> made(static_cast<IDynamicPropertyValue*>(
      Wicker::Runtime::CreateObject(CDSPStatePropertyValue::GetClassId(), valueInterface)));
  EXPECT_NE(dynamic_cast<CDSPStatePropertyValue*>(made.get()), nullptr);
  // An unregistered class id gives null even though the interface id is known.
  EXPECT_EQ(Wicker::Runtime::CreateObject("{05F50BE1-02C8-48A6-9340-CF3D48BBF571}", valueInterface), nullptr);
}

TEST(CDSPStateProperty, EditsStartFromTheLiveStateAndWritesReachIt) {
  CoreRig withState(true);
  withState.Build();
  // CreateCustomProperty passes ownership to the caller, and returns null for a filter without a
  // state, as the end of this test shows.
  std::unique_ptr<Wicker::DataModel::Objects::CCaptureCustomProperty> property(withState.core->CreateCustomProperty());
  ASSERT_NE(property, nullptr);
  EXPECT_STREQ(property->GetInfo()->GetName(), "DSP State");
  // The filter is changed directly, after the property exists. Reading 4 below therefore proves
  // that BeginCapture takes the state afresh rather than showing a copy from creation time.
  withState.filter->state.counter = 4;
  property->BeginCapture();
  EXPECT_EQ(Counter(dynamic_cast<const CDSPStatePropertyValue&>(property->GetValue())), 4);
  property->EndCapture();
  CDSPStatePropertyValue edited;
  edited.GetDocument().WriteInt("counter", 11);
  // Setting a value of the state's own type writes it through to the filter at once, outside any
  // capture.
  property->SetValue(edited);
  EXPECT_EQ(withState.filter->state.counter, 11);
  // A value of another type is stored without touching the state.
  property->SetValue(Wicker::DataModel::Objects::CEmptyDynamicPropertyValue());
  EXPECT_EQ(withState.filter->state.counter, 11);

  CoreRig without;
  without.Build();
  EXPECT_EQ(without.core->CreateCustomProperty(), nullptr);
}

namespace {

/// A value offering the four interfaces, recording what it received.
struct CListeningValue : Wicker::DataModel::Objects::CEmptyDynamicPropertyValue,
                         Wicker::Audio::Plugin::ICustomPropertyMetadataTarget,
                         Wicker::Audio::Plugin::ICustomPropertyModelTarget,
                         Wicker::Audio::Plugin::ICustomPropertySampleRate,
                         Wicker::Audio::Plugin::ICustomPropertyContextTarget {
  const void* GetInterface(const char* id) const override { return const_cast<CListeningValue*>(this)->GetInterface(id); }
  // Each branch casts to the exact base before the pointer becomes void*. With several bases the
  // subobjects lie at different addresses, so returning plain this would give the receiver a wrong
  // pointer after it casts back. An interface whose offer is switched off is answered with null,
  // as if the value did not implement it.
  void* GetInterface(const char* id) override {
    namespace ids = Wicker::Audio::Plugin::CustomPropertyInterfaces;
    if (std::strcmp(id, ids::kMetadata) == 0 && offers[0])
      return static_cast<ICustomPropertyMetadataTarget*>(this);
    if (std::strcmp(id, ids::kModel) == 0 && offers[1])
      return static_cast<ICustomPropertyModelTarget*>(this);
    if (std::strcmp(id, ids::kSampleRate) == 0 && offers[2])
      return static_cast<ICustomPropertySampleRate*>(this);
    if (std::strcmp(id, ids::kContext) == 0 && offers[3])
      return static_cast<ICustomPropertyContextTarget*>(this);
    return nullptr;
  }
  void SetMetadata(const Wicker::Runtime::IClonableNamedObjectsFactory* m) override {
    metadata = m;
    ++metadataCalls;
  }
  void SetModel(const Wicker::Runtime::INamedObjectsFactory* m) override {
    // The proxy lives only during the call: use it now.
    modelSawSample = m != nullptr && m->CreateObject("missing", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}", 0) == nullptr;
    ++modelCalls;
  }
  void SetSampleRate(double r) override {
    // The rate is kept so that GetSampleRate can report it; handing over an equal rate again is
    // expected to be skipped.
    rate = r;
    ++rateCalls;
  }
  double GetSampleRate() const override { return rate; }
  // The context is copied, so the caller's may change or go away later. The pointer is
  // dereferenced unchecked and must not be null.
  void SetProcessingContext(const CAudioProcessingContext* c) override { context = *c; }
  // Order of the switches: metadata, model, sample rate, context.
  bool offers[4] = {true, true, true, true};
  const Wicker::Runtime::IClonableNamedObjectsFactory* metadata = nullptr;
  int metadataCalls = 0, modelCalls = 0, rateCalls = 0;
  bool modelSawSample = false;
  // Starting at 0 makes the first 48000 a different rate, so the first initialisation does call
  // SetSampleRate.
  double rate = 0.0;
  CAudioProcessingContext context;
};

} // namespace

TEST(CustomPropertyInit, EachPartIsHandedOverWhenOfferedAndGiven) {
  using Wicker::Audio::Plugin::InitCustomPropertyValue;
  Wicker::DataModel::Objects::CCustomPropertyInfo plain("p");
  Wicker::DataModel::Objects::CCustomPropertyInfo withMeta("q");
  Wicker::DataModel::Objects::CMTSharedMetadata metadata;
  metadata.AddLocked(true);
  // The only difference between the two infos that matters here: plain has no metadata to hand
  // over, withMeta has.
  withMeta.SetMetadata(&metadata);
  CAudioProcessingContext context;
  context.sampleRate = 48000;
  context.maxBlockSize = 512;

  CListeningValue v;
  InitCustomPropertyValue(&v, &plain, nullptr, &context);
  EXPECT_EQ(v.metadataCalls, 0); // no metadata: nothing handed
  EXPECT_EQ(v.modelCalls, 0);    // no model loaded: skipped, the rest runs
  EXPECT_EQ(v.rateCalls, 1);
  EXPECT_EQ(v.context.maxBlockSize, 512);
  InitCustomPropertyValue(&v, &withMeta, nullptr, &context);
  EXPECT_EQ(v.metadataCalls, 1);
  EXPECT_NE(v.metadata, nullptr);
  EXPECT_EQ(v.rateCalls, 1); // the same rate: no second call
  // In C++ NaN != 48000 is true, so a plain inequality test would hand the NaN over and raise the
  // count to 2.
  context.sampleRate = std::nan("");
  InitCustomPropertyValue(&v, &plain, nullptr, &context);
  EXPECT_EQ(v.rateCalls, 1); // NaN never counts as another rate

  // A model is reached through a proxy valid during the call.
  struct CModel : Wicker::Audio::Plugin::IPluginSkinModel {
    Wicker::Runtime::CDynamicObjectsDictionary objects;
    Wicker::System::CCriticalSection lock;
    const char* GetName() const override { return ""; }
    Wicker::Runtime::IDynamicObjectsDictionary& GetObjects() override { return objects; }
    Wicker::Core::ILock& GetLock() override { return lock; }
    // Handing a model to a value must not need its timers; a call here ends the test program.
    Wicker::System::ITimerProvider& GetTimerProvider() override { std::abort(); }
    bool AddObject(Wicker::Audio::Plugin::ESkinObjectKind, const char*, void*) override { return false; }
    // Ownership is taken by deleting the object at once, so a caller could not go on using what it
    // added.
    void AddOwnedObject(Wicker::Core::IDestroy* o) override { delete o; }
    // Nothing of this model is ever watched here.
    void WatchMetadata(const Wicker::DataModel::IConstObjectInfo&, Wicker::Core::ICommand*,
                       Wicker::Core::ICommand*) override {}
    Wicker::Core::IEventProvider& GetValueChangedEvent() override { return events; }
    Wicker::Core::IEventProvider& GetSecondChangedEvent() override { return events; }
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    Wicker::Core::IEventProvider& GetEnabledChangedEvent() override { return events; }
    bool Serialize(Wicker::Serialization::IWriteDataStream*) const override { return true; }
    bool DeSerialize(Wicker::Serialization::IReadDataStream*) override { return true; }
    Wicker::Core::CEventProvider events;
  } model;
  CListeningValue m;
  // The context passed below is null, and SetProcessingContext would dereference it. With these
  // offers off the value is asked for the model alone.
  m.offers[2] = m.offers[3] = false;
  InitCustomPropertyValue(&m, &plain, &model, nullptr);
  EXPECT_EQ(m.modelCalls, 1);
  EXPECT_TRUE(m.modelSawSample);
  // Detaching goes through SetModel as well, so the count rises from 1 to 2.
  Wicker::Audio::Plugin::DetachCustomPropertyValue(&m, true);
  EXPECT_EQ(m.modelCalls, 2);
  InitCustomPropertyValue(nullptr, &plain, &model, &context); // nothing, no crash
}
