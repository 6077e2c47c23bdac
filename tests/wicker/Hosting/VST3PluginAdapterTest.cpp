// Hosted VST3 plug-ins through the adapter, against the test module: class
// listing, product descriptions, presets from the program list, and the
// exact order of building and teardown in the module's own log.
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"
#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"

#include <gtest/gtest.h>

#include "VST3TestModule.h"

using namespace Wicker::Audio::VST3Host;
using namespace lmx::vst3host;
using platform::vst3::ModuleClass;
using platform::vst3::ModuleFactoryInfo;
using platform::vst3::Uid;
namespace t = lmx::vst3test;

namespace {

// The string is compared from its start and with regard to case. A longer word still matches, so
// "Fx|Reverbish" gives 9 just as "Fx|Reverb|Room" does, while "fx|Reverb" and "Spatial|Fx|Reverb"
// match nothing and give 14, like the empty string. Fx followed by a part without a code of its
// own, such as "Fx|Spatial", falls back to the 0 of plain "Fx".
TEST(VST3PluginAdapter, SubCategoriesMapByTheirFirstMatchingPrefix) {
  struct Case {
    const char* subCategories;
    int code;
  };
  const Case cases[] = {
      {"Fx|Analyzer", 3},
      {"Fx|Dynamics", 4},
      {"Fx|Filter|EQ", 6},
      {"Fx|Distortion", 7},
      {"Fx|Delay", 8},
      {"Fx|Reverb|Room", 9},
      {"Fx|Modulation", 10},
      {"Instrument|Synth", 1},
      {"Fx|Generator", 12},
      {"Fx|Spatial", 0},
      {"Fx", 0},
      {"Instrument", 1},
      {"Spatial|Fx|Reverb", 14},
      {"", 14},
      {"fx|Reverb", 14},
      {"Fx|Reverbish", 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.code, ToProductCategory(c.subCategories)) << '"' << c.subCategories << '"';
}

// The class is looked up by its id, and a vendor missing from its record is filled in from the
// factory if that has one. The records are copied from one another, so a case differs from its
// neighbour in the fields set after the copy.
TEST(VST3PluginAdapter, TheDescriptionComesFromTheClassAndTheVendorFromTheFactoryWhenMissing) {
  const Uid wanted = Uid::fromWords(1, 2, 3, 4);
  ModuleClass other;
  other.cid = Uid::fromWords(9, 9, 9, 9);
  other.name = "Other";
  other.hasInfo2 = true;
  other.vendor = "Someone";
  other.subCategories = "Fx|Delay";
  // In the first case other stands before full and has a name, vendor and category of its own.
  // Taking the first class instead of the one with the wanted id would show up as "Other" and as
  // 8, the code of "Fx|Delay".
  ModuleClass full = other;
  full.cid = wanted;
  full.name = "Echo";
  full.vendor = "Maker";
  full.version = "2.0";
  full.subCategories = "Fx|Reverb|Plate";
  ModuleClass noVendor = full;
  noVendor.vendor = "";
  ModuleClass firstOnly = full;
  firstOnly.hasInfo2 = false;
  firstOnly.vendor = firstOnly.version = firstOnly.subCategories = "";
  ModuleFactoryInfo factory;
  factory.valid = true;
  factory.vendor = "Factory Vendor";
  ModuleFactoryInfo noFactory;

  struct Case {
    std::vector<ModuleClass> classes;
    ModuleFactoryInfo factory;
    const char* name;
    const char* company;
    const char* version;
    int category;
  };
  // The 13 does not come from the prefix table: an empty subCategories string maps to 14. With
  // hasInfo2 false, or with no class of the wanted id in the list, the string is not mapped at
  // all.
  const Case cases[] = {
      {{other, full}, factory, "Echo", "Maker", "2.0", 9},
      {{other, noVendor}, factory, "Echo", "Factory Vendor", "2.0", 9},
      {{noVendor}, noFactory, "Echo", "", "2.0", 9},
      // Without a second record: the name only, no category reported, the
      // factory's vendor.
      {{firstOnly}, factory, "Echo", "Factory Vendor", "", 13},
      {{other}, noFactory, "", "", "", 13},
  };
  for (const Case& c : cases) {
    auto info = MakeVST3ProductInfo(c.classes, c.factory, wanted);
    EXPECT_STREQ(c.name, info->GetName());
    EXPECT_STREQ(c.company, info->GetCompany());
    EXPECT_STREQ(c.company, info->GetCopyright());
    EXPECT_STREQ(c.version, info->GetVersion());
    EXPECT_EQ(c.category, info->GetCategory());
  }
}

// Reading the class list needs a loaded module, and the log shows it let go again, the factory
// before ModuleExit. The module has three classes but two entries come back, as the controller
// class cannot be loaded as a plug-in by itself.
TEST(VST3PluginAdapter, EnumerationListsTheTwoProcessorClassesInFactoryOrderAndUnloads) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  log.Clear();
  const auto entries = EnumerateVST3Plugins(TestModulePath());
  ASSERT_EQ(2u, entries.size());
  EXPECT_TRUE(entries[0].classId == t::kGainClass);
  EXPECT_EQ(t::kGainName, entries[0].name);
  EXPECT_TRUE(entries[1].classId == t::kSynthClass);
  EXPECT_EQ(t::kSynthName, entries[1].name);
  ExpectInOrder(log, {"ModuleEntry handle", "factory.create", "factory.destroy", "ModuleExit"});
  // An ordered match says nothing about extra lines, so a count shows that no class was
  // instantiated just to be listed.
  EXPECT_EQ(0, CountLines(log, "factory.createInstance"));

  // A module without a factory, one whose entry call fails and a path that does not exist look
  // alike here: an empty list. LoadVST3Plugin is the call that gives a reason for these cases.
  EXPECT_TRUE(EnumerateVST3Plugins(BrokenModulePath("nullfactory")).empty());
  EXPECT_TRUE(EnumerateVST3Plugins(BrokenModulePath("entryfails")).empty());
  EXPECT_TRUE(EnumerateVST3Plugins(std::string(LMX_VST3_MODULE_DIR) + "/NoSuch.vst3").empty());

  // The iterator walks the same classes and starts again on First.
  CVST3ShellIterator iterator(TestModulePath());
  // Until First is called the iterator reports that it is done, so a loop that leaves out First
  // sees no plug-ins.
  EXPECT_TRUE(iterator.IsDone());
  iterator.First();
  ASSERT_FALSE(iterator.IsDone());
  EXPECT_EQ(t::kGainName, iterator.GetName());
  iterator.Next();
  ASSERT_FALSE(iterator.IsDone());
  EXPECT_EQ(t::kSynthName, iterator.GetName());
  iterator.Next();
  EXPECT_TRUE(iterator.IsDone());
  iterator.First();
  EXPECT_EQ(t::kGainName, iterator.GetName());
  iterator.Close();
  EXPECT_TRUE(iterator.IsDone());
}

TEST(VST3PluginAdapter, BuildsInOrderAndTearsDownControllerFirstAndTheModuleLast) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  log.Clear();
  std::string reason;
  auto adapter = LoadVST3Plugin(TestModulePath(), t::kGainClass, &reason);
  ASSERT_TRUE(adapter) << reason;
  // Several steps depend on the one before. The controller's class id is asked of the initialised
  // component, so gain.initialize precedes controller.create. The two are connected before the
  // setup message is sent, and getState comes before setComponentState because the controller is
  // given the component's state, here gain 0.5 and program 0. The view comes late, as the
  // controller makes it.
  ExpectInOrder(log, {"ModuleEntry handle", "factory.create", "gain.create", "gain.initialize host=Fennick's VST3 Host",
                      "gain.getControllerClassId", "controller.create", "controller.initialize", "controller.connect",
                      "gain.connect", "controller.notify LanternSetup bypass=1 name=gain blob=4", "gain.getState",
                      "controller.setComponentState gain=0.500000 program=0", "controller.setComponentHandler set",
                      "controller.setKnobMode 2", "controller.createView editor", "view.create",
                      "view.isPlatformTypeSupported X11EmbedWindowID", "view.setFrame set",
                      "controller.getProgramListCount"});
  // The component is initialised once, the controller once.
  EXPECT_EQ(1, CountLines(log, "controller.initialize"));
  EXPECT_NE(nullptr, adapter->GetEditor());
  EXPECT_FALSE(adapter->IsSingleComponent());

  // Cleared so that the lines of the build cannot satisfy the list for the teardown.
  log.Clear();
  adapter.reset();
  // Both ends are disconnected first, so neither can message a partner that is already gone. The
  // view goes before the controller that made it. Controller, component and factory all run code
  // from the module, so each must be destroyed before ModuleExit.
  ExpectInOrder(log, {"controller.disconnect", "gain.disconnect", "view.setFrame none", "view.destroy",
                      "controller.terminate", "controller.destroy", "gain.terminate", "gain.destroy", "factory.destroy",
                      "ModuleExit"});
  // Nothing of the plug-in is called once the module is gone.
  EXPECT_EQ("ModuleExit", log.Lines().back());
}

TEST(VST3PluginAdapter, ProductInfoOfBothClassesWithTheSynthsVendorFromTheFactory) {
  struct Case {
    Uid cid;
    const char* name;
    int category;
  };
  const Case cases[] = {{t::kGainClass, t::kGainName, 4}, {t::kSynthClass, t::kSynthName, 1}};
  for (const Case& c : cases) {
    std::string reason;
    auto adapter = LoadVST3Plugin(TestModulePath(), c.cid, &reason);
    ASSERT_TRUE(adapter) << reason;
    const auto& info = adapter->GetProductInfo();
    EXPECT_STREQ(c.name, info.GetName());
    EXPECT_STREQ(t::kVendor, info.GetCompany());
    EXPECT_STREQ(t::kVendor, info.GetCopyright());
    EXPECT_STREQ(t::kVersion, info.GetVersion());
    EXPECT_EQ(c.category, info.GetCategory());
  }
  // The synth's own record names nobody: its company is the factory's.
  std::string error;
  // The module is read directly to prove what the cases above rest on: the synth's record really
  // has an empty vendor, so the company seen there can have come only from the factory.
  auto module = platform::vst3::Module::load(TestModulePath(), error);
  ASSERT_TRUE(module) << error;
  // Asserted, not just expected, because index 2 is read next and would be out of range in a
  // shorter list.
  ASSERT_EQ(3u, module->classes().size());
  EXPECT_EQ("", module->classes()[2].vendor);
}

// A program is chosen through an ordinary parameter, so loading a preset means setting that
// parameter to the preset's normalised value.
TEST(VST3PluginAdapter, TheFiveProgramsBecomePresetsThatSetTheProgramParameter) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  std::string reason;
  auto adapter = LoadVST3Plugin(TestModulePath(), t::kSynthClass, &reason);
  ASSERT_TRUE(adapter) << reason;
  auto& presets = adapter->GetPresets();
  ASSERT_EQ(t::kProgramCount, presets.GetCount());
  const char* names[] = {"Init", "Warm", "Bright", "Wide", "Dark"};
  // The programs are spread evenly over 0 to 1: index divided by count minus one, so program 3 of
  // 5 is 3 / 4 = 0.75. Quarters are exact in binary, which is why the values can be compared
  // without a tolerance.
  const double values[] = {0.0, 0.25, 0.5, 0.75, 1.0};
  for (int i = 0; i < t::kProgramCount; ++i) {
    EXPECT_STREQ(names[i], presets.GetItem(i).GetName()) << i;
    // A cast to a reference throws if the item is another type of preset, so a wrong type fails
    // the test here and not at the calls below.
    auto& preset = dynamic_cast<CVST3Preset&>(presets.GetItem(i));
    EXPECT_EQ(values[i], preset.GetValue()) << i;
    EXPECT_EQ(static_cast<std::int32_t>(t::kProgramParam), preset.GetParamId()) << i;
  }
  log.Clear();
  // Loading has two effects: the controller hears of the value at once, and the same value is
  // recorded in the processor's parameters, checked below.
  ASSERT_TRUE(presets.GetItem(3).Load());
  ExpectInOrder(log, {"controller.setParamNormalized 200 0.750000"});
  // Recorded for the processor through the handler: the program's value
  // is what the component will be sent.
  auto& params = adapter->GetVST3Processor().GetVST3Params();
  ASSERT_EQ(2, params.GetParamCount());
  EXPECT_EQ(static_cast<std::int32_t>(t::kProgramParam), params.GetParamId(1));
  EXPECT_EQ(0.75, params.GetNormalizedValue(1));
}

// A failed load gives a null adapter and a reason. The reason is matched by a part of its text,
// since the rest may hold paths that differ between machines.
TEST(VST3PluginAdapter, LoadFailuresLeaveNothingLoaded) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  struct Case {
    std::string path;
    Uid cid;
    const char* reason;
  };
  const Case cases[] = {
      {BrokenModulePath("nullfactory"), t::kGainClass, "GetPluginFactory answered no factory"},
      {BrokenModulePath("entryfails"), t::kGainClass, "ModuleEntry failed"},
      {std::string(LMX_VST3_MODULE_DIR) + "/NoSuch.vst3", t::kGainClass, "NoSuch"},
      // The controller class is no component.
      {TestModulePath(), t::kControllerClass, "LanternTest"},
      {TestModulePath(), Uid::fromWords(1, 2, 3, 4), "LanternTest"},
  };
  for (const Case& c : cases) {
    log.Clear();
    std::string reason;
    EXPECT_FALSE(LoadVST3Plugin(c.path, c.cid, &reason)) << c.path;
    EXPECT_NE(std::string::npos, reason.find(c.reason)) << reason;
    // A path that never loaded has no ModuleExit line to show, and back() on an empty list is
    // undefined, so the log is examined for the test module alone.
    if (c.path == TestModulePath()) {
      // Everything made is gone, the module unloaded last.
      EXPECT_EQ(CountLines(log, "controller.create"), CountLines(log, "controller.destroy"));
      EXPECT_EQ("ModuleExit", log.Lines().back()) << log.Text();
    }
  }
}

TEST(VST3PluginAdapter, TheProcessorSetsUpAndSwitchesAndIsStoppedBeforeTheTeardown) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  std::string reason;
  auto adapter = LoadVST3Plugin(TestModulePath(), t::kGainClass, &reason);
  ASSERT_TRUE(adapter) << reason;
  auto& processor = adapter->GetAudioProcessor();
  // The test buses: one stereo input, one stereo output by default
  // (configuration 0); the description covers the widest accepted, 8 and 8.
  auto& configurations = processor.GetProcessInfo().GetIOConfigurations();
  // Guards the reads of configuration 0 that follow.
  ASSERT_LT(0, configurations.GetCount());
  EXPECT_EQ(2, configurations.GetItem(0).GetInputs().GetCount());
  EXPECT_EQ(2, configurations.GetItem(0).GetOutputs().GetCount());
  EXPECT_EQ(8, processor.GetProcessInfo().GetInputs().GetCount());
  EXPECT_EQ(8, processor.GetProcessInfo().GetOutputs().GetCount());
  EXPECT_EQ(t::kLatency, processor.GetLatency());
  EXPECT_EQ(0, processor.GetTailSize());

  log.Clear();
  Wicker::Audio::Plugin::InitParams params;
  params.maxBlockSize = 512;
  // Init does the whole sequence itself: setup, then active, then processing. That is why the
  // Start after it adds no line, and the count of setActive stays at 1.
  processor.Init(48000.0, params);
  processor.Start(); // already on: nothing more
  ExpectInOrder(
      log, {"gain.setupProcessing mode=0 size=0 block=512 rate=48000", "gain.setActive 1", "gain.setProcessing 1"});
  EXPECT_EQ(1, CountLines(log, "gain.setActive 1"));
  log.Clear();
  // VST3 allows setupProcessing only while the component is inactive, so a second Init first
  // switches processing and then the component off, sets up and switches both on again. The
  // default InitParams give the block of 1024.
  processor.Init(44100.0, {});
  ExpectInOrder(log,
                {"gain.setProcessing 0", "gain.setActive 0", "gain.setupProcessing mode=0 size=0 block=1024 rate=44100",
                 "gain.setActive 1", "gain.setProcessing 1"});

  log.Clear();
  // Destroying a running adapter must stop it first: processing off, inactive, and only then
  // terminate. The processor reference taken above must not be used after this.
  adapter.reset();
  ExpectInOrder(log, {"controller.disconnect", "gain.setProcessing 0", "gain.setActive 0", "controller.terminate",
                      "gain.terminate", "ModuleExit"});
}

// Comparing addresses works because the folder is returned by reference to one kept string. A HOME
// changed after the first call therefore has no effect on it.
TEST(VST3PluginAdapter, TheDefaultFolderAndTypeKey) {
  EXPECT_STREQ("vst3", GetVST3TypeKey());
  EXPECT_EQ(platform::vst3::defaultModuleFolder(), GetDefaultVST3Folder());
  EXPECT_EQ(&GetDefaultVST3Folder(), &GetDefaultVST3Folder()); // worked out once, kept
}

// Each case makes one call of the plug-in fail and states what must be left. Only a component that
// does not initialise stops the load; the other faults cost at most the part they concern and what
// is built from it.
TEST(VST3PluginAdapter, FailingCallsOfThePlugInGiveNothingOrAPlugInWithoutThatPart) {
  CTestModuleLog log;
  ASSERT_TRUE(log.IsValid());
  struct Case {
    std::uint32_t fault;
    bool loads;
    bool controller;
    bool editor;
    int presets;
  };
  const Case cases[] = {
      // The class that does not initialise: nothing, its reason said.
      {t::kFaultComponentInit, false, false, false, 0},
      // No controller id: the factory's controller class serves.
      {t::kFaultControllerClassId, true, true, true, t::kProgramCount},
      // A controller that does not initialise is dropped: no parameters,
      // presets or editor.
      {t::kFaultControllerInit, true, false, false, 0},
      // A view that takes no platform type: no editor, the rest as usual.
      {t::kFaultViewPlatform, true, true, false, t::kProgramCount},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The fault has to be set before the load, because the calls it affects are made while the
    // adapter is being built.
    log.SetFaults(c.fault);
    log.Clear();
    std::string reason;
    auto adapter = LoadVST3Plugin(TestModulePath(), t::kGainClass, &reason);
    ASSERT_EQ(c.loads, adapter != nullptr) << reason;
    if (!adapter) {
      EXPECT_NE(std::string::npos, reason.find("did not initialise")) << reason;
      // The component is terminated and destroyed although its initialize failed, and the
      // controller is not even created.
      ExpectInOrder(log, {"gain.initialize host=Fennick's VST3 Host", "gain.terminate", "gain.destroy", "ModuleExit"});
      EXPECT_EQ(0, CountLines(log, "controller.create"));
      EXPECT_EQ("ModuleExit", log.Lines().back());
      continue;
    }
    EXPECT_EQ(c.controller, adapter->GetController() != nullptr);
    EXPECT_EQ(c.editor, adapter->GetEditor() != nullptr);
    EXPECT_EQ(c.presets, adapter->GetPresets().GetCount());
    // Parameters are learned from the controller, so an adapter that dropped it has an empty list
    // instead of three.
    EXPECT_EQ(c.controller ? 3 : 0, adapter->GetAudioProcessor().GetParams().GetCount());
    // Equal counts cover both ways of having no editor: a view that was made and refused must be
    // destroyed, and without a controller none was made, so 0 equals 0.
    if (!c.editor) {
      EXPECT_EQ(CountLines(log, "view.create"), CountLines(log, "view.destroy"));
    }
    adapter.reset();
    EXPECT_EQ(CountLines(log, "controller.create"), CountLines(log, "controller.destroy"));
    EXPECT_EQ(1, CountLines(log, "gain.terminate"));
    EXPECT_EQ("ModuleExit", log.Lines().back());
  }
  // Set back so that the last fault does not carry over into a later load.
  log.SetFaults(0);
}

} // namespace
