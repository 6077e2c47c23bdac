#pragma once

#include "Wicker/Audio/DSP/IAudioStream.h"
#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Audio::DSP {

/// A stream that owns a growable buffer (stride 1); its length is the
/// buffer's size. Sized by its owner before each use; allocates only when it
/// grows past its capacity (or shrinks with force).
struct CDynamicAudioStream : public virtual IAudioStream {
  CDynamicAudioStream() = default;
  CDynamicAudioStream(const CDynamicAudioStream& other) = default;
  /// Copies the samples and the silent flag.
  CDynamicAudioStream& operator=(const CDynamicAudioStream& other);
  ~CDynamicAudioStream() override = default;

  /// The buffer (null before the first sizing); clears the silent flag.
  float* GetSamples() override;
  const float* GetConstSamples() const override;
  std::int32_t GetLength() const override;
  std::int32_t GetStride() const override { return 1; }
  bool IsSilent() const override { return mSilent; }
  /// A change of the flag in either direction zeroes the whole buffer: a
  /// stream that stops being silent starts from zeros.
  void SetSilent(bool silent) override;

  /// Growing first clears silence (zeroing the old part); added samples are
  /// undefined. Shrinking keeps the first samples and frees memory only
  /// when forced.
  void SetSize(std::int32_t length, bool force);
  /// Zeroes the whole buffer; the flag is not changed.
  void Clear();

private:
  Core::TDynamicVector<float> mBuffer;
  bool mSilent = false;
};

} // namespace Wicker::Audio::DSP
