#pragma once
// A plug-in editor window's files: its position and chosen preset in
// "VST DSP settings.ini" (one section per effect name: "Top", "Left",
// "Preset Index"), and the plug-in's presets, one INI file per preset in
// "VST DSP presets/<effect>/" with one section named by the effect and the
// keys "Parameter 0", "Parameter 1", ... No Qt; GUI thread.
#include <string>
#include <vector>

namespace lanternmix {

class TIniFile;

/// The most parameters a preset file is read for.
constexpr int kMaxVSTPresetParams = 10000;

/// The preset folder of an effect: AppData + "VST DSP presets/" + the effect
/// name made safe as one folder name (no "/", not "." or ".."), ending in "/".
std::string VSTPresetFolder(const std::string& AppData, const std::string& EffectName);
/// "Default" followed by the names (without ".ini") of the folder's "*.ini" files.
std::vector<std::string> ListVSTPresets(const std::string& Folder);
/// Writes every value as "Parameter i" into the effect's section of `File`,
/// keeping keys of higher indices from an earlier save. Creates the folder.
bool SaveVSTPreset(const std::string& File, const std::string& EffectName, const std::vector<float>& Params);
/// The values of parameters 0..Count-1 from `File` (a missing or unparsable
/// key gives 0; values are limited to 0..1, the range of a VST parameter).
/// False, and no values, when the file does not exist.
bool LoadVSTPreset(const std::string& File, const std::string& EffectName, int Count, std::vector<float>& Params);

/// The same from a store already read.
void ReadVSTPreset(const TIniFile& Ini, const std::string& EffectName, int Count, std::vector<float>& Params);

struct TVSTWindowSettings {
    int Top = 0;
    int Left = 0;
    int PresetIndex = 0;
};
/// Reads the effect's section with `Settings` as defaults.
void LoadVSTWindowSettings(const std::string& File, const std::string& EffectName, TVSTWindowSettings& Settings);
bool SaveVSTWindowSettings(const std::string& File, const std::string& EffectName, const TVSTWindowSettings& Settings);

}  // namespace lanternmix
