// A loaded VST3 module: the shared library of a ".vst3" bundle (or a plain
// .so), its entry calls and its checked factory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/vst3/Object.h"

namespace platform::vst3 {

/// One class of the factory, its texts already checked for terminators.
struct ModuleClass {
  Uid cid;
  int32_t cardinality = 0;
  std::string category;
  std::string name;
  /// From getClassInfo2; empty (and hasInfo2 false) without IPluginFactory2
  /// or when it failed for this class.
  bool hasInfo2 = false;
  uint32_t classFlags = 0;
  std::string subCategories;
  std::string vendor;
  std::string version;
  std::string sdkVersion;
};

struct ModuleFactoryInfo {
  bool valid = false; ///< getFactoryInfo succeeded
  std::string vendor;
  std::string url;
  std::string email;
  int32_t flags = 0;
};

class Module {
public:
  /// The largest class count a factory may report.
  static constexpr int32_t kMaxClasses = 4096;

  /// The library of path: for a bundle folder "Name.vst3",
  /// "Name.vst3/Contents/x86_64-linux/Name.so"; any other path itself.
  static std::string libraryPath(const std::string& path);

  /// Loads the library (RTLD_NOW | RTLD_LOCAL), calls "ModuleEntry" with its
  /// handle when exported, gets the factory from "GetPluginFactory" and reads
  /// the factory's and every class's record. Null with error set when a
  /// bundle has no library, the library does not load, "ModuleEntry" answers
  /// false, "GetPluginFactory" is missing or answers null, the factory
  /// answers a query with a null object, reports a negative (or absurd)
  /// class count or a text without its terminator. Everything obtained is
  /// given back first ("ModuleExit" runs only after a successful entry).
  static std::unique_ptr<Module> load(const std::string& path, std::string& error);
  /// Releases the factory, calls "ModuleExit" and unloads the library.
  /// Every object created through the module must be released before:
  /// its code goes with the library.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const std::string& path() const { return mPath; }
  const std::string& libraryFile() const { return mLibrary; }
  IPluginFactory* factory() const { return mFactory.get(); }
  /// Null when the factory does not answer IPluginFactory2.
  IPluginFactory2* factory2() const { return mFactory2.get(); }
  const ModuleFactoryInfo& factoryInfo() const { return mInfo; }
  /// Every class whose getClassInfo succeeded, in the factory's order.
  const std::vector<ModuleClass>& classes() const { return mClasses; }

  /// createInstance of class cid as interface I; null with error set when the
  /// factory refuses or answers ok with a null object.
  template <class I> Ptr<I> create(const Uid& cid, std::string& error) const {
    return Ptr<I>::adopt(static_cast<I*>(createRaw(cid, I::iid, error)));
  }
  /// A further export of the library, or null.
  void* symbol(const char* name) const;

private:
  Module() = default;
  void* createRaw(const Uid& cid, const Uid& iid, std::string& error) const;

  std::string mPath;
  std::string mLibrary;
  void* mHandle = nullptr;
  bool mEntered = false;
  Ptr<IPluginFactory> mFactory;
  Ptr<IPluginFactory2> mFactory2;
  ModuleFactoryInfo mInfo;
  std::vector<ModuleClass> mClasses;
};

/// The folders searched for VST3 modules, in order: ~/.vst3,
/// /usr/local/lib/vst3, /usr/lib/vst3 (~ from home; without a home the
/// first is left out).
std::vector<std::string> defaultModuleFolders(const std::string& home);
std::vector<std::string> defaultModuleFolders();
/// The folder stored module paths are relative to: the first of the list
/// (~/.vst3), whether or not it exists.
std::string defaultModuleFolder();

} // namespace platform::vst3
