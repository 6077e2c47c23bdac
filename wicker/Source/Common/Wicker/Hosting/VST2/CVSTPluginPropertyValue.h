#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"
#include "Wicker/Hosting/VST2/CVSTPluginAdapter.h"
#include "Wicker/Hosting/VST2/CVSTStateData.h"

namespace Wicker::Audio::VSTHost {

/// The preference names of the plug-in folder list, in the order they are
/// asked for: "vst_plugins_paths", its "_x64" form, the singular forms.
extern const char* const kVSTPluginFolderPreferences[4];

/// A custom property's value holding a hosted VST2 plug-in: the module file
/// (absolute once loaded), the plug-in's unique ID (a shell sub-plug-in's
/// for shells), its name, and while the plug-in is missing its last state
/// (heldState), kept so that nothing is lost and applied once when it is
/// loaded again.
///
/// Plug-in folders (GetVSTPluginFolders): the folder preference's text,
/// read from its string object at each request, so a changed preference
/// counts at once; without a preference every existing folder of the Linux
/// conventions.
///
/// Stored form, in this order: "ioMap" (the channel map), "type" ("vst"),
/// "path" (relative to the first plug-in folder that holds the file, else
/// absolute; without the extension; "/" between components), "folder" (that
/// folder, absent for an absolute path), "pluginID", "savedState" (a plug-in
/// or a held state is present), "plugin<ID>" (the plug-in's or the held
/// state; absent with neither), "pluginName". Readers that know no "folder"
/// read the rest as before.
///
/// Restore of a stored path: the file in the stored folder first (while
/// that lies in a plug-in folder), then the path against each plug-in
/// folder in order, then each file of its name in the folder trees. A
/// candidate whose plug-in has another unique ID than the stored one
/// (unless that is 0) is unloaded and passed over, and the search goes on.
/// When none loads, the value is missing: no plug-in, path the file it
/// would have been, GetLastError naming what is missing, and the stored
/// record (path and folder texts, ID, name, state) kept as it was read and
/// written back unchanged by every save, so it loads once the file is
/// there.
///
/// A stored state only loads modules below the plug-in folders: a path that
/// resolves elsewhere is not loaded but kept as missing (with its held
/// state), and GetLastError says why (the same text is answered under
/// HostedValueInterfaces::kRefusedModule until a plug-in is held, for the
/// slot's message); the folder trees are searched without following
/// directory links.
class CVSTPluginPropertyValue : public PluginHost::CAudioPluginPropertyValue {
public:
  static const char* GetClassId() { return "{37B3E375-2258-4189-8507-350088B68F4C}"; }

  CVSTPluginPropertyValue() = default;
  /// Copies of the set-ups, map, path, name, ID and held state; shares the
  /// instance (a clone never loads a second one) and the folder preference.
  CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other);
  CVSTPluginPropertyValue& operator=(const CVSTPluginPropertyValue&) = delete;

  /// Its own class id: this; kModulePath: the path; anything else as the
  /// base answers.
  const void* GetInterface(const char* id) const override;
  void* GetInterface(const char* id) override;
  const char* GetTypeId() const override { return GetClassId(); }
  DataModel::Objects::IDynamicPropertyValue* Clone() const override { return new CVSTPluginPropertyValue(*this); }
  /// The base's equality, the same path and the same plug-in ID.
  bool Equals(const DataModel::Objects::IDynamicPropertyValue* other) const override;

  /// The plug-in's product name; without one the stored name, else the file
  /// name of the path without extension.
  void GetPluginName(std::string& out) const override;

  /// Loads path asking for pluginID (0: the file's plug-in; a shell's
  /// sub-plug-in ID). A held state of another ID is dropped, the name of
  /// another ID emptied; true when a plug-in is now held. The caller chose
  /// the file: no folder check here.
  bool LoadPlugin(const std::string& path, std::int32_t pluginID);
  /// Installs plugin (null: keeps the current plug-in's state in heldState
  /// when the IDs match, then releases it). A new plug-in is initialised when
  /// a rate is known and is given the held state once. Either way a stored
  /// record kept for a missing plug-in is let go.
  void SetPlugin(std::unique_ptr<CVSTPluginAdapter> plugin, const std::string& path, std::int32_t pluginID);
  /// Relocation: loads path asking for the stored ID and installs it only
  /// when its unique ID is the stored one.
  bool ReloadFromPath(const std::string& path);

  /// The plug-in folders, rebuilt at each call from the held preference's
  /// current text (read under the preference's lock), else from the
  /// existing Linux folders.
  std::vector<std::string> GetPluginFolders() const;

  /// Every write's result (the nested channel map and state included).
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  const std::string& GetPath() const { return mPath; }
  std::int32_t GetPluginID() const { return mPluginID; }
  const CVSTStateData* GetHeldState() const { return mHeldState.get(); }
  /// Why the last stored state did not load its plug-in ("" when it did).
  const std::string& GetLastError() const { return mLastError; }

protected:
  /// A model while no preference is held: the first of
  /// kVSTPluginFolderPreferences it has is held from then on (none of them:
  /// still none). A preference already held is kept: a value told the
  /// editor's model and then the core's keeps the editor's. Null releases
  /// the held preference.
  void ConnectPreferences(const Runtime::INamedObjectsFactory* model) override;

private:
  /// The folder preference's string object, shared by a value and its
  /// clones: made by the preferences (owned from then on), read under its
  /// own lock, the text copied before the lock is let go.
  class CFolderPreference;

  /// What LoadPlugin does once path gave plugin (requested: the ID asked for).
  bool Install(std::unique_ptr<CVSTPluginAdapter> plugin, const std::string& path, std::int32_t requested);
  /// A stored state's module: the first of direct (in order) that exists,
  /// lies in the folders and holds pluginID, else (unless a direct one was
  /// refused for lying outside them) the first file named name in the
  /// folder trees that does. skipOutside: direct[0] is a hint passed over
  /// when outside the folders. Without one the value is left missing.
  void Restore(const std::vector<std::string>& direct, bool skipOutside, const std::string& name, std::int32_t pluginID,
               const std::vector<std::string>& folders);
  /// Loads candidate asking for pluginID; installs it only when its ID is
  /// pluginID (any ID for 0), else notes it in mismatch.
  bool TryCandidate(const std::string& candidate, std::int32_t pluginID, std::string& mismatch);

  std::string mPath;
  std::string mPluginName;
  std::int32_t mPluginID = 0;
  std::shared_ptr<CFolderPreference> mPreference;
  /// Guards mPreference: the preferences may be connected from another
  /// thread than the one saving.
  mutable std::mutex mFolderLock;
  std::unique_ptr<CVSTStateData> mHeldState;
  std::string mLastError;
  /// Why a stored state's module was refused for lying outside the plug-in
  /// folders ("" when it was not), answered under kRefusedModule.
  std::string mRefusal;
  /// While a stored state's plug-in is missing: its "path" and "folder"
  /// texts as read, written back as they are.
  bool mKeepsRecord = false;
  std::string mStoredPath;
  std::string mStoredFolder;
};

/// Creates values from VST2 module files (registered by its class id with
/// the loader interface).
class CVSTPluginPropertyLoader : public virtual DataModel::Objects::IDynamicPropertyValueLoader {
public:
  static const char* GetClassId() { return "{E7787AC0-ACF0-4D05-835B-2B2873E09513}"; }
  /// A value holding the file's plug-in, handed to init when given; null
  /// when the file does not load.
  DataModel::Objects::IDynamicPropertyValue*
  Load(const char* path, Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>* init) override;
};

/// Where a stored state says a module is: path, and the folder it is
/// relative to ("" for an absolute path).
struct SStoredVSTLocation {
  std::string path;
  std::string folder;
};
/// The stored location of file: below the first folder that holds it
/// relative (folder that folder, normalised), else absolute; without its
/// extension; "/" between components.
SStoredVSTLocation ToStoredVSTLocation(const std::string& file, const std::vector<std::string>& folders);
/// The path of ToStoredVSTLocation.
std::string ToStoredVSTPath(const std::string& file, const std::vector<std::string>& folders);
/// The first file named name (regular, not a link to a folder) in the
/// folder trees, folder by folder, each walked depth-first in name order
/// without following directory links; "" when none.
std::string FindVSTPluginInFolders(const std::string& name, const std::vector<std::string>& folders);
/// True when file (resolved through links) lies below one of the folders.
bool IsInsideVSTFolders(const std::string& file, const std::vector<std::string>& folders);

} // namespace Wicker::Audio::VSTHost

WICKER_DECLARE_TYPE_INFO(Wicker::Audio::VSTHost::CVSTPluginPropertyValue, "CVSTPluginPropertyValue",
                         "{37B3E375-2258-4189-8507-350088B68F4C}")
