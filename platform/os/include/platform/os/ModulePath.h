#pragma once

#include <string>
#include <string_view>

namespace platform::os {

/// The absolute path of the loaded module (shared object or the program) that
/// holds the given code or data address, or "" when no module holds it. A
/// module passes the address of one of its own functions to learn where it was
/// loaded from (the plug-in's GetModuleFileName). Any thread; allocates.
std::string modulePath(const void* addressInModule);

/// The path of the module whose code calls it (a plug-in learns where it was
/// loaded from). `static`: every translation unit has its own copy, so the
/// address looked up always lies in the caller's module, whatever the linker
/// merges or interposes. Any thread; allocates.
static inline std::string thisModulePath()
{
    return modulePath(reinterpret_cast<const void*>(&thisModulePath));
}

/// The folder of a path up to and including its last "/", or "" when it has none.
std::string moduleFolder(std::string_view modulePath);

} // namespace platform::os
