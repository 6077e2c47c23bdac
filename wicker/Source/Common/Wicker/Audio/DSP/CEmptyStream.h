#pragma once

#include "Wicker/Audio/DSP/IAudioStream.h"

namespace Wicker::Audio::DSP {

/// The constant stream that stands for silence: one value 0.0, stride 0, the
/// given length, always silent. Whatever is written through GetSamples goes
/// to a scratch value that no reader sees, so it stays silent.
class CEmptyStream : public virtual IAudioStream {
public:
  explicit CEmptyStream(std::int32_t length) : mLength(length) {}
  float* GetSamples() override {
    mScratch = 0.0f;
    return &mScratch;
  }
  const float* GetConstSamples() const override { return &kZero; }
  std::int32_t GetLength() const override { return mLength; }
  std::int32_t GetStride() const override { return 0; }
  bool IsSilent() const override { return true; }
  void SetSilent(bool) override {}

private:
  static constexpr float kZero = 0.0f;
  std::int32_t mLength;
  float mScratch = 0.0f;
};

} // namespace Wicker::Audio::DSP
