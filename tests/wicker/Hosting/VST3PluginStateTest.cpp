// A hosted VST3 plug-in's state, its held form while the plug-in is
// missing, ".vstpreset" files, program presets and the stored fields of
// the plug-in value, against the test module.
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"
#include "Wicker/Hosting/VST3/VST3PluginState.h"
#include "Wicker/Hosting/VST3/VST3PluginStoredForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include "StoredText.h"
#include "TempFolder.h"
#include "VST3TestModule.h"
#include "plugins/StateBlob.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "platform/vst3/MemoryStream.h"

using namespace Wicker::Audio;
using namespace Wicker::Audio::VST3Host;
using namespace lmx::vst3host;
using Wicker::Serialization::CMemDataObject;
using Wicker::Serialization::CXmlDataObject;
namespace t = lmx::vst3test;
namespace v = platform::vst3;

namespace {

// Drives a live adapter on the test module, and the stored-form functions on their own. The
// adapter tests load an instance, may send edits through a short block, and compare the bytes
// getState gives on either side of a save and a restore. The stored-form tests load no module and
// work on XML text, a data object and a small state class. Tests that read the call log clear it
// just before the step under test. Load reports a failed load without ending the test and then
// returns an empty pointer, so its callers check the pointer before use.
std::unique_ptr<CVST3PluginAdapter> Load(const v::Uid& cid = t::kGainClass) {
  std::string reason;
  auto adapter = LoadVST3Plugin(TestModulePath(), cid, &reason);
  EXPECT_TRUE(adapter) << reason;
  return adapter;
}

/// The bytes getState gives now.
template <class T> std::vector<std::uint8_t> StateOf(T* part) {
  auto stream = v::Ptr<v::MemoryStream>::adopt(v::MemoryStream::create());
  // Not fatal: a refused getState marks the test as failed, and whatever the stream holds is still
  // returned.
  EXPECT_EQ(v::kResultOk, part->getState(stream.get()));
  return stream->bytes();
}

// Gives a copy of the named data value. A value that cannot be read comes back as an empty vector,
// just like one of length zero, so a test that has to tell these apart asks Contains as well.
std::vector<std::uint8_t> Blob(const CMemDataObject& data, const char* name) {
  void* bytes = nullptr;
  std::uint64_t size = 0;
  if (!data.ReadData(name, bytes, size))
    return {};
  std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(bytes), static_cast<std::uint8_t*>(bytes) + size);
  // ReadData leaves the buffer to its caller, who releases it as an array of bytes once it has
  // been copied.
  delete[] static_cast<std::uint8_t*>(bytes);
  return out;
}

/// Sends the edits so far to the component in one small block.
void RunBlock(CVST3PluginAdapter& adapter) {
  Plugin::InitParams params;
  params.maxBlockSize = 64;
  params.configurationIndex = 0;
  adapter.GetVST3Processor().Init(48000.0, params);
  std::vector<float> samples(64);
  DSP::CAudioStream streams[2];
  // Both channels borrow the same buffer, because the block is run for its parameter changes and
  // its sound is not looked at. The vector has to outlive the Process call.
  streams[0].Borrow(samples.data(), 64);
  streams[1].Borrow(samples.data(), 64);
  DSP::CAudioStreams outputs(2, streams, false);
  Plugin::ProcessContext context;
  context.outputs = &outputs;
  context.length = 64;
  adapter.GetVST3Processor().Process(context);
}

/// An adapter whose component holds gain 0.75 and bypass on, and whose
/// controller's knob mode was set (both blobs differ from a fresh one).
std::unique_ptr<CVST3PluginAdapter> Changed() {
  auto adapter = Load();
  if (!adapter)
    return adapter;
  // The gain wherever the module's layout puts it.
  int gain = 0;
  // The search goes by id because a parameter's index depends on the layout the module was told to
  // use. The index found here is then used on the adapter's own parameter list, which relies on
  // both lists having the same order.
  for (int i = 0; i < adapter->GetController()->getParameterCount(); ++i) {
    platform::vst3::ParameterInfo info{};
    if (adapter->GetController()->getParameterInfo(i, info) == platform::vst3::kResultOk &&
        info.id == lmx::vst3test::kGainParam)
      gain = i;
  }
  // This is the plain value. The component holds it normalized, as 0.75, which is the number its
  // log lines show.
  adapter->GetAudioProcessor().GetParams().GetItem(gain).SetValue(1.5);
  adapter->GetAudioProcessor().SetBypass(true);
  // SetValue and SetBypass reach the component with a block, so without this one its getState
  // bytes need not contain the edits.
  RunBlock(*adapter);
  return adapter;
}

TEST(VST3PluginState, TheStateHoldsVersionBypassAndBothBlobs) {
  auto adapter = Changed();
  ASSERT_TRUE(adapter);
  CMemDataObject data;
  ASSERT_TRUE(adapter->Serialize(&data));
  std::int32_t version = 0;
  bool bypassed = false;
  EXPECT_TRUE(data.ReadInt("version", version));
  EXPECT_EQ(1, version);
  EXPECT_TRUE(data.ReadBool("bypassed", bypassed));
  EXPECT_TRUE(bypassed);
  // The stored bytes are exactly what getState gives, with no header or length of the host's own
  // around them.
  EXPECT_EQ(StateOf(adapter->GetComponent()), Blob(data, "chunk"));
  EXPECT_EQ(static_cast<std::size_t>(t::kComponentStateSize), Blob(data, "chunk").size());
  EXPECT_EQ(StateOf(adapter->GetController()), Blob(data, "controllerChunk"));
  // version, bypassed, chunk and controllerChunk, and nothing besides. A new stored value has to
  // be counted here.
  EXPECT_EQ(4u, data.GetCount());
}

TEST(VST3PluginState, TheHeldStateSurvivesASaveAndRestoresANewInstance) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  // The plug-in's own bypass: found before its program change.
  log.SetFaults(lmx::vst3test::kBypassFirstLayout);
  auto first = Changed();
  ASSERT_TRUE(first);
  CMemDataObject saved;
  ASSERT_TRUE(first->Serialize(&saved));
  // The reference bytes are taken while the first instance is alive; after the reset there is
  // nothing left to ask.
  const auto component = StateOf(first->GetComponent());
  const auto controller = StateOf(first->GetController());
  first.reset();

  // Held while the plug-in is missing, written out and read back.
  CVST3StateData held;
  ASSERT_TRUE(held.DeSerialize(&saved));
  const std::string text = StoredText(held);
  CXmlDataObject xml("Root", 2);
  ASSERT_TRUE(ParseStored(xml, text));
  CVST3StateData again;
  ASSERT_TRUE(again.DeSerialize(&xml));
  // Writing the state that was read back gives the same text, so the trip through XML neither
  // loses nor reorders a value.
  EXPECT_EQ(text, StoredText(again));

  auto second = Load();
  ASSERT_TRUE(second);
  // A new instance starts with bypass off. Without this check, the bypass seen after the restore
  // would not prove that it came from the state.
  EXPECT_FALSE(second->GetAudioProcessor().IsBypassed());
  // Drops the lines logged while loading, so that the order checked below comes from the restore
  // alone.
  log.Clear();
  CMemDataObject copy(again.GetData());
  ASSERT_TRUE(second->DeSerialize(&copy));
  EXPECT_EQ(component, StateOf(second->GetComponent()));
  EXPECT_EQ(controller, StateOf(second->GetController()));
  EXPECT_TRUE(second->GetAudioProcessor().IsBypassed());
  // The component takes its blob first, and the controller is then told the component's state.
  // Other log lines may come between the two.
  ExpectInOrder(
      log, {"gain.setState gain=0.750000 program=0 bypass=1", "controller.setComponentState gain=0.750000 program=0"});
}

TEST(VST3PluginState, ReadingKeepsOrDropsMissingValuesByThePartialFlag) {
  struct Case {
    bool partial;
    bool withControllerChunk;
    bool read;
    bool keepsControllerChunk;
  };
  const Case cases[] = {
      {false, true, true, true},
      {false, false, true, false}, // a complete state without it drops the old one
      {true, false, true, true},   // a partial one keeps it
  };
  for (const Case& c : cases) {
    // Each case starts from its own held state, with a three-byte chunk and an old controller
    // chunk, so no case sees what an earlier one left.
    CVST3StateData held;
    CMemDataObject first;
    first.WriteInt("version", 1);
    first.WriteBool("bypassed", false);
    first.WriteData("chunk", "abc", 3);
    first.WriteData("controllerChunk", "old", 3);
    ASSERT_TRUE(held.DeSerialize(&first));
    CXmlDataObject xml("Root", 2);
    xml.WriteInt("version", 1);
    xml.WriteBool("bypassed", true);
    xml.WriteData("chunk", "defg", 4);
    if (c.withControllerChunk)
      xml.WriteData("controllerChunk", "new", 3);
    xml.SetPartial(c.partial);
    EXPECT_EQ(c.read, held.DeSerialize(&xml));
    // Four bytes instead of three show that the new chunk replaced the held one, whichever way the
    // partial flag is set.
    EXPECT_EQ(4u, Blob(held.GetData(), "chunk").size());
    EXPECT_EQ(c.keepsControllerChunk, held.GetData().Contains("controllerChunk")) << c.partial;
  }
  // Without "chunk" a complete state is not a state.
  CVST3StateData held;
  CMemDataObject bare;
  bare.WriteInt("version", 1);
  bare.WriteBool("bypassed", false);
  // The same two values plus an empty chunk are accepted by the adapter in the next test: a
  // complete state needs the chunk to be present, even with nothing in it.
  EXPECT_FALSE(held.DeSerialize(&bare));
}

TEST(VST3PluginState, AStateWithoutBlobsLeavesThePlugInAsItIs) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  auto adapter = Load();
  ASSERT_TRUE(adapter);
  log.Clear();
  CMemDataObject bare;
  bare.WriteInt("version", 1);
  bare.WriteBool("bypassed", false);
  bare.WriteData("chunk", "", 0);
  EXPECT_TRUE(adapter->DeSerialize(&bare)); // all three read; the empty chunk is not handed over
  EXPECT_EQ(0, CountLines(log, "gain.setState refused")) << log.Text();
  // A damaged chunk is the plug-in's to refuse.
  CMemDataObject damaged;
  damaged.WriteInt("version", 1);
  damaged.WriteBool("bypassed", false);
  damaged.WriteData("chunk", "LMXC", 4);
  // The result is true although the component refuses the bytes. It tells whether the values could
  // be read from the stream, not whether the plug-in accepted them.
  EXPECT_TRUE(adapter->DeSerialize(&damaged));
  // The log was not cleared after the first half, so a count of one covers both restores.
  EXPECT_EQ(1, CountLines(log, "gain.setState refused")) << log.Text();
}

TEST(VST3PluginState, APresetFileSavedFromOneSlotLoadsIntoANewOne) {
  lmx::test::TempFolder folder("vst3preset");
  const std::string path = folder.file("Changed.vstpreset");
  auto first = Changed();
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->GetPresetSaver());
  EXPECT_STREQ("*.vstpreset", first->GetPresetSaver()->GetFileTypes());
  ASSERT_TRUE(first->GetPresetSaver()->Save(path.c_str()));
  const auto component = StateOf(first->GetComponent());
  const auto controller = StateOf(first->GetController());
  first.reset();

  auto second = Load();
  ASSERT_TRUE(second);
  // The new instance differs before the load, so the equal bytes afterwards are the work of the
  // preset file.
  EXPECT_NE(component, StateOf(second->GetComponent()));
  ASSERT_TRUE(second->GetPresetLoader()->Load(path.c_str()));
  EXPECT_EQ(component, StateOf(second->GetComponent()));
  EXPECT_EQ(controller, StateOf(second->GetController()));

  // Another class refuses the file; a missing file is no preset.
  auto synth = Load(t::kSynthClass);
  ASSERT_TRUE(synth);
  // The file is intact and has just loaded into the gain class, which leaves the class id as the
  // reason for this refusal.
  EXPECT_FALSE(synth->GetPresetLoader()->Load(path.c_str()));
  EXPECT_FALSE(second->GetPresetLoader()->Load(folder.file("missing.vstpreset").c_str()));
  // Saving does not create missing folders; it reports failure.
  EXPECT_FALSE(second->GetPresetSaver()->Save(folder.file("no/such/folder.vstpreset").c_str()));
}

TEST(VST3PluginState, PresetDialogsStartInVST3PresetsOrInDocuments) {
  lmx::test::TempFolder home("vst3home");
  // The documents folder can be redirected by a file in the XDG configuration folder. Pointing
  // that at an empty one keeps the settings of the user running the test out of the result.
  const std::string config = home.subdir("config");
  const char* oldHome = std::getenv("HOME");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // Copied into strings because setenv may invalidate the pointers getenv returned. The pointers
  // themselves serve later just to tell a variable that was set from one that was not.
  const std::string savedHome = oldHome ? oldHome : "";
  const std::string savedConfig = oldConfig ? oldConfig : "";
  // From here to the restoring code the checks are EXPECTs. A fatal check would return early and
  // leave later tests with a HOME inside a deleted folder.
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  const v::Uid cid = t::kGainClass;
  {
    CVST3PresetFile without(cid, nullptr, nullptr);
    EXPECT_EQ(home.path() + "/Documents", std::string(without.GetDefaultFolder()));
    EXPECT_FALSE(without.Load(home.file("x.vstpreset").c_str())); // detached: nothing to load into
    home.subdir("Documents/VST3 Presets");
    CVST3PresetFile with(cid, nullptr, nullptr);
    EXPECT_EQ(home.path() + "/Documents/VST3 Presets", std::string(with.GetDefaultFolder()));
  }
  // A variable that did not exist is removed again, since an empty value is not the same as none.
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
  if (oldConfig)
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

TEST(VST3PluginState, AppliedProgramReachesControllerAndComponent) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  auto adapter = Load();
  ASSERT_TRUE(adapter);
  ASSERT_EQ(t::kProgramCount, adapter->GetPresets().GetCount());
  ASSERT_TRUE(adapter->GetPresets().GetItem(2).Load());
  // The controller shows the new program at once, before a block has run. Index 2 appears as 0.5
  // normalized.
  EXPECT_EQ(0.5, adapter->GetController()->getParamNormalized(t::kProgramParam));
  log.Clear();
  RunBlock(*adapter);
  // The component hears of it with the next block, as a single point at the block's first frame. A
  // second line would mean that the change was sent twice.
  EXPECT_EQ(1, CountLines(log, "gain.point id=200 offset=0 value=0.5000")) << log.Text();
}

/// A state object of the stored form: two values.
class CSmallState : public virtual Wicker::Serialization::ISerializable {
public:
  bool Serialize(Wicker::Serialization::IWriteDataStream* stream) const override {
    return stream->WriteInt("version", 1) && stream->WriteBool("bypassed", false);
  }
  bool DeSerialize(Wicker::Serialization::IReadDataStream* stream) override {
    // Counted before the read, so the number tells whether the state was handed a stream at all,
    // even when reading then fails.
    ++reads;
    return stream->ReadInt("version", version);
  }
  int reads = 0;
  std::int32_t version = 0;
};

TEST(VST3PluginStoredForm, TheFieldsAreStoredInOrderWithThePathBelowTheFolder) {
  const v::Uid cid = v::Uid::fromWords(0x0123ABCD, 0x4567EF01, 0x89ABCDEF, 0x00112233);
  CSmallState state;
  CVST3StoredForm form;
  form.path = "/home/u/.vst3/Effects/Lantern Test.vst3";
  form.classId = cid;
  form.state = &state;
  form.pluginName = "Lantern Gain";
  // StoredText takes an object that serializes itself, so this wraps the free function. It keeps a
  // pointer to the form, which is why clearing form.state further down changes what the same
  // writer produces.
  struct CWriter : Wicker::Serialization::ISerialize {
    const CVST3StoredForm* form;
    bool Serialize(Wicker::Serialization::IWriteDataStream* stream) const override {
      return WriteVST3StoredForm(*stream, *form, "/home/u/.vst3");
    }
  } writer;
  writer.form = &form;
  bool written = false;
  // The path loses both the folder and its extension. The four id words appear as 32 upper-case
  // hex digits, and the same digits after "plugin" name the state object, which stands between
  // savedState and pluginName.
  EXPECT_EQ("<Root><STRING name=\"type\">vst3</STRING>"
            "<STRING name=\"path\">Effects/Lantern Test</STRING>"
            "<STRING name=\"pluginID\">0123ABCD4567EF0189ABCDEF00112233</STRING>"
            "<BOOL name=\"savedState\">1</BOOL>"
            "<OBJECT name=\"plugin0123ABCD4567EF0189ABCDEF00112233\"><INTEGER name=\"version\">1</INTEGER>"
            "<BOOL name=\"bypassed\">0</BOOL></OBJECT>"
            "<STRING name=\"pluginName\">Lantern Gain</STRING></Root>",
            StoredText(writer, &written));
  EXPECT_TRUE(written);
  // Without a state: no object, "savedState" false.
  form.state = nullptr;
  const std::string bare = StoredText(writer);
  EXPECT_NE(std::string::npos, bare.find("<BOOL name=\"savedState\">0</BOOL>"));
  EXPECT_EQ(std::string::npos, bare.find("<OBJECT"));
}

TEST(VST3PluginStoredForm, PathsOutsideTheFolderStayAbsoluteAndComeBackWithTheirExtension) {
  struct Case {
    const char* path;
    const char* stored;
  };
  // The last row shares the folder's leading text without lying inside it: "/home/u/.vst3x" has to
  // stay absolute, so the comparison must end at a path separator.
  const Case cases[] = {
      {"/home/u/.vst3/Lantern.vst3", "Lantern"},
      {"/home/u/.vst3/a/b/Lantern.vst3", "a/b/Lantern"},
      {"/opt/plugins/Lantern.vst3", "/opt/plugins/Lantern"},
      {"/home/u/.vst3x/Lantern.vst3", "/home/u/.vst3x/Lantern"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.stored, ToStoredVST3Path(c.path, "/home/u/.vst3")) << c.path;
    EXPECT_EQ(c.path, FromStoredVST3Path(c.stored, "/home/u/.vst3")) << c.stored;
  }
}

TEST(VST3PluginStoredForm, ReadingTakesTheIdTheStateUnderEitherNameAndTheName) {
  const v::Uid cid = v::Uid::fromWords(0x0123ABCD, 0x4567EF01, 0x89ABCDEF, 0x00112233);
  // Differs from the stored id, so a result shows whether it came from the stream or was kept.
  const v::Uid current = v::Uid::fromWords(5, 6, 7, 8);
  struct Case {
    const char* text;
    bool partial;
    bool hasPath;
    v::Uid classId;
    bool stateResult;
    int reads;
    const char* name;
  };
  const Case cases[] = {
      // The state under the id's name.
      {"<Root><STRING name=\"path\">Lantern</STRING><STRING name=\"pluginID\">0123ABCD4567EF0189ABCDEF00112233</STRING>"
       "<BOOL name=\"savedState\">1</BOOL><OBJECT name=\"plugin0123ABCD4567EF0189ABCDEF00112233\"><INTEGER "
       "name=\"version\">1</INTEGER></OBJECT><STRING name=\"pluginName\">Gain</STRING></Root>",
       false, true, cid, true, 1, "Gain"},
      // An older state under "plugin"; no name: emptied.
      {"<Root><STRING name=\"path\">Lantern</STRING><STRING name=\"pluginID\">0123ABCD4567EF0189ABCDEF00112233</STRING>"
       "<BOOL name=\"savedState\">1</BOOL><OBJECT name=\"plugin\"><INTEGER "
       "name=\"version\">1</INTEGER></OBJECT></Root>",
       false, true, cid, true, 1, ""},
      // A damaged id: all zeros on a complete stream; a state that is
      // announced but missing fails.
      {"<Root><STRING name=\"pluginID\">XYZ</STRING><BOOL name=\"savedState\">1</BOOL></Root>", false, false, v::Uid{},
       false, 0, ""},
      // A partial stream keeps the current id and the name.
      {"<Root><BOOL name=\"savedState\">0</BOOL></Root>", true, false, current, true, 0, "old"},
  };
  for (const Case& c : cases) {
    CXmlDataObject xml("Root", 2);
    ASSERT_TRUE(ParseStored(xml, c.text, c.partial)) << c.text;
    // The identity is read first because the state's object name is built from the class id it
    // yields.
    const CVST3StoredIdentity identity = ReadVST3StoredIdentity(xml, "/home/u/.vst3", current);
    EXPECT_EQ(c.hasPath, identity.hasPath) << c.text;
    if (c.hasPath) {
      EXPECT_EQ("/home/u/.vst3/Lantern.vst3", identity.path);
    }
    EXPECT_TRUE(c.classId == identity.classId) << c.text;
    CSmallState state;
    bool saved = false;
    // Two results come with no read. When savedState is 0 there is nothing to restore and the call
    // succeeds; when it is 1 and the object is missing, it fails.
    EXPECT_EQ(c.stateResult, ReadVST3StoredState(xml, identity.classId, &state, saved)) << c.text;
    EXPECT_EQ(c.reads, state.reads) << c.text;
    // Preset so that the two outcomes differ: a complete stream without a name empties it, a
    // partial one leaves "old" standing.
    std::string name = "old";
    ReadVST3StoredName(xml, name);
    EXPECT_EQ(c.name, name) << c.text;
  }
}

} // namespace
