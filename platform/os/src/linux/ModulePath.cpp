#include <platform/os/ModulePath.h>

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform::os {

namespace {

std::string canonical(const char* path)
{
    char resolved[PATH_MAX];
    if (realpath(path, resolved) != nullptr)
        return resolved;
    return path;
}

std::string programPath()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

} // namespace

std::string modulePath(const void* addressInModule)
{
    if (addressInModule == nullptr)
        return {};
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(addressInModule, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0)
        return {};
    // The program itself has an empty name in the link map, and dladdr reports
    // it as argv[0], which may be relative or a bare name.
    if (map != nullptr && (map->l_name == nullptr || map->l_name[0] == '\0'))
        return programPath();
    if (info.dli_fname == nullptr || info.dli_fname[0] == '\0')
        return {};
    return canonical(info.dli_fname);
}

} // namespace platform::os
