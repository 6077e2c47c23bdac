#pragma once
// Text and file helpers of the mixer's windows. No state; any thread.
#include <cstdint>
#include <string>

namespace lanternmix {

/// Replaces each of * < > " \ / : | ? with "_".
std::string SafeFileName(const std::string& Name);
/// The file name without folder; cut before its last "." when that comes after any "/" or ":".
std::string ExtractFileNameWithoutExt(const std::string& Path);
/// One-based position of the last `C` in `Text`, 0 when absent.
int LastCharPos(char C, const std::string& Text);
/// "1023 Byte", "1.50 KB", "1024.00 KB" ... with `DecimalSeparator`.
std::string FormatByteSize(std::int64_t Bytes, char DecimalSeparator = '.');
/// "h:mm:ss"; 4294967295 (unknown length) reads as 0.
std::string FormatMilliseconds(std::int64_t Milliseconds);
/// The decibel text of a volume slider value (0..1500, 1000 = unity):
/// "-inf", "-6.0", "0.0", "+3.5", with `DecimalSeparator`.
std::string VolumeSliderText(int Value, char DecimalSeparator = '.');
/// The search address for `Text` ("&" as "%26", then blanks as "+").
std::string WebSearchAddress(const std::string& Text);
/// Opens the user's browser on WebSearchAddress(Text). GUI thread.
void WebSearch(const std::string& Text);

}  // namespace lanternmix
