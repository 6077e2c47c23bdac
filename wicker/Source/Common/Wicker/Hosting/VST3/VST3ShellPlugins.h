#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/vst3/Module.h"

namespace Wicker::Audio::VST3Host {

/// The type key of a hosted VST3 plug-in's stored form, and the extension
/// (after ".") of its module files.
inline constexpr const char* kVST3TypeKey = "vst3";
inline const char* GetVST3TypeKey() {
  return kVST3TypeKey;
}

/// The folder stored module paths are relative to (~/.vst3, whether or not
/// it exists). Worked out once, on first use, and kept.
const std::string& GetDefaultVST3Folder();

/// Walks the processor classes ("Audio Module Class") of one VST3 module in
/// the factory's order. The module is loaded by the first First and kept
/// until Close (or destruction).
class CVST3ShellIterator {
public:
  explicit CVST3ShellIterator(std::string path) : mPath(std::move(path)) {}
  virtual ~CVST3ShellIterator() { Close(); }
  CVST3ShellIterator(const CVST3ShellIterator&) = delete;
  CVST3ShellIterator& operator=(const CVST3ShellIterator&) = delete;

  /// True while there is no current class.
  bool IsDone() const { return mIndex == -1; }
  /// Releases the factory and unloads the module; done.
  void Close();
  /// Loads the module when needed and moves to its first processor class;
  /// done for a file that does not load or holds none.
  void First();
  /// Moves to the next processor class; done after the last.
  void Next();

  /// The current class (while not done).
  const platform::vst3::Uid& GetClassId() const { return mClass.cid; }
  const std::string& GetName() const { return mClass.name; }
  /// Why the module did not load (after a First that left it done).
  const std::string& GetError() const { return mError; }

private:
  platform::vst3::ModuleClass mClass;
  std::int32_t mIndex = -1;
  std::unique_ptr<platform::vst3::Module> mModule;
  std::string mPath;
  std::string mError;
};

/// One processor class of a module: its id and name.
struct CVST3ClassEntry {
  platform::vst3::Uid classId;
  std::string name;
};

/// The processor classes of the module at path in the factory's order; empty
/// when it does not load or offers none. The module is loaded for the call
/// and unloaded before it returns.
std::vector<CVST3ClassEntry> EnumerateVST3Plugins(const std::string& path);

} // namespace Wicker::Audio::VST3Host
