#pragma once

#include <cstdint>

namespace Wicker::Audio::DSP {

/// What a reader needs of a stream, read in one call: the audio paths look at
/// every channel of every block, so the stream's getters one by one would
/// cost a call each.
struct SConstStreamView {
  const float* samples = nullptr;
  std::int32_t length = 0;
  std::int32_t stride = 1;
  bool silent = false;
};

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
  /// GetConstSamples, GetLength, GetStride and IsSilent in one call (a class
  /// may answer them at once; this default asks each).
  virtual SConstStreamView GetConstView() const { return {GetConstSamples(), GetLength(), GetStride(), IsSilent()}; }
  /// Sets the flag; which changes zero the samples depends on the class.
  virtual void SetSilent(bool silent) = 0;
  virtual ~IAudioStream() = default;
};

} // namespace Wicker::Audio::DSP
