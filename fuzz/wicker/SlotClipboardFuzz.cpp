// A slot pasted from the clipboard: the plug-in value's entry, the custom
// name and the parameter map come from whatever another program (or a
// damaged copy) left there. The input is split at the first two zero bytes
// into the three entries' bytes, stored under their formats. Every reader
// must refuse what is not whole: a map has at most its cap of non-negative
// indexes, a name never reaches past its bytes, and a pasted value is one
// of the plug-in value classes and loads no module (the only plug-in folder
// is an empty private one, and HOME a private empty folder).

#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Hosting/Menu/CSlotOperations.h"
#include "Wicker/Hosting/Menu/SlotClipboard.h"
#include "Wicker/Serialization/CObjectClipboard.h"
#include "Wicker/System/CMemClipboard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

using namespace Wicker;
using Audio::PluginHost::CSlotOperations;

namespace {

void Check(bool holds) {
  if (!holds)
    std::abort();
}

/// A private empty folder, removed at exit.
class CEmptyFolder {
public:
  explicit CEmptyFolder(const char* name) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / name).string();
    const char* made = mkdtemp(pattern.data());
    path = made != nullptr ? made : "/nonexistent-lmx-fuzz-folder";
    mMade = made != nullptr;
  }
  ~CEmptyFolder() {
    std::error_code error;
    if (mMade)
      std::filesystem::remove_all(path, error);
  }
  std::string path;

private:
  bool mMade = false;
};

/// The preferences: "vst_plugins_paths" names one empty folder.
class CFolderPreferences : public virtual Runtime::INamedObjectsFactory {
public:
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const override {
    if (std::strcmp(name, "vst_plugins_paths") != 0 ||
        std::strcmp(typeId, Runtime::TTypeInfo<DataModel::IConstCaptureString>::GetId()) != 0)
      return nullptr;
    return static_cast<DataModel::IConstCaptureString*>(new DataModel::Objects::CCaptureString(mFolder.path.c_str()));
  }
  bool DestroyObject(void* object, const char*) const override {
    delete static_cast<DataModel::IConstCaptureString*>(object);
    return true;
  }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }

private:
  CEmptyFolder mFolder{"lmx-slot-clipboard-fuzz-XXXXXX"};
};

const CFolderPreferences& Preferences() {
  static const CFolderPreferences preferences;
  return preferences;
}

void PrivateHome() {
  static const CEmptyFolder home("lmx-slot-clipboard-home-XXXXXX");
  static const bool set = [] {
    std::error_code error;
    std::filesystem::create_directories(home.path + "/.vst3", error);
    return setenv("HOME", home.path.c_str(), 1) == 0;
  }();
  (void)set;
}

std::string Format(const char* type) {
  std::string name;
  Serialization::CObjectClipboard::GetFormatName(type, nullptr, name);
  return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PrivateHome();
  // An empty input may come as a null pointer.
  const char* bytes = size > 0 ? reinterpret_cast<const char*>(data) : "";
  const char* end = bytes + size;
  const char* first = static_cast<const char*>(std::memchr(bytes, 0, size));
  const char* valueEnd = first != nullptr ? first : end;
  const char* nameStart = first != nullptr ? first + 1 : end;
  const char* second = static_cast<const char*>(std::memchr(nameStart, 0, static_cast<std::size_t>(end - nameStart)));
  const char* nameEnd = second != nullptr ? second : end;
  const char* mapStart = second != nullptr ? second + 1 : end;

  System::CMemClipboard clipboard;
  auto put = [&](const char* from, const char* to, const std::string& format) {
    if (to > from)
      clipboard.SetData(from, static_cast<std::int32_t>(to - from), format.c_str());
  };
  put(bytes, valueEnd, Format(CSlotOperations::kValueType));
  put(nameStart, nameEnd, CSlotOperations::kNameFormat);
  put(mapStart, end, Format(CSlotOperations::kParamsMapType));

  std::vector<std::int32_t> indexes;
  if (Audio::PluginHost::PasteParamsMap(clipboard, indexes)) {
    Check(indexes.size() <= static_cast<std::size_t>(Audio::PluginHost::CClipboardParamsMap::kMaxItems));
    for (std::int32_t index : indexes)
      Check(index >= 0);
  } else {
    Check(indexes.empty());
  }
  const std::string name = Audio::PluginHost::PasteSlotName(clipboard);
  Check(name.size() <= static_cast<std::size_t>(nameEnd - nameStart));
  Check(name.find('\0') == std::string::npos);

  const bool pastable = Audio::PluginHost::CanPasteSlot(clipboard);
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value(
      Audio::PluginHost::PasteSlotValue(clipboard, [](DataModel::Objects::IDynamicPropertyValue& created) {
        if (auto* target = static_cast<Audio::Plugin::ICustomPropertyModelTarget*>(
                created.GetInterface(Audio::Plugin::CustomPropertyInterfaces::kModel)))
          target->SetModel(&Preferences());
      }));
  if (value) {
    Check(pastable);
    const auto* hosted = static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
        value->GetInterface(CSlotOperations::kValueType));
    Check(hosted != nullptr);
    Check(hosted->GetPlugin() == nullptr); // no module is loadable from the folders
  }
  return 0;
}
