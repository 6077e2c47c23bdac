// A hosted plug-in's value in a private plug-in folder: the folder
// preference served by a stand-in skin model through the value context,
// and copies of our recording plug-in placed in sub-folders of it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Wicker/Serialization/IDataStream.h"
// After the stream interfaces, which the stand-in model uses inline.
#include "FakeSkinModel.h"
#include "TempFolder.h"
#include "Wicker/Audio/Plugin/CustomPropertyInit.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/Runtime/CDynamicObject.h"

namespace lmx::hosting_test {

/// A model whose "global" objects hold the folder preference under name;
/// text is the preference's string object (the model's), for changing it.
class PreferencesModel {
public:
  explicit PreferencesModel(const std::string& folders, const char* name = "vst_plugins_paths")
      : text(new Wicker::DataModel::Objects::CCaptureString(folders.c_str())) {
    auto* object = new Wicker::Runtime::CDynamicObject();
    object->AddInterfaceOf<Wicker::DataModel::IConstCaptureString>(text, true);
    model.objects.AddObject(name, object, 1);
  }
  /// Connects value as the plug-in core does: preferences, then the set-up.
  void connect(Wicker::DataModel::Objects::IDynamicPropertyValue& value,
               const Wicker::Audio::Plugin::CAudioProcessingContext* config = nullptr) {
    Wicker::Audio::Plugin::InitCustomPropertyValue(&value, nullptr, &model, config);
  }
  Wicker::DataModel::Objects::CCaptureString* text;
  PluginTest::CFakeSkinModel model;
};

/// Copies file to folder/relative (parents made); the copy's path.
inline std::string placeCopy(const std::string& file, const std::string& folder, const std::string& relative) {
  const std::filesystem::path target = std::filesystem::path(folder) / relative;
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
  return target.string();
}

} // namespace lmx::hosting_test
