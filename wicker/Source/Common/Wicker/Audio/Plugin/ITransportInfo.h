#pragma once

#include <cstdint>

namespace Wicker::Audio::Plugin {

/// The host's transport as a DSP reads it during one block. Every value is
/// 0 or false when the host gave no information or the value's validity
/// flag was clear. Positions in quarter notes; used only on the audio thread
/// within its block.
class ITransportInfo {
public:
  virtual double GetTempo() = 0;
  virtual std::int32_t GetTimeSignatureNumerator() = 0;
  virtual std::int32_t GetTimeSignatureDenominator() = 0;
  virtual bool IsPlaying() = 0;
  virtual bool IsCycleActive() = 0;
  virtual bool IsRecording() = 0;
  /// Rounded to the nearest sample, halves away from zero.
  virtual std::int64_t GetSamplePosition() = 0;
  /// 0 when the host's sample rate is 0.
  virtual double GetTimeInSeconds() = 0;
  virtual double GetMusicalPosition() = 0;
  virtual double GetBarStart() = 0;
  virtual double GetCycleStart() = 0;
  virtual double GetCycleEnd() = 0;
  /// The framework's frame-rate code (0: unknown).
  virtual std::int32_t GetSMPTEFrameRate() = 0;
  /// In frames.
  virtual double GetSMPTEOffset() = 0;
  virtual ~ITransportInfo() = default;
};

} // namespace Wicker::Audio::Plugin
