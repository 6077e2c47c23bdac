/*
 * Delays each channel by a whole number of samples through its own ring. Process stores the input
 * and returns the delayed signal, Feed only stores, and Flush pushes zeros in so that the tail
 * comes out. They share the rings and their positions, so one can take over from another between
 * blocks without losing history.
 */
#include "Wicker/Audio/Plugin/CDelayLines.h"

#include <algorithm>

namespace Wicker::Audio::Plugin {

using DSP::AudioStreams;
using DSP::IAudioStream;

CDelayLines::CDelayLines(int channels) {
  const std::size_t n = static_cast<std::size_t>(channels < 0 ? 0 : channels);
  mBuffers.assign(n, Core::TCircularBuffer<float>(1));
  mDelays.assign(n, 0);
  for (auto& b : mBuffers)
    b.Clear();
}

void CDelayLines::Configure(int maxDelay, int channels) {
  if (channels >= 0) {
    mBuffers.assign(static_cast<std::size_t>(channels), Core::TCircularBuffer<float>(1));
    // The rings are new, but channels that remain keep their delay; added ones start at 0.
    mDelays.resize(static_cast<std::size_t>(channels), 0);
  }
  mMaxDelay = maxDelay;
  EnsureCapacity(maxDelay);
  Reset();
}

void CDelayLines::SetDelay(int samples) {
  if (samples < 0)
    samples = 0;
  for (auto& d : mDelays)
    d = samples;
  EnsureCapacity(samples);
}

void CDelayLines::Reset() {
  for (auto& b : mBuffers)
    b.Clear();
}

void CDelayLines::EnsureCapacity(int n) {
  for (auto& b : mBuffers) {
    // Rings only grow: a smaller delay keeps the ring it has, so that a delay
    // that moves back and forth does not reallocate on every change.
    if (b.GetCount() < n) {
      const int before = b.GetCount();
      b.SetCount(n);
      // Old samples would sit at the wrong distance under the new mask, so a ring that changed
      // size starts from silence.
      if (b.GetCount() != before)
        b.Clear();
    }
  }
}

void CDelayLines::RunChannel(std::size_t j, const float* in, std::int32_t inStride, float* out,
                             std::int32_t outStride, std::int32_t frames) {
  Core::TCircularBuffer<float>& ring = mBuffers[j];
  // A delay beyond the ring (never set through SetDelay) reads as the ring's
  // size, the longest delay it can hold.
  const std::int32_t d = std::min(mDelays[j], ring.GetCount());
  const std::int32_t mask = ring.GetMask();
  float* s = ring.Samples();
  std::int32_t& pos = ring.Position();
  for (std::int32_t k = 0; k < frames; ++k) {
    // Read before write, so a delay equal to the ring size works.
    const float y = s[(pos + 1 - d) & mask];
    pos = (pos + 1) & mask;
    s[pos] = in != nullptr ? in[static_cast<std::int64_t>(k) * inStride] : 0.0f;
    if (out != nullptr)
      out[static_cast<std::int64_t>(k) * outStride] = y;
  }
}

void CDelayLines::Process(AudioStreams* inputs, AudioStreams* outputs, std::int32_t frames) {
  if (inputs == nullptr) {
    Flush(outputs, frames);
    return;
  }
  if (outputs == nullptr || frames < 0)
    return;
  mFlushed = 0;
  const int channels = GetChannelCount();
  const int n = std::min({channels, inputs->GetCount(), outputs->GetCount()});
  for (int j = 0; j < n; ++j) {
    const IAudioStream& in = inputs->GetItem(j);
    IAudioStream& out = outputs->GetItem(j);
    // With stride 0 every frame uses index 0, so the length sets no limit. Otherwise the shortest
    // wins: 64 frames with lengths 64 and 48 give 48.
    const std::int32_t count = std::min({frames, in.GetStride() == 0 ? frames : in.GetLength(),
                                         out.GetStride() == 0 ? frames : out.GetLength()});
    if (mDelays[static_cast<std::size_t>(j)] < 1) {
      // RunChannel cannot do a delay of 0, as it would read the oldest slot. Clearing keeps stale
      // samples from sounding once a delay is set.
      mBuffers[static_cast<std::size_t>(j)].Clear();
      DSP::CopyStream(in, out, count);
      continue;
    }
    RunChannel(static_cast<std::size_t>(j), in.GetConstSamples(), in.GetStride(), out.GetSamples(), out.GetStride(),
               count);
  }
  // Channels that have a ring but no input go silent, and their rings stand still.
  for (int j = n; j < std::min(channels, outputs->GetCount()); ++j)
    outputs->GetItem(j).SetSilent(true);
}

void CDelayLines::Flush(AudioStreams* outputs, std::int32_t frames) {
  if (outputs == nullptr || frames < 0)
    return;
  const int n = std::min(GetChannelCount(), outputs->GetCount());
  bool longer = false;
  for (int i = 0; i < n; ++i) {
    IAudioStream& out = outputs->GetItem(i);
    const std::int32_t d = mDelays[static_cast<std::size_t>(i)];
    const std::int32_t count = std::min(frames, out.GetStride() == 0 ? frames : out.GetLength());
    if (d < 1) {
      DSP::ClearStream(out, count);
      continue;
    }
    // The count grows only while some delay is longer than what has been flushed. A delay of 100
    // in blocks of 64 gives 64, then 128, and stays there.
    longer = longer || d > mFlushed;
    RunChannel(static_cast<std::size_t>(i), nullptr, 0, out.GetSamples(), out.GetStride(), count);
  }
  if (longer)
    mFlushed += frames;
}

void CDelayLines::Feed(AudioStreams* inputs, AudioStreams* outputs, std::int32_t frames) {
  if (inputs == nullptr || frames < 0)
    return;
  mFlushed = 0;
  // The outputs only limit the channel count here; without them no channel is fed.
  const int n = std::min({GetChannelCount(), inputs->GetCount(), outputs != nullptr ? outputs->GetCount() : 0});
  for (int j = 0; j < n; ++j) {
    const IAudioStream& in = inputs->GetItem(j);
    const std::int32_t count = std::min(frames, in.GetStride() == 0 ? frames : in.GetLength());
    const float* x = in.GetConstSamples();
    if (x == nullptr)
      continue;
    Core::TCircularBuffer<float>& ring = mBuffers[static_cast<std::size_t>(j)];
    std::int32_t& pos = ring.Position();
    for (std::int32_t k = 0; k < count; ++k) {
      // Advances first and then writes, as RunChannel does, so pos still names the newest sample
      // when Process takes over.
      pos = (pos + 1) & ring.GetMask();
      ring.Samples()[pos] = x[static_cast<std::int64_t>(k) * in.GetStride()];
    }
  }
}

} // namespace Wicker::Audio::Plugin
