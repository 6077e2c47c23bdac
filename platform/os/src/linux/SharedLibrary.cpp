#include <platform/os/SharedLibrary.h>

#include <dlfcn.h>
#include <utility>

namespace platform::os {

SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept : mHandle(std::exchange(other.mHandle, nullptr)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept
{
    if (this != &other) {
        close();
        mHandle = std::exchange(other.mHandle, nullptr);
    }
    return *this;
}

SharedLibrary::~SharedLibrary()
{
    close();
}

bool SharedLibrary::open(const std::string& nameOrPath, std::string& error)
{
    close();
    mHandle = dlopen(nameOrPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mHandle) {
        const char* why = dlerror();
        error = why ? why : (nameOrPath + ": cannot be loaded");
        return false;
    }
    return true;
}

void* SharedLibrary::symbol(const char* name) const noexcept
{
    return mHandle ? dlsym(mHandle, name) : nullptr;
}

bool SharedLibrary::close() noexcept
{
    if (mHandle && dlclose(mHandle) != 0)
        return false;
    mHandle = nullptr;
    return true;
}

bool pinLoadedLibrary(const char* soname) noexcept
{
    // RTLD_NOLOAD: no load and no new reference unless it is there already;
    // RTLD_NODELETE sets the flag that holds it, so the handle can go.
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

void* loadedLibrarySymbol(const char* soname, const char* name) noexcept
{
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    void* address = dlsym(handle, name);
    // The library stays loaded by whoever loaded it; only this reference goes.
    dlclose(handle);
    return address;
}

} // namespace platform::os
