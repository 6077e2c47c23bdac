#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst2/Vst2Abi.h"
#include "platform/vst2/host/Module.h"

namespace Wicker::Audio::VSTHost {

/// Walks the plug-ins of one VST2 file. index is the unique id of the
/// current sub-plug-in of a shell, 0 for an ordinary plug-in, -1 past the
/// end. Hold the entry mutex (GetEntryMutex) around a walk.
class CVSTShellIterator {
public:
  explicit CVSTShellIterator(std::string path) : mPath(std::move(path)) {}
  /// effClose for a remaining plug-in; unloads the module.
  virtual ~CVSTShellIterator();
  CVSTShellIterator(const CVSTShellIterator&) = delete;
  CVSTShellIterator& operator=(const CVSTShellIterator&) = delete;

  bool IsDone() const { return mIndex == -1; }
  /// effClose, unload, index -1.
  void Close();
  /// Loads the module and its plug-in when needed (shell id 0); a shell
  /// (category kPlugCategShell) moves to its first sub-plug-in, any other
  /// plug-in is opened and named (the file name when it names itself with
  /// nothing) with index 0. A file that does not load, or a record without
  /// the magic, leaves the walk done.
  void First();
  /// The next sub-plug-in of a shell (effShellGetNextPlugin); done after
  /// an ordinary plug-in or when the shell answers 0.
  void Next();

  std::int32_t GetIndex() const { return mIndex; }
  const std::string& GetName() const { return mName; }

private:
  std::int32_t mIndex = -1;
  std::string mName;
  std::unique_ptr<platform::vst2::host::Module> mModule;
  AEffect* mEffect = nullptr;
  std::string mPath;
  bool mIsShell = false;
};

/// Most entries a walk lists: a shell that never ends its list stops here.
inline constexpr int kMaxShellPlugins = 4096;

/// The (unique id, name) pairs of the plug-ins in the file, in the file's
/// order: the shell's sub-plug-ins, or one entry with id 0 for an ordinary
/// plug-in (opened and closed once); empty for a file that does not load.
/// Runs under the process-wide entry mutex.
std::vector<std::pair<std::int32_t, std::string>> EnumerateShellPlugins(const std::string& path);

} // namespace Wicker::Audio::VSTHost
