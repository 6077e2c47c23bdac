#include <platform/os/KnownFolders.h>

#include <platform/os/Path.h>
#include <platform/os/UserDirs.h>

namespace platform::os {

namespace {

// An XDG variable counts only when absolute; else the home-relative default.
std::string baseFolder(const std::string& variable, const std::string& home, std::string_view fallback)
{
    if (path::isAbsolute(variable))
        return std::string(path::excludeTrailingSeparator(variable));
    if (!path::isAbsolute(home))
        return {};
    return path::join(path::excludeTrailingSeparator(home), fallback);
}

} // namespace

std::string resolveKnownFolder(KnownFolder folder, const FolderInputs& inputs)
{
    switch (folder) {
    case KnownFolder::LocalAppData:
        return baseFolder(inputs.xdgDataHome, inputs.home, ".local/share");
    case KnownFolder::AppData:
        return baseFolder(inputs.xdgConfigHome, inputs.home, ".config");
    case KnownFolder::CommonAppData:
        return "/etc/xdg";
    case KnownFolder::Music: {
        const std::string home = path::isAbsolute(inputs.home)
            ? std::string(path::excludeTrailingSeparator(inputs.home)) : std::string();
        if (auto dir = parseUserDir(inputs.userDirsText, "XDG_MUSIC_DIR", home)) {
            // XDG: a folder set to the home itself means "disabled"; use the default.
            if (*dir != home)
                return *dir;
        }
        return home.empty() ? std::string() : path::join(home, "Music");
    }
    }
    return {};
}

} // namespace platform::os
