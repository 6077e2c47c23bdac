#pragma once
// The editor a slot gives a hosted plug-in that has no editor of its own:
// a skin-based one, made by the editor shell (the hosting library knows
// only these two faces, so it does not depend on the shell).
#include "Wicker/Hosting/IAudioPlugin.h"
#include "Wicker/Hosting/IPluginEditor.h"

#include <memory>

namespace Wicker::Audio::PluginHost {

/// One skin editor over one hosted plug-in; destroying it detaches it from
/// the plug-in first. The plug-in outlives it.
class IHostedSkinEditor {
public:
  /// What the slot hands out as the plug-in's editor; lives as long as this.
  virtual Plugin::IPluginEditor* GetPluginEditor() = 0;
  virtual ~IHostedSkinEditor() = default;
};

/// Made by the editor shell and given to the slots of its skins.
class IHostedSkinEditorFactory {
public:
  /// A skin editor attached to plugin, showing the skin file at skinPath;
  /// null when none can be made.
  virtual std::unique_ptr<IHostedSkinEditor> CreateSkinEditor(Plugin::IAudioPlugin& plugin, const char* skinPath) = 0;
  virtual ~IHostedSkinEditorFactory() = default;
};

} // namespace Wicker::Audio::PluginHost
