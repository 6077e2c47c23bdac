#pragma once
// The program's folders on the XDG layout. Local application data is
// $XDG_DATA_HOME (~/.local/share) + "/Quarrin/Lanternmix/", the user data
// folder the user's music folder + "/Quarrin/Lanternmix/". Both end in "/"
// and are created (with their parents) on every call; a folder that cannot be
// created is returned all the same. GUI thread; needs a QCoreApplication.
#include <string>

namespace lanternmix {

/// Tells the engine the folder of the running program file (GetProgramFolder).
void SetProgramFolderFromApplication();
std::string GetAppDataFolder();
std::string GetUserDataFolder();
/// The local application-data folder + the program file's name + ".ini".
std::string GetSettingsFileName();
/// "Last state.inisf" in the user data folder.
std::string GetLastStateFileName();

}  // namespace lanternmix
