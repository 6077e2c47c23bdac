/*
 * Captures the values of a live model into a state, carries that state through XML or memory, and
 * applies it to another model. The classes here stand in for live objects: each answers interface
 * queries by id, which is how a state can tell a parameter from a text, a custom property, a
 * collection or a group. CModel assembles one of each kind, with three parameters and a nested one
 * inside the group. Later tests add initialisers that log when custom property values are
 * prepared, relative to reading and applying.
 */
#include "Wicker/AppEngine/CModelState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/ModelStateInterfaces.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/CObjectsGroup.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"
#include "Wicker/Runtime/TObjectFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"

using namespace Wicker;
using AppEngine::CModelState;

namespace {

/// A custom property value with one number, created by class id.
class CNumberValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
  // The same id serves the factory registration and GetTypeId, so a value saved under it can be
  // created again on reading.
  static const char* GetClassId() { return "{5A0F7E10-0000-4000-8000-00000000C0DE}"; }
  int number = 0;
  const void* GetInterface(const char*) const override { return nullptr; }
  void* GetInterface(const char*) override { return nullptr; }
  const char* GetTypeId() const override { return GetClassId(); }
  // Writer and reader must use the same key "n", and both pass the stream's result on, so a failed
  // read is not hidden.
  bool Serialize(Serialization::IWriteDataStream* s) const override { return s->WriteInt("n", number); }
  bool DeSerialize(Serialization::IReadDataStream* s) override { return s->ReadInt("n", number); }
  IDynamicPropertyValue* Clone() const override {
    auto* copy = new CNumberValue;
    copy->number = number;
    return copy;
  }
  // A null pointer or a value of another type fails the cast and compares unequal.
  bool Equals(const IDynamicPropertyValue* other) const override {
    auto* o = dynamic_cast<const CNumberValue*>(other);
    return o != nullptr && o->number == number;
  }
};

// Registration runs during static initialisation, before the tests. Those that read custom
// properties assert it first, since a stored value can only be rebuilt from its class id through
// the registry.
const bool gNumberValueRegistered = Runtime::RegisterObjectFactory(
    CNumberValue::GetClassId(), Runtime::GetInterfaceIdOf<DataModel::Objects::IDynamicPropertyValue>(),
    Runtime::TObjectFactory<CNumberValue, DataModel::Objects::IDynamicPropertyValue>::GetFactory());

/// A live model object answering one value interface and its description.
template <class TCapture, class TValue, class TInfo> class TLiveObject : public virtual Runtime::IDynamicObject,
                                                                         public virtual TCapture {
public:
  // Takes ownership of info, which may be null for an object without a description.
  TLiveObject(TValue value, TInfo* info) : mValue(value), mInfo(info) {}
  const void* GetInterface(const char* id) const override {
    return const_cast<TLiveObject*>(this)->GetInterface(id);
  }
  // Casts to the exact interface before the pointer becomes void*. With virtual bases the
  // interface's address can differ from that of the object, so a caller may only cast the result
  // back to the type it asked for. A null description is answered as if the interface were not
  // supported.
  void* GetInterface(const char* id) override {
    if (std::strcmp(id, Runtime::TTypeInfo<TCapture>::GetId()) == 0)
      return static_cast<TCapture*>(this);
    if (std::strcmp(id, Runtime::TTypeInfo<DataModel::IConstObjectInfo>::GetId()) == 0 && mInfo != nullptr)
      return static_cast<DataModel::IConstObjectInfo*>(mInfo.get());
    return nullptr;
  }
  const TInfo* GetInfo() const override { return mInfo.get(); }
  // Model state never listens to the objects it saves; one provider answers every event.
  Core::IEventProvider* GetValueChangedEvent() override { return &mEvents; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mEvents; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEvents; }
  bool IsCapturing() const override { return false; }
  void BeginCapture() override {}
  void EndCapture() override {}
  TValue mValue;
  std::unique_ptr<TInfo> mInfo;
  Core::CEventProvider mEvents;
};

class CParam : public TLiveObject<DataModel::ICaptureParam, double, DataModel::Objects::CParamInfo> {
public:
  // The range is 0 to 1, and def is the value a full apply falls back to when the state does not
  // name the parameter.
  explicit CParam(double v, double def = 0.5)
      : TLiveObject(v, new DataModel::Objects::CParamInfo(0, 0.0, 1.0, def)) {}
  double GetValue() const override { return mValue; }
  void SetValue(double v) override { mValue = v; }
};

class CText : public TLiveObject<DataModel::ICaptureString, std::string, DataModel::Objects::CStringInfo> {
public:
  explicit CText(const char* v) : TLiveObject(v, new DataModel::Objects::CStringInfo("t", "", "default")) {}
  const char* GetValue() const override { return mValue.c_str(); }
  // Null becomes the empty string, because assigning a null char pointer to std::string is
  // undefined.
  void SetValue(const char* v) override { mValue = v != nullptr ? v : ""; }
};

class CProperty
    : public TLiveObject<DataModel::ICaptureCustomProperty, int, DataModel::Objects::CCustomPropertyInfo> {
public:
  // The held value lives in mHeld, so the base's int is just set to 0. The null info means this
  // object answers no description.
  explicit CProperty(int n) : TLiveObject(0, nullptr) { mHeld.number = n; }
  const DataModel::Objects::IDynamicPropertyValue& GetValue() const override { return mHeld; }
  // A value of another type is ignored, and the number held so far remains.
  void SetValue(const DataModel::Objects::IDynamicPropertyValue& v) override {
    if (auto* n = dynamic_cast<const CNumberValue*>(&v))
      mHeld.number = n->number;
  }
  CNumberValue mHeld;
};

/// A collection whose count can be refused (stubborn) to test the bound.
class CCollection : public virtual Runtime::IDynamicObject, public virtual AppEngine::ICollection {
public:
  explicit CCollection(int count, bool stubborn = false) : mCount(count), mStubborn(stubborn) {}
  const void* GetInterface(const char* id) const override { return const_cast<CCollection*>(this)->GetInterface(id); }
  void* GetInterface(const char* id) override {
    return std::strcmp(id, Runtime::TTypeInfo<AppEngine::ICollection>::GetId()) == 0
               ? static_cast<AppEngine::ICollection*>(this)
               : nullptr;
  }
  int GetCount() const override { return mCount; }
  void SetCount(int count) override {
    // Counted before the stubborn check, so refused requests show up too and a test can bound how
    // often a state retries.
    ++mSets;
    if (!mStubborn)
      mCount = count;
  }
  int mCount;
  bool mStubborn;
  int mSets = 0;
};

// The data model's own group, answering its interface by id.
class CGroup : public virtual Runtime::IDynamicObject, public DataModel::CObjectsGroup {
public:
  const void* GetInterface(const char* id) const override { return const_cast<CGroup*>(this)->GetInterface(id); }
  void* GetInterface(const char* id) override {
    return std::strcmp(id, Runtime::TTypeInfo<AppEngine::IObjectsGroup>::GetId()) == 0
               ? static_cast<AppEngine::IObjectsGroup*>(this)
               : nullptr;
  }
};

// The raw pointers give tests direct access to the concrete objects. Nothing here deletes them, so
// use them only while the dictionary holds the objects.
struct CModel {
  Runtime::CDynamicObjectsDictionary objects;
  CParam* gain;
  CParam* tiny;
  CParam* odd;
  CText* title;
  CProperty* property;
  CCollection* bands;
  CGroup* group;
  CParam* inner;

  CModel(double g, double t, double o, const char* text, int n, int count, double innerValue) {
    objects.AddObject("gain", gain = new CParam(g), 1);
    objects.AddObject("tiny", tiny = new CParam(t), 1);
    objects.AddObject("odd", odd = new CParam(o), 1);
    objects.AddObject("title", title = new CText(text), 1);
    objects.AddObject("property", property = new CProperty(n), 1);
    objects.AddObject("bands", bands = new CCollection(count), 1);
    objects.AddObject("group", group = new CGroup, 1);
    // The inner parameter is added to the group's own dictionary, not the top one, so a capture
    // meets it only through the group's nested state.
    group->GetObjectsDictionary()->AddObject("inner", inner = new CParam(innerValue), 1);
  }
};

std::string ToXml(const CModelState& state) {
  Serialization::CXmlDataObject xml("Preset");
  EXPECT_TRUE(xml.WriteObject("state", state));
  char* text = nullptr;
  // ToText hands back an array allocated for the caller. It is copied into the string before
  // delete[] releases it.
  xml.ToText(text);
  std::string out = text;
  delete[] text;
  return out;
}

// Reads the "state" object under whatever root the text has; callers use both Preset and Root. The
// partial flag is set between parsing and reading, because the state takes it from the stream as
// it reads.
bool FromXml(const std::string& text, CModelState& state, bool partial = false) {
  Serialization::CXmlDataObject xml;
  EXPECT_TRUE(xml.Parse(text.c_str()));
  xml.SetPartial(partial);
  return xml.ReadObject("state", state);
}

// Compares bytes rather than using ==, which would treat 0.0 and -0.0 as equal and so miss a lost
// sign.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(CModelState, SavesAndRestoresASmallModelExactly) {
  ASSERT_TRUE(gNumberValueRegistered);
  // The double next to 0.1 differs from it in the last bit. Written with 15 significant digits
  // both become 0.1, so this value only survives if enough digits are stored.
  const double odd = std::nextafter(0.1, 1.0);
  // The smallest positive double turns into zero if precision is lost at the bottom of the range.
  // The text mixes UTF-8 with quotes and angle brackets, which XML has to escape.
  CModel source(0.1, std::numeric_limits<double>::denorm_min(), odd, "caf\xC3\xA9 \"x\" <y>", 42, 3, 0.75);
  CModelState captured;
  captured.Capture(source.objects, nullptr, false);
  // Gain, tiny and odd make three; the parameter inside the group is held in the one nested state
  // instead.
  EXPECT_EQ(captured.params.size(), 3u);
  EXPECT_EQ(captured.groups.size(), 1u);

  CModelState read;
  ASSERT_TRUE(FromXml(ToXml(captured), read));
  // The target starts with other values throughout, so a match afterwards can only come from
  // Apply.
  CModel target(0.9, 0.9, 0.9, "other", 1, 1, 0.1);
  read.Apply(target.objects);
  EXPECT_TRUE(Same(target.gain->mValue, 0.1));
  EXPECT_TRUE(Same(target.tiny->mValue, std::numeric_limits<double>::denorm_min()));
  EXPECT_TRUE(Same(target.odd->mValue, odd));
  EXPECT_EQ(target.title->mValue, "caf\xC3\xA9 \"x\" <y>");
  EXPECT_EQ(target.property->mHeld.number, 42);
  EXPECT_EQ(target.bands->mCount, 3);
  EXPECT_TRUE(Same(target.inner->mValue, 0.75));
  // The same state through memory gives the same document.
  Serialization::CMemDataObject memory;
  // Writes the state that was already read from XML, so the final comparison covers both formats
  // in one chain.
  ASSERT_TRUE(memory.WriteObject("state", read));
  CModelState fromMemory;
  ASSERT_TRUE(memory.ReadObject("state", fromMemory));
  EXPECT_EQ(ToXml(fromMemory), ToXml(captured));
}

TEST(CModelState, EmptyModelWritesOnlyTheVersionAndEmptiesAFilledState) {
  Runtime::CDynamicObjectsDictionary empty;
  CModelState state;
  state.Capture(empty, nullptr, false);
  const std::string text = ToXml(state);
  // Empty lists leave no element behind, so the state is a single tag with its version.
  EXPECT_NE(text.find("<state version=\"5\"/>"), std::string::npos) << text;
  CModel model(0.2, 0.3, 0.4, "x", 1, 2, 0.5);
  CModelState filled;
  filled.Capture(model.objects, nullptr, false);
  // In a full read, a list missing from the stream means an empty list, so the earlier contents
  // must go.
  ASSERT_TRUE(FromXml(text, filled));
  EXPECT_TRUE(filled.params.empty() && filled.strings.empty() && filled.properties.empty() &&
              filled.collectionCounts.empty() && filled.groups.empty());
}

TEST(CModelState, VersionGatesTheLaterListsAndPartialStreamsKeepLists) {
  CModel model(0.2, 0.3, 0.4, "x", 1, 2, 0.5);
  CModelState saved;
  saved.Capture(model.objects, nullptr, false);
  std::string text = ToXml(saved);
  const std::string version = " version=\"5\"";
  // Without the attribute the text counts as older than version 2, though the later lists are
  // still in it. The erase needs the attribute to be present, because std::string throws when the
  // start position is npos.
  text.erase(text.find(version), version.size());

  CModelState old;
  // An entry placed beforehand reveals whether the list is touched: a read would replace it with
  // the saved count of bands.
  old.collectionCounts.emplace_back("kept.count", 7);
  ASSERT_TRUE(FromXml(text, old));
  EXPECT_EQ(old.params.size(), 3u);
  ASSERT_EQ(old.collectionCounts.size(), 1u); // not read below version 2
  EXPECT_TRUE(old.collectionCounts.front().name == "kept.count");
  // The saved text does contain a group, so an empty list shows that groups were passed over as
  // well.
  EXPECT_TRUE(old.groups.empty());

  CModelState partial;
  partial.strings.emplace_back("s", Core::CCharString("keep"));
  // The same document in a full read would empty the strings. The partial stream keeps them and
  // also marks the state itself as partial, which Apply consults later.
  ASSERT_TRUE(FromXml("<Root><state version=\"5\"/></Root>", partial, true));
  EXPECT_EQ(partial.strings.size(), 1u);
  EXPECT_TRUE(partial.IsPartial());
}

TEST(CModelState, FullApplyResetsObjectsItDoesNotName) {
  CModel model(0.2, 0.3, 0.4, "x", 1, 2, 0.5);
  CModelState state;
  // Only gain is named. In a full apply the others return to the defaults in their descriptions:
  // tiny goes from 0.3 to 0.5 and title from "x" to "default".
  state.params.emplace_back("gain", 0.8);
  state.Apply(model.objects);
  EXPECT_EQ(model.gain->mValue, 0.8);
  EXPECT_EQ(model.tiny->mValue, 0.5); // its default
  EXPECT_EQ(model.title->mValue, "default");

  CModel kept(0.2, 0.3, 0.4, "x", 1, 2, 0.5);
  CModelState partial;
  // Entries are numbered from p0 and pCount tells how many follow. As the state is partial, tiny
  // keeps its 0.3 instead of falling back to 0.5.
  ASSERT_TRUE(FromXml("<Root><state version=\"5\"><params pCount=\"1\"><p0 name=\"gain\" value=\"0.8\"/></params>"
                      "</state></Root>",
                      partial, true));
  partial.Apply(kept.objects);
  EXPECT_EQ(kept.gain->mValue, 0.8);
  EXPECT_EQ(kept.tiny->mValue, 0.3);
}

TEST(CModelState, DamagedCountsNeverHang) {
  CModel model(0.2, 0.3, 0.4, "x", 1, 2, 0.5);
  // This collection stays at 1 whatever it is asked, so a loop that waits for the count to reach 5
  // would not end.
  Runtime::IDynamicObject* stubborn = new CCollection(1, true);
  model.objects.AddObject("stuck", stubborn, 1);
  CModelState state;
  state.collectionCounts.emplace_back("stuck.count", 5);
  state.collectionCounts.emplace_back("count", 5);  // no id before the suffix
  state.collectionCounts.emplace_back(".count", 5); // empty id
  state.collectionCounts.emplace_back("bands", 9);  // no suffix
  state.Apply(model.objects);
  // Allows at most one attempt per requested item, which is what bounds the work on a collection
  // that refuses to grow.
  EXPECT_LE(dynamic_cast<CCollection*>(stubborn)->mSets, 5);
  // None of the malformed names may reach bands, and its count of 2 also survives a full apply
  // that does not name it properly.
  EXPECT_EQ(model.bands->mCount, 2);
}

TEST(CModelState, SortIsStableAndByteOrdered) {
  CModelState state;
  // Byte order puts the empty name first, then "B" (0x42), then "a" (0x61). The two entries named
  // "a" keep their insertion order, 1 before 3, so the values read 4, 2, 1, 3.
  state.params.emplace_back("a", 1);
  state.params.emplace_back("B", 2);
  state.params.emplace_back("a", 3);
  state.params.emplace_back("", 4);
  state.Sort();
  std::string order;
  for (const auto& p : state.params)
    order += std::to_string(static_cast<int>(p.value));
  EXPECT_EQ(order, "4213");
}

namespace {

/// What the initialisers of one factory did.
struct CInitLog {
  int made = 0;
  int connected = 0;
  std::vector<int> seen; // the number of each value an initialiser ran on
};

class CLoggingInit : public virtual DataModel::Objects::ICustomPropertyInit {
public:
  // Keeps a reference to the factory's log, so the factory must be alive whenever Connect or
  // Execute runs.
  explicit CLoggingInit(CInitLog& log) : mLog(log) {}
  void Connect(const DataModel::Objects::IConstCustomPropertyInfo*) override { ++mLog.connected; }
  void Execute(DataModel::Objects::IDynamicPropertyValue* value) override {
    auto* number = dynamic_cast<CNumberValue*>(value);
    // Records -1 for a null value or one of another type, which no expected list contains.
    mLog.seen.push_back(number != nullptr ? number->number : -1);
  }
  CInitLog& mLog;
};

class CLoggingInitFactory : public DataModel::Objects::ICustomPropertyInitFactory {
public:
  DataModel::Objects::ICustomPropertyInit* CreateInit() override {
    ++log.made;
    return new CLoggingInit(log);
  }
  CInitLog log;
};

/// A model with one property at the top and one inside its group.
struct CPropertyModel : CModel {
  explicit CPropertyModel(int top, int deep) : CModel(0.2, 0.3, 0.4, "x", top, 2, 0.5) {
    // The parameter hides the member of the same name, hence this->deep. The group already exists
    // here because the CModel base is constructed first.
    group->GetObjectsDictionary()->AddObject("deep", this->deep = new CProperty(deep), 1);
  }
  CProperty* deep;
};

} // namespace

TEST(CModelState, ReadingWithAnInitFactoryPreparesEachNewValueBeforeItReadsItsContent) {
  ASSERT_TRUE(gNumberValueRegistered);
  CPropertyModel source(42, 7);
  CLoggingInitFactory factory;
  CModelState captured(&factory);
  // With a factory the capture reports true; the next test makes the same capture without one and
  // gets false.
  EXPECT_TRUE(captured.Capture(source.objects, nullptr, false));
  EXPECT_EQ(factory.log.connected, 2); // each entry's initialiser serves its live property

  CLoggingInitFactory readFactory;
  CModelState read(&readFactory);
  ASSERT_TRUE(FromXml(ToXml(captured), read));
  // The saved numbers are 42 and 7. Seeing 0 twice proves that the initialiser ran on the newly
  // created value, before DeSerialize filled it.
  EXPECT_EQ(readFactory.log.seen, (std::vector<int>{0, 0})); // fresh values, content not read yet
  // Only the top property is listed here, as the deep one belongs to the group's nested state.
  ASSERT_EQ(read.properties.size(), 1u);
  EXPECT_EQ(dynamic_cast<CNumberValue*>(read.properties.front().GetObject())->number, 42);
}

TEST(CModelState, AppliesPrepareStoredPropertiesOnceAfterAFactoryIsSet) {
  ASSERT_TRUE(gNumberValueRegistered);
  CPropertyModel source(42, 7);
  CModelState captured;
  // False here says that no initialiser prepared the values, not that nothing was captured: the
  // state is saved and applied below.
  EXPECT_FALSE(captured.Capture(source.objects, nullptr, false));
  CModelState read;
  ASSERT_TRUE(FromXml(ToXml(captured), read));
  CPropertyModel target(1, 1);
  EXPECT_FALSE(read.Apply(target.objects)); // no factory: no initialiser, flag stays false

  CLoggingInitFactory factory;
  // Setting a factory returns the previous one, null in this case, and immediately creates an
  // initialiser for each stored entry.
  EXPECT_EQ(read.SetCustomPropertyInitFactory(&factory), nullptr);
  EXPECT_EQ(factory.log.made, 2); // the nested state's entry gets one too
  EXPECT_TRUE(read.Apply(target.objects));
  EXPECT_EQ(factory.log.connected, 2);
  // The nested state is handled before the outer one's own property, so 7 comes before 42. This
  // time the initialisers see stored content, because the values were read before a factory was
  // set.
  EXPECT_EQ(factory.log.seen, (std::vector<int>{7, 42}));
  EXPECT_EQ(target.property->mHeld.number, 42);
  EXPECT_EQ(target.deep->mHeld.number, 7);
  EXPECT_TRUE(read.Apply(target.objects));
  EXPECT_EQ(factory.log.seen.size(), 2u); // later applies run none

  read.ResetCustomPropertyInitializers();
  EXPECT_FALSE(read.IsInitialised());
  read.Apply(target.objects);
  // The reset makes the next apply prepare both values again, taking the log from two entries to
  // four.
  EXPECT_EQ(factory.log.seen.size(), 4u);
}
