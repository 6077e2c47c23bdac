/*
 * Loads a VST3 module and steps through its class list, stopping only at processor classes; index
 * -1 stands for no current class, and the enumeration function drives the iterator through one
 * full pass.
 */
#include "Wicker/Hosting/VST3/VST3ShellPlugins.h"

namespace Wicker::Audio::VST3Host {

using namespace platform::vst3;

const std::string& GetDefaultVST3Folder() {
  static const std::string folder = defaultModuleFolder();
  return folder;
}

void CVST3ShellIterator::Close() {
  mModule.reset();
  mIndex = -1;
}

void CVST3ShellIterator::First() {
  mIndex = -1;
  // A module kept from an earlier First is reused, so only the walk restarts.
  if (!mModule) {
    mError.clear();
    mModule = Module::load(mPath, mError);
    if (!mModule)
      return;
  }
  Next();
}

void CVST3ShellIterator::Next() {
  if (!mModule) {
    mIndex = -1;
    return;
  }
  const auto& classes = mModule->classes();
  for (std::size_t i = static_cast<std::size_t>(mIndex + 1); i < classes.size(); ++i) {
    if (classes[i].category == kAudioModuleClass) {
      // Copied, so the class id and name do not depend on the module staying loaded.
      mClass = classes[i];
      mIndex = static_cast<std::int32_t>(i);
      return;
    }
  }
  mIndex = -1;
}

std::vector<CVST3ClassEntry> EnumerateVST3Plugins(const std::string& path) {
  std::vector<CVST3ClassEntry> entries;
  CVST3ShellIterator iterator(path);
  for (iterator.First(); !iterator.IsDone(); iterator.Next())
    entries.push_back({iterator.GetClassId(), iterator.GetName()});
  iterator.Close();
  return entries;
}

} // namespace Wicker::Audio::VST3Host
