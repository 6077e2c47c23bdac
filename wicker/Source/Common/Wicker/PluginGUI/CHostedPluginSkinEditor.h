#pragma once
// The editor a slot gives a hosted plug-in that has no editor of its own:
// the editor shell's skin GUI over the hosted plug-in's parameters, shown
// through a CPluginEditor.

#include "Wicker/Hosting/IHostedSkinEditor.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CPluginEditor.h"

#include <functional>
#include <string>

namespace Wicker::Audio::Plugin {

/// The skin sees the hosted plug-in as a plug-in core's skin sees its
/// core: "dsp.input<N>" for the plug-in's parameter N (read again on every
/// tick of the skin's timer, so that changes the plug-in does not announce
/// show too), "dsp.input_name<N>" for its name, and the definitions
/// "PLUGIN_NAME", "PLUGIN_MANUFACTURER", "PLUGIN_VERSION",
/// "PLUGIN_INPUT_PARAMS_COUNT", "PLUGIN_AUDIO_INPUTS_COUNT" and
/// "PLUGIN_AUDIO_OUTPUTS_COUNT". Only the objects the skin names are made.
///
/// Lives from the slot's first editor request for such a plug-in until the
/// plug-in is unloaded; made, used and destroyed on the thread of the
/// slot's windows. The plug-in outlives it and is not released by it.
class CHostedPluginSkinEditor : public PluginHost::IHostedSkinEditor {
public:
  /// Attached to plugin at once (null: attached to none). about: the
  /// product its menu's About names (the plug-in whose slot hosts it, which
  /// outlives it); null: the hosted plug-in.
  explicit CHostedPluginSkinEditor(IAudioPlugin* plugin, const DataModel::Objects::IConstProductInfo* about = nullptr);
  /// Detached from the plug-in first, while everything else still exists;
  /// then the editor face goes, then the GUI.
  ~CHostedPluginSkinEditor() override;
  CHostedPluginSkinEditor(const CHostedPluginSkinEditor&) = delete;
  CHostedPluginSkinEditor& operator=(const CHostedPluginSkinEditor&) = delete;

  /// Attaches the GUI to plugin's objects, or detaches it (null); nothing
  /// for the plug-in already attached. The skin shows the new plug-in from
  /// its next load.
  void SetHostedProcessor(IAudioPlugin* plugin);
  IAudioPlugin* GetHostedProcessor() const { return mHostedProcessor; }
  /// The skin file the GUI shows; an open editor reloads it.
  void SetSkinFile(const std::string& path);
  IPluginEditor* GetPluginEditor() override { return &mEditor; }
  CAudioPluginSkinGUI& GetGUI() { return mGui; }

private:
  void PublishObjects(AppEngine::CSkinModel& model);
  void Define(IPluginDefines& defines);

  CAudioPluginSkinGUI mGui;
  CPluginEditor mEditor;
  IAudioPlugin* mHostedProcessor = nullptr;
  const DataModel::Objects::IConstProductInfo* mAbout = nullptr;
};

/// The editor shell's factory of hosted skin editors, given to its skins'
/// slots.
class CHostedPluginSkinEditorFactory : public PluginHost::IHostedSkinEditorFactory {
public:
  /// about: the product the editors' About names, asked when each is made
  /// (empty or null: the hosted plug-in). locate: the skin file an editor
  /// shows for the path a slot names (empty: the path itself).
  explicit CHostedPluginSkinEditorFactory(std::function<const DataModel::Objects::IConstProductInfo*()> about = {},
                                          std::function<std::string(const std::string&)> locate = {})
      : mAbout(std::move(about)), mLocate(std::move(locate)) {}
  std::unique_ptr<PluginHost::IHostedSkinEditor> CreateSkinEditor(IAudioPlugin& plugin, const char* skinPath) override;

private:
  std::function<const DataModel::Objects::IConstProductInfo*()> mAbout;
  std::function<std::string(const std::string&)> mLocate;
};

} // namespace Wicker::Audio::Plugin
