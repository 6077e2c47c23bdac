#pragma once

#include "Wicker/Audio/DSP/CEmptyStream.h"
#include "Wicker/Containers/IConstVector.h"

namespace Wicker::Audio::DSP {

/// channelCount channels that all are one and the same silent stream of the
/// given length (the inputs of a filter that keeps running on silence).
class CEmptyStreams : public virtual Containers::IVector<IAudioStream>,
                      public virtual Containers::IConstVector<IAudioStream> {
public:
  CEmptyStreams(std::int32_t channelCount, std::int32_t length)
      : mChannelCount(channelCount < 0 ? 0 : channelCount), mStream(length) {}
  int GetCount() const override { return mChannelCount; }
  /// The embedded stream, whatever the index.
  IAudioStream& GetItem(int) override { return mStream; }
  const IAudioStream& GetItem(int) const override { return mStream; }

private:
  std::int32_t mChannelCount;
  CEmptyStream mStream;
};

} // namespace Wicker::Audio::DSP
