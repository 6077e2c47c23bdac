#include "Wicker/Audio/WriteWavFile.h"

#include "Wicker/Audio/DSP/AudioStreamOperations.h"
#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Audio/DSP/CAudioStreams.h"

#include <platform/os/File.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace Wicker::Audio {

namespace {

constexpr std::int64_t kFramesPerChunk = 4096;
constexpr std::uint32_t kTooLarge = 0xFFFFFFFFu;

void PutU16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void PutU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t Fit32(std::uint64_t v) { return v > 0xFFFFFFFFull ? kTooLarge : static_cast<std::uint32_t>(v); }

// The 44-byte header of a float WAV with its final sizes.
void BuildHeader(unsigned char* h, std::uint32_t channels, std::uint32_t rate, std::uint64_t frames) {
  const std::uint64_t dataBytes = 4ull * channels * frames;
  std::memcpy(h, "RIFF", 4);
  PutU32(h + 4, dataBytes > 0xFFFFFFFFull - 36 ? kTooLarge : static_cast<std::uint32_t>(36 + dataBytes));
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutU32(h + 16, 16);
  PutU16(h + 20, 3); // IEEE float
  PutU16(h + 22, channels);
  PutU32(h + 24, rate);
  PutU32(h + 28, Fit32(4ull * rate * channels));
  PutU16(h + 32, channels * 4);
  PutU16(h + 34, 32);
  std::memcpy(h + 36, "data", 4);
  PutU32(h + 40, Fit32(dataBytes));
}

// Writes all bytes to the file in progress.
bool WriteAll(platform::os::ReplacingFile& file, const void* bytes, std::size_t count) {
  std::size_t done = 0;
  return file.file().writeAll(bytes, count, done) == 0;
}

// A window of frames [first, first + count) of one source channel, as a
// borrowed stream: samples beyond the source's length read as zeros.
DSP::CAudioStream SourceWindow(const DSP::IAudioStream& source, std::int64_t first, std::int32_t count) {
  float* p = const_cast<float*>(source.GetConstSamples());
  const std::int32_t stride = source.GetStride();
  if (p == nullptr || stride == 0)
    return DSP::CAudioStream(p, count, 0, stride, false);
  const std::int64_t available = source.GetLength() - first;
  const std::int32_t length = available <= 0 ? 0 : (available < count ? static_cast<std::int32_t>(available) : count);
  return DSP::CAudioStream(length > 0 ? p + first * stride : nullptr, length, 0, stride, false);
}

} // namespace

bool WriteWavFile(const char* path, DSP::IAudioData& data) {
  if (path == nullptr || *path == '\0')
    return false;
  Containers::IVector<DSP::IAudioStream>& streams = data.GetStreams();
  const int channels = streams.GetCount();
  // The header holds the block align (4 bytes per channel) in 16 bits.
  if (channels < 1 || channels > 16383)
    return false;
  const double sampleRate = data.GetSampleRate();
  const std::uint32_t rate =
      sampleRate >= 1.0 && sampleRate < 4294967296.0 ? static_cast<std::uint32_t>(sampleRate) : 0u;
  const std::int64_t length = data.GetLength() > 0 ? data.GetLength() : 0;

  // Written under a temporary name and renamed over the target once whole;
  // returning early abandons (removes) the temporary.
  platform::os::ReplacingFile file;
  if (file.begin(path) != 0)
    return false;
  unsigned char header[44];
  BuildHeader(header, static_cast<std::uint32_t>(channels), rate, static_cast<std::uint64_t>(length));
  if (!WriteAll(file, header, sizeof header))
    return false;
  if (length == 0) {
    file.commit();
    return false;
  }

  // Interleave a chunk of frames at a time: views of stride = channels over
  // one buffer, filled by the stream copy.
  const std::int64_t chunkFrames = length < kFramesPerChunk ? length : kFramesPerChunk;
  std::unique_ptr<float[]> buffer(new float[static_cast<std::size_t>(chunkFrames * channels)]);
  std::unique_ptr<DSP::CAudioStream[]> views(new DSP::CAudioStream[static_cast<std::size_t>(channels)]);
  std::unique_ptr<DSP::CAudioStream[]> sources(new DSP::CAudioStream[static_cast<std::size_t>(channels)]);
  bool complete = true;
  for (std::int64_t first = 0; first < length && complete; first += chunkFrames) {
    const std::int32_t n = static_cast<std::int32_t>(length - first < chunkFrames ? length - first : chunkFrames);
    for (int c = 0; c < channels; ++c) {
      views[c] = DSP::CAudioStream(buffer.get(), n, c, channels, false);
      sources[c] = SourceWindow(streams.GetItem(c), first, n);
    }
    DSP::CAudioStreams sourceList(channels, sources.get(), false);
    DSP::CAudioStreams viewList(channels, views.get(), false);
    DSP::CopyStreamsRepeatLast(sourceList, viewList, n);
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(channels);
    // The file is little-endian; so is every platform this builds for.
    static_assert(sizeof(float) == 4);
    complete = WriteAll(file, buffer.get(), sizeof(float) * count);
  }
  if (!complete)
    return false;
  return file.commit() == 0;
}

} // namespace Wicker::Audio
