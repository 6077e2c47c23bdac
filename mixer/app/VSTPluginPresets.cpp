/*
 * Maps an effect name to a preset folder and keeps parameter values and editor window positions in
 * INI files, one section per effect. A caller takes the folder from VSTPresetFolder and the names
 * to offer from ListVSTPresets, then hands a file path to the load and save functions. Both save
 * functions read the file before writing, so the keys they do not write survive. Nothing is cached
 * between calls.
 */
#include "VSTPluginPresets.h"

#include "IniFile.h"
#include "PresetFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace lanternmix {

namespace {

std::string ParamKey(int i) { return "Parameter " + std::to_string(i); }

}  // namespace

std::string VSTPresetFolder(const std::string& AppData, const std::string& EffectName) {
    // The effect name comes from the plug-in: it must not lead out of the preset folder.
    std::string Safe = EffectName;
    for (char& C : Safe)
        if (C == '/' || C == '\0') C = '_';
    // An empty name would mean the parent folder itself and ".." would climb out of it: "" becomes
    // "_" and ".." becomes "_..".
    if (Safe.empty() || Safe == "." || Safe == "..") Safe = "_" + Safe;
    return AppData + "VST DSP presets/" + Safe + "/";
}

std::vector<std::string> ListVSTPresets(const std::string& Folder) {
    // "Default" holds index 0 even when the folder is empty or cannot be created, so the files
    // start at index 1.
    std::vector<std::string> Names{"Default"};
    std::error_code Ec;
    std::filesystem::create_directories(Folder, Ec);
    for (const std::string& F : ListPresetFiles(Folder)) {
        const std::string Name = std::filesystem::path(F).filename().string();
        // Cuts the four characters of ".ini": "Warm.ini" is listed as "Warm". This relies on
        // ListPresetFiles returning only names with that ending.
        Names.push_back(Name.substr(0, Name.size() - 4));
    }
    return Names;
}

bool SaveVSTPreset(const std::string& File, const std::string& EffectName, const std::vector<float>& Params) {
    std::error_code Ec;
    std::filesystem::create_directories(std::filesystem::path(File).parent_path(), Ec);
    TIniFile Ini;
    Ini.LoadFromFile(File);
    for (std::size_t i = 0; i < Params.size(); ++i) Ini.WriteFloat(EffectName, ParamKey(static_cast<int>(i)), Params[i]);
    return Ini.SaveToFile(File);
}

bool LoadVSTPreset(const std::string& File, const std::string& EffectName, int Count, std::vector<float>& Params) {
    // Cleared before the file check, so a failed load leaves no values of an earlier preset.
    Params.clear();
    std::error_code Ec;
    if (!std::filesystem::is_regular_file(File, Ec)) return false;
    TIniFile Ini;
    Ini.LoadFromFile(File);
    ReadVSTPreset(Ini, EffectName, Count, Params);
    return true;
}

void ReadVSTPreset(const TIniFile& Ini, const std::string& EffectName, int Count, std::vector<float>& Params) {
    // Bounds the allocation: a count of -3 gives no values and 20000 gives 10000.
    Count = std::clamp(Count, 0, kMaxVSTPresetParams);
    Params.resize(static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i)
        Params[i] = static_cast<float>(std::clamp(Ini.ReadFloat(EffectName, ParamKey(i), 0.0), 0.0, 1.0));
}

void LoadVSTWindowSettings(const std::string& File, const std::string& EffectName, TVSTWindowSettings& S) {
    TIniFile Ini;
    Ini.LoadFromFile(File);
    S.Top = Ini.ReadInteger(EffectName, "Top", S.Top);
    S.Left = Ini.ReadInteger(EffectName, "Left", S.Left);
    S.PresetIndex = Ini.ReadInteger(EffectName, "Preset Index", S.PresetIndex);
}

bool SaveVSTWindowSettings(const std::string& File, const std::string& EffectName, const TVSTWindowSettings& S) {
    TIniFile Ini;
    Ini.LoadFromFile(File);
    Ini.WriteInteger(EffectName, "Top", S.Top);
    Ini.WriteInteger(EffectName, "Left", S.Left);
    Ini.WriteInteger(EffectName, "Preset Index", S.PresetIndex);
    return Ini.SaveToFile(File);
}

}  // namespace lanternmix
