#pragma once

#include "Wicker/Audio/Plugin/CAudioProcessContext.h"
#include "Wicker/Audio/Plugin/CStreamLists.h"

#include <cstdint>

namespace Wicker::Audio::Plugin {

/// Switches a filter's bypass without clicks. A switch is two ramps of
/// equal length: one fades the filter's input in or out while the output
/// stays dry, the other crossfades the output between the dry signal and
/// the filter's output. The dry signal is the input delayed by the filter's
/// latency, so both stay aligned. While bypassed the block's MIDI goes
/// straight to the MIDI target and the filter receives none.
///
/// States: 2 steady, 0 input ramp, 1 output crossfade. A switch during a
/// ramp reverses it from where it is; before the first non-empty block after
/// a preparation, or with no fade time, a switch is immediate.
///
/// Threads: Prepare and SetFadeTime while processing is stopped; the rest on
/// the audio thread inside a block. No lock; no allocation for blocks up to
/// the prepared maximum (a latency that grows in flight re-sizes the dry
/// delay once).
class CFilterBypassManager {
public:
  enum State : std::int32_t { kInputRamp = 0, kOutputCrossfade = 1, kSteady = 2 };

  void Prepare(DSP::IFilter* filter, double sampleRate, std::int32_t maxBlockSize);
  void SetFadeTime(double milliseconds);
  void SetBypass(bool bypass);
  void Process(const CAudioProcessContext& context);
  /// A block whose input is silent; the filter's answer of its silent
  /// processing (false without a filter).
  bool ProcessSilent(const CAudioProcessContext& context);
  std::int32_t GetLatency() const { return mLatency; }

  std::int32_t GetState() const { return mState; }
  float GetPosition() const { return mPosition; }
  float GetStep() const { return mStep; }
  bool IsActive() const { return mActive; }
  bool IsPrimed() const { return mPrimed; }

private:
  /// Fills the delay lines and points mDry at the block's dry signal.
  void ComputeDry(DSP::AudioStreams* inputs, std::int32_t n);
  /// Step 4 of both paths: the filter's block, MIDI passed on when bypassed.
  DSP::CProcessBlock MakeBlock(const CAudioProcessContext& context);
  int FilterInputs() const;
  int FilterOutputs() const;
  void EndOfInputRamp();
  void EndOfOutputCrossfade();

  CScratchStreams mScratch;
  double mSampleRate = 0.0;
  std::int32_t mState = kSteady;
  float mPosition = 0.0f;
  float mStep = 0.0f;
  double mFadeTime = 0.0;
  bool mActive = true;
  DSP::IFilter* mFilter = nullptr;
  CScratchStreams mDelayLines;
  CStreamRefs mDry;
  std::int32_t mLatency = 0;
  bool mPrimed = false;

  // Per block: the filter's view of the core's data, and the empty MIDI a
  // bypassed filter gets.
  CProcessHostData mHostData;
  MIDI::CNoMIDIEvents mNoEvents;
  MIDI::CDummyMidiTarget mDummyTarget;
  CNoStreams mNoStreams;
};

} // namespace Wicker::Audio::Plugin
