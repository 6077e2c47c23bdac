// The entry of wrenfold.so: the viriro's plug-in description (the stereo
// viriro filter, the skinned editor, the product and package, the output
// refresh rate and options) handed to the VST2 adapter.
#include "CStereoViriro.h"
#include "EmbeddedSkin.h"
#include "ViriroIdentity.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "Wicker/AppEngine/CPluginModelLoader.h"
#include "Wicker/Audio/Plugin/CAudioPluginModel.h"
#include "Wicker/Audio/Plugin/VST2/VSTEditorModule.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCoreMIDIController.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"
#include "WickerExt/VSTPlugin/CVSTPlug.h"
#include "WickerExt/VSTPlugin/CVSTPluginFactory.h"

namespace {

using WickerExt::VSTPlugin::CVSTPluginDescription;

// The viriro's model files need no preparation before they are parsed.
void ViriroModelHook(Wicker::AppEngine::ICustomAppModel&, const char*) {}

AEffEditor* CreateEditor(AudioEffect* effect, audioMasterCallback audioMaster, Wicker::Audio::Plugin::IPluginGUI* gui) {
  return Wicker::Audio::Plugin::VST2::CreateThreadedEditor(
      effect, audioMaster, dynamic_cast<Wicker::Audio::Plugin::CAudioPluginSkinGUI*>(gui));
}

/// The skins of the module's data folder beside wrenfold.so and of the
/// user's folder. A module copied without its data folder takes the
/// default skin built into it, written out under the user's settings
/// folder ("Embedded Skins", laid out as the data folder, so that the
/// generic editor skin the default skin names beside itself is there too),
/// so its editor never opens empty.
const Wicker::Audio::Plugin::SSkinFolders& SkinFolders() {
  static const Wicker::Audio::Plugin::CAudioPluginDllFilePaths paths(PluginsFilters::GetViriroPackage());
  static const Wicker::Audio::Plugin::SSkinFolders folders = [] {
    Wicker::Audio::Plugin::SSkinFolders f = Wicker::Audio::Plugin::SSkinFolders::OfPaths(&paths);
    std::error_code ignored;
    if (f.defaultSkin.empty() || !std::filesystem::is_regular_file(f.defaultSkin, ignored)) {
      const std::filesystem::path embedded = std::filesystem::path(paths.GetUserSettingsFolder()) / "Embedded Skins";
      f.defaultSkin = PluginsFilters::InstallEmbeddedDefaultSkin(embedded.string());
    }
    return f;
  }();
  return folders;
}

bool HasDefaultSkin() {
  const std::string& file = SkinFolders().defaultSkin;
  std::error_code ignored;
  return !file.empty() && std::filesystem::is_regular_file(file, ignored);
}

void FillDescription(CVSTPluginDescription& d) {
  d.core.filter = PluginsFilters::CreateViriroFilter();
  // The editor is offered whenever a default skin is there (the data
  // folder's or the embedded one written out): without one every open
  // would end in the two load-failure messages (and a host waiting on
  // them), so a host is better served by its own parameter view.
  if (HasDefaultSkin()) {
    d.core.gui = new Wicker::Audio::Plugin::CAudioPluginSkinGUI(SkinFolders());
    d.editorFactory = &CreateEditor;
  }
  d.core.package = PluginsFilters::GetViriroPackage();
  d.core.defaultOutputRefreshRate = 50.0;
  auto& o = d.core.options;
  o.saveState = true;
  o.undoHistoryDepth = 128;
  for (bool& flag : o.editorFlags)
    flag = true;
  o.customPropertiesOnHostThread = false;
  o.programChangeOnHostThread = false;
  d.productInfo = PluginsFilters::GetViriroProduct();
  d.modelHook = &ViriroModelHook;
}

/// The builder of the plug-in's models from the data folder's model files,
/// one for the process (it keeps nothing of a load).
Wicker::AppEngine::CPluginModelLoader& ModelLoader() {
  static Wicker::AppEngine::CPluginModelLoader loader(nullptr, &ViriroModelHook);
  return loader;
}

AEffect* CreateEffectInstance(audioMasterCallback audioMaster) {
  CVSTPluginDescription d;
  FillDescription(d);
  auto* plug = WickerExt::VSTPlugin::CreatePluginInstance(audioMaster, PluginsFilters::GetViriroUniqueId(), d);
  if (plug == nullptr)
    return nullptr;
  // The instance, shared and global models of the data folder's "Model"
  // files, on the process's model thread; the core keeps them until it
  // shuts down (after the editor has let go of them).
  Wicker::Audio::Plugin::CAudioPluginInternals& core = plug->GetCore();
  auto models = std::make_unique<Wicker::Audio::Plugin::CAudioPluginModel>(&ModelLoader());
  models->AttachConnections(&core);
  Wicker::Audio::Plugin::CAudioPluginModel* pluginModels = models.get();
  core.OwnPluginModel(std::move(models));
  if (auto* gui = dynamic_cast<Wicker::Audio::Plugin::CAudioPluginSkinGUI*>(d.core.gui)) {
    // The core's services for the editor; the editor keeps a copy and lets
    // go of them when the core shuts down.
    Wicker::Audio::Plugin::CGUIConnections services;
    services.SetHistory(&core.GetHistory());
    services.SetDefaultSettings(&core.GetStaticSettings().GetDefaultSettings());
    services.SetDataPaths(&core.GetStaticSettings().GetDataPath());
    // The about box and the menu's maker entries; the core's state is what
    // the presets menu copies to and pastes from the clipboard.
    services.SetProductInfo(PluginsFilters::GetViriroProduct());
    services.SetStateObject(&core);
    // The objects of the plug-in's models a skin names reach it as proxies.
    services.SetPluginModel(pluginModels);
    // The editor owns the core's presets adapter; the core detaches the
    // editor before it goes.
    auto presets = std::make_unique<Wicker::Audio::Plugin::CCorePresetsManager>(core);
    services.SetPresetsManager(presets.get());
    gui->OwnPresetsManager(std::move(presets));
    // Its MIDI control, for the controls' MIDI menus and the settings.
    auto midi = std::make_unique<Wicker::Audio::Plugin::CCoreMIDIController>(core);
    services.SetMIDIController(midi.get());
    gui->OwnMIDIController(std::move(midi));
    // The skin's controls bind to the core's parameters, and the editor hears
    // their changes (an edit in the skin is an undo step); it drops this when
    // the core detaches it.
    gui->SetPluginObjectsPublisher(
        [&core](Wicker::AppEngine::CSkinModel& model, Wicker::Core::ICommand* changed, Wicker::Core::ICommand* edited) {
          Wicker::Audio::Plugin::PublishCoreObjects(core, model, changed, edited);
        });
    // Its "PLUGIN_" texts, which a skin may spell as definitions.
    gui->SetPluginDefinitions([&core](Wicker::Audio::Plugin::IPluginDefines& defines) {
      Wicker::Audio::Plugin::DefinePluginConstants(core, defines);
    });
    gui->AttachPlugin(&services);
  }
  return plug->getAeffect();
}

} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback audioMaster) {
  if (WickerExt::VSTPlugin::HostVSTVersion(audioMaster) == 0)
    return nullptr;
  Wicker::Audio::Plugin::VST2::KeepGraphicsLibrariesLoaded();
  return CreateEffectInstance(audioMaster);
}

// The older entry name some hosts look for; g++ refuses a C++ function
// called main with this signature, hence the assembler name.
extern "C" __attribute__((visibility("default"))) AEffect* WrenfoldMainEntry(audioMasterCallback audioMaster) __asm__("main");

AEffect* WrenfoldMainEntry(audioMasterCallback audioMaster) { return VSTPluginMain(audioMaster); }
