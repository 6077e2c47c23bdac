#pragma once

#include <string>

namespace platform::os {

/// The special folders of Windows, mapped to the XDG base and user folders.
enum class KnownFolder {
    LocalAppData,   ///< $XDG_DATA_HOME, else ~/.local/share
    AppData,        ///< $XDG_CONFIG_HOME, else ~/.config
    CommonAppData,  ///< /etc/xdg (shared by all users; read-only for them)
    Music           ///< XDG_MUSIC_DIR of ~/.config/user-dirs.dirs (or $XDG_CONFIG_HOME/...), else ~/Music
};

/// What the mapping reads from the environment, gathered in one place so the
/// mapping itself is a pure function.
struct FolderInputs {
    std::string home;           ///< $HOME, else the password database's home; "" when unknown
    std::string xdgDataHome;    ///< $XDG_DATA_HOME as set ("" when unset)
    std::string xdgConfigHome;  ///< $XDG_CONFIG_HOME as set ("" when unset)
    std::string userDirsText;   ///< contents of user-dirs.dirs ("" when absent)
};

/// Maps a folder from the inputs. The result is absolute and has no trailing "/"
/// (except "/" itself never occurs: an unknown home gives ""). A relative XDG
/// variable is ignored, as the XDG rules say, so a folder is never made relative
/// to the working directory or the file-system root. Pure; allocates.
std::string resolveKnownFolder(KnownFolder folder, const FolderInputs& inputs);

/// The inputs of the calling process: the environment and the user-dirs file.
/// Any thread (reads the environment, which no thread may change meanwhile);
/// reads a small file; allocates.
FolderInputs currentFolderInputs();

/// resolveKnownFolder() of the current inputs; "" when the home is unknown.
/// The folder may not exist; creating it is the caller's choice.
std::string knownFolderPath(KnownFolder folder);

} // namespace platform::os
