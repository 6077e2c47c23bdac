// A loadable module for the module-path tests: reports where it was loaded from,
// as a plug-in does.
#include <platform/os/ModulePath.h>

#include <cstring>

extern "C" __attribute__((visibility("default"))) int lmxFixtureModulePath(char* buffer, int size)
{
    const std::string path = platform::os::thisModulePath();
    if (size <= 0 || path.size() >= static_cast<std::size_t>(size))
        return -1;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<int>(path.size());
}
