/*
 * Reads and writes preset files for one hosted plug-in by opening a file stream and passing it to
 * PresetFile with the class id, component and controller. Load and Save each clear mError first,
 * so a reason found there belongs to the latest call.
 */
#include "Wicker/Hosting/VST3/CVST3PresetFile.h"

#include <filesystem>
#include <system_error>

#include "Wicker/System/PathFunctions.h"
#include "platform/vst3/FileStream.h"
#include "platform/vst3/PresetFile.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

namespace {

bool IsFolder(const std::string& path) {
  // With the error_code overload, a failed lookup gives false rather than an exception.
  std::error_code error;
  return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

CVST3PresetFile::CVST3PresetFile(const Uid& classId, IComponent* component, IEditController* controller)
    : mComponent(component), mController(controller), mClassId(classId) {
  const std::string documents = System::GetUserDocumentsFolder();
  const std::string presets = documents + "/VST3 Presets";
  // Worked out once: a presets folder created later is not noticed by this object.
  mDefaultFolder = IsFolder(presets) ? presets : documents;
}

bool CVST3PresetFile::Load(const char* path) {
  mError.clear();
  if (!path)
    return false;
  auto stream = Ptr<FileStream>::adopt(FileStream::open(path, FileStream::Mode::Read, mError));
  if (!stream)
    return false;
  if (!mComponent) {
    mError = "no plug-in";
    return false;
  }
  // Only the component is required by the check above; mController may be null here.
  return PresetFile::loadPreset(stream.get(), mClassId, mComponent, mController, {}, mError);
}

bool CVST3PresetFile::Save(const char* path) {
  mError.clear();
  if (!path)
    return false;
  auto stream = Ptr<FileStream>::adopt(FileStream::open(path, FileStream::Mode::Write, mError));
  if (!stream)
    return false;
  if (!mComponent) {
    mError = "no plug-in";
    return false;
  }
  if (!PresetFile::savePreset(stream.get(), mClassId, mComponent, mController))
    return false;
  // The close reports what a full disk did to the writes.
  return stream->close();
}

} // namespace Wicker::Audio::VST3Host
