// A skin property's hosted VST3 plug-in: its stored form relative to the
// default VST3 folder, a bundle found again in another sub-folder (never
// through a linked folder), its state kept while the bundle is missing,
// and never loaded from a path outside the folder a stored state names.
// The program's HOME is a private folder, so the default VST3 folder is
// one the tests fill.
#include "Wicker/Hosting/VST3/CVST3PluginPropertyValue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StoredText.h"
#include "TempFolder.h"
#include "VST3TestModule.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"
#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "platform/vst3/MemoryStream.h"

namespace Wicker::Audio::VST3Host {
namespace {

namespace fs = std::filesystem;
namespace t = lmx::vst3test;
namespace v = platform::vst3;
using Serialization::CMemDataObject;

/// The home folder of the whole program, made before the first test asks
/// for the default VST3 folder (worked out once per process).
const lmx::test::TempFolder& Home() {
  // Built at the first call and kept until the program ends, so the folder behind HOME outlasts
  // the tests.
  static const lmx::test::TempFolder home("vst3-value-home");
  return home;
}

class CHomeEnvironment : public ::testing::Environment {
public:
  // GoogleTest runs this before the first fixture, and so before anything in a test asks for the
  // default folder. The last argument makes setenv replace a HOME that is already set.
  void SetUp() override { setenv("HOME", Home().path().c_str(), 1); }
};
// The initialiser runs before main and so registers the environment ahead of RUN_ALL_TESTS.
// GoogleTest takes ownership of the object, which is why it is made with new and not deleted here.
[[maybe_unused]] ::testing::Environment* const kHomeEnvironment =
    ::testing::AddGlobalTestEnvironment(new CHomeEnvironment);

// The text form of t::kGainClass, 32 hex digits for 16 bytes. It is stored as pluginID and also
// ends the name of the entry that holds the plug-in's own state.
constexpr const char* kGainDigits = "4C4D58334741494E100000010000A001";

// Null means either that the value has no plug-in or that it is of another type. The pointer is
// borrowed and good only while the value, or a clone sharing the instance, keeps the plug-in.
CVST3PluginAdapter* AdapterOf(const CVST3PluginPropertyValue& value) {
  return value.GetPlugin() != nullptr ? dynamic_cast<CVST3PluginAdapter*>(&value.GetPlugin()->Get()) : nullptr;
}

/// The bytes getState gives now.
template <class T> std::vector<std::uint8_t> StateOf(T* part) {
  auto stream = v::Ptr<v::MemoryStream>::adopt(v::MemoryStream::create());
  // An ASSERT cannot be used here, since it returns without a value, so a failed getState is noted
  // and the bytes are returned as they are.
  EXPECT_EQ(v::kResultOk, part->getState(stream.get()));
  return stream->bytes();
}

/// Gain 1.5 and the bypass, sent to the component in one small block, so
/// that its state differs from a fresh one.
void Change(CVST3PluginAdapter& adapter) {
  // Setting the parameters alone does not reach the component's state. The changes are recorded,
  // and the Process call at the end delivers them, after Init has made the component ready for a
  // block of 64.
  adapter.GetAudioProcessor().GetParams().GetItem(0).SetValue(1.5);
  adapter.GetAudioProcessor().SetBypass(true);
  Plugin::InitParams params;
  params.maxBlockSize = 64;
  params.configurationIndex = 0;
  adapter.GetVST3Processor().Init(48000.0, params);
  std::vector<float> samples(64);
  // Both channels borrow the same 64 samples, as the sound produced is not looked at. The buffer
  // must outlive the streams, which do not own it.
  DSP::CAudioStream streams[2];
  streams[0].Borrow(samples.data(), 64);
  streams[1].Borrow(samples.data(), 64);
  DSP::CAudioStreams outputs(2, streams, false);
  Plugin::ProcessContext context;
  context.outputs = &outputs;
  context.length = 64;
  adapter.GetVST3Processor().Process(context);
}

// A missing entry gives "<missing>" and so cannot be mistaken for an entry that holds an empty
// text. ReadString hands over an array that the caller frees with delete[].
std::string ReadText(const CMemDataObject& state, const char* name) {
  char* text = nullptr;
  if (!state.ReadString(name, text))
    return "<missing>";
  std::string copy = text != nullptr ? text : "";
  delete[] text;
  return copy;
}

/// The default VST3 folder with a copy of the test bundle at Fx/.
class HostedVST3Value : public ::testing::Test {
protected:
  void SetUp() override {
    // This also protects the user's files: the folder is removed with all its contents below, so
    // the test must stop here if the default folder is not the private one.
    ASSERT_EQ(GetDefaultVST3Folder(), Home().path() + "/.vst3");
    folder = GetDefaultVST3Folder();
    std::error_code error;
    fs::remove_all(folder, error);
    bundle = Place("Fx/LanternTest.vst3");
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(folder, error);
  }
  /// A copy of the test bundle at relative (below the folder).
  std::string Place(const std::string& relative) const {
    const fs::path target = fs::path(folder) / relative;
    // The parent has to exist before the copy. The copy is recursive because the bundle is a
    // folder, and without an overwrite option it fails if its files are already at the target.
    fs::create_directories(target.parent_path());
    fs::copy(lmx::vst3host::TestModulePath(), target, fs::copy_options::recursive);
    return target.string();
  }
  std::unique_ptr<CVST3PluginPropertyValue> Loaded() const {
    auto value = std::make_unique<CVST3PluginPropertyValue>();
    // A failed load is reported but the value is still returned, so tests that go on to use the
    // plug-in assert AdapterOf first.
    EXPECT_TRUE(value->LoadPlugin(bundle, t::kGainClass)) << value->GetLastError();
    return value;
  }

  std::string folder;
  std::string bundle;
};

TEST_F(HostedVST3Value, TheStoredFormIsGolden) {
  auto value = Loaded();
  ASSERT_NE(AdapterOf(*value), nullptr);
  Change(*AdapterOf(*value));
  // The plug-in's own state is pinned by the adapter's tests; here it is
  // nested as it is.
  std::string own = StoredText(*AdapterOf(*value));
  ASSERT_EQ(own.substr(0, 6), "<Root>");
  // Cuts off the outer tags, 6 characters of "<Root>" and 7 of "</Root>". For "<Root>X</Root>", 14
  // characters long, this leaves 14 - 6 - 7 = 1 character, the X.
  own = own.substr(6, own.size() - 6 - 7);
  bool written = false;
  // The path is stored relative to the VST3 folder and without its extension, so a skin can move
  // to a machine with another home folder. The plug-in's state sits under a name that carries the
  // class id, and the channel counts are -1 while no map has been set.
  EXPECT_EQ(StoredText(*value, &written),
            "<Root><OBJECT name=\"ioMap\"><INTEGER name=\"inputsCount\">-1</INTEGER>"
            "<INTEGER name=\"outputsCount\">-1</INTEGER><BOOL name=\"muteUnusedChannels\">0</BOOL></OBJECT>"
            "<STRING name=\"type\">vst3</STRING><STRING name=\"path\">Fx/LanternTest</STRING>"
            "<STRING name=\"pluginID\">" +
                std::string(kGainDigits) +
                "</STRING><BOOL name=\"savedState\">1</BOOL>"
                "<OBJECT name=\"plugin" +
                kGainDigits + "\">" + own +
                "</OBJECT>"
                "<STRING name=\"pluginName\">Lantern Gain</STRING></Root>");
  EXPECT_TRUE(written);
  // Shows that the nested part really holds a chunk; otherwise an empty state on both sides would
  // match as well.
  EXPECT_NE(own.find("<DATA name=\"chunk\""), std::string::npos) << own;
}

TEST_F(HostedVST3Value, TheRegistryMakesValuesAndTheLoaderTakesTheFirstClass) {
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> made(
      Runtime::CreateObjectAs<DataModel::Objects::IDynamicPropertyValue>(CVST3PluginPropertyValue::GetClassId()));
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->GetTypeId(), CVST3PluginPropertyValue::GetClassId());
  // The value answers to its own id with its own address, and to the id of its base class. It has
  // no plug-in yet, and the question for kAudioPlugin gives null.
  EXPECT_EQ(made->GetInterface(CVST3PluginPropertyValue::GetClassId()), made.get());
  EXPECT_NE(made->GetInterface(PluginHost::CAudioPluginPropertyValue::GetClassId()), nullptr);
  EXPECT_EQ(made->GetInterface(PluginHost::HostedValueInterfaces::kAudioPlugin), nullptr);
  std::unique_ptr<PluginHost::IAudioPluginPropertyValue> hosted(
      Runtime::CreateObjectAs<PluginHost::IAudioPluginPropertyValue>(CVST3PluginPropertyValue::GetClassId()));
  EXPECT_TRUE(hosted);

  std::unique_ptr<DataModel::Objects::IDynamicPropertyValueLoader> loader(
      Runtime::CreateObjectAs<DataModel::Objects::IDynamicPropertyValueLoader>(
          CVST3PluginPropertyLoader::GetClassId()));
  ASSERT_TRUE(loader);
  // The loader takes just a path, so the class is its own choice: the gain, which comes first in
  // the factory's order. The result belongs to the caller.
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> loaded(loader->Load(bundle.c_str(), nullptr));
  ASSERT_TRUE(loaded);
  // GetInterface is asked for the id of exactly the class that is cast to, which is what makes the
  // static_cast valid.
  auto* value = static_cast<CVST3PluginPropertyValue*>(loaded->GetInterface(CVST3PluginPropertyValue::GetClassId()));
  ASSERT_NE(value, nullptr);
  EXPECT_TRUE(value->GetPluginClassId() == t::kGainClass);
  EXPECT_NE(value->GetPlugin(), nullptr);
  // A path that does not load gives null, not a value in the missing state.
  EXPECT_EQ(loader->Load((folder + "/None.vst3").c_str(), nullptr), nullptr);
}

TEST_F(HostedVST3Value, ACloneSharesTheInstanceAndEqualityNeedsTheSameModuleAndClass) {
  auto value = Loaded();
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value->Clone());
  auto* copy = static_cast<CVST3PluginPropertyValue*>(clone->GetInterface(CVST3PluginPropertyValue::GetClassId()));
  ASSERT_NE(copy, nullptr);
  // Both point to one running plug-in, so a change made through the clone is heard through the
  // original too.
  EXPECT_EQ(copy->GetPlugin(), value->GetPlugin());
  EXPECT_TRUE(value->Equals(clone.get()));
  // Two missing plug-ins share "no instance"; path and class tell them apart.
  CVST3PluginPropertyValue first;
  CVST3PluginPropertyValue second;
  first.SetPlugin(nullptr, folder + "/A.vst3", t::kGainClass);
  second.SetPlugin(nullptr, folder + "/A.vst3", t::kSynthClass);
  EXPECT_FALSE(first.Equals(&second));
  second.SetPlugin(nullptr, folder + "/A.vst3", t::kGainClass);
  EXPECT_TRUE(first.Equals(&second));
}

TEST_F(HostedVST3Value, ABundleMovedToAnotherSubFolderIsFoundButNotThroughALinkedFolder) {
  CMemDataObject state;
  // The value made here is a temporary and is gone by the end of the statement, so it no longer
  // holds the bundle when the next line deletes it.
  ASSERT_TRUE(Loaded()->Serialize(&state));
  fs::remove_all(bundle);
  lmx::test::TempFolder outside("vst3-value-outside");
  fs::copy(lmx::vst3host::TestModulePath(), outside.file("LanternTest.vst3"), fs::copy_options::recursive);
  // Searched first by name order, and not entered.
  fs::create_directory_symlink(outside.path(), fs::path(folder) / "A-Linked");

  // The one copy left is the one behind the link, and it must not be found. DeSerialize still
  // succeeds: the state is held and the path stays where the bundle used to be.
  CVST3PluginPropertyValue missing;
  EXPECT_TRUE(missing.DeSerialize(&state));
  EXPECT_EQ(missing.GetPlugin(), nullptr);
  ASSERT_NE(missing.GetHeldState(), nullptr);
  EXPECT_EQ(missing.GetPath(), bundle);

  // "A-Linked" sorts before "Other", so a search that entered links would meet the outside copy
  // first. Comparing the path found with this one rules that out.
  const std::string moved = Place("Other/Deeper/LanternTest.vst3");
  CVST3PluginPropertyValue found;
  EXPECT_TRUE(found.DeSerialize(&state));
  ASSERT_NE(found.GetPlugin(), nullptr) << found.GetLastError();
  EXPECT_EQ(found.GetPath(), moved);
  EXPECT_TRUE(found.GetPluginClassId() == t::kGainClass);
}

TEST_F(HostedVST3Value, AStateReadWhileTheBundleIsMissingIsWrittenBackAndRestoredLater) {
  auto value = Loaded();
  Change(*AdapterOf(*value));
  // Taken after Change, so these bytes differ from those of a fresh plug-in and a restore that
  // does nothing cannot pass.
  const auto component = StateOf(AdapterOf(*value)->GetComponent());
  const auto controller = StateOf(AdapterOf(*value)->GetController());
  CMemDataObject saved;
  ASSERT_TRUE(value->Serialize(&saved));
  value.reset();
  lmx::test::TempFolder aside("vst3-value-aside");
  fs::rename(bundle, aside.file("LanternTest.vst3"));

  CVST3PluginPropertyValue missing;
  EXPECT_TRUE(missing.DeSerialize(&saved));
  EXPECT_EQ(missing.GetPlugin(), nullptr);
  ASSERT_NE(missing.GetHeldState(), nullptr);
  std::string name;
  // With no module to ask, the name comes from the stored pluginName entry.
  missing.GetPluginName(name);
  EXPECT_EQ(name, "Lantern Gain");
  // The same entries; their content is checked by the restore below.
  CMemDataObject written;
  ASSERT_TRUE(missing.Serialize(&written));
  EXPECT_EQ(written.GetSortedNames(), saved.GetSortedNames());

  fs::rename(aside.file("LanternTest.vst3"), bundle);
  CVST3PluginPropertyValue restored;
  // Read from written, not from saved: the state has to survive being held and written out again
  // by a value that had no plug-in.
  EXPECT_TRUE(restored.DeSerialize(&written));
  ASSERT_NE(AdapterOf(restored), nullptr) << restored.GetLastError();
  EXPECT_EQ(restored.GetHeldState(), nullptr);
  EXPECT_EQ(StateOf(AdapterOf(restored)->GetComponent()), component);
  EXPECT_EQ(StateOf(AdapterOf(restored)->GetController()), controller);
  EXPECT_TRUE(AdapterOf(restored)->GetAudioProcessor().IsBypassed());
}

TEST_F(HostedVST3Value, AStateWithoutTheNumberedEntryIsReadFromThePlainOne) {
  auto value = Loaded();
  Change(*AdapterOf(*value));
  const auto component = StateOf(AdapterOf(*value)->GetComponent());
  CMemDataObject saved;
  ASSERT_TRUE(value->Serialize(&saved));
  const std::string numbered = std::string("plugin") + kGainDigits;
  CVST3StateData own;
  ASSERT_TRUE(saved.ReadObject(numbered.c_str(), own));
  // The same state is moved under the plain name and the numbered entry removed, so the read below
  // can succeed only through the fallback.
  saved.WriteObject("plugin", own);
  saved.Remove(numbered.c_str());
  value.reset();

  CVST3PluginPropertyValue again;
  EXPECT_TRUE(again.DeSerialize(&saved));
  ASSERT_NE(AdapterOf(again), nullptr);
  EXPECT_EQ(StateOf(AdapterOf(again)->GetComponent()), component);
}

TEST_F(HostedVST3Value, AStateNamingAModuleOutsideTheFolderDoesNotLoadIt) {
  struct SCase {
    const char* what;
    std::string path;
  };
  // Stored paths carry no extension, so it is taken off here too; otherwise the cases could fail
  // for that reason and not for their place.
  const std::string outside = fs::path(lmx::vst3host::TestModulePath()).replace_extension().string();
  // Makes a path that lies inside the folder by its text but leads outside once the link is
  // followed.
  fs::create_directory_symlink(fs::path(lmx::vst3host::TestModulePath()).parent_path(), fs::path(folder) / "Linked");
  // The climbing path is built from the two places: for a module /build/X and a folder
  // /tmp/h/.vst3 it is "../../../build/X", one step up for each part of the folder.
  const std::vector<SCase> cases = {
      {"absolute", outside},
      {"climbing out", fs::path(outside).lexically_relative(folder).generic_string()},
      {"through a linked folder", "Linked/LanternTest"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CMemDataObject state;
    state.WriteString("path", c.path.c_str());
    state.WriteString("pluginID", kGainDigits);
    state.WriteBool("savedState", false);
    CVST3PluginPropertyValue value;
    value.DeSerialize(&state);
    EXPECT_EQ(value.GetPlugin(), nullptr);
    // The wording matters, as a plug-in that is merely missing would also give null. The state is
    // held even so, and can be written back later.
    EXPECT_NE(value.GetLastError().find("not in the VST3 folder"), std::string::npos) << value.GetLastError();
    EXPECT_NE(value.GetHeldState(), nullptr);
  }
}

TEST_F(HostedVST3Value, RelocationLoadsTheStoredClassAndTheHeldStateOnce) {
  auto value = Loaded();
  Change(*AdapterOf(*value));
  const auto component = StateOf(AdapterOf(*value)->GetComponent());
  // Released: the state is held, the class and path kept.
  value->SetPlugin(nullptr, folder + "/Gone/LanternTest.vst3", t::kGainClass);
  ASSERT_NE(value->GetHeldState(), nullptr);
  // A failed reload sets the error and keeps the held state, so another path can be tried. Success
  // clears both, as the next block shows.
  EXPECT_FALSE(value->ReloadFromPath(folder + "/Nowhere.vst3"));
  EXPECT_NE(value->GetLastError(), "");
  EXPECT_NE(value->GetHeldState(), nullptr);

  ASSERT_TRUE(value->ReloadFromPath(bundle)) << value->GetLastError();
  EXPECT_EQ(value->GetPath(), bundle);
  EXPECT_EQ(value->GetLastError(), "");
  EXPECT_EQ(value->GetHeldState(), nullptr);
  EXPECT_EQ(StateOf(AdapterOf(*value)->GetComponent()), component);

  // Another class that does not load: the name of the old one goes, its
  // held state stays (only a loaded plug-in replaces it).
  value->SetPlugin(nullptr, bundle, t::kGainClass);
  // The value takes on the new class and path although the load fails. The name is then made from
  // the path: "Nowhere.vst3" gives "Nowhere".
  EXPECT_FALSE(value->LoadPlugin(folder + "/Nowhere.vst3", t::kSynthClass));
  std::string name;
  value->GetPluginName(name);
  EXPECT_EQ(name, "Nowhere");
  EXPECT_NE(value->GetHeldState(), nullptr);
  EXPECT_TRUE(value->GetPluginClassId() == t::kSynthClass);
}

// An empty path means an empty slot, not a missing plug-in: the running instance is dropped and
// nothing is held for it.
TEST_F(HostedVST3Value, AnEmptySlotsStateEmptiesTheValue) {
  CVST3PluginPropertyValue empty;
  CMemDataObject state;
  ASSERT_TRUE(empty.Serialize(&state));
  EXPECT_EQ(ReadText(state, "path"), "");
  auto value = Loaded();
  EXPECT_TRUE(value->DeSerialize(&state));
  EXPECT_EQ(value->GetPlugin(), nullptr);
  EXPECT_EQ(value->GetHeldState(), nullptr);
  EXPECT_EQ(value->GetPath(), "");
}

TEST_F(HostedVST3Value, ANewChannelMapReloadsTheRunningPlugInWithItsState) {
  auto value = Loaded();
  PluginHost::AudioConfig config;
  config.sampleRate = 48000.0;
  config.maxBlockSize = 256;
  config.connectedInputs = 2;
  config.connectedOutputs = 2;
  value->Init(config);
  Change(*AdapterOf(*value));
  const auto component = StateOf(AdapterOf(*value)->GetComponent());
  CMemDataObject state;
  ASSERT_TRUE(value->Serialize(&state));
  DSP::CProcessorIOMap map;
  map.SetInputsCount(1);
  // Replaces just the channel map, so the state still names the same path, class and plug-in state
  // as the running value.
  state.WriteObject("ioMap", map);
  // Kept for comparing addresses only. The reload may release what it points to, so it must not be
  // followed afterwards.
  const PluginHost::PluginHolder* before = value->GetPlugin();

  EXPECT_TRUE(value->DeSerialize(&state));
  ASSERT_NE(AdapterOf(*value), nullptr);
  // A new holder shows that the plug-in was loaded afresh for the new map, and the equal bytes
  // below show that the changed gain and bypass came along.
  EXPECT_NE(value->GetPlugin(), before);
  EXPECT_TRUE(value->GetIOMap() == map);
  EXPECT_EQ(StateOf(AdapterOf(*value)->GetComponent()), component);
}

} // namespace
} // namespace Wicker::Audio::VST3Host
