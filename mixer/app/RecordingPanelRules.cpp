/*
 * Holds the recording choices as tables and decides, by pure functions, whether settings suit a
 * format, how a file name follows the format and what the status rows show. RecordingStatus is the
 * guarded entry to the two estimates: it filters out input they could not use sensibly, then calls
 * both.
 */
#include "RecordingPanelRules.h"

#include <cstdio>
#include <limits>

namespace lanternmix {

// FilterIndex follows the order of kRecordingSaveFilter, not the row: Opus is the second row but
// the sixth filter. Reordering either table means checking these numbers.
const std::array<TRecordingFormat, 6> kRecordingFormats = {{
    {"WAV PCM", eptWAV, ".wav", 1},
    {"Opus", eptOpusEnc, ".opus", 6},
    {"FLAC", eptFLAC, ".flac", 2},
    {"MP3", eptLAME, ".mp3", 3},
    {"Ogg Vorbis", eptOGGVorbis, ".ogg", 5},
    {"MP4", eptAAC, ".mp4", 4},
}};
const char* const kRecordingSaveFilter =
    "WAV files (*.wav)|*.wav|FLAC files (*.flac)|*.flac|MP3 files (*.mp3)|*.mp3|MP4 files (*.mp4)|*.mp4|"
    "Ogg Vorbis (*.ogg)|*.ogg|Opus (*.opus)|*.opus";
const std::array<int, 7> kRecordingSampleRates = {44100, 48000, 88200, 96000, 192000, 352800, 384000};
const std::array<int, 9> kRecordingChannels = {1, 2, 4, 5, 6, 8, -1, -2, -3};
const std::array<int, 4> kRecordingBitRates = {128, 192, 256, 320};

// The format's own limit is tested first, so its message wins over the one about channel pairs.
// The negative channel codes pass the MP3 test for more than 2 channels.
std::string CheckRecordingLimits(const TAudioDeviceRecording& R, bool IsASIORoot) {
    switch (R.EncodingPresetType) {
    case eptOpusEnc:
        if (R.SampleRate != 48000) return "Recording to Opus format requires sample rate of 48000 Hz.";
        break;
    case eptFLAC:
        if (R.BitDepth != abd16bit && R.BitDepth != abd24bit)
            return "Recording to FLAC format supports maximal bit depth of 24 bit.";
        break;
    case eptLAME:
        if (R.SampleRate > 48000) return "Recording to MP3 format supports maximal sample rate of 48000 Hz.";
        if (R.Channels > 2) return "Recording to MP3 format supports maximal channel count of 2.";
        break;
    case eptAAC:
        if (R.SampleRate > 96000) return "Recording to MP4 format supports maximal sample rate of 96000 Hz.";
        break;
    default: break;
    }
    if (R.Channels == -2 && !IsASIORoot) return "Recording active channel pairs is only available with ASIO root devices.";
    return {};
}

TAudioBitDepth BitDepthForFormat(TEncodingPresetType Format, TAudioBitDepth Depth) {
    // Brings 32 bit choices down to a depth that CheckRecordingLimits accepts for FLAC.
    if (Format == eptFLAC && (Depth == abd32bit || Depth == abd32bitfloat)) return abd24bit;
    return Depth;
}

std::string ChangeFileExtension(const std::string& FileName, const std::string& Extension) {
    const std::size_t Slash = FileName.find_last_of('/');
    const std::size_t Dot = FileName.rfind('.');
    // A dot before the last slash belongs to a folder: "/a.b/take" with ".mp3" becomes
    // "/a.b/take.mp3", not "/a.mp3".
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return FileName + Extension;
    return FileName.substr(0, Dot) + Extension;
}

std::string FormatElapsedTime(std::int64_t Ms) {
    if (Ms < 0) Ms = 0;
    const std::int64_t S = Ms / 1000;
    char B[32];
    // 90061000 ms is 25 h 1 min 1 s and gives "01:01:01".
    std::snprintf(B, sizeof B, "%02d:%02d:%02d", int(S / 3600 % 24), int(S / 60 % 60), int(S % 60));
    return B;
}

std::int64_t AverageBitRateKbps(std::int64_t Bytes, std::int64_t Ms) {
    if (Ms <= 0) return 0;
    // 125 bytes per second make 1 kbit/s: 40000 bytes in 1000 ms give 320.
    return static_cast<std::int64_t>(double(Bytes) / (double(Ms) / 1000.0) / 125.0 + 0.5);
}

std::int64_t EstimatedRemainingMs(std::int64_t ElapsedMs, std::uint64_t FreeBytes, std::int64_t Bytes) {
    if (Bytes <= 0) Bytes = 1;
    const double R = double(ElapsedMs) * double(FreeBytes) / double(Bytes);
    // The negated comparison also catches NaN. Stopping at half the integer range keeps the cast
    // below well clear of overflow.
    if (!(R >= 0) || R > double(std::numeric_limits<std::int64_t>::max() / 2)) return -1;
    return static_cast<std::int64_t>(R);
}

TRecordingStatus RecordingStatus(std::int64_t ElapsedMs, std::uint64_t FileBytes, std::uint64_t FreeBytes) {
    TRecordingStatus S;
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A size above the signed maximum would turn negative in the cast below, so it too returns the
    // defaults, with RateKnown false.
    if (ElapsedMs <= 0 || FileBytes == 0 || FileBytes > kLargest) return S;
    S.RateKnown = true;
    S.Bytes = static_cast<std::int64_t>(FileBytes);
    S.RemainingMs = EstimatedRemainingMs(ElapsedMs, FreeBytes, S.Bytes);
    S.BitRateKbps = AverageBitRateKbps(S.Bytes, ElapsedMs);
    return S;
}

}  // namespace lanternmix
