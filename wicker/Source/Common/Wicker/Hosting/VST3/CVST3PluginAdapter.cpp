/*
 * Loads a VST3 class and runs it as a hosted plug-in of the framework. LoadVST3Plugin creates and
 * initialises the component and, where it can, a controller, then hands them to the adapter. The
 * constructor links the two, passes the component's state to the controller and builds the
 * processor, preset file, handler, editor and program list around them. Without a controller the
 * last three are left out. The destructor takes this apart in a fixed order, because plug-in
 * objects must be gone before the module that holds their code.
 */
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"

#include "Wicker/Hosting/VST3/VST3PluginState.h"

#include <cstring>

#include "platform/vst3/MemoryStream.h"
#include "platform/vst3/Utf16.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

namespace {

struct SubCategoryCode {
  const char* prefix;
  int code;
};

// Tested in this order: "Fx" last of the effects, since it begins them all.
constexpr SubCategoryCode kSubCategoryCodes[] = {
    {"Fx|Analyzer", Audio::Plugin::kHostedCategoryAnalyzer},
    {"Fx|Dynamics", Audio::Plugin::kHostedCategoryDynamics},
    {"Fx|Filter", Audio::Plugin::kHostedCategoryFilter},
    {"Fx|Distortion", Audio::Plugin::kHostedCategoryDistortion},
    {"Fx|Delay", Audio::Plugin::kHostedCategoryDelay},
    {"Fx|Reverb", Audio::Plugin::kHostedCategoryReverb},
    {"Fx|Modulation", Audio::Plugin::kHostedCategoryModulation},
    {"Instrument", Audio::Plugin::kHostedCategoryInstrument},
    {"Fx|Generator", Audio::Plugin::kHostedCategoryGenerator},
    {"Fx", Audio::Plugin::kHostedCategoryEffect},
};

} // namespace

int ToProductCategory(const std::string& subCategories) {
  for (const SubCategoryCode& entry : kSubCategoryCodes) {
    // rfind from position 0 matches at the start of the text only: "Fx|Delay|Stereo" gives delay,
    // "Fx|EQ" falls to the plain "Fx" entry, and "Spatial|Fx" matches nothing and gives other.
    if (subCategories.rfind(entry.prefix, 0) == 0)
      return entry.code;
  }
  return Audio::Plugin::kHostedCategoryOther;
}

std::unique_ptr<DSP::CFilterProductInfo> MakeVST3ProductInfo(const std::vector<ModuleClass>& classes,
                                                             const ModuleFactoryInfo& factory, const Uid& cid) {
  std::string name;
  std::string company;
  std::string version;
  int category = Audio::Plugin::kHostedCategoryNone;
  const ModuleClass* first = nullptr;
  for (const ModuleClass& c : classes) {
    if (c.cid == cid && c.hasInfo2) {
      name = c.name;
      company = c.vendor;
      version = c.version;
      category = ToProductCategory(c.subCategories);
      first = &c;
      break;
    }
  }
  // Without an extended record for the class, only its name is taken: the version stays empty and
  // the category stays none.
  if (!first) {
    for (const ModuleClass& c : classes) {
      if (c.cid == cid) {
        name = c.name;
        break;
      }
    }
  }
  // The class's own vendor has precedence; the factory's fills in when that is empty.
  if (company.empty() && factory.valid)
    company = factory.vendor;
  // The vendor is the copyright holder too.
  return std::make_unique<DSP::CFilterProductInfo>(company.c_str(), name.c_str(), version.c_str(), company.c_str(), "",
                                                   category, nullptr);
}

bool CVST3Preset::Load() {
  // Needs a parameter id and at least one receiver. The results of the calls below are not
  // examined, so true means the value was handed over, not that it was accepted.
  if (mParamId < 0 || (!mController && !mHandler))
    return false;
  const auto id = static_cast<ParamID>(mParamId);
  if (mController)
    mController->setParamNormalized(id, mValue);
  // Recorded for the audio processor, which carries it to the component.
  if (mHandler)
    mHandler->performEdit(id, mValue);
  return true;
}

// Members are initialised in the order of their declaration, so mController has to be declared
// before mSingleComponent, which tests it. The test reads the member since the argument has been
// moved from.
CVST3PluginAdapter::CVST3PluginAdapter(std::unique_ptr<Module> module, const Uid& classId, Ptr<IComponent> component,
                                       Ptr<platform::vst3::IAudioProcessor> processor, Ptr<IEditController> controller,
                                       bool singleComponent, Ptr<HostApplication> host,
                                       std::unique_ptr<DSP::CFilterProductInfo> productInfo)
    : mProductInfo(std::move(productInfo)), mModule(std::move(module)), mClassId(classId),
      mComponent(std::move(component)), mController(std::move(controller)),
      mSingleComponent(singleComponent && mController), mHost(std::move(host)) {
  if (mController) {
    Connect(true);
    // The controller starts from the component's state.
    auto state = Ptr<MemoryStream>::adopt(MemoryStream::create());
    // Writing leaves the stream at its end; without the seek the controller would start reading
    // there and find nothing. If either step fails, the controller keeps its own initial state.
    if (mComponent->getState(state.get()) == kResultOk && state->seek(0, kIBSeekSet, nullptr) == kResultOk)
      mController->setComponentState(state.get());
  }
  mProcessor = std::make_unique<CVST3AudioProcessor>(processor.get(), mComponent.get(), mController.get());
  mPresetFile = std::make_unique<CVST3PresetFile>(mClassId, mComponent.get(), mController.get());
  if (!mController)
    return;
  // The handler is given the processor's parameter list, so mProcessor has to exist by now. The
  // destructor detaches the handler before it destroys the processor.
  mHandler = Ptr<CVST3ComponentHandler>::adopt(new CVST3ComponentHandler(&mProcessor->GetVST3Params()));
  mController->setComponentHandler(mHandler.get());
  if (auto controller2 = queryInterfaceOf<IEditController2>(mController.get()))
    controller2->setKnobMode(kLinearMode);
  // createView returns a reference that already belongs to the caller, hence adopt. The editor
  // adds its own, and this one ends with the constructor.
  auto view = Ptr<IPlugView>::adopt(mController->createView(kViewTypeEditor));
  if (view && view->isPlatformTypeSupported(kVST3PlatformType) == kResultOk)
    mEditor = Ptr<CVST3EditorAdapter>::adopt(new CVST3EditorAdapter(view.get()));
  // Comes after the handler is made, because each preset is given a pointer to it.
  ReadProgramList();
}

CVST3PluginAdapter::~CVST3PluginAdapter() {
  // Disconnected while both sides are still alive and initialised.
  if (mController)
    Connect(false);
  // The presets point at the controller and the handler: they go first.
  mPresets.GetVector().Resize(0, true);
  // The preset file, processor, editor and handler let go of the plug-in before either half is
  // terminated.
  mPresetFile->DetachPlugin();
  mProcessor->ReleasePlugin();
  if (mEditor)
    mEditor->Detach();
  if (mHandler)
    mHandler->DetachParameters();
  if (mController) {
    // One object in both roles was initialised once: it is terminated once.
    if (!mSingleComponent)
      mController->terminate();
    // For a single object this drops one of its references; the terminate call on the component
    // below then serves both roles.
    mController.reset();
  }
  mComponent->terminate();
  mComponent.reset();
  // Every object of the module is released now; the code goes last.
  mModule.reset();
  // What follows is the host's own code, so it can be destroyed once the module is gone. Until
  // then the plug-in may still hold references to these objects.
  mHandler.reset();
  mEditor.reset();
  mProcessor.reset();
  mHost.reset();
}

void CVST3PluginAdapter::Connect(bool connect) {
  // An object that is its own controller has no second side to connect to.
  if (mSingleComponent)
    return;
  auto controllerPoint = queryInterfaceOf<IConnectionPoint>(mController.get());
  auto componentPoint = queryInterfaceOf<IConnectionPoint>(mComponent.get());
  // Both sides must offer a connection point or neither is linked. Disconnecting makes the same
  // test, so it mirrors what connecting did.
  if (!controllerPoint || !componentPoint)
    return;
  if (connect) {
    controllerPoint->connect(componentPoint.get());
    componentPoint->connect(controllerPoint.get());
  } else {
    controllerPoint->disconnect(componentPoint.get());
    componentPoint->disconnect(controllerPoint.get());
  }
}

// Follows a chain: program-change parameter, root unit, that unit's list id, the list with this
// id, its program names. If a link is missing it returns before mPresets is resized, leaving no
// programs. Needs a controller.
void CVST3PluginAdapter::ReadProgramList() {
  // The root unit's program-change parameter, at any index (the first one
  // included).
  ParameterInfo programParam{};
  bool found = false;
  const std::int32_t count = mController->getParameterCount();
  for (std::int32_t i = 0; i < count && !found; ++i) {
    ParameterInfo info{};
    if (mController->getParameterInfo(i, info) == kResultOk && (info.flags & ParameterInfo::kIsProgramChange) != 0 &&
        info.unitId == kRootUnitId) {
      programParam = info;
      found = true;
    }
  }
  if (!found)
    return;
  auto units = queryInterfaceOf<IUnitInfo>(mController.get());
  if (!units)
    return;
  ProgramListID listId = kNoProgramListId;
  bool rootFound = false;
  const std::int32_t unitCount = units->getUnitCount();
  for (std::int32_t i = 0; i < unitCount && !rootFound; ++i) {
    UnitInfo unit{};
    if (units->getUnitInfo(i, unit) == kResultOk && unit.id == kRootUnitId) {
      listId = unit.programListId;
      rootFound = true;
    }
  }
  if (!rootFound || listId == kNoProgramListId)
    return;
  ProgramListInfo list{};
  bool listFound = false;
  const std::int32_t listCount = units->getProgramListCount();
  for (std::int32_t i = 0; i < listCount && !listFound; ++i) {
    ProgramListInfo candidate{};
    if (units->getProgramListInfo(i, candidate) == kResultOk && candidate.id == listId) {
      list = candidate;
      listFound = true;
    }
  }
  // A negative count is no programs; an absurd one is cut to what a menu
  // could ever show.
  constexpr std::int32_t kMaxPrograms = 4096;
  if (!listFound || list.programCount <= 0)
    return;
  const std::int32_t n = std::min(list.programCount, kMaxPrograms);
  mPresets.GetVector().Resize(n, true);
  for (std::int32_t i = 0; i < n; ++i) {
    String128 name = {};
    // The result is not checked: the buffer starts zeroed, so a call that fails without writing
    // gives an empty name.
    units->getProgramName(listId, i, name);
    // Spreads the programs evenly over the normalised range: five programs get 0, 0.25, 0.5, 0.75
    // and 1. A single program gets 0, which avoids dividing by zero.
    const double value = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    mPresets[i] = CVST3Preset(utf16ToUtf8(name, 128), static_cast<std::int32_t>(programParam.id), value,
                              mController.get(), mHandler.get());
  }
}

bool CVST3PluginAdapter::Serialize(Serialization::IWriteDataStream* stream) const {
  return stream && WriteVST3PluginState(*stream, mProcessor->IsBypassed(), mComponent.get(), mController.get());
}

bool CVST3PluginAdapter::DeSerialize(Serialization::IReadDataStream* stream) {
  if (!stream)
    return false;
  CVST3StateRead read;
  const bool ok = ReadVST3PluginState(*stream, mComponent.get(), mController.get(), read);
  // Depends on the flag having been read, not on ok, so bypass can be restored even when the read
  // as a whole reports failure.
  if (read.hasBypassed)
    mProcessor->SetBypass(read.bypassed);
  return ok;
}

// Returns null on failure, with the cause in reason if the caller passed one. A missing controller
// is not a failure.
std::unique_ptr<CVST3PluginAdapter> LoadVST3Plugin(const std::string& path, const Uid& classId, std::string* reason) {
  auto fail = [reason](const std::string& why) -> std::unique_ptr<CVST3PluginAdapter> {
    if (reason)
      *reason = why;
    return nullptr;
  };
  std::string error;
  // Declared first, so that every reference below is released before the
  // module goes on any early return.
  std::unique_ptr<Module> module = Module::load(path, error);
  if (!module)
    return fail(error);
  auto component = module->create<IComponent>(classId, error);
  if (!component)
    return fail(path + ": " + error);
  // Asks the component object itself for its processing interface, so no second instance is
  // created.
  auto processing = queryInterfaceOf<platform::vst3::IAudioProcessor>(component.get());
  if (!processing)
    return fail(path + ": the class has no audio processor");
  auto productInfo = MakeVST3ProductInfo(module->classes(), module->factoryInfo(), classId);
  auto host = Ptr<HostApplication>::adopt(new HostApplication());
  if (component->initialize(host.get()) != kResultOk) {
    // Terminated even though initialize failed, so that the component can give up what it took
    // before failing.
    component->terminate();
    return fail(path + ": the plug-in did not initialise");
  }

  // A component that is its own controller was initialised as the component.
  Ptr<IEditController> controller = queryInterfaceOf<IEditController>(component.get());
  // Recorded before the fallbacks below can fill controller; afterwards a separate controller
  // would look like a single object and would never be terminated itself.
  const bool single = static_cast<bool>(controller);
  auto initialized = [&host](Ptr<IEditController> candidate) -> Ptr<IEditController> {
    // A controller that refuses to initialise is unusable: the plug-in goes
    // on without one rather than with a half-made one.
    if (candidate && candidate->initialize(host.get()) != kResultOk) {
      candidate->terminate();
      return {};
    }
    return candidate;
  };
  // Tries the class the component names first. If that id is missing, cannot be created or refuses
  // to initialise, controller is still null and the next step searches the factory.
  if (!controller) {
    TUID controllerId = {};
    std::string ignored;
    if (component->getControllerClassId(controllerId) == kResultOk)
      controller = initialized(module->create<IEditController>(Uid::fromBytes(controllerId), ignored));
  }
  if (!controller) {
    // The last controller class of the factory.
    Ptr<IEditController> last;
    for (const ModuleClass& c : module->classes()) {
      std::string ignored;
      if (c.category == kComponentControllerClass) {
        // Each instance that can be created replaces the one before, which is released without
        // having been initialised. A class that cannot be created leaves the previous one in
        // place.
        if (auto made = module->create<IEditController>(c.cid, ignored))
          last = std::move(made);
      }
    }
    // Only the instance that remains is initialised. If there is none, null passes through and the
    // plug-in is built without a controller.
    controller = initialized(std::move(last));
  }
  return std::make_unique<CVST3PluginAdapter>(std::move(module), classId, std::move(component), std::move(processing),
                                              std::move(controller), single, std::move(host), std::move(productInfo));
}

} // namespace Wicker::Audio::VST3Host
