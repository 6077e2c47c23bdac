#include <platform/os/ModulePath.h>

#include <platform/os/Path.h>

namespace platform::os {

std::string moduleFolder(std::string_view modulePath)
{
    return std::string(path::extractFilePath(modulePath));
}

} // namespace platform::os
