#pragma once
// The preset folders' files and the rules for naming a new preset, shared by
// the matrix-mixing and equalizer presets. No Qt; GUI thread.
#include <functional>
#include <string>
#include <vector>

namespace lanternmix {

/// The most presets a combo box may list before "+" refuses another.
constexpr int kMaxPresetSlots = 250;

/// Full paths of the regular files of `Folder` whose names end in ".ini"
/// (letter case ignored), in the order the file system lists them. A missing
/// or unreadable folder gives an empty list.
std::vector<std::string> ListPresetFiles(const std::string& Folder);

/// What "+" decides about a new preset name, in the order of the checks.
enum class TNewPresetCheck { Ok, NoName, NoFreeSlot, Exists };

/// `Name` empty or exactly "Default": NoName; more than kMaxPresetSlots listed:
/// NoFreeSlot; `Name` equal to a listed name without regard to ASCII case, or
/// `InUse(Name)` true: Exists.
TNewPresetCheck CheckNewPresetName(const std::string& Name, const std::vector<std::string>& Listed,
                                   const std::function<bool(const std::string&)>& InUse);

/// Equal without regard to ASCII letter case.
bool SameTextIgnoringCase(const std::string& A, const std::string& B);

}  // namespace lanternmix
