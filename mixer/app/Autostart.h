#pragma once
// Start with the session: an XDG autostart entry
// $XDG_CONFIG_HOME/autostart/lanternmix.desktop (~/.config when unset) whose
// Exec line is the quoted program path and " -startminimized". GUI thread.
#include <string>

namespace lanternmix {

std::string AutostartFileName();
/// The Exec value: "\"" + ProgramPath + "\" -startminimized".
std::string AutostartCommand(const std::string& ProgramPath);
/// Writes (On) or removes (not On) the entry; false when the file cannot be written or removed.
bool SetAutostart(bool On, const std::string& ProgramPath);
bool IsAutostartEnabled();

}  // namespace lanternmix
