#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"

#include <cstring>
#include <filesystem>
#include <system_error>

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
  char* text = nullptr;
  ~SReadText() { delete[] text; }
};

std::string Trimmed(const std::string& text) {
  const auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos)
    return {};
  const auto end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

/// Lexically normal, "/" separated, no trailing separator (the root stays).
std::string NormalFolder(const std::string& folder) {
  std::string normal = fs::path(folder).lexically_normal().generic_string();
  while (normal.size() > 1 && normal.back() == '/')
    normal.pop_back();
  return normal;
}

bool IsRegularFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

std::string PluginStateName(std::int32_t pluginID) {
  return "plugin" + std::to_string(pluginID);
}

} // namespace

std::string ToStoredVSTPath(const std::string& file, const std::vector<std::string>& folders) {
  fs::path path = fs::path(file).lexically_normal();
  path.replace_extension();
  const std::string text = path.generic_string();
  for (const std::string& folder : folders) {
    const std::string base = NormalFolder(folder);
    if (!base.empty() && text.size() > base.size() + 1 && text.compare(0, base.size(), base) == 0 &&
        (text[base.size()] == '/' || base == "/"))
      return text.substr(base == "/" ? 1 : base.size() + 1);
  }
  return text;
}

std::string FindVSTPluginInFolders(const std::string& name, const std::vector<std::string>& folders) {
  return PluginHost::FindPluginEntryInFolders(name, folders, PluginHost::EPluginEntryKind::File);
}

bool IsInsideVSTFolders(const std::string& file, const std::vector<std::string>& folders) {
  return PluginHost::IsInsidePluginFolders(file, folders);
}

CVSTPluginPropertyValue::CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other)
    : CAudioPluginPropertyValue(other), mPath(other.mPath), mPluginName(other.mPluginName), mPluginID(other.mPluginID) {
  {
    std::lock_guard<std::mutex> lock(other.mFolderLock);
    mHasPreference = other.mHasPreference;
    mFolderText = other.mFolderText;
  }
  if (other.mHeldState)
    mHeldState = std::make_unique<CVSTStateData>(*other.mHeldState);
}

const void* CVSTPluginPropertyValue::GetInterface(const char* id) const {
  return const_cast<CVSTPluginPropertyValue*>(this)->GetInterface(id);
}

void* CVSTPluginPropertyValue::GetInterface(const char* id) {
  if (id != nullptr && std::strcmp(id, GetClassId()) == 0)
    return this;
  if (id != nullptr && std::strcmp(id, PluginHost::HostedValueInterfaces::kModulePath) == 0)
    return &mPath;
  return CAudioPluginPropertyValue::GetInterface(id);
}

bool CVSTPluginPropertyValue::Equals(const DataModel::Objects::IDynamicPropertyValue* other) const {
  if (!CAudioPluginPropertyValue::Equals(other))
    return false;
  const auto* value = static_cast<const CVSTPluginPropertyValue*>(other->GetInterface(GetClassId()));
  return value != nullptr && value->mPath == mPath && value->mPluginID == mPluginID;
}

void CVSTPluginPropertyValue::ConnectPreferences(const Runtime::INamedObjectsFactory* model) {
  std::lock_guard<std::mutex> lock(mFolderLock);
  if (model == nullptr) {
    mHasPreference = false;
    mFolderText.clear();
    return;
  }
  // The model is reachable only during this call: its text is copied.
  const char* typeId = Runtime::TTypeInfo<DataModel::IConstCaptureString>::GetId();
  for (const char* name : kVSTPluginFolderPreferences) {
    void* object = model->CreateObject(name, typeId, 0);
    if (object == nullptr)
      continue;
    auto* text = static_cast<DataModel::IConstCaptureString*>(object);
    const char* value = text->GetValue();
    mFolderText = value != nullptr ? value : "";
    mHasPreference = true;
    model->DestroyObject(object, typeId);
    return;
  }
}

std::vector<std::string> CVSTPluginPropertyValue::GetPluginFolders() const {
  std::string text;
  bool hasPreference = false;
  {
    std::lock_guard<std::mutex> lock(mFolderLock);
    text = mFolderText;
    hasPreference = mHasPreference;
  }
  if (!hasPreference)
    text = GetDefaultVSTPluginsFolder();
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(';', start);
    if (end == std::string::npos)
      end = text.size();
    const std::string piece = Trimmed(text.substr(start, end - start));
    if (!piece.empty())
      folders.push_back(NormalFolder(piece));
    start = end + 1;
  }
  return folders;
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
  std::unique_ptr<CVSTPluginAdapter> plugin = LoadVSTPlugin(path, pluginID, &mLastError);
  if (plugin && plugin->GetEffect()->uniqueID != mPluginID)
    mHeldState.reset();
  const std::int32_t resultID = plugin ? plugin->GetEffect()->uniqueID : pluginID;
  if (resultID != mPluginID)
    mPluginName.clear();
  if (plugin)
    mLastError.clear();
  SetPlugin(std::move(plugin), path, resultID);
  return GetPlugin() != nullptr;
}

void CVSTPluginPropertyValue::SetPlugin(std::unique_ptr<CVSTPluginAdapter> plugin, const std::string& path,
                                        std::int32_t pluginID) {
  if (!plugin) {
    if (!mHeldState)
      mHeldState = std::make_unique<CVSTStateData>();
    if (GetPlugin() != nullptr && pluginID == mPluginID) {
      // Keep the state of the plug-in that goes, through a copy of its values.
      Serialization::CMemDataObject state;
      if (GetPlugin()->Get().Serialize(&state))
        mHeldState->DeSerialize(&state);
    }
  }
  mPath = path;
  mPluginID = pluginID;
  SetHolder(nullptr);
  if (!plugin)
    return;
  mPluginID = plugin->GetEffect()->uniqueID;
  const char* name = plugin->GetProductInfo().GetName();
  mPluginName = name != nullptr ? name : "";
  std::unique_ptr<Plugin::IAudioPlugin> owned(plugin.release());
  SetHolder(PluginHost::PluginHolder::Create(std::move(owned)));
  if (GetHostConfig().sampleRate > 0.0)
    InitPlugin(true);
  if (mHeldState) {
    Serialization::CMemDataObject state;
    if (mHeldState->Serialize(&state))
      GetPlugin()->Get().DeSerialize(&state);
    mHeldState.reset();
  }
}

bool CVSTPluginPropertyValue::ReloadFromPath(const std::string& path) {
  std::unique_ptr<CVSTPluginAdapter> plugin = LoadVSTPlugin(path, mPluginID, &mLastError);
  if (!plugin || plugin->GetEffect()->uniqueID != mPluginID)
    return false;
  mLastError.clear();
  SetPlugin(std::move(plugin), path, mPluginID);
  return true;
}

bool CVSTPluginPropertyValue::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteObject("ioMap", GetIOMap());
  ok = stream->WriteString("type", "vst") && ok;
  ok = stream->WriteString("path", ToStoredVSTPath(mPath, GetPluginFolders()).c_str()) && ok;
  ok = stream->WriteInt("pluginID", mPluginID) && ok;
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
  const bool partial = stream->IsPartial();

  DSP::CProcessorIOMap map = GetIOMap();
  if (!stream->ReadObject("ioMap", map) && !partial)
    map = DSP::CProcessorIOMap();
  bool mapChanged = false;
  if (map != GetIOMap()) {
    ReplaceIOMap(map);
    mapChanged = true;
  }

  SReadText path;
  const bool hasPath = stream->ReadString("path", path.text) && path.text != nullptr;
  std::int32_t pluginID = partial ? mPluginID : 0;
  const bool hasID = stream->ReadInt("pluginID", pluginID);

  if (hasPath && path.text[0] == 0) {
    // An empty slot's state: no module to look for.
    SetHolder(nullptr);
    mHeldState.reset();
    mPath.clear();
    mPluginID = pluginID;
  } else if (hasPath || hasID) {
    const std::vector<std::string> folders = GetPluginFolders();
    std::string file = mPath;
    if (hasPath) {
      const std::string stored = std::string(path.text) + "." + kVSTPluginFileExtension;
      file = fs::path(stored).lexically_normal().string();
      if (fs::path(file).is_relative()) {
        std::string found;
        for (const std::string& folder : folders) {
          const std::string candidate = (fs::path(folder) / file).lexically_normal().string();
          if (IsRegularFile(candidate)) {
            found = candidate;
            break;
          }
        }
        // Kept relative to the first folder while the file is absent.
        file = !found.empty()    ? found
               : folders.empty() ? file
                                 : (fs::path(folders.front()) / file).lexically_normal().string();
      }
    }
    if (file.empty()) {
      mPluginID = pluginID;
    } else if (file != mPath || pluginID != mPluginID) {
      if (!IsRegularFile(file)) {
        const std::string found = FindVSTPluginInFolders(fs::path(file).filename().string(), folders);
        if (!found.empty())
          file = found;
      }
      if (!IsInsideVSTFolders(file, folders)) {
        // A state may come from anyone: it never names a module to run
        // outside the folders the user configured.
        SetPlugin(nullptr, file, pluginID);
        mLastError = "The plug-in file \"" + file + "\" is not in the plug-in folders";
      } else {
        LoadPlugin(file, pluginID);
      }
      mapChanged = false;
    }
    if (GetPlugin() != nullptr && mapChanged && GetHostConfig().sampleRate > 0.0) {
      const std::string current = mPath;
      const std::int32_t currentID = mPluginID;
      SetPlugin(nullptr, current, currentID);
      LoadPlugin(current, currentID);
    }
  }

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
      stateRead = stream->ReadObject(PluginStateName(mPluginID).c_str(), *target);
      if (!stateRead)
        stateRead = stream->ReadObject("plugin", *target);
    }
  }

  SReadText name;
  if (stream->ReadString("pluginName", name.text))
    mPluginName = name.text != nullptr ? name.text : "";
  else if (!partial)
    mPluginName.clear();

  // A state that saved no plug-in state (an empty slot) has none to read.
  ok = ok && hasPath && (stateRead || !savedState);
  return ok || partial;
}

DataModel::Objects::IDynamicPropertyValue*
CVSTPluginPropertyLoader::Load(const char* path, Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>* init) {
  if (path == nullptr)
    return nullptr;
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
const bool kHostedValueRegistered =
    Runtime::TStaticFactory<CVSTPluginPropertyValue, PluginHost::IAudioPluginPropertyValue>::Register();
const bool kLoaderRegistered =
    Runtime::TStaticFactory<CVSTPluginPropertyLoader, DataModel::Objects::IDynamicPropertyValueLoader>::Register();
} // namespace

} // namespace Wicker::Audio::VSTHost
