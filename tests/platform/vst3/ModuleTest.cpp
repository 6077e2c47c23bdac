// The module loader against the in-tree test module and the broken
// modules: bundle layout, factory order, component and controller life,
// one processed block, states and a preset through the module.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/vst3/EventList.h"
#include "platform/vst3/FileStream.h"
#include "platform/vst3/HostApplication.h"
#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/Module.h"
#include "platform/vst3/ParameterChanges.h"
#include "platform/vst3/PresetFile.h"
#include "platform/vst3/Utf16.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"
#include "plugins/StateBlob.h"
#include "plugins/TestIds.h"

using namespace platform::vst3;
namespace t = lmx::vst3test;

namespace {

// Takes the name without its suffix: "LanternTest" becomes LanternTest.vst3 below the folder that
// LMX_VST3_MODULE_DIR names.
std::string bundle(const std::string& name) {
  return std::string(LMX_VST3_MODULE_DIR) + "/" + name + ".vst3";
}

// A failed load is reported here but null is still returned, so callers assert on the result
// before they use it.
std::unique_ptr<Module> loadTestModule() {
  std::string error;
  auto module = Module::load(bundle("LanternTest"), error);
  EXPECT_TRUE(module) << error;
  return module;
}

// The log lives in the module and is read through an exported function. A module without that
// export gives an empty log. The cast has to match the export's real signature, since nothing
// checks it.
std::string moduleLog(const Module& module) {
  auto log = reinterpret_cast<t::LogProc>(module.symbol(t::kLogExport));
  return log ? log() : "";
}

void clearLog(const Module& module) {
  if (auto clear = reinterpret_cast<t::LogClearProc>(module.symbol(t::kLogClearExport))) {
    clear();
  }
}

// Splits without the newlines; a newline at the very end adds no empty last line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    out.push_back(line);
  }
  return out;
}

/// Every expected line occurs in the log, in this order (others between).
void expectInOrder(const std::string& log, const std::vector<std::string>& expected) {
  const auto got = lines(log);
  std::size_t at = 0;
  for (const std::string& want : expected) {
    // The search moves forward only, and each match is consumed below, so a line expected twice
    // must also occur twice.
    while (at < got.size() && got[at] != want) {
      ++at;
    }
    // ASSERT leaves this helper only, which is why it returns void; the calling test carries on
    // after the failure.
    ASSERT_LT(at, got.size()) << "missing in order: " << want << "\nlog:\n" << log;
    ++at;
  }
}

// The component writes into a fresh stream and the bytes are returned by value, so they outlive
// both the stream and the component. The overload below does the same for a controller's own
// state.
std::vector<uint8_t> stateOf(IComponent* component) {
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create());
  EXPECT_EQ(kResultOk, component->getState(stream.get()));
  return stream->bytes();
}

std::vector<uint8_t> stateOf(IEditController* controller) {
  auto stream = Ptr<MemoryStream>::adopt(MemoryStream::create());
  EXPECT_EQ(kResultOk, controller->getState(stream.get()));
  return stream->bytes();
}

// Adopt takes over the reference that create returned, so the stream goes away with the returned
// Ptr. Tests pass it to setState without a seek and so rely on it starting at offset 0.
Ptr<IBStream> streamOver(const std::vector<uint8_t>& bytes) {
  return Ptr<IBStream>::adopt(MemoryStream::create(bytes.data(), bytes.size()));
}

/// A plug-in as a host sets it up: component and controller created,
/// initialised with one host application and connected both ways.
struct Instance {
  Ptr<HostApplication> host = Ptr<HostApplication>::adopt(new HostApplication());
  Ptr<IComponent> component;
  Ptr<IEditController> controller;
  Ptr<IConnectionPoint> componentPoint;
  Ptr<IConnectionPoint> controllerPoint;

  // The steps use EXPECT because gtest's ASSERT macros contain a return that a constructor does
  // not permit. The order is checked later through the module's log.
  Instance(const Module& module, const Uid& cid) {
    std::string error;
    component = module.create<IComponent>(cid, error);
    EXPECT_TRUE(component) << error;
    EXPECT_EQ(kResultOk, component->initialize(host.get()));
    // The component names its controller class itself, so callers pass just the component's id.
    TUID controllerId = {};
    EXPECT_EQ(kResultOk, component->getControllerClassId(controllerId));
    controller = module.create<IEditController>(Uid::fromBytes(controllerId), error);
    EXPECT_TRUE(controller) << error;
    EXPECT_EQ(kResultOk, controller->initialize(host.get()));
    componentPoint = queryInterfaceOf<IConnectionPoint>(component.get());
    controllerPoint = queryInterfaceOf<IConnectionPoint>(controller.get());
    EXPECT_TRUE(componentPoint && controllerPoint);
    // The controller is connected first. The component sends its setup message when its own side
    // connects: the expected log has controller.notify right after gain.connect.
    EXPECT_EQ(kResultOk, controllerPoint->connect(componentPoint.get()));
    EXPECT_EQ(kResultOk, componentPoint->connect(controllerPoint.get()));
  }
  // Takes the plug-in down in the reverse order. The connection points are released before
  // terminate because they hold references of their own; one left over would keep the controller
  // alive past its reset, and the log expects controller.destroy before gain.terminate.
  ~Instance() {
    controllerPoint->disconnect(componentPoint.get());
    componentPoint->disconnect(controllerPoint.get());
    controllerPoint.reset();
    componentPoint.reset();
    controller->terminate();
    controller.reset();
    component->terminate();
    component.reset();
  }
};

} // namespace

TEST(Vst3Module, FindsTheLibraryOfABundleAndTakesAPlainFileAsIs) {
  const std::string dir = bundle("LanternTest");
  const std::string so = dir + "/Contents/x86_64-linux/LanternTest.so";
  // The library carries the bundle's name without .vst3, and a trailing slash on the folder must
  // not disturb that. A path that does not exist comes back unchanged.
  EXPECT_EQ(so, Module::libraryPath(dir));
  EXPECT_EQ(so, Module::libraryPath(dir + "/"));
  EXPECT_EQ(so, Module::libraryPath(so));
  EXPECT_EQ("/no/such/Thing.vst3", Module::libraryPath("/no/such/Thing.vst3"));
}

TEST(Vst3Module, ListsTheThreeClassesInFactoryOrder) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  // Position 0, not merely present: the module may log nothing before its entry function runs.
  EXPECT_EQ(0u, moduleLog(*module).find("ModuleEntry handle\n"));
  // The loader reads the factory once, class by class, in order.
  expectInOrder(moduleLog(*module),
                {"ModuleEntry handle", "factory.create", "factory.getFactoryInfo", "factory.countClasses",
                 "factory.getClassInfo 0", "factory.getClassInfo2 0", "factory.getClassInfo 1",
                 "factory.getClassInfo2 1", "factory.getClassInfo 2", "factory.getClassInfo2 2"});
  ASSERT_NE(nullptr, module->factory2());
  EXPECT_TRUE(module->factoryInfo().valid);
  EXPECT_EQ(t::kVendor, module->factoryInfo().vendor);
  EXPECT_EQ(PFactoryInfo::kUnicode, module->factoryInfo().flags);

  // One row per class in factory order. The gain and controller rows carry the factory's vendor,
  // while the synth has its own, so this also shows that the vendor is kept per class.
  struct Expected {
    Uid cid;
    const char* category;
    const char* name;
    const char* subCategories;
    const char* vendor;
  };
  const Expected expected[] = {
      {t::kGainClass, kAudioModuleClass, t::kGainName, t::kGainSubCategories, t::kVendor},
      {t::kControllerClass, kComponentControllerClass, t::kControllerName, "", t::kVendor},
      {t::kSynthClass, kAudioModuleClass, t::kSynthName, t::kSynthSubCategories, t::kSynthVendor},
  };
  ASSERT_EQ(3u, module->classes().size());
  for (std::size_t i = 0; i < 3; ++i) {
    const ModuleClass& c = module->classes()[i];
    EXPECT_TRUE(c.cid == expected[i].cid) << i;
    EXPECT_EQ(expected[i].category, c.category) << i;
    EXPECT_EQ(expected[i].name, c.name) << i;
    EXPECT_TRUE(c.hasInfo2) << i;
    EXPECT_EQ(expected[i].subCategories, c.subCategories) << i;
    EXPECT_EQ(expected[i].vendor, c.vendor) << i;
    EXPECT_EQ(t::kVersion, c.version) << i;
    EXPECT_EQ(kManyInstances, c.cardinality) << i;
  }
}

TEST(Vst3Module, APlainLibraryLoadsLikeItsBundle) {
  std::string error;
  auto module = Module::load(Module::libraryPath(bundle("LanternTest")), error);
  ASSERT_TRUE(module) << error;
  EXPECT_EQ(3u, module->classes().size());
}

TEST(Vst3Module, CreatesConnectsProcessesAndRestoresBothStates) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  // Drops the lines written while loading, so the log checked at the end starts with the first
  // instance.
  clearLog(*module);
  // Declared outside the block because the states must outlive the first instance, which is torn
  // down before the second one is made.
  std::vector<uint8_t> componentState;
  std::vector<uint8_t> controllerState;
  {
    Instance plugin(*module, t::kGainClass);
    // The component told its controller about the bypass parameter.
    ASSERT_EQ(3, plugin.controller->getParameterCount());
    ParameterInfo info{};
    ASSERT_EQ(kResultOk, plugin.controller->getParameterInfo(2, info));
    EXPECT_EQ(t::kBypassParam, info.id);
    EXPECT_TRUE(info.flags & ParameterInfo::kIsBypass);
    ASSERT_EQ(kResultOk, plugin.controller->getParameterInfo(1, info));
    EXPECT_TRUE(info.flags & ParameterInfo::kIsProgramChange);
    // A step count of 4 means five values, programs 0 to 4, so normalized 0.25 stands for program
    // 1 and 0.75 for program 3.
    EXPECT_EQ(4, info.stepCount);
    EXPECT_EQ("Program", utf16ToUtf8(info.title, 128));

    auto processor = queryInterfaceOf<IAudioProcessor>(plugin.component.get());
    ASSERT_TRUE(processor);
    SpeakerArrangement in = speaker::kStereo;
    SpeakerArrangement out = speaker::kStereo;
    // VST3 wants the buses arranged and the processing set up while the component is inactive;
    // activation and the processing flag follow, and are undone in reverse order after the block.
    ASSERT_EQ(kResultTrue, processor->setBusArrangements(&in, 1, &out, 1));
    ProcessSetup setup{kRealtime, kSample32, 512, 48000.0};
    ASSERT_EQ(kResultOk, processor->setupProcessing(setup));
    ASSERT_EQ(kResultOk, plugin.component->setActive(1));
    ASSERT_EQ(kResultOk, processor->setProcessing(1));
    EXPECT_EQ(static_cast<uint32_t>(t::kLatency), processor->getLatencySamples());

    // One block: the gain goes to 0.25 (plain 0.5) and a note comes back.
    constexpr int32_t kFrames = 64;
    float inL[kFrames], inR[kFrames], outL[kFrames], outR[kFrames];
    // A ramp without zeros, negated on the right: a wrong delay, a swapped channel or an untouched
    // output would each give a different number.
    for (int32_t i = 0; i < kFrames; ++i) {
      inL[i] = static_cast<float>(i + 1);
      inR[i] = -static_cast<float>(i + 1);
    }
    float* inputs[2] = {inL, inR};
    float* outputs[2] = {outL, outR};
    AudioBusBuffers inBus{};
    inBus.numChannels = 2;
    inBus.channelBuffers32 = inputs;
    AudioBusBuffers outBus{};
    outBus.numChannels = 2;
    outBus.channelBuffers32 = outputs;
    auto changes = Ptr<ParameterChanges>::adopt(ParameterChanges::create(3));
    int32_t index = -1;
    IParamValueQueue* queue = changes->addParameterData(t::kGainParam, index);
    ASSERT_NE(nullptr, queue);
    // The point sits at offset 0, so the new gain applies to the whole block and one factor fits
    // every sample.
    ASSERT_EQ(kResultOk, queue->addPoint(0, 0.25, index));
    auto events = Ptr<EventList>::adopt(EventList::create());
    auto outEvents = Ptr<EventList>::adopt(EventList::create());
    Event note{};
    note.type = Event::kNoteOnEvent;
    note.sampleOffset = 5;
    note.noteOn.pitch = 60;
    note.noteOn.velocity = 0.5f;
    ASSERT_EQ(kResultOk, events->addEvent(note));
    ProcessContext context{};
    context.sampleRate = 48000.0;
    // Zero-initialised, so members not set below, such as the output parameter changes, stay null.
    ProcessData data{};
    data.processMode = kRealtime;
    data.symbolicSampleSize = kSample32;
    data.numSamples = kFrames;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    // These are plain pointers without a reference of their own; the Ptr variables above keep the
    // objects alive during process.
    data.inputParameterChanges = changes.get();
    data.inputEvents = events.get();
    data.outputEvents = outEvents.get();
    data.processContext = &context;
    ASSERT_EQ(kResultOk, processor->process(data));
    for (int32_t i = 0; i < kFrames; ++i) {
      // The output is silent for the latency and then repeats the input at half level: the first
      // sample after the gap is 1 * 0.5 = 0.5. Halving small whole numbers is exact in float, so
      // the comparison needs no tolerance.
      const float wantL = i < t::kLatency ? 0.0f : inL[i - t::kLatency] * 0.5f;
      ASSERT_EQ(wantL, outL[i]) << i;
      ASSERT_EQ(-wantL, outR[i]) << i;
    }
    ASSERT_EQ(1, outEvents->getEventCount());
    Event echoed{};
    ASSERT_EQ(kResultOk, outEvents->getEvent(0, echoed));
    EXPECT_EQ(60, echoed.noteOn.pitch);
    EXPECT_EQ(5, echoed.sampleOffset);
    EXPECT_EQ(kResultOk, processor->setProcessing(0));
    EXPECT_EQ(kResultOk, plugin.component->setActive(0));

    // These calls reach the controller, not the component. The component's saved state therefore
    // still has program 0, and its gain of 0.25 comes from the processed block.
    EXPECT_EQ(kResultOk, plugin.controller->setParamNormalized(t::kProgramParam, 0.75));
    EXPECT_EQ(kResultOk, plugin.controller->setParamNormalized(t::kGainParam, 0.25));
    auto controller2 = queryInterfaceOf<IEditController2>(plugin.controller.get());
    ASSERT_TRUE(controller2);
    // The knob mode is part of the controller's own state: it comes back as knob=2 in the last
    // line of the expected log.
    EXPECT_EQ(kResultOk, controller2->setKnobMode(kLinearMode));
    componentState = stateOf(plugin.component.get());
    controllerState = stateOf(plugin.controller.get());
  }
  // Exact sizes and separate four-byte tags pin down both formats, so a field added to either
  // state has to be followed here.
  ASSERT_EQ(21u, componentState.size());
  EXPECT_EQ(0, std::memcmp(componentState.data(), "LMXC", 4));
  ASSERT_EQ(20u, controllerState.size());
  EXPECT_EQ(0, std::memcmp(controllerState.data(), "LMXE", 4));

  // A second instance takes both states back.
  {
    Instance plugin(*module, t::kGainClass);
    auto state = streamOver(componentState);
    ASSERT_EQ(kResultOk, plugin.component->setState(state.get()));
    // The component has just read this stream to some later position. Without the rewind the
    // controller would not see the same state from its start.
    ASSERT_EQ(kResultOk, state->seek(0, kIBSeekSet, nullptr));
    ASSERT_EQ(kResultOk, plugin.controller->setComponentState(state.get()));
    auto own = streamOver(controllerState);
    ASSERT_EQ(kResultOk, plugin.controller->setState(own.get()));
    EXPECT_EQ(0.25, plugin.controller->getParamNormalized(t::kGainParam));
    // Saving again must give the same bytes, which covers fields that have no check of their own
    // here.
    EXPECT_EQ(componentState, stateOf(plugin.component.get()));
    EXPECT_EQ(controllerState, stateOf(plugin.controller.get()));
  }
  // One log for both instances. Other lines may lie between these, so the creation and connection
  // of the second instance need not be listed.
  expectInOrder(moduleLog(*module), {
                                        "gain.create",
                                        "gain.initialize host=Fennick's VST3 Host",
                                        "gain.getControllerClassId",
                                        "controller.create",
                                        "controller.initialize",
                                        "controller.connect",
                                        "gain.connect",
                                        "controller.notify LanternSetup bypass=1 name=gain blob=4",
                                        "gain.setBusArrangements 2 2",
                                        "gain.setupProcessing mode=0 size=0 block=512 rate=48000",
                                        "gain.setActive 1",
                                        "gain.setProcessing 1",
                                        "gain.process samples=64 changes=1 notes=1",
                                        "gain.setProcessing 0",
                                        "gain.setActive 0",
                                        "controller.setKnobMode 2",
                                        "gain.getState",
                                        "controller.getState",
                                        "controller.disconnect",
                                        "gain.disconnect",
                                        "controller.terminate",
                                        "controller.destroy",
                                        "gain.terminate",
                                        "gain.destroy",
                                        "gain.setState gain=0.250000 program=0 bypass=0",
                                        "controller.setComponentState gain=0.250000 program=0",
                                        "controller.setState knob=2 view=0x0",
                                    });
}

TEST(Vst3Module, TheSynthClassHasNoBypassParameter) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  // The gain class has three parameters with the same controller type of call; here the count
  // stays at 2 after the connection.
  Instance plugin(*module, t::kSynthClass);
  EXPECT_EQ(2, plugin.controller->getParameterCount());
}

TEST(Vst3Module, APresetWrittenThroughTheModuleReadsBack) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  lmx::test::TempFolder folder;
  const std::string path = folder.path() + "/Warm" + PresetFile::kExtension;
  std::vector<uint8_t> componentState;
  {
    Instance plugin(*module, t::kGainClass);
    // The state goes to the component alone: gain 0.125, program 1, bypass on. The controller
    // keeps its defaults, so its part of the preset has knob 0.
    auto state = streamOver(t::encode(t::ComponentState{0.125, 1, true}));
    ASSERT_EQ(kResultOk, plugin.component->setState(state.get()));
    // The comparison after loading uses what the component itself writes, not the encoded input.
    componentState = stateOf(plugin.component.get());
    std::string error;
    auto file = Ptr<FileStream>::adopt(FileStream::open(path, FileStream::Mode::Write, error));
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(PresetFile::savePreset(file.get(), t::kGainClass, plugin.component.get(), plugin.controller.get()));
    // Closed explicitly so that a failed write shows up here, before the file is opened for
    // reading.
    ASSERT_TRUE(file->close());
  }
  // The first instance already logged the same gain.setState line. Without clearing, that old line
  // could satisfy the check below even if loading the preset did nothing.
  clearLog(*module);
  {
    Instance plugin(*module, t::kGainClass);
    std::string error;
    auto file = Ptr<FileStream>::adopt(FileStream::open(path, FileStream::Mode::Read, error));
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(
        PresetFile::loadPreset(file.get(), t::kGainClass, plugin.component.get(), plugin.controller.get(), {}, error))
        << error;
    EXPECT_EQ(componentState, stateOf(plugin.component.get()));
    // The controller was never set directly in this block, so both values must have come through
    // setComponentState; bypass true reads as 1.0.
    EXPECT_EQ(0.125, plugin.controller->getParamNormalized(t::kGainParam));
    EXPECT_EQ(1.0, plugin.controller->getParamNormalized(t::kBypassParam));
    // Another class's id is refused before the plug-in is touched.
    ASSERT_EQ(kResultOk, file->seek(0, kIBSeekSet, nullptr));
    EXPECT_FALSE(
        PresetFile::loadPreset(file.get(), t::kSynthClass, plugin.component.get(), plugin.controller.get(), {}, error));
    EXPECT_NE(std::string::npos, error.find("another plug-in")) << error;
  }
  expectInOrder(moduleLog(*module), {
                                        "gain.setState gain=0.125000 program=1 bypass=1",
                                        "controller.setComponentState gain=0.125000 program=1",
                                        "controller.setState knob=0 view=0x0",
                                    });
}

TEST(Vst3Module, RefusesBrokenModulesWithAClearError) {
  lmx::test::TempFolder folder;
  const std::string empty = folder.path() + "/Empty.vst3";
  ASSERT_EQ(0, ::mkdir(empty.c_str(), 0755));
  const std::string notLibrary = folder.path() + "/NotALibrary.so";
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the loader opens it.
  std::ofstream(notLibrary) << "not an ELF file";
  struct Case {
    std::string path;
    // A fragment that the message must contain, not the whole text. For the file that is no
    // library, just its name is required.
    const char* error;
  };
  const Case cases[] = {
      {empty, "the bundle has no library Contents/x86_64-linux/Empty.so"},
      {notLibrary, "NotALibrary.so"},
      {bundle("Broken-nofactory"), "exports no GetPluginFactory"},
      {bundle("Broken-entryfails"), "ModuleEntry failed"},
      {bundle("Broken-negativecount"), "the factory reports -1 classes"},
      {bundle("Broken-unterminated"), "has a category or name without terminator"},
      {bundle("Broken-nullquery"), "answered its own interface with a null object"},
      {bundle("Broken-nullfactory"), "GetPluginFactory answered no factory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Module::load(c.path, error)) << c.path;
    EXPECT_NE(std::string::npos, error.find(c.error)) << c.path << ": " << error;
  }
}

TEST(Vst3Module, CreateRefusesAClassTheFactoryDoesNotKnow) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  std::string error;
  // The four words print as eight hex digits each, and the number at the end of the message is the
  // result the factory returned.
  EXPECT_FALSE(module->create<IComponent>(Uid::fromWords(1, 2, 3, 4), error));
  EXPECT_NE(std::string::npos, error.find("createInstance of class 00000001000000020000000300000004 answered 2"))
      << error;
}

TEST(Vst3Module, DefaultFoldersPutTheUsersFirst) {
  // The slash after the home folder is not doubled. An empty home leaves the user's folder out
  // instead of giving "/.vst3".
  EXPECT_EQ((std::vector<std::string>{"/home/u/.vst3", "/usr/local/lib/vst3", "/usr/lib/vst3"}),
            defaultModuleFolders("/home/u/"));
  EXPECT_EQ((std::vector<std::string>{"/usr/local/lib/vst3", "/usr/lib/vst3"}), defaultModuleFolders(""));
  // The variant without an argument takes the home folder from the environment, so this test needs
  // HOME to be set.
  const char* home = std::getenv("HOME");
  ASSERT_NE(nullptr, home);
  EXPECT_EQ(std::string(home) + "/.vst3", defaultModuleFolder());
}

TEST(Vst3Module, TheTestBusesAcceptOneToEightChannels) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  Instance plugin(*module, t::kGainClass);
  auto processor = queryInterfaceOf<IAudioProcessor>(plugin.component.get());
  ASSERT_TRUE(processor);
  // Sets the n lowest speaker bits: 2 gives binary 11, 0 gives no speaker. Shifting a 64-bit value
  // by 64 is undefined, hence the separate case, though the loops stop at 9.
  const auto lowest = [](int n) { return n >= 64 ? ~SpeakerArrangement{0} : (SpeakerArrangement{1} << n) - 1; };
  // Both counts run from 0 to 9, one beyond each end of the accepted range. Input and output may
  // differ, so 64 of the 100 pairs are accepted.
  for (int in = 0; in <= 9; ++in) {
    for (int out = 0; out <= 9; ++out) {
      SpeakerArrangement a = lowest(in);
      SpeakerArrangement b = lowest(out);
      const bool accepted = in >= 1 && in <= 8 && out >= 1 && out <= 8;
      EXPECT_EQ(accepted ? kResultTrue : kResultFalse, processor->setBusArrangements(&a, 1, &b, 1))
          << in << " in, " << out << " out";
      if (accepted) {
        BusInfo bus{};
        // The bus must report the count just set, while its name stays "Stereo Out" whatever the
        // number of channels.
        ASSERT_EQ(kResultOk, plugin.component->getBusInfo(kAudio, kOutput, 0, bus));
        EXPECT_EQ(out, bus.channelCount);
        EXPECT_EQ("Stereo Out", utf16ToUtf8(bus.name, 128));
        EXPECT_TRUE(bus.flags & BusInfo::kDefaultActive);
      }
    }
  }
  EXPECT_EQ(1, plugin.component->getBusCount(kEvent, kInput));
  EXPECT_EQ(0, plugin.component->getBusCount(kEvent, kOutput));
}

TEST(Vst3Module, TheControllerListsItsProgramsAndMapsTwoControllers) {
  auto module = loadTestModule();
  ASSERT_TRUE(module);
  Instance plugin(*module, t::kGainClass);
  auto units = queryInterfaceOf<IUnitInfo>(plugin.controller.get());
  ASSERT_TRUE(units);
  UnitInfo unit{};
  ASSERT_EQ(1, units->getUnitCount());
  ASSERT_EQ(kResultOk, units->getUnitInfo(0, unit));
  EXPECT_EQ(kRootUnitId, unit.id);
  // The root unit leads to the program list by id, and that list's id is then used to ask for the
  // names.
  EXPECT_EQ(t::kProgramListId, unit.programListId);
  ProgramListInfo list{};
  ASSERT_EQ(kResultOk, units->getProgramListInfo(0, list));
  ASSERT_EQ(t::kProgramCount, list.programCount);
  const char* names[] = {"Init", "Warm", "Bright", "Wide", "Dark"};
  for (int32_t i = 0; i < list.programCount; ++i) {
    String128 name;
    ASSERT_EQ(kResultOk, units->getProgramName(list.id, i, name));
    EXPECT_EQ(names[i], utf16ToUtf8(name, 128));
  }
  String128 name;
  // Five programs have indices 0 to 4, so 5 is the first one out of range.
  EXPECT_EQ(kInvalidArgument, units->getProgramName(list.id, 5, name));

  auto mapping = queryInterfaceOf<IMidiMapping>(plugin.controller.get());
  ASSERT_TRUE(mapping);
  struct Case {
    int32_t bus;
    CtrlNumber controller;
    bool mapped;
  };
  const Case cases[] = {{0, t::kGainController, true},
                        {0, kAfterTouch, true},
                        {0, kPitchBend, true},
                        {0, 1, false},
                        {1, t::kGainController, false}};
  for (const Case& c : cases) {
    ParamID id = 0;
    // The channel is fixed at 3; bus and controller vary. The gain controller is mapped on bus 0
    // but refused on bus 1, and the mapped cases lead to the gain parameter.
    EXPECT_EQ(c.mapped ? kResultOk : kResultFalse, mapping->getMidiControllerAssignment(c.bus, 3, c.controller, id))
        << c.bus << " " << c.controller;
    if (c.mapped) {
      EXPECT_EQ(t::kGainParam, id);
    }
  }
}
