#pragma once
// The settings file's keys, defaults and limits, and what of it reaches the
// engine. Reading takes the values held at that moment as defaults, so the
// first read of a missing file gives the designed values. No Qt; GUI thread.
#include <array>
#include <string>

namespace lanternmix {

class TIniFile;

/// The default-sample-rate choices, by their index in the list.
constexpr std::array<int, 7> kSettingsSampleRates = {44100, 48000, 88200, 96000, 192000, 352800, 384000};
constexpr int kMinWASAPIBufferSize = 1;
constexpr int kMaxWASAPIBufferSize = 5000;

/// The values the settings window edits.
struct TSettingsValues {
    bool ASIOMultiThreaded = false;
    bool ShowASIOMonoChannels = false;
    std::string VSTDSPFolder;  ///< ends in "/" once saved
    int WASAPIBufferSize = 250;
    bool WASAPIEvent = false;
    bool WASAPIExclusive = false;
    int DefaultSampleRateIndex = 0;  ///< -1: none chosen (an index the list does not hold)
};

/// The state settings kept in the same file ([Global]).
struct TStateSettings {
    /// Input Direct Sound, WASAPI, ASIO, then the same three outputs: true shows the group closed.
    std::array<bool, 6> Hide{};
    bool ShowPeakInputDevice = true;
    bool ShowPeakOutputDevice = true;
};
extern const char* const kHideKeys[6];

/// Reads the seven setting keys with `Values` as defaults; the buffer size is
/// limited to 1..5000, an index outside the rate list becomes -1.
void LoadSettings(const TIniFile& File, TSettingsValues& Values);
/// Writes the seven keys (the folder with a trailing "/").
void SaveSettings(TIniFile& File, const TSettingsValues& Values);
/// Copies the values to the engine's variables; an index outside the list
/// leaves DefaultSampleRate as it is.
void ApplySettingsToEngine(const TSettingsValues& Values);
void LoadStateSettings(const TIniFile& File, TStateSettings& State);
/// Writes "Show peak ..." always and "Hide ..." only for the groups whose
/// closed state is known (`Known[i]`).
void SaveStateSettings(TIniFile& File, const TStateSettings& State, const std::array<bool, 6>& Known);

}  // namespace lanternmix
