#include <platform/os/KnownFolders.h>

#include <fstream>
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
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::string text;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxUserDirsSize)
            return {};
    }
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
