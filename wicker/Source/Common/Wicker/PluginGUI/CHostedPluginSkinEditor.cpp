#include "Wicker/PluginGUI/CHostedPluginSkinEditor.h"

#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/DataModel/Objects/CConstCaptureParamTimerProxy.h"

namespace Wicker::Audio::Plugin {

namespace {

const char* Text(const char* text) {
  return text != nullptr ? text : "";
}

} // namespace

CHostedPluginSkinEditor::CHostedPluginSkinEditor(IAudioPlugin* plugin,
                                                 const DataModel::Objects::IConstProductInfo* about)
    : mGui(SSkinFolders{}), mEditor(mGui), mAbout(about) {
  // A hosted plug-in brings no MIDI controller or preferences to set: its
  // editor's menu offers no settings.
  mGui.SetSettingsCommands({}, {});
  SetHostedProcessor(plugin);
}

CHostedPluginSkinEditor::~CHostedPluginSkinEditor() {
  // The GUI lets go of the plug-in while the editor face and the GUI still
  // exist; the members then go in reverse order (the editor face closes).
  mGui.AttachPlugin(nullptr);
  mGui.SetPluginObjectsPublisher(std::function<void(AppEngine::CSkinModel&)>());
  mGui.SetPluginDefinitions(nullptr);
  mHostedProcessor = nullptr;
}

void CHostedPluginSkinEditor::SetHostedProcessor(IAudioPlugin* plugin) {
  if (plugin == mHostedProcessor)
    return;
  mHostedProcessor = plugin;
  if (plugin == nullptr) {
    mGui.SetPluginObjectsPublisher(std::function<void(AppEngine::CSkinModel&)>());
    mGui.SetPluginDefinitions(nullptr);
    mGui.AttachPlugin(nullptr);
    return;
  }
  mGui.SetPluginDefinitions([this](IPluginDefines& defines) { Define(defines); });
  mGui.SetPluginObjectsPublisher([this](AppEngine::CSkinModel& model) { PublishObjects(model); });
  // A hosted plug-in brings none of the core's services (history, presets,
  // settings): only its description; the record lives for the call.
  CGUIConnections connections;
  // No preset keeps a skin choice for it: the menus offer none.
  SPluginGUIOptions options;
  options.skinFeatures = false;
  connections.SetOptions(options);
  // The editor is the hosting plug-in's: its About names that one.
  connections.SetProductInfo(mAbout != nullptr ? mAbout : &plugin->GetProductInfo());
  mGui.AttachPlugin(&connections);
}

void CHostedPluginSkinEditor::SetSkinFile(const std::string& path) {
  const bool changed = path != mGui.GetSkinFile();
  mGui.SetPresetSkinFile(path);
  if (changed && mEditor.IsOpen())
    mGui.RequestReload();
}

void CHostedPluginSkinEditor::Define(IPluginDefines& defines) {
  if (mHostedProcessor == nullptr)
    return;
  const DSP::IConstFilterProductInfo& product = mHostedProcessor->GetProductInfo();
  defines.Define("PLUGIN_NAME", Text(product.GetName()));
  defines.Define("PLUGIN_MANUFACTURER", Text(product.GetCompany()));
  defines.Define("PLUGIN_VERSION", Text(product.GetVersion()));
  IAudioProcessor& processor = mHostedProcessor->GetAudioProcessor();
  defines.Define("PLUGIN_INPUT_PARAMS_COUNT", std::to_string(processor.GetParams().GetCount()).c_str());
  DSP::IIOConfiguration& io = processor.GetIOConfiguration();
  defines.Define("PLUGIN_AUDIO_INPUTS_COUNT", std::to_string(io.GetInputs().GetCount()).c_str());
  defines.Define("PLUGIN_AUDIO_OUTPUTS_COUNT", std::to_string(io.GetOutputs().GetCount()).c_str());
}

void CHostedPluginSkinEditor::PublishObjects(AppEngine::CSkinModel& model) {
  System::ITimerProvider* timers = model.GetTimerProvider();
  if (mHostedProcessor == nullptr || timers == nullptr)
    return;
  AppEngine::ISkinModelExposure& required = model.GetRequiredObjects();
  auto& params = mHostedProcessor->GetAudioProcessor().GetParams();
  for (int i = 0; i < params.GetCount(); ++i) {
    IHostedParam& param = params.GetItem(i);
    const std::string id = "dsp.input" + std::to_string(i);
    if (required.IsExposed(id.c_str())) {
      // The plug-in's own changes arrive on any thread (automation from its
      // audio thread): the proxy only flags them there and shows them on
      // the skin's timer; it also reads the value on every tick.
      auto* proxy = new DataModel::Objects::CCaptureParamTimerProxy(&param, timers);
      proxy->SetPollEveryTick(true);
      model.AddParam(id.c_str(), static_cast<DataModel::ICaptureParamTimerProxy*>(proxy), nullptr, true);
    }
    const std::string nameId = "dsp.input_name" + std::to_string(i);
    if (required.IsExposed(nameId.c_str()))
      model.AddConstString(nameId.c_str(),
                           static_cast<DataModel::IConstCaptureString*>(
                               new DataModel::Objects::CCaptureString(Text(param.GetInfo()->GetName()))),
                           nullptr, true);
  }
}

std::unique_ptr<PluginHost::IHostedSkinEditor> CHostedPluginSkinEditorFactory::CreateSkinEditor(IAudioPlugin& plugin,
                                                                                                const char* skinPath) {
  auto editor = std::make_unique<CHostedPluginSkinEditor>(&plugin, mAbout ? mAbout() : nullptr);
  const std::string named = skinPath != nullptr ? skinPath : "";
  editor->SetSkinFile(mLocate ? mLocate(named) : named);
  return editor;
}

} // namespace Wicker::Audio::Plugin
