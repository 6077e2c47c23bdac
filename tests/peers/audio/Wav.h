#pragma once
// Reading WAV files and raw sample files written by peers (parec, jack_rec,
// ALSA file PCMs), and writing raw files for peers to play or capture.
#include <cstdint>
#include <string>
#include <vector>

namespace lmx::peer {

struct Audio {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  ///< interleaved, full scale 1.0
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};

/// Reads a RIFF/WAVE file with PCM 8/16/24/32-bit or IEEE float 32/64-bit
/// samples (also WAVE_FORMAT_EXTENSIBLE). Returns false, with `error` set, for
/// anything else or a truncated file.
bool readWav(const std::string& path, Audio& out, std::string* error = nullptr);

/// Reads a whole file as raw little-endian float32 samples.
std::vector<float> readRawFloat(const std::string& path);
/// Reads a whole file as raw little-endian int16 samples, scaled to +-1.
std::vector<float> readRawS16(const std::string& path);
/// Writes samples as raw float32 or int16 (rounded, clipped).
bool writeRawFloat(const std::string& path, const std::vector<float>& samples);
bool writeRawS16(const std::string& path, const std::vector<float>& samples);

}  // namespace lmx::peer
