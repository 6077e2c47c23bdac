#pragma once

#include "ViriroKernel.h"

#include "Wicker/Audio/DSP/Algorithm/CCircularAudioBuffer.h"
#include "Wicker/Audio/DSP/Algorithm/CLFO.h"
#include "Wicker/Containers/IConstValueVector.h"

#include <cstdint>

namespace PluginsFilters::detail {

/// The signal side of the mono viriro: coefficients, the three parameter
/// sets, the delay line and the two oscillators. CViriro forwards its filter
/// operations here. One thread at a time; allocates only when the sample
/// rate grows (OnSampleRateChanged) and in the constructors.
class CViriroEngine {
public:
  static constexpr int kParamCount = 8;
  static constexpr int kVariationOrders = 2; ///< sets 1 and 2
  static constexpr int kTableEntries = 4096;
  enum Param { Gain = 0, Dry, Wet, Delay, Depth, Rate, Phase, Shape };

  CViriroEngine();
  /// Copies coefficients, sets and the delay line; builds fresh oscillators of
  /// the same shape and, when the rate is known, gives them the copied rate
  /// and phase (their accumulator starts at 0).
  CViriroEngine(const CViriroEngine& other);
  CViriroEngine& operator=(const CViriroEngine&) = delete;

  /// Writes exactly eight values (display units) into set in filter units;
  /// any other count changes nothing. set 0 is the current values, sets 1
  /// and 2 the first- and second-order per-sample variations.
  void StoreParamsValues(const Wicker::Containers::IConstValueVector<double>& values, int set);
  /// StoreParamsValues(values, 0) and UpdateCoefficients; nothing while the
  /// sample rate is 0.
  void ApplyParamsValues(const Wicker::Containers::IConstValueVector<double>& values);
  /// Recomputes gains, delay, depth, the oscillator choice and its rate and
  /// phase from set 0.
  void UpdateCoefficients();

  /// Processes count samples. orders (0..2) is how many variation sets move
  /// the parameters sample by sample; sample 0 runs with the start values.
  /// Before the delay line exists (no sample rate yet) the output is silence.
  void Process(const float* in, int inStride, float* out, int outStride, int count, int orders);
  /// Both channels of a stereo pair over count samples with their current
  /// coefficients (no variations), in one pass: the same bits as left's
  /// Process(inLeft, 1, outLeft, 1, count, 0) followed by right's, given that
  /// neither channel's output overlaps the other's buffers. Both delay lines
  /// must exist (HasLine).
  static void ProcessPair(CViriroEngine& left, CViriroEngine& right, const float* inLeft, const float* inRight,
                          float* outLeft, float* outRight, int count);
  /// Whether the delay line exists (a sample rate was set).
  bool HasLine() const { return mLine.GetSize() != 0; }
  /// One sample through the current coefficients.
  float ProcessSample(float x);
  /// Advances over count samples of silence without computing output.
  void Skip(int count);
  /// Stores the rate, grows the delay line to 1 + trunc(0.08 * rate)
  /// samples (rounded up to a power of two, never shrinking) and returns its
  /// size (the filter's tail). Delay values held in samples follow the rate.
  int OnSampleRateChanged(double sampleRate);
  /// Zeroes the delay line (the write index stays) and the oscillator phase.
  void Reset();

  /// Gain in dB -> linear factor through the shared 1024-point table over
  /// -60..+60 dB (clamped; a NaN reads -60 dB).
  static double DecibelsToGain(double db);

  // Read access for the filter and its tests.
  float GetDryGain() const { return mDryGain; }
  float GetWetGain() const { return mWetGain; }
  float GetDelay() const { return mDelay; }
  float GetDepth() const { return mDepth; }
  double GetSet(int set, int index) const { return mSets[set][index]; }
  double GetSampleRate() const { return mSampleRate; }
  const Wicker::Audio::DSP::Algorithm::CLFO& GetCurrentOscillator() const { return *mCurrent; }
  bool IsTriangleCurrent() const { return mCurrent == &mTriangle; }
  const Wicker::Audio::DSP::Algorithm::CCircularAudioBuffer& GetDelayLine() const { return mLine; }

private:
  CViriroKernelState MakeState() const;
  void TakeState(const CViriroKernelState& state);

  float mDryGain = 0.0f;
  float mWetGain = 0.0f;
  float mDelay = 0.0f;
  float mDepth = 0.0f;
  Wicker::Audio::DSP::Algorithm::CLFO* mCurrent = nullptr;
  double mSets[1 + kVariationOrders][kParamCount] = {};
  Wicker::Audio::DSP::Algorithm::CCircularAudioBuffer mLine;
  Wicker::Audio::DSP::Algorithm::CLFO mTriangle;
  Wicker::Audio::DSP::Algorithm::CLFO mSine;
  double mSampleRate = 0.0;
};

} // namespace PluginsFilters::detail
