#pragma once

#include <string>

#include "Wicker/System/IFileLoader.h"
#include "platform/vst3/Vst3Controller.h"
#include "platform/vst3/Vst3Processor.h"

namespace Wicker::Audio::VST3Host {

/// ".vstpreset" files of one hosted plug-in: Save writes the component's
/// and the controller's states under the class id, Load checks the class id
/// and gives both states back (platform::vst3::PresetFile). The component
/// and controller are not owned; once detached, Load and Save answer false.
class CVST3PresetFile : public virtual System::IFileLoader, public virtual System::IFileSaver {
public:
  /// controller may be null. The default folder is worked out here.
  CVST3PresetFile(const platform::vst3::Uid& classId, platform::vst3::IComponent* component,
                  platform::vst3::IEditController* controller);

  /// "*.vstpreset".
  const char* GetFileTypes() const override { return "*.vstpreset"; }
  /// The user's documents folder with "VST3 Presets", or the documents
  /// folder itself when that does not exist.
  const char* GetDefaultFolder() const override { return mDefaultFolder.c_str(); }
  /// False when the file cannot be opened, is damaged, belongs to another
  /// class, or the preset file is detached; the reason in GetLastError.
  bool Load(const char* path) override;
  /// False when the file cannot be created or written, or when detached.
  bool Save(const char* path) override;

  void DetachPlugin() {
    mComponent = nullptr;
    mController = nullptr;
  }
  const std::string& GetLastError() const { return mError; }

private:
  platform::vst3::IComponent* mComponent;
  platform::vst3::IEditController* mController;
  platform::vst3::Uid mClassId;
  std::string mDefaultFolder;
  std::string mError;
};

} // namespace Wicker::Audio::VST3Host
