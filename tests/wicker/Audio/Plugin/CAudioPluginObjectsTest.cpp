// The plug-in core's strings, curves, surfaces and custom properties: from
// the factories to the filter, back through the output factories, their
// release, and their part of the plug-in state.

#include "CoreFixture.h"
#include "CountedValues.h"
#include "ObjectsFilter.h"

#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Runtime/TStaticFactory.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <latch>
#include <thread>

using namespace PluginTest;
using Wicker::DataModel::Objects::CCurveInfo;
using Wicker::DataModel::Objects::CCustomPropertyInfo;
using Wicker::DataModel::Objects::CStringInfo;
using Wicker::DataModel::Objects::CSurfaceInfo;
using Wicker::DataModel::Objects::IDynamicPropertyValue;
using Wicker::Serialization::CXmlDataObject;

namespace {

// Runs during static initialisation, before the tests. The round trip below depends on it: the
// factory must know CCountedValue for a state to bring one back.
const bool kValueRegistered =
    Wicker::Runtime::TStaticFactory<CCountedValue, IDynamicPropertyValue>::Register();


Wicker::Audio::Plugin::CProcessSetup BlockSetup(int block) {
  Wicker::Audio::Plugin::CProcessSetup s;
  s.maxBlockSize = block;
  return s;
}

// Runs one block on the calling thread. The tests use 64 for the buffers, the prepared block size
// and the frames alike, so frames exceeds neither of the others.
void RunBlock(CoreRig& rig, CBuffers& b, int frames) {
  Wicker::Audio::Plugin::CAudioProcessContext c;
  c.inputs = &b.inputs;
  c.outputs = &b.outputs;
  c.count = frames;
  b.Fill(0.5f);
  rig.core->ProcessBlock(c);
}

// The array from ToText belongs to the caller, hence the copy and the delete[]. A null text
// becomes an empty string.
std::string State(CAudioPluginInternals& core) {
  CXmlDataObject xml("Preset", 0);
  EXPECT_TRUE(core.WriteState(&xml));
  char* text = nullptr;
  EXPECT_TRUE(xml.ToText(text));
  std::string s = text != nullptr ? text : "";
  delete[] text;
  return s;
}

bool Read(CAudioPluginInternals& core, const std::string& text) { return core.ReadStateDocument(text.c_str(), text.size()); }

} // namespace

TEST(CAudioPluginObjects, PurgeTimerOnlyWithInputObjects) {
  ASSERT_TRUE(kValueRegistered);
  ObjectsRig with;
  // Both rigs pass true to Build(), so the difference in the timer comes from the input objects
  // alone.
  with.Build(true);
  EXPECT_TRUE(with.core->HasInputObjects());
  EXPECT_TRUE(with.core->IsPurgeTimerRunning());
  with.core->Shutdown();
  EXPECT_FALSE(with.core->IsPurgeTimerRunning());
  with.core->Shutdown(); // idempotent

  CoreRig without;
  without.Build(true);
  EXPECT_FALSE(without.core->HasInputObjects());
  EXPECT_FALSE(without.core->IsPurgeTimerRunning());
}

TEST(CAudioPluginObjects, PrepareHandsObjectsOverAndLaterWritesComeWithTheNextBlock) {
  ObjectsRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(64));
  // No block has run yet: Prepare itself carries the default text to the filter.
  EXPECT_EQ(rig.objects->label, "start");
  EXPECT_TRUE(rig.objects->labelFlagged);

  CBuffers b(1, 64);
  RunBlock(rig, b, 64);
  rig.core->GetInputStrings().GetAt(0).SetValue("next");
  // The editor holds the input lock: the audio thread does not wait, the
  // text comes one block later.
  std::latch locked(1), ran(1);
  // Two latches fix the order: the editor has the lock before the block runs and keeps it until
  // the block is over. If ProcessBlock waited for that lock, neither thread could go on and the
  // test would hang instead of failing.
  std::thread editor([&] {
    rig.core->GetInputStrings().GetAt(0).Lock();
    locked.count_down();
    ran.wait();
    rig.core->GetInputStrings().GetAt(0).Unlock();
  });
  locked.wait();
  const int blocks = rig.objects->blocks;
  RunBlock(rig, b, 64);
  EXPECT_EQ(rig.objects->blocks, blocks + 1);
  ran.count_down();
  editor.join();
  // Still marked as changed, since the block could not take the text; the next one finds the lock
  // free and clears the mark.
  EXPECT_TRUE(rig.core->GetInputStrings().GetAt(0).IsChanged());
  RunBlock(rig, b, 64);
  EXPECT_FALSE(rig.core->GetInputStrings().GetAt(0).IsChanged());
}

TEST(CAudioPluginObjects, AnOldValueLivesWhileTheSnapshotHoldsIt) {
  // The count may include values from elsewhere, so the test compares with this start value and
  // not with zero.
  const int before = AliveValues();
  {
    ObjectsRig rig;
    rig.Build();
    rig.core->Prepare(44100, BlockSetup(64));
    auto& curve = rig.core->GetInputCurves().GetAt(0);
    CBuffers b(1, 64);
    // The curve takes ownership of the new object; the test does not delete it.
    curve.SetOwnedValue(new CCountedCurve(1.0));
    RunBlock(rig, b, 64); // the snapshots now hold the first curve
    const int withFirst = AliveValues();
    curve.SetOwnedValue(new CCountedCurve(2.0));
    // Repeated purges must not wear down the hold: the first curve stays as long as a snapshot
    // refers to it, however often the purge runs.
    for (int i = 0; i < 3; ++i)
      rig.core->PurgeInputValues();
    EXPECT_EQ(AliveValues(), withFirst + 1); // the first is still held
    RunBlock(rig, b, 64);                    // both snapshots move on
    RunBlock(rig, b, 64);
    rig.core->PurgeInputValues();
    // With N for withFirst, the second curve made it N + 1; now that the snapshots hold the
    // second, the purge frees the first and N is left.
    EXPECT_EQ(AliveValues(), withFirst);
  }
  EXPECT_EQ(AliveValues(), before);
}

TEST(CAudioPluginObjects, OutputObjectsArePublishedAndAnnouncedOffTheAudioThread) {
  ObjectsRig rig;
  rig.Build();
  rig.core->Prepare(44100, BlockSetup(64));
  auto& status = rig.core->GetOutputStrings().GetAt(0);
  // listener is declared after rig and so destroyed before it; the test takes it off the event at
  // the end to leave no pointer behind.
  struct CCount : Wicker::Core::ICommand {
    int runs = 0;
    void Execute() override { ++runs; }
  } listener;
  status.GetValueChangedEvent()->AddListener(&listener);
  rig.objects->SetStatus("busy");
  EXPECT_TRUE(rig.core->PublishOutputs(false)); // as the audio thread does
  // The new text can be read before it is announced. CreateValue returns an array that the caller
  // must delete.
  char* text = status.CreateValue();
  EXPECT_STREQ(text, "busy");
  delete[] text;
  EXPECT_EQ(listener.runs, 0);
  // The tick announces what PublishOutputs left pending and uses it up, so the second tick runs no
  // listener.
  rig.core->ProgramChangeTick();
  EXPECT_EQ(listener.runs, 1);
  rig.core->ProgramChangeTick();
  EXPECT_EQ(listener.runs, 1);
  status.GetValueChangedEvent()->RemoveListener(&listener);
}

TEST(CAudioPluginObjects, PrepareSetsTheSampleRateOfACustomPropertyOnce) {
  ObjectsRig rig;
  rig.Build();
  auto& prop = rig.core->GetInputCustomProperties().GetAt(0);
  prop.SetValue(CCountedValue(3, true));
  rig.core->Prepare(44100, BlockSetup(64));
  auto item = prop.GetCurrentItem();
  const auto* value = dynamic_cast<const CCountedValue*>(item.get());
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->rate.rate, 44100.0);
  // The same rate again: the value is not replaced.
  rig.core->Prepare(44100, BlockSetup(64));
  // Compares identity, not content: an equal copy would fail too. The next check wants this very
  // object in the filter.
  EXPECT_EQ(prop.GetCurrentItem(), item);
  EXPECT_EQ(rig.objects->property, item.get());
}

TEST(CAudioPluginObjects, StateHoldsItsSixteenElementsInOrder) {
  ObjectsRig rig;
  rig.objects->withState = true;
  // Writes nothing, yet the GUI element still has to appear as the last name in the list.
  struct CGui : Wicker::Audio::Plugin::IPluginGUI {
    bool Serialize(Wicker::Serialization::IWriteDataStream*) const override { return true; }
    bool DeSerialize(Wicker::Serialization::IReadDataStream*) override { return true; }
    void BeginStateRead() override {}
    void EndStateRead() override {}
  };
  rig.Build(false, new CGui);
  CXmlDataObject own("Preset", 0);
  // The 0 flags give the core MIDI settings of its own; with the defaults the two settings lists
  // would be left out.
  own.Parse("<Preset version=\"4\" MIDIInputDefault=\"0\" MIDIOutputDefault=\"0\"/>");
  rig.core->DeSerialize(&own);
  tinyxml2::XMLDocument doc;
  doc.Parse(State(*rig.core).c_str());
  std::vector<std::string> names;
  for (auto* a = doc.RootElement()->FirstAttribute(); a != nullptr; a = a->Next())
    names.push_back(a->Name());
  for (auto* e = doc.RootElement()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
    names.push_back(e->Name());
  // Scalars are the root's attributes, objects its children, each in
  // writing order.
  const std::vector<std::string> expected = {
      "version",           "progName",           "currentPresetFilePath", "currentPresetFileRoot",
      "MIDIInputDefault",  "MIDIOutputDefault",  "MIDIInputSettings",     "MIDIOutputSettings",
      "inputParams",       "inputStrings",       "inputCurves",           "inputSurfaces",
      "inputCustomProperties", "internalDSPState", "model",               "GUI"};
  // Six attributes and ten child elements make the sixteen.
  EXPECT_EQ(names, expected);
}

TEST(CAudioPluginObjects, StateRoundTripsAndResetsWhatACompleteStreamLacks) {
  ObjectsRig a;
  a.Build();
  a.core->GetInputStrings().GetAt(0).SetValue("saved");
  a.core->GetInputCustomProperties().GetAt(0).SetValue(CCountedValue(7));
  const std::string text = State(*a.core);

  // A fresh rig, so "saved" and 7 have to come from the text.
  ObjectsRig b;
  b.Build();
  ASSERT_TRUE(Read(*b.core, text));
  auto label = b.core->GetInputStrings().GetAt(0).GetCurrentItem();
  EXPECT_STREQ(label->CStr(), "saved");
  auto prop = b.core->GetInputCustomProperties().GetAt(0).GetCurrentItem();
  ASSERT_NE(dynamic_cast<const CCountedValue*>(prop.get()), nullptr);
  EXPECT_EQ(dynamic_cast<const CCountedValue*>(prop.get())->n, 7);

  struct Case {
    const char* document;
    const char* label;
  } cases[] = {
      // A complete stream without the list: back to the default.
      {"<Preset version=\"4\"/>", "start"},
      // A version-2 state carries no objects: defaults.
      {"<Preset version=\"2\"><inputStrings count=\"1\" s0=\"old\"/></Preset>", "start"},
      // An unreadable object falls back to its default, the string reads.
      {"<Preset version=\"4\"><inputStrings count=\"1\" s0=\"x\"/><inputCurves count=\"1\"><obj0 isNull=\"0\" "
       "type=\"{nope}\"/></inputCurves></Preset>",
       "x"},
  };
  for (const Case& c : cases) {
    // "other" differs from the expected labels, so a read that left the string alone would be
    // noticed.
    b.core->GetInputStrings().GetAt(0).SetValue("other");
    ASSERT_TRUE(Read(*b.core, c.document)) << c.document;
    EXPECT_STREQ(b.core->GetInputStrings().GetAt(0).GetCurrentItem()->CStr(), c.label) << c.document;
    // In the last case the curve's type is unknown: the read still answers true, and the curve is
    // a default object instead of null.
    EXPECT_NE(b.core->GetInputCurves().GetAt(0).GetCurrentItem(), nullptr) << c.document;
  }
}
