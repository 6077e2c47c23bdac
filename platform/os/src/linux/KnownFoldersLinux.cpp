#include <platform/os/KnownFolders.h>

#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

namespace platform::os {

namespace {

std::string variable(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

std::string homeFromPasswordDatabase()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || found->pw_dir == nullptr)
        return {};
    return found->pw_dir;
}

// The file is small; anything past this is not a user-dirs file.
constexpr std::size_t kMaxUserDirsSize = 64 * 1024;

std::string readSmallFile(const std::string& path)
{
    // Plain reads, not a std::ifstream: the first stream of a process builds
    // the C++ locale, which a module's start-up (looking up its settings
    // folders) then paid for a file that is usually absent.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > kMaxUserDirsSize) {
            text.clear();
            break;
        }
    }
    close(fd);
    return text;
}

} // namespace

FolderInputs currentFolderInputs()
{
    FolderInputs inputs;
    inputs.home = variable("HOME");
    if (inputs.home.empty() || inputs.home[0] != '/')
        inputs.home = homeFromPasswordDatabase();
    inputs.xdgDataHome = variable("XDG_DATA_HOME");
    inputs.xdgConfigHome = variable("XDG_CONFIG_HOME");
    // The user-dirs file lives in the config folder resolved as for AppData.
    const std::string config = resolveKnownFolder(KnownFolder::AppData, inputs);
    if (!config.empty())
        inputs.userDirsText = readSmallFile(config + "/user-dirs.dirs");
    return inputs;
}

std::string knownFolderPath(KnownFolder folder)
{
    return resolveKnownFolder(folder, currentFolderInputs());
}

} // namespace platform::os
