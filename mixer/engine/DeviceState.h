#pragma once
// Device state sections: each stream writes and reads its own section of a
// state file, named by its Device ID. Reading fills the stream object and its
// route and plug-in records only; starting devices and routes is the shell's.
// A section is outside input: counts, channel numbers and enumerations are
// bounded, and a missing or broken value reads as its default. The parameter
// values of a section's plug-ins are at most kMaxStatePluginParams each and,
// together, at most as many as the section has lines. A plug-in's state
// chunk is base64 text of at most kMaxStatePluginChunkBytes bytes; a larger
// chunk is not written, and one that is too large or no base64 is not read
// (its parameters still load).
#include "AudioDevices.h"

namespace lanternmix {

/// Bounds of values read from a section.
constexpr int kMaxStateRoutes = 256;
constexpr int kMaxStatePlugins = 256;
constexpr int kMaxStatePluginParams = 10000;
constexpr std::size_t kMaxStatePluginChunkBytes = std::size_t{16} << 20;
constexpr int kMaxSampleRate = 384000;

/// The [Global] section and its "Version" key of a state file.
inline constexpr const char* kStateGlobalSection = "Global";
inline constexpr int kStateFileVersion = 2;

}  // namespace lanternmix
