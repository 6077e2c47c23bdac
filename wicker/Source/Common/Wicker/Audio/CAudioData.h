#pragma once

#include "Wicker/Audio/DSP/CAudioStream.h"
#include "Wicker/Audio/DSP/IAudioData.h"
#include "Wicker/Audio/TVectorAdapter.h"

namespace Wicker::Audio {

/// Multichannel audio in memory (the impulse capture's result). The builder
/// sets the fields directly: the channel count on the array, an owned buffer
/// per channel, then the length of the object and of every channel.
class CAudioData : public virtual DSP::IAudioData {
public:
  CAudioData() = default;
  CAudioData(const CAudioData&) = delete;
  CAudioData& operator=(const CAudioData&) = delete;
  ~CAudioData() override = default;

  double GetSampleRate() const override { return mSampleRate; }
  std::int64_t GetLength() const override { return mLength; }
  const Containers::IConstVector<DSP::IAudioStream>& GetStreams() const override { return mStreamsView; }
  Containers::IVector<DSP::IAudioStream>& GetStreams() override { return mStreamsView; }

  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  void SetLength(std::int64_t length) { mLength = length; }
  /// The channels; resizing default-constructs (null, 0, 0, 1, not owned).
  Core::TDynamicVector<DSP::CAudioStream>& GetChannels() { return mChannels; }

private:
  double mSampleRate = 0.0;
  std::int64_t mLength = 0;
  Core::TDynamicVector<DSP::CAudioStream> mChannels;
  Containers::TVectorAdapter<DSP::CAudioStream, DSP::IAudioStream> mStreamsView{&mChannels, 0, -1};
};

} // namespace Wicker::Audio
