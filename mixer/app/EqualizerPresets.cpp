/*
 * Moves equalizer presets between INI files and memory, finds the preset that matches the current
 * settings, and converts the bandwidth for its slider and label. Loading and saving use the same
 * section and key names, with kEqualizerBandNames giving the band keys, so a changed name would no
 * longer find values in existing files.
 */
#include "EqualizerPresets.h"

#include "IniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lanternmix {

const char* const kEqualizerBandNames[TEqualizerSettings::kBandCount] = {
    "31 Hz", "62 Hz", "125 Hz", "250 Hz", "500 Hz", "1 KHz", "2 KHz", "4 KHz", "7 KHz", "11 KHz", "16 KHz"};

bool LoadEqualizerPreset(const std::string& File, TEqualizerPreset& Preset) {
    TIniFile Ini;
    const bool Read = Ini.LoadFromFile(File);
    Preset.FileName = File;
    // Runs even when the file could not be read, so the preset still gets its FileName, a name and
    // values within range.
    ReadEqualizerPreset(Ini, Preset);
    return Read;
}

void ReadEqualizerPreset(const TIniFile& Ini, TEqualizerPreset& Preset) {
    Preset.Name = Ini.ReadString("Equalizer preset", "Name", "Unnamed");
    const double B = Ini.ReadFloat("Bandwith", "Value", Preset.Bandwith);
    // Limited as a double before narrowing, so a huge number in the file cannot overflow the
    // float; 25 becomes 9.9.
    Preset.Bandwith = static_cast<float>(std::clamp(B, double(kEqualizerMinBandwith), double(kEqualizerMaxBandwith)));
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b)
        Preset.Band(b) = std::clamp(Ini.ReadInteger("Band", kEqualizerBandNames[b], Preset.Band(b)), -kEqualizerMaxGain,
                                    kEqualizerMaxGain);
}

bool SaveEqualizerPreset(const std::string& File, TEqualizerPreset& Preset) {
    TIniFile Ini;
    // Loads what the file already holds, so that saving changes only the keys written below.
    Ini.LoadFromFile(File);
    Preset.FileName = File;
    Ini.WriteString("Equalizer preset", "Name", Preset.Name);
    // The 32-bit bandwidth widened to a double: 0.1 is written 0.100000001490116.
    Ini.WriteFloat("Bandwith", "Value", static_cast<double>(Preset.Bandwith));
    for (int b = 0; b < TEqualizerSettings::kBandCount; ++b) Ini.WriteInteger("Band", kEqualizerBandNames[b], Preset.Band(b));
    return Ini.SaveToFile(File);
}

int FindEqualizerPresetIndexByValues(const std::vector<TEqualizerPreset>& Presets, const TEqualizerSettings& Settings) {
    for (std::size_t i = 0; i < Presets.size(); ++i) {
        const TEqualizerPreset& P = Presets[i];
        // An exact float comparison: a bandwidth differing in its last bit is another preset.
        // Among duplicates the lowest index wins.
        if (P.Bandwith != Settings.Bandwith) continue;
        bool Same = true;
        for (int b = 0; b < TEqualizerSettings::kBandCount && Same; ++b) Same = P.Band(b) == Settings.Band(b);
        if (Same) return static_cast<int>(i);
    }
    return -1;
}

int EqualizerBandwithPosition(float Bandwith) {
    // 0.25 octaves gives 2.5 and, in the default rounding mode, position 2; 0 gives 0 and is
    // raised to 1.
    return std::clamp(static_cast<int>(std::nearbyint(double(Bandwith) * 10.0)), 1, 99);
}

std::string EqualizerBandwithText(int Position) {
    char B[32];
    // %g drops trailing zeros: position 15 gives "1.5 oct.", position 20 "2 oct.".
    std::snprintf(B, sizeof B, "%g oct.", Position / 10.0);
    return B;
}

}  // namespace lanternmix
