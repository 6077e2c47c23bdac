// A sub-skin's source and model state as a persistent property of the skin
// that shows it: the stored form, the registry's factory and the wrapper
// over a sub-skin widget.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Wicker/AppEngine/CSubSkinPersistentData.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CXmlDataObject.h"

namespace Wicker::AppEngine::Testing {
namespace {

// Checks how a sub-skin's source type, source and model state travel as one value: written to XML
// and read back, made by the registry for a pair of ids, and exchanged with a live widget through
// a wrapper. StateWith builds states of one parameter and ParamOf finds it again by name. The fake
// widget counts the reads of its state and records its loads, and a counting command listens to
// the wrapper's events, so the wrapper tests can tell a fresh read from a repeated one and an
// event from silence.
CModelState StateWith(const char* name, double value) {
  CModelState state;
  state.params.emplace_back(name, value);
  return state;
}

// The first parameter of that name wins. An absent one gives -1.0, which none of the expected
// gains equals, so a lost parameter fails the comparison.
double ParamOf(const CModelState& state, const char* name) {
  for (const auto& p : state.params)
    if (std::string(p.name.CStr()) == name)
      return p.value;
  return -1.0;
}

TEST(SubSkinPersistentData, StoredFormRoundTrips) {
  const struct {
    int type;
    const char* written; // null: the write fails
  } cases[] = {{0, "file"}, {1, "string"}, {2, nullptr}, {-1, nullptr}};
  // Only 0 and 1 have a word in the stored form. For 2 and -1 Serialize must answer false, and the
  // reading half is skipped.
  for (const auto& c : cases) {
    CSubSkinPersistentData data;
    data.sourceType = c.type;
    data.source = "<SKIN/>";
    data.state = StateWith("gain", 3.0);
    Serialization::CXmlDataObject xml;
    EXPECT_EQ(data.Serialize(&xml), c.written != nullptr) << c.type;
    if (c.written == nullptr)
      continue;
    char* type = nullptr;
    ASSERT_TRUE(xml.ReadString("srcType", type));
    EXPECT_STREQ(type, c.written);
    // ReadString hands the text over in an array that the caller frees.
    delete[] type;
    CSubSkinPersistentData back;
    // 7 is no stored type, so the check below passes only if DeSerialize really sets the field.
    back.sourceType = 7;
    EXPECT_TRUE(back.DeSerialize(&xml));
    EXPECT_EQ(back.sourceType, c.type);
    EXPECT_EQ(back.source, "<SKIN/>");
    EXPECT_EQ(ParamOf(back.state, "gain"), 3.0);
  }
}

TEST(SubSkinPersistentData, OnlyExactTypeWordsSetTheType) {
  const struct {
    const char* word; // null: not written
    int type;         // from 1
  } cases[] = {{"file", 0}, {"string", 1}, {"File", 1}, {"STRING", 1}, {"", 1}, {nullptr, 1}};
  // The type starts from 1, so "file" shows as a change to 0. "File" must leave the 1 alone: the
  // match is case-sensitive, and an unknown, empty or missing word neither changes the type nor
  // fails the read.
  for (const auto& c : cases) {
    Serialization::CXmlDataObject xml;
    if (c.word != nullptr)
      xml.WriteString("srcType", c.word);
    xml.WriteString("src", "skins/a.xml");
    xml.WriteObject("state", CModelState());
    CSubSkinPersistentData data;
    data.sourceType = 1;
    EXPECT_TRUE(data.DeSerialize(&xml)) << (c.word != nullptr ? c.word : "(none)");
    EXPECT_EQ(data.sourceType, c.type) << (c.word != nullptr ? c.word : "(none)");
    EXPECT_EQ(data.source, "skins/a.xml");
  }
  // Without "src" and "state" the answer is the stream's partial flag,
  // whatever "srcType" gave.
  for (const bool partial : {false, true}) {
    Serialization::CXmlDataObject typed;
    typed.SetPartial(partial);
    typed.WriteString("srcType", "string");
    CSubSkinPersistentData data;
    EXPECT_EQ(data.DeSerialize(&typed), partial);
    // The type is taken even when the answer is false, so a failed read may leave the object
    // partly changed.
    EXPECT_EQ(data.sourceType, 1);
    Serialization::CXmlDataObject empty;
    empty.SetPartial(partial);
    EXPECT_EQ(data.DeSerialize(&empty), partial);
  }
  CSubSkinPersistentData data;
  EXPECT_FALSE(data.DeSerialize(nullptr));
}

TEST(SubSkinPersistentData, TheRegistryMakesItForItsPairOnly) {
  ASSERT_TRUE(IsSubSkinPersistentDataRegistered());
  const char* valueId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
  const struct {
    const char* classId;
    const char* interfaceId;
    bool made;
  } cases[] = {
      {"{C01F507E-1AD7-494C-819F-CD269B04257B}", valueId, true},
      {"{C01F507E-1AD7-494C-819F-CD269B04257B}", "{00000000-0000-0000-0000-000000000000}", false},
      {"{C01F507E-1AD7-494C-819F-CD269B04257C}", valueId, false},
  };
  // The second row differs from the first in the interface id alone and the third in the last
  // digit of the class id, so both ids must match.
  for (const auto& c : cases) {
    void* object = Runtime::CreateObject(c.classId, c.interfaceId);
    EXPECT_EQ(object != nullptr, c.made) << c.classId << " " << c.interfaceId;
    // The registry returns a void pointer, so this cast holds only if the object was handed out as
    // this very interface. The address compared through GetInterface below confirms it.
    auto* value = static_cast<DataModel::Objects::IDynamicPropertyValue*>(object);
    if (value != nullptr) {
      EXPECT_STREQ(value->GetTypeId(), "{C01F507E-1AD7-494C-819F-CD269B04257B}");
      EXPECT_NE(dynamic_cast<CSubSkinPersistentData*>(value), nullptr);
      EXPECT_EQ(value->GetInterface(valueId), static_cast<void*>(value));
    }
    // The caller owns what the registry made. Deleting null does nothing, so the rows that make no
    // object pass here too.
    delete value;
  }
}

class CFakeSubSkin : public ISubSkinWidget {
public:
  int GetSourceType() const override { return type; }
  const char* GetSource() const override { return source.c_str(); }
  // Builds the state from the present gain at each call, and the count shows whether the wrapper
  // asked again or used what it had.
  bool StoreModelState(CModelState& state) override {
    ++stores;
    state = StateWith("gain", gain);
    return true;
  }
  bool LoadSource(int t, const char* s, const CModelState& state) override {
    // One line per load: type, source and number of parameters, as in "0 skins/other.xml 1".
    loads.push_back(std::to_string(t) + " " + s + " " + std::to_string(state.params.size()));
    type = t;
    source = s;
    // An empty state resets the gain to 0.0; ParamOf alone would give its -1.0 for a missing name.
    gain = state.params.empty() ? 0.0 : ParamOf(state, "gain");
    // The load changes the model: the wrapper must not take it for a user's.
    modelChanged.Notify();
    return true;
  }
  Core::IEventProvider* GetModelChangedEvent() override { return &modelChanged; }
  Core::IEventProvider* GetSourceChangedEvent() override { return &sourceChanged; }
  int type = 1;
  std::string source = "<SKIN/>";
  double gain = 4.0;
  int stores = 0;
  std::vector<std::string> loads;
  Core::CEventProvider modelChanged;
  Core::CEventProvider sourceChanged;
};

class CCounter : public Core::ICommand {
public:
  void Execute() override { ++count; }
  int count = 0;
};

TEST(SubSkinPersistentWrapper, ReadsTheStateOnceAfterEachChange) {
  CFakeSubSkin widget;
  // The wrapper keeps using the widget, so the widget is declared first and outlives it.
  CSubSkinPersistentWrapper wrapper(&widget);
  CCounter changes;
  wrapper.GetValueChangedEvent()->AddListener(&changes);
  const auto& first = dynamic_cast<const CSubSkinPersistentData&>(wrapper.GetValue());
  EXPECT_EQ(first.sourceType, 1);
  EXPECT_EQ(first.source, "<SKIN/>");
  EXPECT_EQ(ParamOf(first.state, "gain"), 4.0);
  wrapper.GetValue();
  EXPECT_EQ(widget.stores, 1) << "no change since the last read";
  // Changing the gain alone tells the wrapper nothing. The notification makes it read again, which
  // takes the count of stores from 1 to 2.
  widget.gain = 6.0;
  widget.modelChanged.Notify();
  EXPECT_EQ(changes.count, 1);
  EXPECT_EQ(ParamOf(dynamic_cast<const CSubSkinPersistentData&>(wrapper.GetValue()).state, "gain"), 6.0);
  EXPECT_EQ(widget.stores, 2);
  // The counter is declared after the wrapper and so dies before it; it must leave the event while
  // it still exists.
  wrapper.GetValueChangedEvent()->RemoveListener(&changes);
}

TEST(SubSkinPersistentWrapper, SettingAValueReloadsTheSubSkin) {
  CSubSkinPersistentData stored;
  stored.sourceType = 0;
  stored.source = "skins/other.xml";
  stored.state = StateWith("gain", 9.0);
  const DataModel::Objects::CEmptyDynamicPropertyValue foreign;
  const struct {
    const DataModel::Objects::IDynamicPropertyValue* value;
    const char* load;
  } cases[] = {
      {&stored, "0 skins/other.xml 1"},
      // Not sub-skin data: the current source again, as a file, empty state.
      {&foreign, "0 <SKIN/> 0"},
  };
  for (const auto& c : cases) {
    CFakeSubSkin widget;
    CSubSkinPersistentWrapper wrapper(&widget);
    CCounter changes;
    wrapper.GetValueChangedEvent()->AddListener(&changes);
    // The fake raises its model event inside LoadSource, so this call passes through a change
    // notification that the wrapper has to keep to itself.
    wrapper.SetValue(*c.value);
    EXPECT_EQ(widget.loads, std::vector<std::string>{c.load});
    EXPECT_EQ(changes.count, 0) << "a value set is no change of the sub-skin's own";
    wrapper.GetValueChangedEvent()->RemoveListener(&changes);
  }
}

TEST(SubSkinPersistentWrapper, CaptureAndDisconnect) {
  CFakeSubSkin widget;
  // Held by pointer so that the test can destroy the wrapper while the widget lives on.
  auto wrapper = std::make_unique<CSubSkinPersistentWrapper>(&widget);
  CCounter begins, ends;
  wrapper->GetBeginCaptureEvent()->AddListener(&begins);
  wrapper->GetEndCaptureEvent()->AddListener(&ends);
  // An end without a begin must stay silent, or the ends would count 2. The two begins that follow
  // raise one event and a single end closes them, so captures do not nest.
  wrapper->EndCapture();
  wrapper->BeginCapture();
  wrapper->BeginCapture();
  EXPECT_TRUE(wrapper->IsCapturing());
  wrapper->EndCapture();
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(ends.count, 1);
  wrapper->Disconnect();
  CCounter changes;
  wrapper->GetValueChangedEvent()->AddListener(&changes);
  widget.modelChanged.Notify();
  EXPECT_EQ(changes.count, 0);
  // The destructor runs on a wrapper that is already disconnected.
  wrapper.reset();
  widget.modelChanged.Notify(); // no listener left behind
}

} // namespace
} // namespace Wicker::AppEngine::Testing
