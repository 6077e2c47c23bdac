// Windowed-sinc resampling at a ratio that may change on every call: the
// clock-locked path of a mixer source (ClockedPath) steers it smoothly to
// follow the source's own clock. Each output frame lies at a fractional
// input position; its kernel is interpolated linearly between the two
// nearest of kPhases tabled phases, so a ratio step moves no sample by
// more than the step itself. Kaiser window (beta 10), cut-off at 0.455 of
// the lower rate, the kernel lengthened by the ratio when it downsamples,
// unity gain at DC for every phase, as the fixed-ratio Resampler.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::bass::detail {

class VariableResampler {
public:
  /// Not on audio threads (allocates). `maxOutFrames` bounds one process()
  /// call; the ratio may vary by `maxDeviation` either way of in / out.
  VariableResampler(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxOutFrames,
                    double maxDeviation = 0.05);

  /// Input frames consumed per output frame from now on (in / out times the
  /// correction), clamped to the deviation the resampler was made for.
  void setStep(double inPerOut);
  double step() const { return mStep; }
  /// Input frames to add so that `outFrames` outputs can be made (compacts first).
  uint32_t inputNeeded(uint32_t outFrames);
  /// Where to write up to inputNeeded() frames; then commit() the count written.
  float* writePointer() { return mBuffer.data() + std::size_t(mFilled) * mChans; }
  void commit(uint32_t frames) { mFilled += frames; }
  /// Makes up to `maxOut` output frames from the committed input.
  uint32_t process(float* out, uint32_t maxOut);
  /// Input frames committed and not yet passed by the output position (the
  /// kernel's centre): what the resampler holds of a path's delay.
  double held() const;
  /// Forgets all input (history becomes silence); the step stays.
  void reset();

private:
  static constexpr uint32_t kPhases = 256;
  uint32_t mChans;
  uint32_t mTaps;   // even, a multiple of 4
  double mNominal;  // in / out
  double mMinStep, mMaxStep;
  double mStep;
  std::vector<float> mCoef;    // (kPhases + 1) x mTaps: row kPhases is row 0 one tap later
  std::vector<float> mKernel;  // the interpolated kernel of one output frame
  uint32_t mCapacity;          // frames of mBuffer
  std::vector<float> mBuffer;
  uint32_t mFilled = 0;  // frames of input in mBuffer
  uint32_t mFirst = 0;   // first tap of the next output
  double mFrac = 0.0;    // its fractional position past mFirst, [0, 1)
};

}  // namespace platform::bass::detail
