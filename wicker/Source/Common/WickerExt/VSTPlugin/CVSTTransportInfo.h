#pragma once

#include "Wicker/Audio/Plugin/ITransportInfo.h"
#include "platform/vst2/AudioEffectX.h"

namespace WickerExt::VSTPlugin {

/// The host's VST2 time information of one block as the DSP's transport.
/// Asks the effect for it (getTimeInfo with the mask kRequestMask) the first
/// time a DSP reads a value and keeps the answer, possibly none, for the
/// rest of the block. Lives on the audio thread's stack for one block.
class CVSTTransportInfo : public virtual Wicker::Audio::Plugin::ITransportInfo {
public:
  /// PPQ position, tempo, bars, cycle, time signature, SMPTE and MIDI clock.
  static constexpr VstInt32 kRequestMask = 0xfe00;

  explicit CVSTTransportInfo(AudioEffectX* effect) : mEffect(effect) {}

  double GetTempo() override;
  std::int32_t GetTimeSignatureNumerator() override;
  std::int32_t GetTimeSignatureDenominator() override;
  bool IsPlaying() override;
  bool IsCycleActive() override;
  bool IsRecording() override;
  std::int64_t GetSamplePosition() override;
  double GetTimeInSeconds() override;
  double GetMusicalPosition() override;
  double GetBarStart() override;
  double GetCycleStart() override;
  double GetCycleEnd() override;
  std::int32_t GetSMPTEFrameRate() override;
  double GetSMPTEOffset() override;

  /// The framework's code of a VST2 frame rate; 0 outside the table.
  static std::int32_t FrameRateCode(VstInt32 vstFrameRate);
  /// Nearest integer, halves away from zero (0.5 with the sign added, then
  /// truncated); positions beyond the int64 range saturate, NaN gives 0.
  static std::int64_t RoundSamplePosition(double position);

private:
  /// The block's record, or null; fetched once.
  const VstTimeInfo* Info();
  /// The record when the flag is set in it, else null.
  const VstTimeInfo* Valid(VstInt32 flag);

  AudioEffectX* mEffect;
  const VstTimeInfo* mInfo = nullptr;
  bool mFetched = false;
};

} // namespace WickerExt::VSTPlugin
