#include "platform/vst2/host/Module.h"

#include <dlfcn.h>

namespace platform::vst2::host {

std::unique_ptr<Module> Module::load(const std::string& path, std::string& error,
                                     bool keepLoaded) {
  // RTLD_LOCAL: two plug-ins built on the same framework must not bind to
  // each other's symbols. RTLD_NOW: a module with a missing symbol fails
  // here with a message instead of crashing in the middle of a call.
  const int flags = RTLD_NOW | RTLD_LOCAL | (keepLoaded ? RTLD_NODELETE : 0);
  void* handle = dlopen(path.c_str(), flags);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : (path + ": cannot be loaded");
    return nullptr;
  }
  const char* name = "VSTPluginMain";
  void* symbol = dlsym(handle, name);
  if (!symbol) {
    name = "main";
    symbol = dlsym(handle, name);
  }
  if (!symbol) {
    error = path + ": exports neither VSTPluginMain nor main";
    dlclose(handle);
    return nullptr;
  }
  auto entry = reinterpret_cast<VstPluginMainProc>(symbol);
  return std::unique_ptr<Module>(new Module(handle, entry, name, path));
}

bool Module::keepMapped(const std::string& path, std::string& error) {
  // RTLD_NODELETE holds it past every dlclose; the handle is not needed.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : (path + ": cannot be loaded");
    return false;
  }
  dlclose(handle);
  return true;
}

Module::Module(void* handle, VstPluginMainProc entry, const char* entryName, std::string path)
    : mHandle(handle), mEntry(entry), mEntryName(entryName), mPath(std::move(path)) {}

Module::~Module() { dlclose(mHandle); }

}  // namespace platform::vst2::host
