#pragma once

#include <cstdint>

namespace Wicker::Audio::DSP {

/// One channel of 32-bit float samples. Sample k is the float at k * stride
/// from the pointer GetSamples or GetConstSamples returns; a stride of 0 means
/// that one stored value stands for every sample. While the silent flag is
/// set all samples are zero and readers may skip them; asking for writable
/// samples clears it. Streams belong to the thread that processes audio.
class IAudioStream {
public:
  /// The first sample, for writing; clears the silent flag. May be null.
  virtual float* GetSamples() = 0;
  /// The first sample, for reading. May be null.
  virtual const float* GetConstSamples() const = 0;
  virtual std::int32_t GetLength() const = 0;
  virtual std::int32_t GetStride() const = 0;
  virtual bool IsSilent() const = 0;
  /// Sets the flag; which changes zero the samples depends on the class.
  virtual void SetSilent(bool silent) = 0;
  virtual ~IAudioStream() = default;
};

} // namespace Wicker::Audio::DSP
