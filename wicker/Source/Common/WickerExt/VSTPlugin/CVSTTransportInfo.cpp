/*
 * Answers the plug-in core's transport questions from the VST2 host's time information. The first
 * question fetches the host's structure and later ones reuse the pointer while mFetched stays set,
 * so they agree with each other and cost one host call. Most getters go through a flag check and
 * give 0 or false when the host has not marked the field as valid; sample position and seconds
 * need only the structure itself.
 */
#include "CVSTTransportInfo.h"

#include <cmath>
#include <limits>

namespace WickerExt::VSTPlugin {

const VstTimeInfo* CVSTTransportInfo::Info() {
  if (!mFetched) {
    // Set before the result is known, so a null answer is remembered too and the host is not asked
    // again.
    mFetched = true;
    mInfo = mEffect != nullptr ? mEffect->getTimeInfo(kRequestMask) : nullptr;
  }
  return mInfo;
}

const VstTimeInfo* CVSTTransportInfo::Valid(VstInt32 flag) {
  const VstTimeInfo* info = Info();
  return info != nullptr && (info->flags & flag) != 0 ? info : nullptr;
}

double CVSTTransportInfo::GetTempo() {
  const VstTimeInfo* i = Valid(kVstTempoValid);
  return i != nullptr ? i->tempo : 0.0;
}

std::int32_t CVSTTransportInfo::GetTimeSignatureNumerator() {
  const VstTimeInfo* i = Valid(kVstTimeSigValid);
  return i != nullptr ? i->timeSigNumerator : 0;
}

std::int32_t CVSTTransportInfo::GetTimeSignatureDenominator() {
  const VstTimeInfo* i = Valid(kVstTimeSigValid);
  return i != nullptr ? i->timeSigDenominator : 0;
}

// The transport states are themselves flag bits, so the validity check doubles as the answer, and
// a missing structure reads as false.
bool CVSTTransportInfo::IsPlaying() { return Valid(kVstTransportPlaying) != nullptr; }
bool CVSTTransportInfo::IsCycleActive() { return Valid(kVstTransportCycleActive) != nullptr; }
bool CVSTTransportInfo::IsRecording() { return Valid(kVstTransportRecording) != nullptr; }

std::int64_t CVSTTransportInfo::RoundSamplePosition(double position) {
  // NaN fails every comparison, so it has to be caught before the range checks or it would reach
  // the cast.
  if (std::isnan(position))
    return 0;
  // Rounds halves away from zero, because the cast truncates: 2.5 becomes 3.0 and gives 3, -2.5
  // becomes -3.0 and gives -3.
  const double rounded = position + (position < 0.0 ? -0.5 : 0.5);
  // A host's garbage position must not make the conversion undefined.
  if (rounded >= 9.2e18)
    return std::numeric_limits<std::int64_t>::max();
  if (rounded <= -9.2e18)
    return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(rounded);
}

std::int64_t CVSTTransportInfo::GetSamplePosition() {
  const VstTimeInfo* i = Info();
  return i != nullptr ? RoundSamplePosition(i->samplePos) : 0;
}

double CVSTTransportInfo::GetTimeInSeconds() {
  const VstTimeInfo* i = Info();
  // Position over rate, so 88200 samples at 44100 Hz give 2.0 seconds. A rate of 0 gives 0 instead
  // of a division by zero.
  return i != nullptr && i->sampleRate != 0.0 ? i->samplePos / i->sampleRate : 0.0;
}

double CVSTTransportInfo::GetMusicalPosition() {
  const VstTimeInfo* i = Valid(kVstPpqPosValid);
  return i != nullptr ? i->ppqPos : 0.0;
}

double CVSTTransportInfo::GetBarStart() {
  const VstTimeInfo* i = Valid(kVstBarsValid);
  return i != nullptr ? i->barStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleStart() {
  const VstTimeInfo* i = Valid(kVstCyclePosValid);
  return i != nullptr ? i->cycleStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleEnd() {
  const VstTimeInfo* i = Valid(kVstCyclePosValid);
  return i != nullptr ? i->cycleEndPos : 0.0;
}

std::int32_t CVSTTransportInfo::FrameRateCode(VstInt32 vstFrameRate) {
  static constexpr std::int32_t kCodes[14] = {1, 2, 3, 5, 4, 6, 1, 1, 7, 8, 9, 10, 0, 0};
  // The host's value is the table index, and the codes are not in the same order: 3 gives 5 and 4
  // gives 4. Values outside 0 to 13 give 0.
  return vstFrameRate >= 0 && vstFrameRate < 14 ? kCodes[vstFrameRate] : 0;
}

std::int32_t CVSTTransportInfo::GetSMPTEFrameRate() {
  const VstTimeInfo* i = Valid(kVstSmpteValid);
  return i != nullptr ? FrameRateCode(i->smpteFrameRate) : 0;
}

// The result is in frames with a fraction: 120 subframes give 1.5.
double CVSTTransportInfo::GetSMPTEOffset() {
  const VstTimeInfo* i = Valid(kVstSmpteValid);
  // The host counts 80 subframes per frame.
  return i != nullptr ? i->smpteOffset * 0.0125 : 0.0;
}

} // namespace WickerExt::VSTPlugin
