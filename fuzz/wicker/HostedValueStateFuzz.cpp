// A skin state names the hosted VST2 plug-in of a property: its path, ID,
// channel map and held state come from presets and host chunks anyone can
// hand over. The input is parsed as an XML document (the first byte chooses
// a partial or complete stream) and read into a value whose only plug-in
// folder is an empty private one, so no stored path may load a module: the
// value must stay without a plug-in, write itself out, and read that back
// to the same path, ID and name. The same input is read as a hosted VST3
// plug-in's state too, with HOME (and so the default VST3 folder) a private
// empty folder.

#include "FuzzXmlInput.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Hosting/VST2/CVSTPluginPropertyValue.h"
#include "Wicker/Hosting/VST3/CVST3PluginPropertyValue.h"
#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <string>

using namespace Wicker;
using namespace Wicker::Audio::VSTHost;

namespace {

void Check(bool holds) {
  if (!holds)
    std::abort();
}

/// The preferences: "vst_plugins_paths" names one empty folder.
class CFolderPreferences : public virtual Runtime::INamedObjectsFactory {
public:
  CFolderPreferences() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "lmx-hosted-value-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    mFolder = made != nullptr ? made : "/nonexistent-lmx-fuzz-folder";
    mMade = made != nullptr;
  }
  ~CFolderPreferences() {
    std::error_code error;
    if (mMade)
      std::filesystem::remove(mFolder, error);
  }
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker*) const override {
    if (std::strcmp(name, "vst_plugins_paths") != 0 ||
        std::strcmp(typeId, Runtime::TTypeInfo<DataModel::IConstCaptureString>::GetId()) != 0)
      return nullptr;
    return static_cast<DataModel::IConstCaptureString*>(new DataModel::Objects::CCaptureString(mFolder.c_str()));
  }
  bool DestroyObject(void* object, const char*) const override {
    delete static_cast<DataModel::IConstCaptureString*>(object);
    return true;
  }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override { return nullptr; }

private:
  std::string mFolder;
  bool mMade = false;
};

const CFolderPreferences& Preferences() {
  static const CFolderPreferences preferences;
  return preferences;
}

void Connect(CVSTPluginPropertyValue& value) {
  auto* target = static_cast<Audio::Plugin::ICustomPropertyModelTarget*>(
      value.GetInterface(Audio::Plugin::CustomPropertyInterfaces::kModel));
  Check(target != nullptr);
  target->SetModel(&Preferences());
}

/// A private home with an empty ".vst3" folder, removed at exit.
class CEmptyHome {
public:
  CEmptyHome() {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "lmx-hosted-vst3-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    mHome = made != nullptr ? made : "/nonexistent-lmx-fuzz-home";
    mMade = made != nullptr;
    if (mMade)
      std::filesystem::create_directory(mHome + "/.vst3", error);
    setenv("HOME", mHome.c_str(), 1);
  }
  ~CEmptyHome() {
    std::error_code error;
    if (mMade)
      std::filesystem::remove_all(mHome, error);
  }
  const std::string& Path() const { return mHome; }

private:
  std::string mHome;
  bool mMade = false;
};

const CEmptyHome& Home() {
  static const CEmptyHome home;
  return home;
}

void ReadAsVST3(CFuzzXmlInput& input) {
  using Audio::VST3Host::CVST3PluginPropertyValue;
  CVST3PluginPropertyValue value;
  value.DeSerialize(&input.Xml());
  Check(value.GetPlugin() == nullptr);
  value.DeSerialize(&input.Xml());
  Check(value.GetPlugin() == nullptr);

  Serialization::CMemDataObject written;
  Check(value.Serialize(&written));
  CVST3PluginPropertyValue again;
  again.DeSerialize(&written);
  Check(again.GetPlugin() == nullptr);
  Check(again.GetPluginClassId() == value.GetPluginClassId());
  Check(again.GetIOMap() == value.GetIOMap());
  std::string name, nameAgain;
  value.GetPluginName(name);
  again.GetPluginName(nameAgain);
  Check(name == nameAgain);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Before anything asks for the default VST3 folder (worked out once).
  const std::string expected = Home().Path() + "/.vst3";
  Check(Audio::VST3Host::GetDefaultVST3Folder() == expected);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CFuzzXmlInput input;
  if (!input.Parse(data, size))
    return 0;
  CVSTPluginPropertyValue value;
  Connect(value);
  value.DeSerialize(&input.Xml());
  Check(value.GetPlugin() == nullptr);
  value.DeSerialize(&input.Xml());
  Check(value.GetPlugin() == nullptr);

  Serialization::CMemDataObject written;
  Check(value.Serialize(&written));
  CVSTPluginPropertyValue again;
  Connect(again);
  again.DeSerialize(&written);
  Check(again.GetPlugin() == nullptr);
  Check(again.GetPluginID() == value.GetPluginID());
  Check(again.GetIOMap() == value.GetIOMap());
  std::string name, nameAgain;
  value.GetPluginName(name);
  again.GetPluginName(nameAgain);
  Check(name == nameAgain);
  ReadAsVST3(input);
  return 0;
}
