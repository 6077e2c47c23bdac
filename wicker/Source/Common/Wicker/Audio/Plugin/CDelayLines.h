#pragma once

#include "Wicker/Audio/DSP/AudioStreamOperations.h"
#include "Wicker/Core/TCircularBuffer.h"

#include <cstdint>
#include <vector>

namespace Wicker::Audio::Plugin {

/// A small multichannel delay: one power-of-two ring and one delay per
/// channel. A hosted processor that keeps its latency while bypassed feeds
/// the input through Feed while it runs and takes the output of Process
/// while bypassed, so both paths have the same delay and switching is
/// seamless. Buffers grow only when a larger delay arrives (that allocates,
/// so the owner sets delays outside the audio path or keeps them stable);
/// Process, Feed and Flush never allocate. One thread.
class CDelayLines {
public:
  explicit CDelayLines(int channels);

  /// channels >= 0 resizes both arrays (new buffers of size 1); then the
  /// buffers are made large enough for maxDelay and cleared.
  void Configure(int maxDelay, int channels);
  /// Every channel's delay (negative counts as 0).
  void SetDelay(int samples);
  /// Zeroes every buffer.
  void Reset();
  /// The delayed copy of inputs into outputs; no inputs: Flush.
  void Process(DSP::AudioStreams* inputs, DSP::AudioStreams* outputs, std::int32_t frames);
  /// Writes the input into the buffers without output.
  void Feed(DSP::AudioStreams* inputs, DSP::AudioStreams* outputs, std::int32_t frames);
  /// The delayed tail of the last input, then zeros.
  void Flush(DSP::AudioStreams* outputs, std::int32_t frames);

  int GetChannelCount() const { return static_cast<int>(mBuffers.size()); }
  int GetBufferSize(int channel) const { return mBuffers[static_cast<std::size_t>(channel)].GetCount(); }
  int GetDelay(int channel) const { return mDelays[static_cast<std::size_t>(channel)]; }
  std::int32_t GetFlushed() const { return mFlushed; }

private:
  void EnsureCapacity(int n);
  /// frames samples through channel j's ring; input null: zeros in.
  void RunChannel(std::size_t j, const float* in, std::int32_t inStride, float* out, std::int32_t outStride,
                  std::int32_t frames);

  std::vector<Core::TCircularBuffer<float>> mBuffers;
  std::vector<std::int32_t> mDelays;
  std::int32_t mMaxDelay = 0;
  std::int32_t mFlushed = 0;
};

} // namespace Wicker::Audio::Plugin
