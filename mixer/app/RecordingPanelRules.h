#pragma once
// The recording panel's formats, their limits and its status texts. No Qt.
#include "AudioDevices.h"

#include <array>
#include <cstdint>
#include <string>

namespace lanternmix {

struct TRecordingFormat {
    const char* Caption;  ///< the radio button's text
    TEncodingPresetType Type;
    const char* Extension;
    int FilterIndex;  ///< 1-based, in kRecordingSaveFilter
};
/// The formats in the radio buttons' order (top to bottom).
extern const std::array<TRecordingFormat, 6> kRecordingFormats;
extern const char* const kRecordingSaveFilter;
extern const std::array<int, 7> kRecordingSampleRates;
extern const std::array<int, 9> kRecordingChannels;  ///< the channel choices: 1, 2, 4, 5, 6, 8, -1, -2, -3
extern const std::array<int, 4> kRecordingBitRates;

/// The refusal message for recording `R` in its EncodingPresetType, or "" when
/// the format takes these settings. `IsASIORoot` decides "Active pairs".
std::string CheckRecordingLimits(const TAudioDeviceRecording& R, bool IsASIORoot);
/// The bit depth a take in `Format` gets when `Depth` is chosen: `Depth` when
/// the format writes it, else the nearest one it writes (FLAC: 24 bit for 32
/// bit and 32 bit float).
TAudioBitDepth BitDepthForFormat(TEncodingPresetType Format, TAudioBitDepth Depth);
/// `FileName` with its extension (after the last "." of the file name part) replaced by `Extension`.
std::string ChangeFileExtension(const std::string& FileName, const std::string& Extension);
/// "hh:nn:ss" of a duration, the hours wrapping after 24.
std::string FormatElapsedTime(std::int64_t Milliseconds);
/// Bytes per second / 125, rounded half up; 0 for no time.
std::int64_t AverageBitRateKbps(std::int64_t Bytes, std::int64_t Milliseconds);
/// Elapsed · free / size in milliseconds; -1 when it does not fit (shown as ">24:00:00").
std::int64_t EstimatedRemainingMs(std::int64_t ElapsedMs, std::uint64_t FreeBytes, std::int64_t Bytes);

/// What the status rows show of a running recording. An encoder that holds its
/// first frames back leaves the file empty at first (an MP3 take for about a
/// second): its size, remaining time and bit rate are not known then, and the
/// rows stay blank rather than showing one byte and a remaining time of years.
struct TRecordingStatus {
    bool RateKnown = false;  ///< false: the size, remaining and bit-rate rows show nothing
    std::int64_t Bytes = 0;
    std::int64_t RemainingMs = -1;  ///< as EstimatedRemainingMs
    std::int64_t BitRateKbps = 0;
};
/// The status after `ElapsedMs` of recording with `FileBytes` written (0 for a
/// missing file) and `FreeBytes` free on its drive. The rate is known once the
/// file holds data and time has passed.
TRecordingStatus RecordingStatus(std::int64_t ElapsedMs, std::uint64_t FileBytes, std::uint64_t FreeBytes);

}  // namespace lanternmix
