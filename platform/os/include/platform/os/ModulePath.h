#pragma once

#include <string>
#include <string_view>

namespace platform::os {

/// The absolute path of the loaded module (shared object or the program) that
/// holds the given code or data address, or "" when no module holds it. A
/// module passes the address of one of its own functions to learn where it was
/// loaded from (the plug-in's GetModuleFileName). Any thread; allocates.
std::string modulePath(const void* addressInModule);

/// The folder of a path up to and including its last "/", or "" when it has none.
std::string moduleFolder(std::string_view modulePath);

} // namespace platform::os
