// A skin property's hosted VST2 plug-in: its stored form relative to the
// plug-in folders, found again in another sub-folder, kept with its state
// while the module is missing, initialised once per set-up (mapped by the
// property metadata's "AudioInitConfig" when it has one), and never loaded
// from a path outside the folders a stored state names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "HostedValueFixtures.h"
#include "HostingFixtures.h"
#include "StoredText.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Hosting/VST2/VSTPluginFolders.h"
#include "Wicker/Runtime/CObjectsFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Audio::VSTHost {
namespace {

namespace fs = std::filesystem;
using lmx::hosting_test::linesStartingWith;
using lmx::hosting_test::placeCopy;
using lmx::hosting_test::PreferencesModel;
using lmx::hosting_test::Recorder;
using Serialization::CMemDataObject;

// Four characters packed with the first in the highest byte. The result is 1282232931, the number
// that appears in the stored forms below; it stays positive because 'L' is below 0x80.
constexpr std::int32_t kRecorderID = ('L' << 24) | ('m' << 16) | ('R' << 8) | 'c';

// Reaches through the value's holder to the C record of the plug-in. The value must have a plug-in
// loaded, as the holder is dereferenced unchecked; the record belongs to the adapter and must not
// be used after a reload.
AEffect* effectOf(const CVSTPluginPropertyValue& value) {
  auto* adapter = dynamic_cast<CVSTPluginAdapter*>(&value.GetPlugin()->Get());
  return adapter != nullptr ? adapter->GetEffect() : nullptr;
}

// Brings a folder to the form in which the value stores it. It works on the text alone, without
// looking at the disk, and "/a/b/" becomes "/a/b"; the size check keeps the root "/" from becoming
// empty.
std::string NormalFolderOf(const std::string& folder) {
  std::string normal = fs::path(folder).lexically_normal().generic_string();
  while (normal.size() > 1 && normal.back() == '/')
    normal.pop_back();
  return normal;
}

// An absent entry gives a marker, so that it cannot be mistaken for one stored as an empty string,
// a difference the empty slot test relies on.
std::string readString(const CMemDataObject& state, const char* name) {
  char* text = nullptr;
  if (!state.ReadString(name, text))
    return "<missing>";
  std::string copy = text;
  // ReadString allocates the text for the caller, so it is freed here once the copy exists.
  delete[] text;
  return copy;
}

/// A plug-in folder with the recorder copied to Fx/Delay.so.
class HostedValue : public ::testing::Test {
protected:
  // Members are initialised in the order of their declaration, not of this list: the temporary
  // folder must exist before the sub-folder is made in it, and the folder before the preferences
  // that name it. Moving the declarations would break this.
  HostedValue() : folder(temp.subdir("plugins")), preferences(folder) {
    module = placeCopy(recorder.path(), folder, "Fx/Delay.so");
  }
  // Gives a fresh, empty value that knows the plug-in folders. No audio set-up is passed, so tests
  // that need one connect again with it.
  std::unique_ptr<CVSTPluginPropertyValue> connected() {
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    preferences.connect(*value);
    return value;
  }

  Recorder recorder;
  lmx::test::TempFolder temp{"hosted-value"};
  std::string folder;
  PreferencesModel preferences;
  // The full path of the copy, extension included; states store the same place as "Fx/Delay".
  std::string module;
};

TEST_F(HostedValue, TheStoredFormIsExact) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject state;
  ASSERT_TRUE(value->Serialize(&state));
  // The plug-in's own state lies under a name that carries its ID, here "plugin1282232931".
  const std::string pluginEntry = "plugin" + std::to_string(kRecorderID);
  // Names come sorted, so this checks which entries exist and not the order they are written in;
  // the golden text below pins that order.
  EXPECT_EQ(state.GetSortedNames(), (std::vector<std::string>{"folder", "ioMap", "path", pluginEntry, "pluginID",
                                                              "pluginName", "savedState", "type"}));
  EXPECT_EQ(readString(state, "type"), "vst");
  EXPECT_EQ(readString(state, "path"), "Fx/Delay");
  EXPECT_EQ(readString(state, "folder"), NormalFolderOf(folder)) << "the folder it was found in";
  EXPECT_EQ(readString(state, "pluginName"), "Recording Plug-In");
  std::int32_t id = 0;
  EXPECT_TRUE(state.ReadInt("pluginID", id));
  EXPECT_EQ(id, kRecorderID);
  bool saved = false;
  EXPECT_TRUE(state.ReadBool("savedState", saved));
  EXPECT_TRUE(saved);
  // The nested entries are the map's and the plug-in's own stored forms.
  DSP::CProcessorIOMap map;
  // The map is made different from a default one first. It can then equal the default below only
  // if the read really replaced its contents.
  map.SetInputsCount(3);
  ASSERT_TRUE(state.ReadObject("ioMap", map));
  EXPECT_TRUE(map == DSP::CProcessorIOMap());
  CVSTStateData plugin;
  ASSERT_TRUE(state.ReadObject(pluginEntry.c_str(), plugin));
  EXPECT_EQ(plugin.GetValues().GetSortedNames(),
            (std::vector<std::string>{"bypassed", "p0", "p1", "p2", "p3", "programName", "programNumber", "uniqueID",
                                      "version"}));
}

TEST_F(HostedValue, TheStoredFormIsGolden) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  AEffect* effect = effectOf(*value);
  // The four parameters get 0, 0.25, 0.5 and 0.75, all exact in binary, so they print as short
  // decimals in the expected text.
  for (int i = 0; i < effect->numParams; ++i)
    effect->setParameter(effect, i, 0.25f * static_cast<float>(i));
  bool written = false;
  // In the writing order: map, type, path below the folder without its
  // extension, that folder, ID ('LmRc'), the flag, the plug-in's own state,
  // the name.
  EXPECT_EQ(StoredText(*value, &written),
            "<Root><OBJECT name=\"ioMap\"><INTEGER name=\"inputsCount\">-1</INTEGER>"
            "<INTEGER name=\"outputsCount\">-1</INTEGER><BOOL name=\"muteUnusedChannels\">0</BOOL></OBJECT>"
            "<STRING name=\"type\">vst</STRING><STRING name=\"path\">Fx/Delay</STRING>"
            "<STRING name=\"folder\">" +
                NormalFolderOf(folder) +
                "</STRING>"
                "<INTEGER name=\"pluginID\">1282232931</INTEGER><BOOL name=\"savedState\">1</BOOL>"
                "<OBJECT name=\"plugin1282232931\"><INTEGER name=\"version\">2</INTEGER>"
                "<BOOL name=\"bypassed\">0</BOOL><INTEGER name=\"uniqueID\">1282232931</INTEGER>"
                "<DOUBLE name=\"p0\">0</DOUBLE><DOUBLE name=\"p1\">0.25</DOUBLE><DOUBLE name=\"p2\">0.5</DOUBLE>"
                "<DOUBLE name=\"p3\">0.75</DOUBLE><INTEGER name=\"programNumber\">0</INTEGER>"
                "<STRING name=\"programName\">First</STRING></OBJECT>"
                "<STRING name=\"pluginName\">Recording Plug-In</STRING></Root>");
  EXPECT_TRUE(written);
}

TEST_F(HostedValue, TheRegistryMakesValuesOfTheStoredType) {
  auto value = connected();
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> made(
      Runtime::CreateObjectAs<DataModel::Objects::IDynamicPropertyValue>(value->GetTypeId()));
  // Made from the type ID alone, the object must answer for the concrete class and its base, yet
  // give no audio plug-in, as nothing has been loaded into it.
  ASSERT_TRUE(made);
  EXPECT_NE(made->GetInterface(CVSTPluginPropertyValue::GetClassId()), nullptr);
  EXPECT_NE(made->GetInterface(PluginHost::CAudioPluginPropertyValue::GetClassId()), nullptr);
  EXPECT_EQ(made->GetInterface(PluginHost::HostedValueInterfaces::kAudioPlugin), nullptr);
}

TEST_F(HostedValue, AModuleMovedToAnotherSubFolderIsFoundByTheSearch) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject state;
  ASSERT_TRUE(value->Serialize(&state));
  value.reset();
  // With the file gone from Fx, the stored folder and path lead nowhere, and what is left to go by
  // is the file name, Delay.so.
  fs::remove(module);
  const std::string moved = placeCopy(recorder.path(), folder, "Other/Deeper/Delay.so");

  auto again = connected();
  EXPECT_TRUE(again->DeSerialize(&state));
  ASSERT_NE(again->GetPlugin(), nullptr);
  // The new place is two folders deep, so the search has to descend below the first level; the
  // value then reports where it found the module.
  EXPECT_EQ(again->GetPath(), moved);
  EXPECT_EQ(again->GetPluginID(), kRecorderID);
}

TEST_F(HostedValue, AStateReadWhileTheModuleIsAbsentKeepsThePluginsOwnState) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  AEffect* effect = effectOf(*value);
  ASSERT_NE(effect, nullptr);
  // 0.625 is exact in binary, so the comparison after two rounds of storing can ask for equality.
  effect->setParameter(effect, 2, 0.625f);
  CMemDataObject saved;
  ASSERT_TRUE(value->Serialize(&saved));
  value.reset();
  // The new name differs from Delay.so, so neither the stored path nor a search by file name leads
  // to it.
  const std::string aside = temp.file("aside.so");
  fs::rename(module, aside);

  auto missing = connected();
  // A missing module is not a read error: the call succeeds, the plug-in stays null, and the
  // record is held for later.
  EXPECT_TRUE(missing->DeSerialize(&saved));
  EXPECT_EQ(missing->GetPlugin(), nullptr);
  ASSERT_NE(missing->GetHeldState(), nullptr);
  std::string name;
  missing->GetPluginName(name);
  EXPECT_EQ(name, "Recording Plug-In");
  CMemDataObject written;
  // This state is written by a value that has no plug-in, so the plug-in's own entry can only come
  // from the held record.
  ASSERT_TRUE(missing->Serialize(&written));
  EXPECT_EQ(written.GetSortedNames(), saved.GetSortedNames());

  fs::rename(aside, module);
  auto restored = connected();
  // Reads what the empty-handed value wrote, not the first state, so 0.625 must have survived a
  // load and save without the module.
  EXPECT_TRUE(restored->DeSerialize(&written));
  ASSERT_NE(restored->GetPlugin(), nullptr);
  // With the plug-in running, its live state counts, and the held copy must be gone.
  EXPECT_EQ(restored->GetHeldState(), nullptr);
  AEffect* back = effectOf(*restored);
  EXPECT_EQ(back->getParameter(back, 2), 0.625f);
}

// A state whose plug-in cannot be loaded names the file it would have been
// and says why, for the slot's message; a namesake of another ID (the list
// plug-in) is not kept loaded.
TEST_F(HostedValue, AStateWhosePluginCannotBeLoadedSaysWhatIsMissing) {
  // The state is saved once with the recorder in place; both cases then read it against a changed
  // folder.
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject saved;
  ASSERT_TRUE(value->Serialize(&saved));
  value.reset();
  struct Case {
    const char* what;
    bool namesake; // the module's place holds another plug-in
    const char* says;
  } cases[] = {{"missing", false, "is missing"}, {"another plug-in", true, "holds the plug-in of ID 1282232931"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the second pass the file is already gone, which fs::remove reports by returning false and
    // not by an error.
    fs::remove(module);
    if (c.namesake)
      placeCopy(LMX_HOSTING_LISTS, folder, "Fx/Delay.so");
    // A new value for each case, so the error text belongs to this read.
    auto reader = connected();
    EXPECT_TRUE(reader->DeSerialize(&saved)) << "a kept record reads in full";
    EXPECT_EQ(reader->GetPlugin(), nullptr);
    EXPECT_NE(reader->GetLastError().find(c.says), std::string::npos) << reader->GetLastError();
    EXPECT_NE(reader->GetLastError().find(module), std::string::npos) << reader->GetLastError();
    // The interface comes back as an untyped pointer, so the cast must name exactly the type
    // behind that ID, here a std::string owned by the value.
    const auto* path =
        static_cast<const std::string*>(reader->GetInterface(PluginHost::HostedValueInterfaces::kModulePath));
    ASSERT_NE(path, nullptr);
    // The path is given although nothing is loaded: stored folder, stored path and extension
    // joined, the place where the file was expected.
    EXPECT_EQ(*path, module);
  }
}

// The folder a state names is where its file is looked for first, never a
// way to load a module from outside the plug-in folders.
TEST_F(HostedValue, TheStoredFolderOutsideThePluginFoldersIsPassedOver) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject saved;
  ASSERT_TRUE(value->Serialize(&saved));
  value.reset();
  const std::string elsewhere = temp.subdir("elsewhere");
  placeCopy(recorder.path(), elsewhere, "Fx/Delay.so");
  // Only the folder entry is changed. The stored path "Fx/Delay" now matches a file in both
  // places, so which of them is loaded shows whether the foreign folder was used.
  saved.WriteString("folder", elsewhere.c_str());

  auto reader = connected();
  reader->DeSerialize(&saved);
  ASSERT_NE(reader->GetPlugin(), nullptr) << reader->GetLastError();
  EXPECT_EQ(reader->GetPath(), module) << "found in the plug-in folder";

  reader.reset();
  // Leaves the outside copy as the sole match. A plug-in appearing now would have been loaded from
  // outside the plug-in folders.
  fs::remove(module);
  auto without = connected();
  without->DeSerialize(&saved);
  EXPECT_EQ(without->GetPlugin(), nullptr);
  CMemDataObject again;
  ASSERT_TRUE(without->Serialize(&again));
  // The held record is written back with its foreign folder, not corrected to one of the plug-in
  // folders.
  EXPECT_EQ(readString(again, "folder"), elsewhere) << "the record as it came";
}

TEST_F(HostedValue, AStateWithoutTheNumberedEntryIsReadFromThePlainOne) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  AEffect* effect = effectOf(*value);
  effect->setParameter(effect, 1, 0.25f);
  CMemDataObject saved;
  CVSTStateData plugin;
  ASSERT_TRUE(value->Serialize(&saved));
  const std::string numbered = "plugin" + std::to_string(kRecorderID);
  ASSERT_TRUE(saved.ReadObject(numbered.c_str(), plugin));
  // Moves the plug-in's state to the name without an ID. The numbered entry is removed as well,
  // since otherwise the value could still be read from there.
  saved.WriteObject("plugin", plugin);
  saved.Remove(numbered.c_str());
  value.reset();

  auto again = connected();
  EXPECT_TRUE(again->DeSerialize(&saved));
  ASSERT_NE(again->GetPlugin(), nullptr);
  AEffect* back = effectOf(*again);
  // The recorder's parameter has to show the value from the plain entry, as a plug-in that merely
  // loaded would prove nothing about its state.
  EXPECT_EQ(back->getParameter(back, 1), 0.25f);
}

TEST_F(HostedValue, AnEmptySlotsStateEmptiesTheValue) {
  // Neither connected nor loaded: an empty slot must be storable without preferences.
  CVSTPluginPropertyValue empty;
  CMemDataObject state;
  ASSERT_TRUE(empty.Serialize(&state));
  EXPECT_EQ(readString(state, "path"), "");
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  // Reading an empty slot over a loaded plug-in is a successful change, not a failure.
  EXPECT_TRUE(value->DeSerialize(&state));
  EXPECT_EQ(value->GetPlugin(), nullptr);
  // This is what separates empty from missing: no record is held, so the next save writes an empty
  // path and name and not the former plug-in's.
  EXPECT_EQ(value->GetHeldState(), nullptr);
  EXPECT_EQ(value->GetPath(), "");
  CMemDataObject again;
  ASSERT_TRUE(value->Serialize(&again));
  EXPECT_EQ(readString(again, "path"), "");
  EXPECT_EQ(readString(again, "pluginName"), "");
}

TEST_F(HostedValue, RelocationTakesOnlyAModuleOfTheSameID) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject saved;
  ASSERT_TRUE(value->Serialize(&saved));
  value.reset();
  const std::string aside = temp.file("aside.so");
  fs::rename(module, aside);
  auto missing = connected();
  // The result is not checked here; the test needs only the state it leaves, without a plug-in but
  // with the record held.
  missing->DeSerialize(&saved);
  ASSERT_EQ(missing->GetPlugin(), nullptr);

  lmx::hosting_test::Shell shell;
  // The shell is a real module of another ID. The attempt must leave the value as it was, with the
  // held record intact for another try.
  EXPECT_FALSE(missing->ReloadFromPath(shell.path())); // another plug-in
  EXPECT_EQ(missing->GetPlugin(), nullptr);
  EXPECT_NE(missing->GetHeldState(), nullptr);
  // The file name does not have to match the stored one: aside.so is accepted because its plug-in
  // has the stored ID.
  EXPECT_TRUE(missing->ReloadFromPath(aside));
  ASSERT_NE(missing->GetPlugin(), nullptr);
  EXPECT_EQ(missing->GetPath(), aside);
  EXPECT_EQ(missing->GetHeldState(), nullptr);
}

TEST_F(HostedValue, ClonesShareTheInstanceAndCompareEqual) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  // Clone returns an object that the caller owns, so it goes straight into a unique_ptr.
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value->Clone());
  EXPECT_TRUE(value->Equals(clone.get()));
  auto* copy = static_cast<CVSTPluginPropertyValue*>(clone->GetInterface(CVSTPluginPropertyValue::GetClassId()));
  ASSERT_NE(copy, nullptr);
  // Both values point to one holder, and its count of 2 shows that they own it together. Parameter
  // changes made through one are therefore seen through the other.
  EXPECT_EQ(copy->GetPlugin(), value->GetPlugin());
  EXPECT_EQ(value->GetPlugin()->GetRefCount(), 2);
  EXPECT_EQ(copy->GetPluginFolders(), value->GetPluginFolders());
  DSP::CProcessorIOMap map;
  map.SetInputsCount(1);
  copy->SetIOMap(map);
  // The map belongs to the value and not to the shared plug-in, so changing it in the copy makes
  // the two unequal while they still share the instance.
  EXPECT_FALSE(value->Equals(clone.get()));
  auto other = connected();
  ASSERT_TRUE(other->LoadPlugin(module, 0));
  // Equality goes by the instance: the same module and the same settings in a second instance do
  // not count as equal.
  EXPECT_FALSE(value->Equals(other.get())); // another instance of the same file
  clone.reset();
  // Destroying the clone gives up its share and leaves the plug-in running for the original.
  EXPECT_EQ(value->GetPlugin()->GetRefCount(), 1);
}

TEST_F(HostedValue, ANewMapInAStateReloadsThePluginKeepingItsState) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  const Plugin::CAudioProcessingContext config{48000.0, 256, 2, 2, 0, 0};
  // Connecting with a set-up also initialises the plug-in, so the reload below starts from one
  // that is already prepared.
  preferences.connect(*value, &config);
  AEffect* effect = effectOf(*value);
  effect->setParameter(effect, 0, 0.75f);
  CMemDataObject state;
  ASSERT_TRUE(value->Serialize(&state));
  DSP::CProcessorIOMap map;
  map.SetInputsCount(1);
  map.SetOutputsCount(1);
  // Replaces the map alone. The plug-in's own entry in the state still holds 0.75, which the
  // reloaded instance must take over.
  state.WriteObject("ioMap", map);
  PluginHost::PluginHolder* before = value->GetPlugin();
  EXPECT_TRUE(value->DeSerialize(&state));
  ASSERT_NE(value->GetPlugin(), nullptr);
  // A different holder shows that the plug-in was loaded anew and the map not merely noted.
  EXPECT_NE(value->GetPlugin(), before);
  EXPECT_TRUE(value->GetIOMap() == map);
  AEffect* reloaded = effectOf(*value);
  EXPECT_EQ(reloaded->getParameter(reloaded, 0), 0.75f);
  // The plug-in was set up with two inputs and the map asks for one, so a count of 1 shows that
  // the map took effect in the new instance.
  EXPECT_EQ(value->GetPlugin()->Get().GetAudioProcessor().GetIOConfiguration().GetInputs().GetCount(), 1);
}

TEST_F(HostedValue, TheSameSetUpTwiceInitialisesOnce) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  // The copy of the recorder in the folder keeps its own log; the test reads
  // the original's, so the value loads the original here.
  ASSERT_TRUE(value->LoadPlugin(recorder.path(), 0));
  // Clears the calls of the load, so that the counts below concern the set-ups alone.
  recorder.clear();
  const Plugin::CAudioProcessingContext config{48000.0, 512, 2, 2, 0, 0};
  preferences.connect(*value, &config);
  preferences.connect(*value, &config);
  // Opcode 10 is effSetSampleRate with the rate as its last number. A single line for two
  // connections shows that the second, equal set-up was recognised.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 10 "), std::vector<std::string>{"dispatch 10 0 0 48000"});
  const Plugin::CAudioProcessingContext other{44100.0, 512, 2, 2, 0, 0};
  preferences.connect(*value, &other);
  // The log was not cleared in between: one call for 48000 and one for 44100 make two.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 10 ").size(), 2u);
}

/// The set-up a skin asks for: the host's at 96 kHz, in blocks of 64, one
/// output at most; seen counts the plug-ins it was asked for (their own
/// output count).
class CHalfSetUp : public DSP::IAudioInitConfig {
public:
  // Holds a reference to the caller's vector, so the vector must outlive this object and the
  // values that share it.
  explicit CHalfSetUp(std::vector<int>& seen) : mSeen(seen) {}
  Plugin::CAudioProcessingContext GetPluginConfig(DSP::IProcessInfo& info,
                                                  const Plugin::CAudioProcessingContext& host) const override {
    // Allowed in a const method because the vector lies outside the object; the reference itself
    // does not change.
    mSeen.push_back(info.GetOutputs().GetCount());
    // Starts from the host's set-up, so fields that are not mapped, such as the connected inputs,
    // pass through unchanged.
    Plugin::CAudioProcessingContext mapped = host;
    mapped.sampleRate = 96000.0;
    mapped.maxBlockSize = 64;
    mapped.connectedOutputs = 1;
    return mapped;
  }

private:
  std::vector<int>& mSeen;
};

/// Metadata that makes one object, the set-up mapping, under its name and
/// interface id.
class CSetUpMetadata : public Runtime::IClonableNamedObjectsFactory {
public:
  explicit CSetUpMetadata(std::vector<int>& seen) : mSeen(seen) {}
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const override {
    // Counts requests before the check, so one for another name or interface would show in the
    // total as well.
    ++asked;
    // Both must match. The interface ID decides what the untyped result may be cast to, so a right
    // name with another ID gets nothing.
    if (std::string(name) != "AudioInitConfig" || std::string(typeId) != DSP::IAudioInitConfig::kInterfaceId)
      return nullptr;
    // The cast to the interface comes before the conversion to void*, because the receiver casts
    // back to that interface and needs the address of exactly that part. The object is handed over
    // to the receiver.
    return static_cast<DSP::IAudioInitConfig*>(new CHalfSetUp(mSeen));
  }
  bool DestroyObject(void*, const char*) const override { return false; }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }
  // A clone records into the same vector but starts its own count of requests at 0.
  IClonableNamedObjectsFactory* Clone() const override { return new CSetUpMetadata(mSeen); }
  // Mutable because CreateObject is const and still has to count.
  mutable int asked = 0;

private:
  std::vector<int>& mSeen;
};

TEST_F(HostedValue, ThePropertyMetadatasSetUpMappingIsWhatThePluginIsInitialisedWith) {
  auto value = connected();
  // Loaded from the recorder's own path and not from the copy, since the log read here belongs to
  // the original.
  ASSERT_TRUE(value->LoadPlugin(recorder.path(), 0));
  std::vector<int> seen;
  CSetUpMetadata metadata(seen);
  auto* target = static_cast<Plugin::ICustomPropertyMetadataTarget*>(
      value->GetInterface(Plugin::CustomPropertyInterfaces::kMetadata));
  ASSERT_NE(target, nullptr);
  target->SetMetadata(&metadata);
  // Setting the metadata fetches the mapping at once and with a single request, before any set-up
  // arrives.
  EXPECT_EQ(metadata.asked, 1);
  EXPECT_TRUE(value->HasInitConfig());
  recorder.clear();
  const Plugin::CAudioProcessingContext host{48000.0, 512, 2, 2, 0, 0};
  value->Init(host);
  // The host gives 48000 and 512, the mapping turns them into 96000 and 64, and the plug-in is
  // told only the mapped numbers.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 10 "), std::vector<std::string>{"dispatch 10 0 0 96000"});
  // Opcode 11 is effSetBlockSize, which carries its number as the value and not as the trailing
  // float.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 11 "), std::vector<std::string>{"dispatch 11 0 64"});
  // The value keeps the host's set-up next to the mapped one; the two differ in rate, block size
  // and connected outputs.
  EXPECT_TRUE(PluginHost::SameAudioConfig(value->GetHostConfig(), host));
  EXPECT_DOUBLE_EQ(value->GetPluginConfig().sampleRate, 96000.0);
  EXPECT_EQ(value->GetPluginConfig().connectedOutputs, 1);
  // Guards back(), which is undefined on an empty vector.
  ASSERT_FALSE(seen.empty());
  // The mapping was asked with the process information of the loaded plug-in, so it can decide by
  // that plug-in's real output count.
  EXPECT_EQ(seen.back(), value->GetPlugin()->Get().GetAudioProcessor().GetProcessInfo().GetOutputs().GetCount());
  // The same host set-up again: the same mapping, nothing initialised.
  value->Init(host);
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 10 ").size(), 1u);
  // A clone shares the mapping; without metadata the host's set-up is used.
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value->Clone());
  EXPECT_TRUE(dynamic_cast<CVSTPluginPropertyValue&>(*clone).HasInitConfig());
  // Null metadata withdraws the mapping, so the rate that follows reaches the plug-in as 44100 and
  // not as 96000.
  target->SetMetadata(nullptr);
  EXPECT_FALSE(value->HasInitConfig());
  value->Init({44100.0, 512, 2, 2, 0, 0});
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 10 ").back(), "dispatch 10 0 0 44100");
}

TEST_F(HostedValue, AStoredPathOutsideThePluginFoldersIsNotLoaded) {
  // A loadable recorder outside the plug-in folders, so a refusal below is due to its place and
  // not to the file.
  const std::string outside = placeCopy(recorder.path(), temp.subdir("elsewhere"), "Delay.so");
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject state;
  ASSERT_TRUE(value->Serialize(&state));
  value.reset();
  // Stored paths have no extension, so it is cut from the absolute one. The second climbs from the
  // folder "plugins" to its sibling "elsewhere" and reaches the same file.
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"absolute", fs::path(outside).replace_extension().string()},
      {"climbing out", "../elsewhere/Delay"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.WriteString("path", c.path.c_str());
    auto reader = connected();
    reader->DeSerialize(&state);
    // Fx/Delay.so is still present in the plug-in folder, with the same file name and ID. A
    // refused path must not be answered by loading that one instead.
    EXPECT_EQ(reader->GetPlugin(), nullptr);
    EXPECT_NE(reader->GetLastError().find("is not in the plug-in folders"), std::string::npos)
        << reader->GetLastError();
    // Kept as missing, with its state, for the user to relocate.
    EXPECT_NE(reader->GetHeldState(), nullptr);
  }
}

// A user's link in a plug-in folder to a module elsewhere (as Debian's
// plug-ins are linked into ~/.vst) loads; a link that loops or dangles, and
// a linked folder on the way, do not.
TEST_F(HostedValue, ALinkedModuleInAPluginFolderLoadsFromAState) {
  // The real module lies outside the plug-in folder and under another name, so it can be reached
  // there only through the links made below.
  const std::string real = placeCopy(recorder.path(), temp.subdir("system-plugins"), "Real.so");
  fs::create_symlink(real, fs::path(folder) / "Linked.so");
  // The two links point at each other, so following them has no end. A link may be created before
  // its target exists, which this pair and the dangling one rely on.
  fs::create_symlink(fs::path(folder) / "Loop-b.so", fs::path(folder) / "Loop-a.so");
  fs::create_symlink(fs::path(folder) / "Loop-a.so", fs::path(folder) / "Loop-b.so");
  fs::create_symlink(fs::path(folder) / "Gone.so", fs::path(folder) / "Dangling.so");
  fs::create_directory_symlink(temp.subdir("system-plugins"), fs::path(folder) / "LinkedFolder");
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject state;
  ASSERT_TRUE(value->Serialize(&state));
  value.reset();
  struct Case {
    const char* stored;
    bool loads;
  } cases[] = {
      {"Linked", true},
      {"Loop-a", false},
      {"Dangling", false},
      {"LinkedFolder/Real", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Changes only the path; the folder entry still names the plug-in folder, so each case is
    // looked up there.
    state.WriteString("path", c.stored);
    auto reader = connected();
    reader->DeSerialize(&state);
    EXPECT_EQ(reader->GetPlugin() != nullptr, c.loads) << reader->GetLastError();
    if (c.loads) {
      // The link was followed to the real recorder, as its ID shows.
      EXPECT_EQ(effectOf(*reader)->uniqueID, kRecorderID);
      CMemDataObject again;
      ASSERT_TRUE(reader->Serialize(&again));
      // Storing the resolved target would give a path outside the folders, which the next load
      // would refuse.
      EXPECT_EQ(readString(again, "path"), c.stored) << "stored by the link's own name";
    }
  }
  const std::vector<std::string> folders = {folder};
  // The rule behind the loads above, checked directly: a link as the last part of the path is
  // allowed if it leads to a file, but a linked folder on the way is not.
  EXPECT_TRUE(IsInsideVSTFolders((fs::path(folder) / "Linked.so").string(), folders));
  EXPECT_FALSE(IsInsideVSTFolders((fs::path(folder) / "Loop-a.so").string(), folders));
  EXPECT_FALSE(IsInsideVSTFolders((fs::path(folder) / "Dangling.so").string(), folders));
  EXPECT_FALSE(IsInsideVSTFolders((fs::path(folder) / "LinkedFolder" / "Real.so").string(), folders));
  // As text, "LinkedFolder/.." cancels out and leaves the accepted Linked.so. On disk the ".."
  // leads to the parent of the link's target, so the path must be refused and not shortened first.
  EXPECT_FALSE(IsInsideVSTFolders((fs::path(folder) / "LinkedFolder" / ".." / "Linked.so").string(), folders));
}

TEST_F(HostedValue, TheSearchDoesNotFollowFolderLinks) {
  const std::string outside = temp.subdir("linked");
  placeCopy(recorder.path(), outside, "Hidden.so");
  fs::create_directory_symlink(outside, fs::path(folder) / "Link");
  // The file can be reached through the link, so an empty result shows that the search did not
  // enter it.
  EXPECT_EQ(FindVSTPluginInFolders("Hidden.so", {folder}), "");
  // A link to the folder itself does not loop either.
  fs::create_directory_symlink(folder, fs::path(folder) / "Fx" / "Loop");
  // The result must be the direct path, not one that runs through Fx/Loop and back into the
  // folder.
  EXPECT_EQ(FindVSTPluginInFolders("Delay.so", {folder}), module);
  EXPECT_EQ(FindVSTPluginInFolders("Nowhere.so", {folder}), "");
}

// The value holds the preference's string object, not a copy of its text:
// a folder list the user changes counts for the next save and the next
// restore, in the value and in its clones, without connecting again.
TEST_F(HostedValue, AChangedFolderPreferenceCountsAtTheNextSaveAndRestore) {
  auto value = connected();
  ASSERT_TRUE(value->LoadPlugin(module, 0));
  CMemDataObject first;
  ASSERT_TRUE(value->Serialize(&first));
  // The starting point for the change: relative to the plug-in folder, the path still contains Fx.
  EXPECT_EQ(readString(first, "path"), "Fx/Delay");

  const std::string fx = (fs::path(folder) / "Fx").string();
  // Changes the text inside the shared string object, and the value is not connected again. The
  // first folder does not exist but is listed all the same, so the list is not filtered by what is
  // on disk.
  preferences.text->SetText(("/nowhere;" + fx).c_str());
  EXPECT_EQ(value->GetPluginFolders(), (std::vector<std::string>{"/nowhere", fx}));
  CMemDataObject second;
  ASSERT_TRUE(value->Serialize(&second));
  // The module has not moved. It now lies directly in the folder the preference names, so the Fx
  // part is gone.
  EXPECT_EQ(readString(second, "path"), "Delay") << "relative to the folder the preference names now";

  // A clone shares the preference; the folder the preference no longer
  // names is no longer trusted.
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(value->Clone());
  auto& copy = dynamic_cast<CVSTPluginPropertyValue&>(*clone);
  preferences.text->SetText(temp.subdir("other").c_str());
  EXPECT_EQ(copy.GetPluginFolders(), (std::vector<std::string>{NormalFolderOf(temp.subdir("other"))}));
  auto reader = std::make_unique<CVSTPluginPropertyValue>();
  preferences.connect(*reader);
  // Cuts the three characters of ".so" to give an absolute path in the stored form. It names the
  // module itself, so whether it loads depends on the folder list alone.
  first.WriteString("path", module.substr(0, module.size() - 3).c_str());
  reader->DeSerialize(&first);
  EXPECT_EQ(reader->GetPlugin(), nullptr);
  EXPECT_NE(reader->GetLastError().find("is not in the plug-in folders"), std::string::npos) << reader->GetLastError();
  // With the old folder back in the preference, the same state loads, which shows that an absolute
  // path is accepted as long as it lies inside a plug-in folder.
  preferences.text->SetText(folder.c_str());
  auto again = connected();
  again->DeSerialize(&first);
  EXPECT_NE(again->GetPlugin(), nullptr) << again->GetLastError();

  // A copy told another model's preferences (the core's, after the
  // editor's) keeps the one it holds; a value that holds none takes it.
  PreferencesModel core(fx);
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> told(value->Clone());
  // The clone already holds the first model's string, so this second connection must not replace
  // it; the folder list below would otherwise be the Fx folder.
  core.connect(*told);
  EXPECT_EQ(dynamic_cast<CVSTPluginPropertyValue&>(*told).GetPluginFolders(), (std::vector<std::string>{folder}));
  EXPECT_EQ(value->GetPluginFolders(), (std::vector<std::string>{folder}));
  CVSTPluginPropertyValue fresh;
  core.connect(fresh);
  // A value without a preference takes the one it is offered, so the refusal above depends on what
  // the value holds and not on the model.
  EXPECT_EQ(fresh.GetPluginFolders(), (std::vector<std::string>{fx}));

  // Detached from the preferences: the Linux folders.
  auto* target =
      static_cast<Plugin::ICustomPropertyModelTarget*>(value->GetInterface(Plugin::CustomPropertyInterfaces::kModel));
  ASSERT_NE(target, nullptr);
  // A null model detaches the value, and the list falls back to the one computed without any
  // preference.
  target->SetModel(nullptr);
  EXPECT_EQ(value->GetPluginFolders(), GetVSTPluginFolders(nullptr));
}

TEST(HostedValuePaths, StoredPathsAreRelativeToTheFirstFolderThatHoldsThem) {
  // The first folder in the list that holds the file wins: with "/plug/ins/Fx" ahead of
  // "/plug/ins" the result is "Delay". Whole path parts are compared, so "/plug/insx" is not
  // inside "/plug/ins", and ".." is resolved beforehand, which turns "/plug/ins/../x" into
  // "/plug/x". A file in none of the folders keeps its full path without the extension.
  struct Case {
    const char* file;
    std::vector<std::string> folders;
    const char* stored;
  } cases[] = {
      {"/plug/ins/Fx/Delay.so", {"/plug/ins"}, "Fx/Delay"},
      {"/plug/ins/Fx/Delay.so", {"/other", "/plug/ins/"}, "Fx/Delay"},
      {"/plug/ins/Fx/Delay.so", {"/plug/ins/Fx", "/plug/ins"}, "Delay"},
      {"/plug/insx/Delay.so", {"/plug/ins"}, "/plug/insx/Delay"},
      {"/plug/ins/../x/Delay.so", {"/plug/ins"}, "/plug/x/Delay"},
      {"/a/Delay.so", {}, "/a/Delay"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ToStoredVSTPath(c.file, c.folders), c.stored) << c.file;
}

TEST(HostedValuePaths, TheFolderPreferenceIsSplitAtSemicolons) {
  // Spaces around an entry, its trailing slash and empty entries all have to go, so this text
  // yields two folders. The second argument is the name of the preference that the value has to
  // look up.
  PreferencesModel preferences(" /a/b/ ;;/c;", "vst_plugins_path_x64");
  CVSTPluginPropertyValue value;
  preferences.connect(value);
  EXPECT_EQ(value.GetPluginFolders(), (std::vector<std::string>{"/a/b", "/c"}));
}

} // namespace
} // namespace Wicker::Audio::VSTHost
