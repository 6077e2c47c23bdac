#pragma once
// The plug-in's services as its editor sees them: one record of pointers
// (none switches the features that need that service off) and the
// options value. The editor keeps a copy of the record it is attached to.

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEventProvider.h"

#include <cstdint>
#include <string>

namespace Wicker::Serialization {
class CIncrementalHistoryManager;
}
namespace Wicker::AppEngine {
class CSkinModel;
}

namespace Wicker::Audio::Plugin {

class IAudioPluginDataPath;
class CAudioPluginDefaultSettings;

/// The plug-in's presets as the editor needs them: what the current preset
/// is, a change event (fired on any thread) and the preset commands.
class IPresetsManager {
public:
  virtual Core::IEventProvider* GetChangedEvent() = 0;
  virtual std::string GetCurrentPresetName() const = 0;
  /// Empty when the state came from no preset file.
  virtual std::string GetCurrentPresetPath() const = 0;
  /// Whether path is a user preset (one the user may overwrite).
  virtual bool IsUserPreset(const std::string& path) const = 0;
  virtual void LoadNextPreset() = 0;
  virtual void LoadPreviousPreset() = 0;
  /// The current preset's file applied again; false when it did not load.
  virtual bool RevertPreset() = 0;
  /// False when the current preset's file could not be written.
  virtual bool SaveCurrentPreset() = 0;
  /// The preset file at path applied; false (nothing changed) when it is
  /// not one.
  virtual bool LoadPresetFile(const std::string& path) = 0;
  /// The state saved as path, which becomes the current preset; false when
  /// it could not be written.
  virtual bool SavePresetFile(const std::string& path) = 0;
  /// The state saved as the user default preset.
  virtual bool SaveUserDefault() = 0;
  /// The user default preset removed.
  virtual void ClearUserDefault() = 0;
  virtual ~IPresetsManager() = default;
};

/// Copied as a whole. The reset values are those of a default record.
struct SPluginGUIOptions {
  /// Enables "Save", "Save As..." and "Save As User Default".
  bool savingAllowed = true;
  std::int32_t controllerCount = 128;
  /// The skin choices of the menus, the about text and the settings.
  bool skinFeatures = true;
  bool flag3 = false;
  bool flag4 = true;
  std::int16_t extra16 = 0;
  std::int8_t extra8 = 0;
};

/// Puts the plug-in core's own objects (its parameters "dsp.input<N>", its
/// outputs, curves, strings and scalars) into an editor's skin model before
/// the editor's own: only the ids the skin names.
class IPluginObjectsPublisher {
public:
  virtual void PublishPluginObjects(AppEngine::CSkinModel& model) = 0;
  virtual ~IPluginObjectsPublisher() = default;
};

/// Every entry is the service's pointer, not owned; the services outlive
/// every editor attached to them.
class IPluginGUIConnections {
public:
  virtual Serialization::CIncrementalHistoryManager* GetHistory() const = 0;
  virtual CAudioPluginDefaultSettings* GetDefaultSettings() const = 0;
  virtual IPresetsManager* GetPresetsManager() const = 0;
  virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
  virtual SPluginGUIOptions GetOptions() const = 0;
  /// Run every 100 ms on the editor's timer while attached.
  virtual Core::ICommand* GetPeriodicCommand() const = 0;
  /// Null: the skin sees the editor's objects only.
  virtual IPluginObjectsPublisher* GetPluginObjectsPublisher() const { return nullptr; }
  virtual ~IPluginGUIConnections() = default;
};

/// The record as a value: filled by its creator through the setters, or
/// copied from another record.
class CGUIConnections : public virtual IPluginGUIConnections {
public:
  Serialization::CIncrementalHistoryManager* GetHistory() const override { return mHistory; }
  CAudioPluginDefaultSettings* GetDefaultSettings() const override { return mDefaultSettings; }
  IPresetsManager* GetPresetsManager() const override { return mPresets; }
  const IAudioPluginDataPath* GetDataPaths() const override { return mDataPaths; }
  SPluginGUIOptions GetOptions() const override { return mOptions; }
  Core::ICommand* GetPeriodicCommand() const override { return mPeriodic; }
  IPluginObjectsPublisher* GetPluginObjectsPublisher() const override { return mObjectsPublisher; }

  /// Every entry from other; null: no services and the options reset.
  void CopyFrom(const IPluginGUIConnections* other);

  void SetHistory(Serialization::CIncrementalHistoryManager* history) { mHistory = history; }
  void SetDefaultSettings(CAudioPluginDefaultSettings* settings) { mDefaultSettings = settings; }
  void SetPresetsManager(IPresetsManager* presets) { mPresets = presets; }
  void SetDataPaths(const IAudioPluginDataPath* paths) { mDataPaths = paths; }
  void SetOptions(const SPluginGUIOptions& options) { mOptions = options; }
  void SetPeriodicCommand(Core::ICommand* command) { mPeriodic = command; }
  void SetPluginObjectsPublisher(IPluginObjectsPublisher* publisher) { mObjectsPublisher = publisher; }

private:
  Serialization::CIncrementalHistoryManager* mHistory = nullptr;
  CAudioPluginDefaultSettings* mDefaultSettings = nullptr;
  const IAudioPluginDataPath* mDataPaths = nullptr;
  IPresetsManager* mPresets = nullptr;
  SPluginGUIOptions mOptions;
  Core::ICommand* mPeriodic = nullptr;
  IPluginObjectsPublisher* mObjectsPublisher = nullptr;
};

} // namespace Wicker::Audio::Plugin
