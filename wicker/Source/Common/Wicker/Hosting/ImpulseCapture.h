#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Wicker/Audio/Plugin/IPluginSkinModel.h"
#include "Wicker/Hosting/CAudioPluginPropertyValue.h"

namespace Wicker::Audio::PluginHost {

/// The longest capture in seconds, before the plug-in's latency.
inline constexpr double kImpulseCaptureSeconds = 30.0;
/// A block is silent when no sample's magnitude exceeds this.
inline constexpr float kImpulseSilence = 1e-10f;
/// The most samples (channels x frames) a capture buffers: 64 Mi floats,
/// 256 MB. A plug-in with many outputs gets a shorter longest capture
/// rather than a buffer of gigabytes.
inline constexpr std::int64_t kMaxImpulseCaptureSamples = std::int64_t{64} * 1024 * 1024;

/// Records the impulse response of processor and writes it to path as a
/// 32-bit float WAV file at the integer rate. Blocks of maxBlockSize (4096
/// when 0 or less): one second of silence first, then a unit impulse on
/// every input, then silence until one second of silent blocks or the
/// longest capture (30 s plus latency, at least one block, within
/// kMaxImpulseCaptureSamples); the silent end is cut, identical channels
/// become one. Silence from the start writes the file with its headers and
/// no samples (one channel) and answers false. False, with the reason in
/// *error and no file, for a rate of 0 or less (or not a number) or a file
/// that cannot be written. Allocates before the first block; blocking file
/// I/O.
bool CaptureImpulseResponse(Plugin::IAudioProcessor& processor, double sampleRate, std::int32_t maxBlockSize,
                            const std::string& path, std::string* error = nullptr);

/// folder + "/IRCapture<n>.wav" for the first n from number on whose file
/// does not exist yet; number becomes that n.
std::string NextImpulseCaptureFile(const std::string& folder, int& number);

/// The next capture's number: 1 when the library is loaded, one more after
/// each successful capture (files already there are skipped over).
int& ImpulseCaptureCounter();

/// Captures the plug-in held by value on a private copy: the value's state
/// is read into a new value of its type from the objects registry, which is
/// given its preferences (may be null) and config through the value
/// context, and so loads its own instance; the running plug-in is not
/// touched. The file goes to the user's documents folder (created when
/// missing) as "IRCapture<n>.wav"; *writtenFile gets its path. False, with
/// the reason in *error, when the value holds no plug-in, the copy does not
/// load one or the capture fails; the counter then stays, and the
/// header-only file of a silent capture is the next capture's file.
bool CaptureValueAsImpulse(const IAudioPluginPropertyValue& value, const AudioConfig& config,
                           Plugin::IPluginSkinModel* preferences, std::string* writtenFile = nullptr,
                           std::string* error = nullptr);
/// The same with the copy prepared by prepare (its metadata, preferences
/// and set-up) before the state is read into it; the capture runs at the
/// config's rate and block size.
bool CaptureValueAsImpulse(const IAudioPluginPropertyValue& value, const AudioConfig& config,
                           const std::function<void(DataModel::Objects::IDynamicPropertyValue& copy)>& prepare,
                           std::string* writtenFile = nullptr, std::string* error = nullptr);

} // namespace Wicker::Audio::PluginHost
