#pragma once

#include "Wicker/Audio/DSP/IAudioStream.h"

namespace Wicker::Audio::DSP {

/// A stream over memory it borrows (the host's channel buffers) or owns (the
/// capture's channels). Sample k is samples[firstIndex + k * stride].
struct CAudioStream : public virtual IAudioStream {
  /// The core arrays' default element: (null, 0, 0, 1, not owned).
  CAudioStream() = default;
  /// Not silent. When owns is set the memory is freed with array delete.
  CAudioStream(float* samples, std::int32_t length, std::int32_t firstIndex, std::int32_t stride, bool owns);
  /// An owning source's covered region is copied into memory of the copy's
  /// own; a borrowing source's memory is shared.
  CAudioStream(const CAudioStream& other);
  CAudioStream& operator=(const CAudioStream& other);
  ~CAudioStream() override;

  float* GetSamples() override;
  const float* GetConstSamples() const override;
  std::int32_t GetLength() const override { return mLength; }
  std::int32_t GetStride() const override { return mStride; }
  bool IsSilent() const override { return mSilent; }
  SConstStreamView GetConstView() const override {
    return {mSamples != nullptr ? mSamples + mFirstIndex : nullptr, mLength, mStride, mSilent};
  }
  /// Only a change to true zeroes the samples (length samples, stride apart;
  /// the single value for stride 0). A stream without memory is not touched.
  void SetSilent(bool silent) override;

  /// What assigning CAudioStream(samples, length, 0, 1, false) gives, in
  /// place (the adapters repoint their streams at the host's buffers every
  /// block): owned memory is freed, the stream borrows samples, not silent.
  void Borrow(float* samples, std::int32_t length);

  /// Sets the length, e.g. after trimming a capture; the memory is unchanged.
  void SetLength(std::int32_t length) { mLength = length; }

private:
  void CopyFrom(const CAudioStream& other);

  float* mSamples = nullptr;
  std::int32_t mFirstIndex = 0;
  std::int32_t mLength = 0;
  std::int32_t mStride = 1;
  bool mOwns = false;
  bool mSilent = false;
};

} // namespace Wicker::Audio::DSP
