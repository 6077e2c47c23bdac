/*
 * Keeps a hosted VST2 plug-in as a property value that can be saved, restored and cloned even
 * while its module cannot be loaded. Loading ends in SetPlugin, which swaps the held instance and
 * carries plug-in state between a running instance and mHeldState. DeSerialize reads channel map,
 * location and ID first, lets Restore look for a module, and only then reads the plug-in state,
 * into the instance or the held state. Serialize writes the same fields, with the path made
 * relative to a plug-in folder where one holds the file. Clones share one folder preference,
 * guarded by two locks: one for the pointer, one for reading its text.
 */
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Hosting/PluginFolderSearch.h"
#include "Wicker/Hosting/VST2/VSTPluginFolders.h"
#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::VSTHost {

namespace fs = std::filesystem;

const char* const kVSTPluginFolderPreferences[4] = {"vst_plugins_paths", "vst_plugins_paths_x64", "vst_plugins_path",
                                                    "vst_plugins_path_x64"};

namespace {

/// A new[] text from a stream, taken over.
struct SReadText {
  // Starts as null, so the destructor's delete[] does nothing when the stream had no such text.
  char* text = nullptr;
  ~SReadText() { delete[] text; }
};

/// Lexically normal, "/" separated, no trailing separator (the root stays).
std::string NormalFolder(const std::string& folder) {
  // lexically_normal keeps a trailing separator, so "/opt//vst/" becomes "/opt/vst/" here and
  // "/opt/vst" after the loop. An empty folder stays empty; callers check for that.
  std::string normal = fs::path(folder).lexically_normal().generic_string();
  while (normal.size() > 1 && normal.back() == '/')
    normal.pop_back();
  return normal;
}

bool IsRegularFile(const std::string& path) {
  // The error_code overload does not throw: an unreadable or missing path simply counts as no
  // regular file.
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

// The key under which a plug-in's state is stored, such as "plugin1234" for ID 1234. Reader and
// writer must use the same ID, or the state is not found under it.
std::string PluginStateName(std::int32_t pluginID) {
  return "plugin" + std::to_string(pluginID);
}

} // namespace

class CVSTPluginPropertyValue::CFolderPreference {
public:
  explicit CFolderPreference(DataModel::IConstCaptureString* text) : mText(text) {}
  // Not copyable, because the destructor deletes mText and two copies would delete it twice.
  // Sharing goes through a shared_ptr instead.
  CFolderPreference(const CFolderPreference&) = delete;
  CFolderPreference& operator=(const CFolderPreference&) = delete;
  /// The object is the holder's (the preferences make it for their caller).
  ~CFolderPreference() { delete mText; }
  /// The text as it is now ("" for none), copied while the lock is held: a
  /// clone saving on another thread reads through the same object.
  std::string Read() const {
    std::lock_guard<std::mutex> lock(mLock);
    const char* value = mText->GetValue();
    return value != nullptr ? std::string(value) : std::string();
  }

private:
  DataModel::IConstCaptureString* mText;
  mutable std::mutex mLock;
};

// Purely textual: the file need not exist. With folder "/opt/vst/", "/opt/vst/synths/Pad.so" gives
// path "synths/Pad" and folder "/opt/vst". The first matching folder wins, even if a later one is
// a closer match.
SStoredVSTLocation ToStoredVSTLocation(const std::string& file, const std::vector<std::string>& folders) {
  fs::path path = fs::path(file).lexically_normal();
  // Drops the last extension only, so "Pad.1.so" is stored as "Pad.1"; DeSerialize appends the
  // extension again.
  path.replace_extension();
  const std::string text = path.generic_string();
  for (const std::string& folder : folders) {
    const std::string base = NormalFolder(folder);
    // The character after the prefix must be a separator, otherwise "/opt/vst" would claim
    // "/opt/vst2/Pad". The root already ends in one, hence its own case.
    if (!base.empty() && text.size() > base.size() + 1 && text.compare(0, base.size(), base) == 0 &&
        (text[base.size()] == '/' || base == "/"))
      return {text.substr(base == "/" ? 1 : base.size() + 1), base};
  }
  return {text, {}};
}

std::string ToStoredVSTPath(const std::string& file, const std::vector<std::string>& folders) {
  return ToStoredVSTLocation(file, folders).path;
}

std::string FindVSTPluginInFolders(const std::string& name, const std::vector<std::string>& folders) {
  return PluginHost::FindPluginEntryInFolders(name, folders, PluginHost::EPluginEntryKind::File);
}

bool IsInsideVSTFolders(const std::string& file, const std::vector<std::string>& folders) {
  return PluginHost::IsInsidePluginFolders(file, folders);
}

CVSTPluginPropertyValue::CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), mPath(other.mPath), mPluginName(other.mPluginName), mPluginID(other.mPluginID),
      mRefusal(other.mRefusal), mKeepsRecord(other.mKeepsRecord), mStoredPath(other.mStoredPath),
      mStoredFolder(other.mStoredFolder) {
  {
    // mPreference is copied here and not in the initialiser list, since other's lock must be held
    // while its pointer is read.
    std::lock_guard<std::mutex> lock(other.mFolderLock);
    mPreference = other.mPreference;
  }
  // A deep copy: each clone applies or drops its held state without touching the other's.
  if (other.mHeldState)
    mHeldState = std::make_unique<CVSTStateData>(*other.mHeldState);
}

const void* CVSTPluginPropertyValue::GetInterface(const char* id) const {
  return const_cast<CVSTPluginPropertyValue*>(this)->GetInterface(id);
}

// The answer is an untyped pointer whose real type depends on the id: this object for the class
// id, a std::string for the path and the refusal text. A caller must cast to exactly that type.
void* CVSTPluginPropertyValue::GetInterface(const char* id) {
  if (id != nullptr && std::strcmp(id, GetClassId()) == 0)
    return this;
  if (id != nullptr && std::strcmp(id, PluginHost::HostedValueInterfaces::kModulePath) == 0)
    return &mPath;
  if (id != nullptr && std::strcmp(id, PluginHost::HostedValueInterfaces::kRefusedModule) == 0)
    return &mRefusal;
  return CAudioPluginPropertyValue::GetInterface(id);
}

bool CVSTPluginPropertyValue::Equals(const DataModel::Objects::IDynamicPropertyValue* other) const {
  if (!CAudioPluginPropertyValue::Equals(other))
    return false;
  // Asking for the class id yields null for a value of another kind, which then compares unequal.
  // The held state and the name take no part in the comparison.
  const auto* value = static_cast<const CVSTPluginPropertyValue*>(other->GetInterface(GetClassId()));
  return value != nullptr && value->mPath == mPath && value->mPluginID == mPluginID;
}

void CVSTPluginPropertyValue::ConnectPreferences(const Runtime::INamedObjectsFactory* model) {
  // A first look that spares creating an object when one is already held. The lock is let go
  // before CreateObject, so the result has to be checked again below.
  if (model != nullptr) {
    std::lock_guard<std::mutex> lock(mFolderLock);
    if (mPreference)
      return;
  }
  std::shared_ptr<CFolderPreference> preference;
  if (model != nullptr) {
    const char* typeId = Runtime::TTypeInfo<DataModel::IConstCaptureString>::GetId();
    for (const char* name : kVSTPluginFolderPreferences) {
      // The first name the model answers wins; the later ones are not asked for.
      if (void* object = model->CreateObject(name, typeId, 0)) {
        preference = std::make_shared<CFolderPreference>(static_cast<DataModel::IConstCaptureString*>(object));
        break;
      }
    }
  }
  std::shared_ptr<CFolderPreference> previous;
  {
    std::lock_guard<std::mutex> lock(mFolderLock);
    // Two threads may both have passed the first look. The later one finds mPreference set and
    // puts its own object in previous, to be destroyed. With a null model the exchange stores null
    // and so releases the held one.
    if (model != nullptr && mPreference)
      previous = std::move(preference); // held meanwhile: that one stays
    else
      previous = std::exchange(mPreference, std::move(preference));
  }
  // A previous object goes (with its last holder) outside the lock.
}

std::vector<std::string> CVSTPluginPropertyValue::GetPluginFolders() const {
  // This copy keeps the preference alive while its text is read, even if
  // ConnectPreferences(nullptr) lets go of it on another thread meanwhile.
  std::shared_ptr<CFolderPreference> preference;
  {
    std::lock_guard<std::mutex> lock(mFolderLock);
    preference = mPreference;
  }
  if (!preference)
    return GetVSTPluginFolders(nullptr);
  // A pointer to the text, even an empty one, says that a preference exists; the null above says
  // there is none.
  const std::string text = preference->Read();
  return GetVSTPluginFolders(&text);
}

void CVSTPluginPropertyValue::GetPluginName(std::string& out) const {
  if (GetPlugin() != nullptr) {
    const char* name = GetPlugin()->Get().GetProductInfo().GetName();
    out = name != nullptr ? name : "";
  } else if (!mPluginName.empty()) {
    out = mPluginName;
  } else {
    out = fs::path(mPath).stem().string();
  }
}

bool CVSTPluginPropertyValue::LoadPlugin(const std::string& path, std::int32_t pluginID) {
  // A failed load is installed too: Install passes the null on to SetPlugin, so the previous
  // plug-in is released and the value keeps path and pluginID as missing. ReloadFromPath is the
  // variant that leaves the value as it is.
  return Install(LoadVSTPlugin(path, pluginID, &mLastError), path, pluginID);
}

bool CVSTPluginPropertyValue::Install(std::unique_ptr<CVSTPluginAdapter> plugin, const std::string& path,
                                      std::int32_t pluginID) {
  // Must come before SetPlugin, which would hand the held state to the new plug-in. With a state
  // held for ID 100 and a file that gives ID 200, the state is dropped.
  if (plugin && plugin->GetEffect()->uniqueID != mPluginID)
    mHeldState.reset();
  const std::int32_t resultID = plugin ? plugin->GetEffect()->uniqueID : pluginID;
  if (resultID != mPluginID)
    mPluginName.clear();
  // Without a plug-in the error text written by the loader stays, for GetLastError.
  if (plugin) {
    mLastError.clear();
    mRefusal.clear();
  }
  // Last, because SetPlugin overwrites mPluginID, which the comparisons above still need as it
  // was.
  SetPlugin(std::move(plugin), path, resultID);
  return GetPlugin() != nullptr;
}

void CVSTPluginPropertyValue::SetPlugin(std::unique_ptr<CVSTPluginAdapter> plugin, const std::string& path,
                                        std::int32_t pluginID) {
  if (!plugin) {
    // Created even with nothing to keep: a missing plug-in's held state is what DeSerialize reads
    // the stored state into.
    if (!mHeldState)
      mHeldState = std::make_unique<CVSTStateData>();
    // The ID test keeps one plug-in's state from being held under the ID of another. It has to run
    // before mPluginID is assigned below.
    if (GetPlugin() != nullptr && pluginID == mPluginID) {
      // Keep the state of the plug-in that goes, through a copy of its values.
      Serialization::CMemDataObject state;
      if (GetPlugin()->Get().Serialize(&state))
        mHeldState->DeSerialize(&state);
    }
  }
  mPath = path;
  mPluginID = pluginID;
  // A new path makes the stored record obsolete. DeSerialize therefore sets these fields after
  // Restore, which may come through here.
  mKeepsRecord = false;
  mStoredPath.clear();
  mStoredFolder.clear();
  SetHolder(nullptr);
  if (!plugin)
    return;
  // The plug-in's own ID replaces the one asked for, which may be 0.
  mPluginID = plugin->GetEffect()->uniqueID;
  const char* name = plugin->GetProductInfo().GetName();
  mPluginName = name != nullptr ? name : "";
  std::unique_ptr<Plugin::IAudioPlugin> owned(plugin.release());
  SetHolder(PluginHost::PluginHolder::Create(std::move(owned)));
  // A rate of 0 means none is known yet, and initialisation is left out. Where it happens, it
  // comes before the held state is applied.
  if (GetHostConfig().sampleRate > 0.0)
    InitPlugin(true);
  // Applied through a memory copy and then dropped, so a later save takes its state from the
  // running plug-in.
  if (mHeldState) {
    Serialization::CMemDataObject state;
    if (mHeldState->Serialize(&state))
      GetPlugin()->Get().DeSerialize(&state);
    mHeldState.reset();
  }
}

bool CVSTPluginPropertyValue::ReloadFromPath(const std::string& path) {
  std::unique_ptr<CVSTPluginAdapter> plugin = LoadVSTPlugin(path, mPluginID, &mLastError);
  // A failed load or another ID returns before SetPlugin, leaving the current plug-in, path and
  // held state untouched.
  if (!plugin || plugin->GetEffect()->uniqueID != mPluginID)
    return false;
  mLastError.clear();
  mRefusal.clear();
  SetPlugin(std::move(plugin), path, mPluginID);
  return true;
}

bool CVSTPluginPropertyValue::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  // Each later write stands before "&& ok", so it runs even after an earlier one has failed; the
  // result only gathers the failures.
  bool ok = stream->WriteObject("ioMap", GetIOMap());
  ok = stream->WriteString("type", "vst") && ok;
  // A missing plug-in's record goes back as it came: its folder may be
  // absent here, and the next machine may have it.
  const SStoredVSTLocation location = GetPlugin() == nullptr && mKeepsRecord
                                          ? SStoredVSTLocation{mStoredPath, mStoredFolder}
                                          : ToStoredVSTLocation(mPath, GetPluginFolders());
  ok = stream->WriteString("path", location.path.c_str()) && ok;
  if (!location.folder.empty())
    ok = stream->WriteString("folder", location.folder.c_str()) && ok;
  ok = stream->WriteInt("pluginID", mPluginID) && ok;
  // The running plug-in's state comes first, then the held one. With neither, "savedState" is
  // false and no state object is written.
  const Serialization::ISerialize* state = nullptr;
  if (GetPlugin() != nullptr)
    state = &GetPlugin()->Get();
  else if (mHeldState)
    state = mHeldState.get();
  ok = stream->WriteBool("savedState", state != nullptr) && ok;
  if (state != nullptr)
    ok = stream->WriteObject(PluginStateName(mPluginID).c_str(), *state) && ok;
  std::string name;
  GetPluginName(name);
  ok = stream->WriteString("pluginName", name.c_str()) && ok;
  return ok;
}

bool CVSTPluginPropertyValue::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  // In a partial stream an absent field keeps its present value; in a full one it falls back to a
  // default, such as ID 0 or an empty channel map.
  const bool partial = stream->IsPartial();

  DSP::CProcessorIOMap map = GetIOMap();
  if (!stream->ReadObject("ioMap", map) && !partial)
    map = DSP::CProcessorIOMap();
  bool mapChanged = false;
  // Done before any module is loaded, so that a plug-in installed by Restore finds the new map in
  // place.
  if (map != GetIOMap()) {
    ReplaceIOMap(map);
    mapChanged = true;
  }

  SReadText path;
  const bool hasPath = stream->ReadString("path", path.text) && path.text != nullptr;
  SReadText folder;
  const bool hasFolder = stream->ReadString("folder", folder.text) && folder.text != nullptr && folder.text[0] != 0;
  std::int32_t pluginID = partial ? mPluginID : 0;
  const bool hasID = stream->ReadInt("pluginID", pluginID);

  if (hasPath && path.text[0] == 0) {
    // An empty slot's state: no module to look for.
    mRefusal.clear();
    // The holder is cleared directly, since SetPlugin(nullptr, ...) would create a held state and
    // the empty slot would then be saved with "savedState" true.
    SetHolder(nullptr);
    mHeldState.reset();
    mPath.clear();
    mPluginID = pluginID;
    mKeepsRecord = false;
  } else if (hasPath || hasID) {
    // With neither a path nor an ID in the stream, this branch is skipped and the present plug-in
    // stays.
    const std::vector<std::string> folders = GetPluginFolders();
    // The files the state names, most likely first: below the folder it was
    // found in, then against each plug-in folder (a state of an earlier
    // version names no folder); an absolute path as it is.
    std::vector<std::string> direct;
    bool hint = false;
    std::string name;
    if (hasPath) {
      // The extension is appended, not replaced: for a stored "Pad.1" a replacement would lose the
      // ".1".
      const std::string stored = std::string(path.text) + "." + kVSTPluginFileExtension;
      const fs::path file = fs::path(stored).lexically_normal();
      name = file.filename().string();
      if (file.is_relative()) {
        if (hasFolder) {
          direct.push_back((fs::path(folder.text) / file).lexically_normal().string());
          hint = true;
        }
        for (const std::string& base : folders)
          direct.push_back((fs::path(base) / file).lexically_normal().string());
        // Restore takes direct.front() as the expected file, so a stored path must leave at least
        // one entry, even without any folders.
        if (direct.empty())
          direct.push_back(file.string());
      } else {
        direct.push_back(file.string());
      }
    } else if (!mPath.empty()) {
      // Only an ID was given: the present file is asked for that ID, as when switching to another
      // plug-in of a shell.
      direct.push_back(mPath);
      name = fs::path(mPath).filename().string();
    }
    const auto existing = std::find_if(direct.begin(), direct.end(), IsRegularFile);
    // When the first existing candidate is the file already held, with the same ID, nothing is
    // reloaded and only the state is read. The paths are compared as text, so another spelling of
    // the same file leads to a reload.
    const bool same = GetPlugin() != nullptr && pluginID == mPluginID && existing != direct.end() && *existing == mPath;
    if (direct.empty()) {
      mPluginID = pluginID;
    } else if (!same) {
      Restore(direct, hint, name, pluginID, folders);
      if (GetPlugin() == nullptr && hasPath) {
        mKeepsRecord = true;
        mStoredPath = path.text;
        mStoredFolder = hasFolder ? folder.text : "";
      }
      // Restore ran after the map was replaced, so the reload below is not needed.
      mapChanged = false;
    }
    if (GetPlugin() != nullptr && mapChanged && GetHostConfig().sampleRate > 0.0) {
      const std::string current = mPath;
      const std::int32_t currentID = mPluginID;
      // SetPlugin(nullptr, ...) first moves the running state into mHeldState, and LoadPlugin
      // gives it to the new instance. LoadPlugin alone would lose it, since SetPlugin saves
      // nothing when it is given a plug-in.
      SetPlugin(nullptr, current, currentID);
      LoadPlugin(current, currentID);
    }
  }

  // A partial stream without the flag still gets its state looked for; a full one without it does
  // not.
  bool savedState = partial;
  bool ok = stream->ReadBool("savedState", savedState);
  bool stateRead = false;
  if (savedState) {
    Serialization::IDeSerialize* target = nullptr;
    if (GetPlugin() != nullptr)
      target = &GetPlugin()->Get();
    else if (mHeldState)
      target = mHeldState.get();
    if (target != nullptr) {
      // The key uses mPluginID as settled above, so the state has to be read after the module
      // search. The plain "plugin" key is tried when the numbered one gives nothing.
      stateRead = stream->ReadObject(PluginStateName(mPluginID).c_str(), *target);
      if (!stateRead)
        stateRead = stream->ReadObject("plugin", *target);
    }
  }

  SReadText name;
  // Read after the install, so the stored name replaces the product name in mPluginName. While a
  // plug-in is held, GetPluginName still answers with the plug-in's own name.
  if (stream->ReadString("pluginName", name.text))
    mPluginName = name.text != nullptr ? name.text : "";
  else if (!partial)
    mPluginName.clear();

  // A state that saved no plug-in state (an empty slot) has none to read.
  ok = ok && hasPath && (stateRead || !savedState);
  // A partial stream counts as read whatever it lacked; a full one needs a path, the flag and, if
  // the flag is set, the state.
  return ok || partial;
}

bool CVSTPluginPropertyValue::TryCandidate(const std::string& candidate, std::int32_t pluginID, std::string& mismatch) {
  std::string error;
  std::unique_ptr<CVSTPluginAdapter> plugin = LoadVSTPlugin(candidate, pluginID, &error);
  if (!plugin) {
    mLastError = error;
    return false;
  }
  // An ID of 0 accepts any plug-in. Asked for 100, a file that gives 200 is noted, and its plug-in
  // is released on return without having been installed.
  if (pluginID != 0 && plugin->GetEffect()->uniqueID != pluginID) {
    // Another plug-in of that file name (or a shell without it): it goes,
    // and the state waits for its own.
    if (mismatch.empty())
      mismatch = candidate;
    return false;
  }
  return Install(std::move(plugin), candidate, pluginID);
}

void CVSTPluginPropertyValue::Restore(const std::vector<std::string>& direct, bool skipOutside, const std::string& name,
                                      std::int32_t pluginID, const std::vector<std::string>& folders) {
  mLastError.clear();
  std::string refused, mismatch;
  // Candidates already loaded once. The hint folder is often also in the list: folder "/a" with
  // folders "/a" and "/b" puts the same file in direct twice, and it is loaded only once.
  std::vector<std::string> tried;
  for (std::size_t i = 0; i < direct.size() && refused.empty(); ++i) {
    const std::string& candidate = direct[i];
    if (!IsRegularFile(candidate) || std::find(tried.begin(), tried.end(), candidate) != tried.end())
      continue;
    if (!IsInsideVSTFolders(candidate, folders)) {
      // A state may come from anyone: it never names a module to run
      // outside the folders the user configured. The folder a state was
      // saved from is only a hint: when it is no plug-in folder here, the
      // list decides.
      if (!(skipOutside && i == 0))
        refused = candidate;
      continue;
    }
    tried.push_back(candidate);
    if (TryCandidate(candidate, pluginID, mismatch)) {
      mRefusal.clear();
      return;
    }
  }
  // After a refusal the folder trees are not searched: the value stays missing and names the
  // refused file.
  if (refused.empty() && !name.empty()) {
    // Accepting a candidate installs it, so when the search returns a name, the plug-in is already
    // held and nothing is left to load.
    const auto take = [&](const std::string& candidate) {
      if (std::find(tried.begin(), tried.end(), candidate) != tried.end() || !IsInsideVSTFolders(candidate, folders))
        return false;
      tried.push_back(candidate);
      return TryCandidate(candidate, pluginID, mismatch);
    };
    const std::string found =
        PluginHost::FindPluginEntryInFolders(name, folders, PluginHost::EPluginEntryKind::File, take);
    if (!found.empty()) {
      mRefusal.clear();
      return;
    }
  }
  // Missing: the value names the file it would have been (where it was
  // saved from, else below the first plug-in folder).
  const std::string expected = !refused.empty() ? refused : direct.front();
  const std::string loadError = mLastError;
  // Gives the value its missing form. If the plug-in being replaced has the same ID, its state is
  // kept until the stored one is read over it.
  SetPlugin(nullptr, expected, pluginID);
  if (!refused.empty()) {
    mLastError = "The plug-in file \"" + refused + "\" is not in the plug-in folders";
    mRefusal = mLastError;
    return;
  }
  mRefusal.clear();
  // The most telling reason wins: a file holding another plug-in, then the last load error, then a
  // plainly missing file.
  if (!mismatch.empty())
    mLastError = "No plug-in file named \"" + name + "\" in the plug-in folders holds the plug-in of ID " +
                 std::to_string(pluginID) + " (\"" + mismatch + "\" is another plug-in)";
  else if (!loadError.empty())
    mLastError = loadError;
  else
    mLastError = "The plug-in file \"" + expected + "\" is missing";
}

DataModel::Objects::IDynamicPropertyValue*
CVSTPluginPropertyLoader::Load(const char* path, Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>* init) {
  if (path == nullptr)
    return nullptr;
  // A temporary on the stack: the clone shares its plug-in instance, which therefore outlives this
  // value. The clone is allocated with new and handed to the caller as a raw pointer.
  CVSTPluginPropertyValue value;
  if (!value.LoadPlugin(path, 0))
    return nullptr;
  DataModel::Objects::IDynamicPropertyValue* clone = value.Clone();
  if (init != nullptr)
    init->Execute(clone);
  return clone;
}

namespace {
// Created by type through the registry, so that a stored skin state brings
// its hosted plug-in back.
const bool kValueRegistered =
    Runtime::TStaticFactory<CVSTPluginPropertyValue, DataModel::Objects::IDynamicPropertyValue>::Register();
// The same class under a second interface, so that it can be created through either one. These
// constants exist to make Register run during static initialisation.
const bool kHostedValueRegistered =
    Runtime::TStaticFactory<CVSTPluginPropertyValue, PluginHost::IAudioPluginPropertyValue>::Register();
const bool kLoaderRegistered =
    Runtime::TStaticFactory<CVSTPluginPropertyLoader, DataModel::Objects::IDynamicPropertyValueLoader>::Register();
} // namespace

} // namespace Wicker::Audio::VSTHost
