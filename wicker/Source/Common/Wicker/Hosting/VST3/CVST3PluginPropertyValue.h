#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"
#include "Wicker/Hosting/VST3/CVST3PluginAdapter.h"
#include "Wicker/Hosting/VST3/VST3PluginState.h"
#include "platform/vst3/Vst3Types.h"

namespace Wicker::Audio::VST3Host {

/// A custom property's value holding a hosted VST3 plug-in: the module (a
/// ".vst3" bundle, absolute once loaded), the processor class id, the
/// product name, and while the plug-in is missing its last state
/// (heldState), kept so that nothing is lost and applied once when it is
/// loaded again.
///
/// It reads no preference: its one plug-in folder is the default VST3
/// folder (GetDefaultVST3Folder).
///
/// Stored form: "ioMap" (the channel map), then the fields of
/// VST3PluginStoredForm.h ("type" "vst3", "path" relative to the folder
/// without extension, "pluginID" 32 hex digits, "savedState",
/// "plugin<32 hex>" with the plug-in's or the held state, "pluginName").
///
/// A stored state only loads modules below the folder: a path that
/// resolves elsewhere is not loaded but kept as missing (with its held
/// state), and GetLastError says why. A module missing from its stored
/// place is looked for by name in the folder tree, without following
/// directory links.
class CVST3PluginPropertyValue : public PluginHost::CAudioPluginPropertyValue {
public:
  static const char* GetClassId() { return "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}"; }

  CVST3PluginPropertyValue() = default;
  /// Copies of the set-ups, map, path, name, class id and held state;
  /// shares the instance (a clone never loads a second one).
  CVST3PluginPropertyValue(const CVST3PluginPropertyValue& other);
  CVST3PluginPropertyValue& operator=(const CVST3PluginPropertyValue&) = delete;

  /// Its own class id: this; anything else as the base answers.
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CVST3PluginPropertyValue(*this); }
  /// The base's equality, the same path and the same class id.
  bool Equals(const DataModel::Objects::IDynamicPropertyValue* other) const override;

  /// The plug-in's product name; without one the stored name, else the file
  /// name of the path without extension.
  void GetPluginName(std::string& out) const override;

  /// Loads class classId of the module at path. A held state of another
  /// class is dropped (when a plug-in loaded), the name of another class
  /// emptied; true when a plug-in is now held. The caller chose the module:
  /// no folder check here.
  bool LoadPlugin(const std::string& path, const platform::vst3::Uid& classId);
  /// Installs plugin (null: keeps the current plug-in's state in heldState
  /// when the class ids match, then releases it). A new plug-in is
  /// initialised when a rate is known and is given the held state once.
  void SetPlugin(std::unique_ptr<CVST3PluginAdapter> plugin, const std::string& path,
                 const platform::vst3::Uid& classId);
  /// Relocation: loads the stored class from path and installs it.
  bool ReloadFromPath(const std::string& path);

  /// The plug-in folders: the default VST3 folder.
  std::vector<std::string> GetPluginFolders() const;

  /// Every write's result (the nested channel map and state included).
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  const std::string& GetPath() const { return mPath; }
  const platform::vst3::Uid& GetPluginClassId() const { return mClassId; }
  const CVST3StateData* GetHeldState() const { return mHeldState.get(); }
  /// Why the last load did not give a plug-in ("" when it did).
  const std::string& GetLastError() const { return mLastError; }

private:
  std::string mPath;
  std::string mPluginName;
  platform::vst3::Uid mClassId{};
  std::unique_ptr<CVST3StateData> mHeldState;
  std::string mLastError;
};

/// Creates values from VST3 modules: the module's first processor class
/// (registered by its class id with the loader interface).
class CVST3PluginPropertyLoader : public virtual DataModel::Objects::IDynamicPropertyValueLoader {
public:
  static const char* GetClassId() { return "{5B0B1FE2-600B-465C-8475-406D0F298701}"; }
  /// A value holding the module's first processor class, handed to init
  /// when given; null when the module offers none or it does not load.
  DataModel::Objects::IDynamicPropertyValue*
  Load(const char* path, Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>* init) override;
};

} // namespace Wicker::Audio::VST3Host

WICKER_DECLARE_TYPE_INFO(Wicker::Audio::VST3Host::CVST3PluginPropertyValue, "CVST3PluginPropertyValue",
                         "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}")
