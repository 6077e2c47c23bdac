#pragma once
// Equalizer presets: one INI file each with the sections "Equalizer preset"
// (Name), "Bandwith" (Value, octaves) and "Band" (eleven integer gains in dB).
// The enabled flag is not part of a preset. No Qt; GUI thread.
#include "AudioDevices.h"

#include <string>
#include <vector>

namespace lanternmix {

class TIniFile;

struct TEqualizerPreset : TEqualizerSettings {
    std::string Name;
    std::string FileName;
};

/// The "Band" keys in band order: "31 Hz" ... "16 KHz" (also the sliders' labels).
extern const char* const kEqualizerBandNames[TEqualizerSettings::kBandCount];
/// Band gains and bandwidth the panel can show: -15..15 dB, 0.1..9.9 octaves.
constexpr int kEqualizerMaxGain = 15;
constexpr float kEqualizerMinBandwith = 0.1f;
constexpr float kEqualizerMaxBandwith = 9.9f;

/// Reads `File` into `Preset`; missing or unparsable keys keep the preset's
/// current values ("Unnamed" for the name). Values beyond what the panel can
/// show are limited to its ranges. False when the file cannot be read.
bool LoadEqualizerPreset(const std::string& File, TEqualizerPreset& Preset);
/// The same from a store already read (FileName is left as it is).
void ReadEqualizerPreset(const TIniFile& Ini, TEqualizerPreset& Preset);
/// Writes the keys into `File`, keeping other keys in it; stores FileName.
bool SaveEqualizerPreset(const std::string& File, TEqualizerPreset& Preset);
/// Index of the first preset whose bandwidth (as 32-bit floats) and eleven
/// gains equal `Settings`; the enabled flag is not compared. -1 when none.
int FindEqualizerPresetIndexByValues(const std::vector<TEqualizerPreset>& Presets, const TEqualizerSettings& Settings);

/// The bandwidth slider's position (1..99) for a bandwidth: ·10 rounded half to even.
int EqualizerBandwithPosition(float Bandwith);
/// The bandwidth label: position / 10 in the shortest form + " oct." ("2 oct.", "0.5 oct.").
std::string EqualizerBandwithText(int Position);

}  // namespace lanternmix
