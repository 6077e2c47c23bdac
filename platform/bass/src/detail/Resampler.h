// Polyphase windowed-sinc resampling of a mixer source to the mixer's rate.
// The ratio is kept exact (out/in reduced by their gcd); kernels of up to 2048
// phases are exact, finer ratios use the nearest of 2048 phases. Kaiser window
// (beta 10, about -100 dB stop band), cut-off at 0.455 of the lower rate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::bass::detail {

struct ResamplerKernel {
  uint32_t up = 1;      ///< L: output rate / gcd
  uint32_t down = 1;    ///< M: input rate / gcd
  uint32_t taps = 0;    ///< even
  uint32_t phases = 0;  ///< table rows
  std::vector<float> coef;  ///< phases x taps
  /// Shared kernel for a rate pair (built once, kept for the process; not for
  /// audio threads: it may allocate).
  static std::shared_ptr<const ResamplerKernel> get(uint32_t inRate, uint32_t outRate);
};

class Resampler {
public:
  /// Not on audio threads (allocates). `maxOutFrames` bounds one process() call.
  Resampler(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxOutFrames);

  /// Input frames to add so that `outFrames` outputs can be made (compacts first).
  uint32_t inputNeeded(uint32_t outFrames);
  /// Where to write up to inputNeeded() frames; then commit() the count written.
  float* writePointer() { return mBuffer.data() + std::size_t(mFilled) * mChans; }
  void commit(uint32_t frames) { mFilled += frames; }
  /// Makes up to `maxOut` output frames from the committed input.
  uint32_t process(float* out, uint32_t maxOut);
  /// Forgets all input (history becomes silence).
  void reset();

private:
  std::shared_ptr<const ResamplerKernel> mKernel;
  uint32_t mChans;
  uint32_t mCapacity;     // frames of mBuffer
  std::vector<float> mBuffer;
  uint32_t mFilled = 0;   // frames of input in mBuffer
  uint32_t mFirst = 0;    // first tap of the next output
  uint32_t mPhase = 0;    // 0 .. up-1
};

}  // namespace platform::bass::detail
