#pragma once

#include "Wicker/Audio/DSP/AudioStreamOperations.h"
#include "Wicker/Audio/DSP/CDynamicAudioStream.h"

#include <cstdint>
#include <vector>

namespace Wicker::Audio::Plugin {

/// Owned scratch streams whose visible count can shrink and grow again up
/// to the prepared number without touching the streams' memory.
class CScratchStreams : public virtual DSP::AudioStreams, public virtual Containers::IConstVector<DSP::IAudioStream> {
public:
  int GetCount() const override { return mCount; }
  DSP::IAudioStream& GetItem(int index) override { return mStreams[static_cast<std::size_t>(index)]; }
  const DSP::IAudioStream& GetItem(int index) const override { return mStreams[static_cast<std::size_t>(index)]; }
  DSP::CDynamicAudioStream& At(int index) { return mStreams[static_cast<std::size_t>(index)]; }

  /// Allocates: channel count and length of every stream (preparation).
  void Prepare(int channels, std::int32_t length) {
    mStreams.resize(static_cast<std::size_t>(channels < 0 ? 0 : channels));
    for (auto& s : mStreams)
      s.SetSize(length, false);
    mCount = static_cast<int>(mStreams.size());
  }
  /// Audio thread: shows channels streams of length samples; allocates
  /// only beyond what Prepare made.
  void Use(int channels, std::int32_t length) {
    if (channels > static_cast<int>(mStreams.size()))
      mStreams.resize(static_cast<std::size_t>(channels));
    mCount = channels < 0 ? 0 : channels;
    for (int i = 0; i < mCount; ++i)
      mStreams[static_cast<std::size_t>(i)].SetSize(length, false);
  }
  int GetPrepared() const { return static_cast<int>(mStreams.size()); }

private:
  std::vector<DSP::CDynamicAudioStream> mStreams;
  int mCount = 0;
};

/// A collection of borrowed streams: item i is whatever stream was placed
/// at i (the dry signal mapped onto the output channels).
class CStreamRefs : public virtual DSP::AudioStreams, public virtual Containers::IConstVector<DSP::IAudioStream> {
public:
  int GetCount() const override { return mCount; }
  DSP::IAudioStream& GetItem(int index) override { return *mRefs[static_cast<std::size_t>(index)]; }
  const DSP::IAudioStream& GetItem(int index) const override { return *mRefs[static_cast<std::size_t>(index)]; }
  void Prepare(int channels) { mRefs.assign(static_cast<std::size_t>(channels < 0 ? 0 : channels), nullptr); }
  /// Audio thread, below the prepared count.
  void Set(int index, DSP::IAudioStream* stream) { mRefs[static_cast<std::size_t>(index)] = stream; }
  void SetCount(int count) { mCount = count; }
  int GetPrepared() const { return static_cast<int>(mRefs.size()); }

private:
  std::vector<DSP::IAudioStream*> mRefs;
  int mCount = 0;
};

/// No streams (silence for a crossfade, no inputs for a filter).
class CNoStreams : public virtual DSP::AudioStreams, public virtual Containers::IConstVector<DSP::IAudioStream> {
public:
  int GetCount() const override { return 0; }
  DSP::IAudioStream& GetItem(int) override { return mNone; }
  const DSP::IAudioStream& GetItem(int) const override { return mNone; }

private:
  DSP::CDynamicAudioStream mNone;
};

} // namespace Wicker::Audio::Plugin
