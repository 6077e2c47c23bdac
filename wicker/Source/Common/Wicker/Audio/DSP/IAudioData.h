#pragma once

#include "Wicker/Audio/DSP/IAudioStream.h"
#include "Wicker/Containers/IConstVector.h"

#include <cstdint>

namespace Wicker::Audio::DSP {

/// A block of multichannel audio held in memory with its sample rate.
class IAudioData {
public:
  virtual double GetSampleRate() const = 0;
  /// Samples per channel.
  virtual std::int64_t GetLength() const = 0;
  virtual const Containers::IConstVector<IAudioStream>& GetStreams() const = 0;
  virtual Containers::IVector<IAudioStream>& GetStreams() = 0;
  virtual ~IAudioData() = default;
};

} // namespace Wicker::Audio::DSP
