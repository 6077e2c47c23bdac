/*
 * Keeps a hosted VST3 plug-in as a property value that can be stored, restored, cloned and
 * compared, even while its module is missing. Plug-ins come from LoadVST3Plugin and are installed
 * by SetPlugin, which swaps the holder and moves state between the plug-in and mHeldState. Reading
 * a stored value takes the channel map first, then the module's identity, and the saved state
 * last, because that state needs a plug-in or a held state to go into. The loader makes new values
 * from a module's path.
 */
#include "Wicker/Hosting/VST3/CVST3PluginPropertyValue.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "Wicker/Hosting/PluginFolderSearch.h"
#include "Wicker/Hosting/VST3/VST3PluginStoredForm.h"
#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"
#include "Wicker/Runtime/TStaticFactory.h"
#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Audio::VST3Host {

namespace fs = std::filesystem;
using platform::vst3::Uid;

namespace {

/// A module on disk: a bundle folder or a plain library file.
bool ModuleExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::exists(path, error);
}

} // namespace

// The base copy brings the shared plug-in, while the held state is duplicated so that either value
// can drop its own. mLastError is not copied: a clone starts with an empty one.
CVST3PluginPropertyValue::CVST3PluginPropertyValue(const CVST3PluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), mPath(other.mPath), mPluginName(other.mPluginName), mClassId(other.mClassId) {
  if (other.mHeldState)
    mHeldState = std::make_unique<CVST3StateData>(*other.mHeldState);
}

const void* CVST3PluginPropertyValue::GetInterface(const char* id) const {
  return const_cast<CVST3PluginPropertyValue*>(this)->GetInterface(id);
}

void* CVST3PluginPropertyValue::GetInterface(const char* id) {
  // The pointer handed out is exactly this class, since Equals casts it back from void with
  // static_cast; returning a base pointer here would break that cast.
  if (id != nullptr && std::strcmp(id, GetClassId()) == 0)
    return this;
  return CAudioPluginPropertyValue::GetInterface(id);
}

bool CVST3PluginPropertyValue::Equals(const DataModel::Objects::IDynamicPropertyValue* other) const {
  if (!CAudioPluginPropertyValue::Equals(other))
    return false;
  // Two missing plug-ins share "no holder": their identity tells them apart.
  const auto* value = static_cast<const CVST3PluginPropertyValue*>(other->GetInterface(GetClassId()));
  return value != nullptr && value->mPath == mPath && value->mClassId == mClassId;
}

std::vector<std::string> CVST3PluginPropertyValue::GetPluginFolders() const {
  return {GetDefaultVST3Folder()};
}

void CVST3PluginPropertyValue::GetPluginName(std::string& out) const {
  if (GetPlugin() != nullptr) {
    const char* name = GetPlugin()->Get().GetProductInfo().GetName();
    out = name != nullptr ? name : "";
  } else if (!mPluginName.empty()) {
    out = mPluginName;
  } else {
    out = fs::path(mPath).stem().string();
  }
}

bool CVST3PluginPropertyValue::LoadPlugin(const std::string& path, const Uid& classId) {
  std::unique_ptr<CVST3PluginAdapter> plugin = LoadVST3Plugin(path, classId, &mLastError);
  // Both comparisons with mClassId must come before SetPlugin, which overwrites it. A failed load
  // still goes on to SetPlugin, so the old plug-in is released and the new path and class are
  // remembered.
  if (plugin && classId != mClassId)
    mHeldState.reset();
  if (classId != mClassId)
    mPluginName.clear();
  if (plugin)
    mLastError.clear();
  SetPlugin(std::move(plugin), path, classId);
  return GetPlugin() != nullptr;
}

void CVST3PluginPropertyValue::SetPlugin(std::unique_ptr<CVST3PluginAdapter> plugin, const std::string& path,
                                         const Uid& classId) {
  if (!plugin) {
    // A missing plug-in gets a held state, even an empty one, so that DeSerialize has a target for
    // the stored state.
    if (!mHeldState)
      mHeldState = std::make_unique<CVST3StateData>();
    if (GetPlugin() != nullptr && classId == mClassId) {
      // Keep the state of the plug-in that goes, through a copy of its values.
      Serialization::CMemDataObject state;
      if (GetPlugin()->Get().Serialize(&state))
        mHeldState->DeSerialize(&state);
    }
  }
  // From here the old identity is gone, so the saving above has to run first.
  mPath = path;
  mClassId = classId;
  SetHolder(nullptr);
  if (!plugin)
    return;
  const char* name = plugin->GetProductInfo().GetName();
  mPluginName = name != nullptr ? name : "";
  std::unique_ptr<Plugin::IAudioPlugin> owned(plugin.release());
  SetHolder(PluginHost::PluginHolder::Create(std::move(owned)));
  if (GetHostConfig().sampleRate > 0.0)
    InitPlugin(true);
  // The held state goes in after InitPlugin and is then dropped, so that a later load cannot put
  // old values over newer ones.
  if (mHeldState) {
    Serialization::CMemDataObject state;
    if (mHeldState->Serialize(&state))
      GetPlugin()->Get().DeSerialize(&state);
    mHeldState.reset();
  }
}

bool CVST3PluginPropertyValue::ReloadFromPath(const std::string& path) {
  // Unlike in LoadPlugin, a failure here changes only mLastError; the path, class and current
  // plug-in stay.
  std::unique_ptr<CVST3PluginAdapter> plugin = LoadVST3Plugin(path, mClassId, &mLastError);
  if (!plugin)
    return false;
  mLastError.clear();
  SetPlugin(std::move(plugin), path, mClassId);
  return true;
}

bool CVST3PluginPropertyValue::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteObject("ioMap", GetIOMap());
  CVST3StoredForm form;
  form.path = mPath;
  form.classId = mClassId;
  if (GetPlugin() != nullptr)
    form.state = &GetPlugin()->Get();
  else if (mHeldState)
    form.state = mHeldState.get();
  GetPluginName(form.pluginName);
  // The write stands left of && so that it runs even when the channel map failed.
  return WriteVST3StoredForm(*stream, form, GetDefaultVST3Folder()) && ok;
}

bool CVST3PluginPropertyValue::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();

  DSP::CProcessorIOMap map = GetIOMap();
  // A full stream without a readable map resets it to the default; a partial one may leave it out
  // without that reset.
  if (!stream->ReadObject("ioMap", map) && !partial)
    map = DSP::CProcessorIOMap();
  bool mapChanged = false;
  if (map != GetIOMap()) {
    ReplaceIOMap(map);
    mapChanged = true;
  }

  const std::string& folder = GetDefaultVST3Folder();
  const CVST3StoredIdentity identity = ReadVST3StoredIdentity(*stream, folder, mClassId);
  // The raw text tells an empty slot's state (path "") from a module's.
  bool emptyPath = false;
  if (identity.hasPath) {
    char* text = nullptr;
    if (stream->ReadString("path", text))
      emptyPath = text == nullptr || text[0] == 0;
    delete[] text;
  }

  if (emptyPath) {
    // An empty slot's state: no module to look for.
    SetHolder(nullptr);
    mHeldState.reset();
    mPath.clear();
    mClassId = identity.classId;
  } else if (identity.hasPath || identity.hasClassId) {
    const std::vector<std::string> folders = GetPluginFolders();
    std::string file = identity.hasPath ? identity.path : mPath;
    if (file.empty()) {
      mClassId = identity.classId;
    } else if (file != mPath || identity.classId != mClassId) {
      if (!ModuleExists(file)) {
        const std::string found = PluginHost::FindPluginEntryInFolders(fs::path(file).filename().string(), folders,
                                                                       PluginHost::EPluginEntryKind::Bundle);
        if (!found.empty())
          file = found;
      }
      // Checked after the search, so the file tested is the one that would be loaded.
      if (!PluginHost::IsInsidePluginFolders(file, folders)) {
        // A state may come from anyone: it never names a module to run
        // outside the plug-in folder.
        SetPlugin(nullptr, file, identity.classId);
        mLastError = "The plug-in module \"" + file + "\" is not in the VST3 folder";
      } else {
        LoadPlugin(file, identity.classId);
      }
      // Any load above already ran after ReplaceIOMap, so the reload below is not needed.
      mapChanged = false;
    }
    if (GetPlugin() != nullptr && mapChanged && GetHostConfig().sampleRate > 0.0) {
      const std::string current = mPath;
      const Uid currentId = mClassId;
      // Reloads the plug-in so that it starts under the changed map. Passing null with the same
      // class moves its current state into mHeldState, and LoadPlugin gives it back after
      // initialising; if the load fails, the state stays held.
      SetPlugin(nullptr, current, currentId);
      LoadPlugin(current, currentId);
    }
  }

  Serialization::IDeSerialize* target = nullptr;
  // Chosen only now, after the loading above: a plug-in held earlier may be gone, and a failed
  // load leaves mHeldState to take the state.
  if (GetPlugin() != nullptr)
    target = &GetPlugin()->Get();
  else if (mHeldState)
    target = mHeldState.get();
  bool savedState = false;
  const bool stateOk = ReadVST3StoredState(*stream, mClassId, target, savedState);
  ReadVST3StoredName(*stream, mPluginName);

  const bool ok = identity.hasPath && identity.hasClassId && stateOk;
  // A partial stream may leave fields out, so it succeeds whatever was missing; a full one needs
  // path, class id and state.
  return ok || partial;
}

DataModel::Objects::IDynamicPropertyValue*
CVST3PluginPropertyLoader::Load(const char* path,
                                Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>* init) {
  if (path == nullptr)
    return nullptr;
  const std::vector<CVST3ClassEntry> classes = EnumerateVST3Plugins(path);
  if (classes.empty())
    return nullptr;
  CVST3PluginPropertyValue value;
  if (!value.LoadPlugin(path, classes.front().classId))
    return nullptr;
  // The clone shares the loaded plug-in, which therefore outlives the local value. It comes from
  // new and is not deleted here.
  DataModel::Objects::IDynamicPropertyValue* clone = value.Clone();
  if (init != nullptr)
    init->Execute(clone);
  return clone;
}

namespace {
// Created by type through the registry, so that a stored skin state brings
// its hosted plug-in back.
const bool kValueRegistered =
    Runtime::TStaticFactory<CVST3PluginPropertyValue, DataModel::Objects::IDynamicPropertyValue>::Register();
const bool kHostedValueRegistered =
    Runtime::TStaticFactory<CVST3PluginPropertyValue, PluginHost::IAudioPluginPropertyValue>::Register();
const bool kLoaderRegistered =
    Runtime::TStaticFactory<CVST3PluginPropertyLoader, DataModel::Objects::IDynamicPropertyValueLoader>::Register();
} // namespace

} // namespace Wicker::Audio::VST3Host
