#pragma once
// Test signals and measurements on interleaved float samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lmx::peer {

/// `frames` frames of `channels` interleaved channels, every channel the same
/// sine of `freq` Hz and peak `amplitude`, starting at phase 0.
std::vector<float> sine(int rate, int channels, std::size_t frames, double freq, double amplitude);
/// Uniform white noise in [-amplitude, amplitude], reproducible from `seed`.
std::vector<float> noise(int channels, std::size_t frames, double amplitude, std::uint32_t seed);

/// Amplitude (peak of the sinusoid) of `freq` Hz in channel `channel` of an
/// interleaved block, by the Goertzel algorithm with a Hann window.
double goertzelLevel(const float* samples, std::size_t frames, int channels, int channel, int rate,
                     double freq);
/// Root mean square of one channel.
double rms(const float* samples, std::size_t frames, int channels, int channel);
/// Largest absolute sample of one channel.
double peak(const float* samples, std::size_t frames, int channels, int channel);

/// Linear amplitude ratio in dB.
double toDb(double ratio);

/// The offset (in frames) at which `needle` (mono) best matches `hay`
/// (channel `channel` of an interleaved block), by least squared difference
/// over offsets 0..maxOffset. Returns -1 when hay is too short.
long findOffset(const float* hay, std::size_t hayFrames, int channels, int channel,
                const float* needle, std::size_t needleFrames, std::size_t maxOffset);

}  // namespace lmx::peer
