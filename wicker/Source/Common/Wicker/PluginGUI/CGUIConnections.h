#pragma once
// The plug-in's services as its editor sees them: one record of pointers
// (none switches the features that need that service off) and the
// options value. The editor keeps a copy of the record it is attached to.

#include "Wicker/Audio/Plugin/CXMLPresetFile.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IEventProvider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Wicker::Serialization {
class CIncrementalHistoryManager;
class ISerializable;
} // namespace Wicker::Serialization
namespace Wicker::DataModel::Objects {
class IConstProductInfo;
}

namespace Wicker::Audio::Plugin {

class IAudioPluginDataPath;
class CAudioPluginDefaultSettings;
class CAudioPluginModel;
class IMIDIControllerService;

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

  /// The preset lists as the menus show them: copies, so that a rescan on
  /// another thread while a menu is up leaves the menu's entries whole.
  /// Each preset loads itself; the folders hold positions in their list.
  struct SPresetLists {
    std::vector<std::shared_ptr<IPreset>> factory, user;
    CPresetFolder factoryFolder, userFolder;
  };
  /// The user presets looked for again on disk.
  virtual void RescanPresets() {}
  virtual SPresetLists GetPresetLists() const { return {}; }
  /// The current preset's position, factory presets first, then the user's;
  /// -1 for none.
  virtual int GetCurrentPresetIndex() const { return -1; }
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
  /// The plug-in's MIDI control (the controls' MIDI menus and settings);
  /// none by default.
  virtual IMIDIControllerService* GetMIDIController() const { return nullptr; }
  /// The product's description (the about box, "Check for Updates").
  virtual const DataModel::Objects::IConstProductInfo* GetProductInfo() const { return nullptr; }
  /// The plug-in's preset state (copied to and pasted from the clipboard).
  virtual Serialization::ISerializable* GetStateObject() const { return nullptr; }
  /// The plug-in's own models (instance, shared, global), which live on the
  /// model thread: their objects a skin names reach it through proxies.
  virtual CAudioPluginModel* GetPluginModel() const { return nullptr; }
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
  IMIDIControllerService* GetMIDIController() const override { return mMIDIController; }
  const DataModel::Objects::IConstProductInfo* GetProductInfo() const override { return mProduct; }
  Serialization::ISerializable* GetStateObject() const override { return mState; }
  CAudioPluginModel* GetPluginModel() const override { return mModels; }

  /// Every entry from other; null: no services and the options reset.
  void CopyFrom(const IPluginGUIConnections* other);

  void SetHistory(Serialization::CIncrementalHistoryManager* history) { mHistory = history; }
  void SetDefaultSettings(CAudioPluginDefaultSettings* settings) { mDefaultSettings = settings; }
  void SetPresetsManager(IPresetsManager* presets) { mPresets = presets; }
  void SetDataPaths(const IAudioPluginDataPath* paths) { mDataPaths = paths; }
  void SetOptions(const SPluginGUIOptions& options) { mOptions = options; }
  void SetPeriodicCommand(Core::ICommand* command) { mPeriodic = command; }
  void SetMIDIController(IMIDIControllerService* controller) { mMIDIController = controller; }
  void SetProductInfo(const DataModel::Objects::IConstProductInfo* product) { mProduct = product; }
  void SetStateObject(Serialization::ISerializable* state) { mState = state; }
  void SetPluginModel(CAudioPluginModel* models) { mModels = models; }

private:
  Serialization::CIncrementalHistoryManager* mHistory = nullptr;
  CAudioPluginDefaultSettings* mDefaultSettings = nullptr;
  const IAudioPluginDataPath* mDataPaths = nullptr;
  IPresetsManager* mPresets = nullptr;
  SPluginGUIOptions mOptions;
  Core::ICommand* mPeriodic = nullptr;
  IMIDIControllerService* mMIDIController = nullptr;
  const DataModel::Objects::IConstProductInfo* mProduct = nullptr;
  Serialization::ISerializable* mState = nullptr;
  CAudioPluginModel* mModels = nullptr;
};

} // namespace Wicker::Audio::Plugin
