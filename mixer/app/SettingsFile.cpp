/*
 * Moves two groups of settings between plain structs and the settings file, and copies the
 * engine's share into its global variables. Loading only fills the struct; the engine sees nothing
 * until ApplySettingsToEngine is called. Limits are enforced on loading, while saving writes the
 * numbers as they are held.
 */
#include "SettingsFile.h"

#include "AudioDevices.h"
#include "IniFile.h"

#include <algorithm>

namespace lanternmix {

// Same order as TStateSettings::Hide, because loading and saving pair the two by index. Changing a
// text orphans the value users have already stored under it.
const char* const kHideKeys[6] = {"Hide input Direct Sound devices",  "Hide input WASAPI devices",
                                  "Hide input ASIO devices",          "Hide output Direct Sound devices",
                                  "Hide output WASAPI devices",       "Hide output ASIO devices"};

void LoadSettings(const TIniFile& File, TSettingsValues& V) {
    V.ASIOMultiThreaded = File.ReadBool("ASIO", "Multi-threaded ASIO mixer", V.ASIOMultiThreaded);
    V.ShowASIOMonoChannels = File.ReadBool("ASIO", "Automatically expand ASIO channel pairs", V.ShowASIOMonoChannels);
    V.VSTDSPFolder = File.ReadString("Global", "VST DSP folder 64 bit", V.VSTDSPFolder);
    // A stored 0 becomes 1 and 9000 becomes 5000.
    V.WASAPIBufferSize = std::clamp(File.ReadInteger("WASAPI", "Buffer size", V.WASAPIBufferSize), kMinWASAPIBufferSize,
                                    kMaxWASAPIBufferSize);
    V.WASAPIEvent = File.ReadBool("WASAPI", "Event", V.WASAPIEvent);
    V.WASAPIExclusive = File.ReadBool("WASAPI", "Exclusive", V.WASAPIExclusive);
    const int Index = File.ReadInteger("Settings", "Default sample rate", V.DefaultSampleRateIndex);
    // With seven rates, index 6 is kept and 7 becomes -1. A saved -1 also reads back as -1, so
    // "none chosen" survives a restart.
    V.DefaultSampleRateIndex = Index >= 0 && Index < int(kSettingsSampleRates.size()) ? Index : -1;
}

void SaveSettings(TIniFile& File, const TSettingsValues& V) {
    File.WriteBool("ASIO", "Multi-threaded ASIO mixer", V.ASIOMultiThreaded);
    File.WriteBool("ASIO", "Automatically expand ASIO channel pairs", V.ShowASIOMonoChannels);
    std::string Folder = V.VSTDSPFolder;
    // Adds the slash to a copy; V keeps its own spelling until the settings are loaded again.
    if (Folder.empty() || Folder.back() != '/') Folder += '/';
    File.WriteString("Global", "VST DSP folder 64 bit", Folder);
    File.WriteInteger("WASAPI", "Buffer size", V.WASAPIBufferSize);
    File.WriteBool("WASAPI", "Event", V.WASAPIEvent);
    File.WriteBool("WASAPI", "Exclusive", V.WASAPIExclusive);
    File.WriteInteger("Settings", "Default sample rate", V.DefaultSampleRateIndex);
}

void ApplySettingsToEngine(const TSettingsValues& V) {
    // Repeats the range check because V may come from elsewhere than LoadSettings; -1 would index
    // far outside the array.
    if (V.DefaultSampleRateIndex >= 0 && V.DefaultSampleRateIndex < int(kSettingsSampleRates.size()))
        DefaultSampleRate = kSettingsSampleRates[static_cast<std::size_t>(V.DefaultSampleRateIndex)];
    // The mono-channel choice and the VST folder are not passed on here; code that needs them must
    // take them from V.
    WASAPIEvent = V.WASAPIEvent;
    WASAPIExclusive = V.WASAPIExclusive;
    ASIOMultiThreaded = V.ASIOMultiThreaded;
    WASAPIBufferSize = V.WASAPIBufferSize;
}

void LoadStateSettings(const TIniFile& File, TStateSettings& S) {
    for (std::size_t i = 0; i < S.Hide.size(); ++i) S.Hide[i] = File.ReadBool("Global", kHideKeys[i], S.Hide[i]);
    S.ShowPeakInputDevice = File.ReadBool("Global", "Show peak input device", S.ShowPeakInputDevice);
    S.ShowPeakOutputDevice = File.ReadBool("Global", "Show peak output device", S.ShowPeakOutputDevice);
}

void SaveStateSettings(TIniFile& File, const TStateSettings& S, const std::array<bool, 6>& Known) {
    for (std::size_t i = 0; i < S.Hide.size(); ++i)
        if (Known[i]) File.WriteBool("Global", kHideKeys[i], S.Hide[i]);
    File.WriteBool("Global", "Show peak input device", S.ShowPeakInputDevice);
    File.WriteBool("Global", "Show peak output device", S.ShowPeakOutputDevice);
}

}  // namespace lanternmix
