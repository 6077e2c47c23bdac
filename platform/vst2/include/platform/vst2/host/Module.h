// A loaded VST2 module (.so) and its entry point.
#pragma once

#include <memory>
#include <string>

#include "platform/vst2/Vst2Abi.h"

namespace platform::vst2::host {

class Module {
 public:
  /// Loads path (RTLD_NOW | RTLD_LOCAL) and finds "VSTPluginMain", else "main".
  /// Null with error set when the file does not load or exports neither.
  /// keepLoaded: the code stays mapped after unloading (RTLD_NODELETE), so
  /// a leak checker can still name the module of leaked blocks at exit.
  static std::unique_ptr<Module> load(const std::string& path, std::string& error,
                                      bool keepLoaded = false);
  ~Module();

  /// Maps a library that a module loads by itself (a framework core) so
  /// that it stays mapped after the module unloads it. Leak reports at exit
  /// can then name it. False with error set when it does not load.
  static bool keepMapped(const std::string& path, std::string& error);

  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  VstPluginMainProc entry() const { return mEntry; }
  /// "VSTPluginMain" or "main".
  const char* entryName() const { return mEntryName; }
  const std::string& path() const { return mPath; }

 private:
  Module(void* handle, VstPluginMainProc entry, const char* entryName, std::string path);

  void* mHandle;
  VstPluginMainProc mEntry;
  const char* mEntryName;
  std::string mPath;
};

}  // namespace platform::vst2::host
