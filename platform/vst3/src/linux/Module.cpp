/*
 * Loads a plug-in library on Linux, checks what its factory reports and copies the class
 * descriptions into the Module. Module::load finds the library inside a bundle, opens it, runs its
 * entry function, fetches the factory and reads the classes, in that order. A failure at any step
 * returns null, and the destructor undoes just the steps that were reached. createRaw then makes
 * objects from the kept factory, and the folder functions list where modules are usually
 * installed.
 */
#include "platform/vst3/Module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/os/KnownFolders.h"

namespace platform::vst3 {

namespace {
bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withoutTrailingSlashes(std::string path) {
  // Stops at one character, so the root "/" survives.
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  return path;
}

/// A text field of size bytes that a plug-in filled: false when it holds
/// no terminator.
bool readText(const char* field, std::size_t size, std::string& out) {
  const void* zero = std::memchr(field, 0, size);
  if (!zero) {
    return false;
  }
  out.assign(field, static_cast<const char*>(zero));
  return true;
}

std::string uidText(const Uid& id) {
  char text[33];
  id.toString(text);
  return text;
}
} // namespace

// A path that is not a directory is taken as the library itself. For a bundle, /x/Foo.vst3/
// becomes /x/Foo.vst3/Contents/x86_64-linux/Foo.so.
std::string Module::libraryPath(const std::string& path) {
  const std::string trimmed = withoutTrailingSlashes(path);
  if (!isDirectory(trimmed)) {
    return trimmed;
  }
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
  std::string name = trimmed.substr(trimmed.rfind('/') + 1);
  const std::string ext = ".vst3";
  if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
    name.resize(name.size() - ext.size());
  }
  return trimmed + "/Contents/x86_64-linux/" + name + ".so";
}

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error) {
  std::unique_ptr<Module> module(new Module());
  module->mPath = path;
  module->mLibrary = libraryPath(path);
  // The two paths differ only for a directory, so this is the check for a bundle without its
  // library. A single file that is missing is left to dlopen to report.
  if (module->mLibrary != withoutTrailingSlashes(path) && !isFile(module->mLibrary)) {
    error = path + ": the bundle has no library " + module->mLibrary.substr(withoutTrailingSlashes(path).size() + 1);
    return nullptr;
  }
  // RTLD_LOCAL: two modules on one framework must not bind to each other's
  // symbols; RTLD_NOW: a missing symbol fails here, not in mid-call.
  module->mHandle = dlopen(module->mLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->mHandle) {
    const char* why = dlerror();
    error = why ? why : (module->mLibrary + ": cannot be loaded");
    return nullptr;
  }
  // The entry function is optional; a module without one counts as entered.
  if (auto entry = reinterpret_cast<ModuleEntryProc>(module->symbol("ModuleEntry"))) {
    if (!entry(module->mHandle)) {
      error = module->mLibrary + ": ModuleEntry failed";
      return nullptr;
    }
  }
  // Set only after the entry function succeeded, because the destructor must not call ModuleExit
  // for a module that refused to start.
  module->mEntered = true;
  auto getFactory = reinterpret_cast<GetFactoryProc>(module->symbol("GetPluginFactory"));
  if (!getFactory) {
    error = module->mLibrary + ": exports no GetPluginFactory";
    return nullptr;
  }
  module->mFactory = Ptr<IPluginFactory>::adopt(getFactory());
  if (!module->mFactory) {
    error = module->mLibrary + ": GetPluginFactory answered no factory";
    return nullptr;
  }
  IPluginFactory* factory = module->mFactory.get();

  // The factory must answer for itself; an "ok" with a null object would be
  // dereferenced by the first caller that trusts it.
  void* obj = nullptr;
  tresult r = factory->queryInterface(IPluginFactory::iid.tuid(), &obj);
  if (r == kResultOk && !obj) {
    error = module->mLibrary + ": the factory answered its own interface with a null object";
    return nullptr;
  }
  if (obj) {
    // The query was only a test; the reference it returned is given back.
    static_cast<FUnknown*>(obj)->release();
  }
  obj = nullptr;
  r = factory->queryInterface(IPluginFactory2::iid.tuid(), &obj);
  if (r == kResultOk && !obj) {
    error = module->mLibrary + ": the factory answered IPluginFactory2 with a null object";
    return nullptr;
  }
  // The second interface is optional. Without it the classes are still listed, but hasInfo2 is not
  // set for them.
  if (r == kResultOk) {
    module->mFactory2 = Ptr<IPluginFactory2>::adopt(static_cast<IPluginFactory2*>(obj));
  }

  PFactoryInfo info{};
  // A factory that gives no info is accepted and valid is not set. Info with an unterminated text
  // fails the whole load.
  if (factory->getFactoryInfo(&info) == kResultOk) {
    ModuleFactoryInfo& out = module->mInfo;
    if (!readText(info.vendor, sizeof info.vendor, out.vendor) || !readText(info.url, sizeof info.url, out.url) ||
        !readText(info.email, sizeof info.email, out.email)) {
      error = module->mLibrary + ": the factory's vendor, url or e-mail has no terminator";
      return nullptr;
    }
    out.flags = info.flags;
    out.valid = true;
  }

  const int32_t count = factory->countClasses();
  // The count comes from the plug-in, so it is bounded before it drives the loop.
  if (count < 0 || count > kMaxClasses) {
    error = module->mLibrary + ": the factory reports " + std::to_string(count) + " classes";
    return nullptr;
  }
  for (int32_t i = 0; i < count; ++i) {
    PClassInfo ci{};
    if (factory->getClassInfo(i, &ci) != kResultOk) {
      // A class that cannot be described is skipped, so positions in mClasses can differ from the
      // factory's own indexes.
      continue;
    }
    ModuleClass c;
    c.cid = Uid::fromBytes(ci.cid);
    c.cardinality = ci.cardinality;
    if (!readText(ci.category, sizeof ci.category, c.category) || !readText(ci.name, sizeof ci.name, c.name)) {
      error = module->mLibrary + ": class " + std::to_string(i) + " has a category or name without terminator";
      return nullptr;
    }
    PClassInfo2 ci2{};
    if (module->mFactory2 && module->mFactory2->getClassInfo2(i, &ci2) == kResultOk) {
      // Read only to check their terminators; the class keeps the category and name from the first
      // description.
      std::string category2;
      std::string name2;
      if (!readText(ci2.category, sizeof ci2.category, category2) || !readText(ci2.name, sizeof ci2.name, name2) ||
          !readText(ci2.subCategories, sizeof ci2.subCategories, c.subCategories) ||
          !readText(ci2.vendor, sizeof ci2.vendor, c.vendor) || !readText(ci2.version, sizeof ci2.version, c.version) ||
          !readText(ci2.sdkVersion, sizeof ci2.sdkVersion, c.sdkVersion)) {
        error = module->mLibrary + ": class " + std::to_string(i) + " has a text without terminator";
        return nullptr;
      }
      c.hasInfo2 = true;
      c.classFlags = ci2.classFlags;
    }
    module->mClasses.push_back(std::move(c));
  }
  return module;
}

Module::~Module() {
  // The factory goes before the module's exit, the exit before the unload.
  mFactory2.reset();
  mFactory.reset();
  if (mHandle) {
    if (mEntered) {
      if (auto exitProc = reinterpret_cast<ModuleExitProc>(symbol("ModuleExit"))) {
        exitProc();
      }
    }
    dlclose(mHandle);
  }
}

void* Module::symbol(const char* name) const {
  return mHandle ? dlsym(mHandle, name) : nullptr;
}

// Returns the object as a bare pointer without releasing it, so the caller takes over the
// reference and must cast it to the interface that iid names. Null comes with error set, also when
// the factory answers kResultOk without an object.
void* Module::createRaw(const Uid& cid, const Uid& iid, std::string& error) const {
  void* obj = nullptr;
  const tresult r = mFactory ? mFactory->createInstance(cid.tuid(), iid.tuid(), &obj) : kNotInitialized;
  if (r != kResultOk) {
    error = mLibrary + ": createInstance of class " + uidText(cid) + " answered " + std::to_string(r);
    return nullptr;
  }
  if (!obj) {
    error = mLibrary + ": createInstance of class " + uidText(cid) + " answered a null object";
  }
  return obj;
}

// The user's folder comes first, then the local and the system one. An empty home drops the first,
// so the list always has at least two entries.
std::vector<std::string> defaultModuleFolders(const std::string& home) {
  std::vector<std::string> folders;
  if (!home.empty()) {
    folders.push_back(withoutTrailingSlashes(home) + "/.vst3");
  }
  folders.push_back("/usr/local/lib/vst3");
  folders.push_back("/usr/lib/vst3");
  return folders;
}

std::vector<std::string> defaultModuleFolders() {
  return defaultModuleFolders(platform::os::currentFolderInputs().home);
}

std::string defaultModuleFolder() {
  // This is the user's folder, or /usr/local/lib/vst3 when no home is known. front() is valid
  // because the list is never empty.
  return defaultModuleFolders().front();
}

} // namespace platform::vst3
