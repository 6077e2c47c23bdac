/*
 * Convolves interleaved float input with windowed-sinc rows that the constructor tables once,
 * stepping through the input by a fractional amount per output frame. A caller asks inputNeeded()
 * for a count, writes that many frames at writePointer(), calls commit(), then process(). The
 * position (mFirst, mFrac) and mFilled carry over between calls. process() only moves the position
 * on; inputNeeded() reclaims the room of passed frames.
 */
#include "detail/VariableResampler.h"

#include <algorithm>
#include <cmath>

namespace platform::bass::detail {
namespace {

constexpr uint32_t kBaseTaps = 64;
constexpr double kBeta = 10.0;
constexpr double kPi = 3.14159265358979323846;

// Power series, each term made from the one before; it ends once a term no longer changes a
// double.
double besselI0(double x) {
  double sum = 1.0, term = 1.0;
  const double q = x * x / 4.0;
  for (int k = 1; k < 64; ++k) {
    term *= q / (double(k) * k);
    sum += term;
    if (term < sum * 1e-17) break;
  }
  return sum;
}

}  // namespace

VariableResampler::VariableResampler(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxOutFrames,
                                     double maxDeviation)
    : mChans(chans), mNominal(double(inRate) / double(outRate)) {
  mMinStep = mNominal * (1.0 - maxDeviation);
  mMaxStep = mNominal * (1.0 + maxDeviation);
  mStep = mNominal;
  // Downsampling (and a step above 1 at all) narrows the cut-off in input
  // samples: the kernel grows by the same factor to keep the transition band.
  const double ratio = 1.0 / mMaxStep;  // > 1: upsampling
  uint32_t taps = kBaseTaps;
  // Sized for the fastest step: 96000 to 48000 with deviation 0.05 gives mMaxStep 2.1, so 135
  // taps, rounded up to 136 below.
  if (ratio < 1.0) taps = static_cast<uint32_t>(std::ceil(kBaseTaps / ratio));
  // The stereo loop in process() takes four taps a pass with no remainder loop.
  mTaps = (taps + 3) & ~3u;
  const double fc = 0.5 * std::min(1.0, 1.0 / mNominal) * 0.91;  // cycles per input sample
  const double half = mTaps / 2.0;
  const double i0beta = besselI0(kBeta);
  mCoef.resize(std::size_t(kPhases + 1) * mTaps);
  std::vector<double> row(mTaps);
  // The extra last row gives process() an upper neighbour for phase kPhases - 1.
  for (uint32_t p = 0; p <= kPhases; ++p) {
    const double frac = double(p) / kPhases;
    double sum = 0.0;
    for (uint32_t j = 0; j < mTaps; ++j) {
      const double t = frac + half - 1.0 - double(j);  // distance of tap j from the output instant
      const double x = 2.0 * fc * t;
      const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double r = t / half;
      const double w = std::fabs(r) >= 1.0 ? 0.0 : besselI0(kBeta * std::sqrt(1.0 - r * r)) / i0beta;
      row[j] = 2.0 * fc * sinc * w;
      sum += row[j];
    }
    // Each row sums to 1, and so does any blend of two rows, so the level holds at every position.
    for (uint32_t j = 0; j < mTaps; ++j) mCoef[std::size_t(p) * mTaps + j] = static_cast<float>(row[j] / sum);
  }
  mKernel.assign(mTaps, 0.0f);
  mCapacity = static_cast<uint32_t>(std::ceil(double(maxOutFrames) * mMaxStep)) + 2 + mTaps * 2;
  mBuffer.assign(std::size_t(mCapacity) * chans, 0.0f);
  reset();
}

void VariableResampler::setStep(double inPerOut) { mStep = std::clamp(inPerOut, mMinStep, mMaxStep); }

void VariableResampler::reset() {
  // taps/2 - 1 frames of silence in front, so output 0 is centred on input 0.
  std::fill(mBuffer.begin(), mBuffer.end(), 0.0f);
  // With 68 taps this is 33 silent frames, so the first output waits for 35 real ones.
  mFilled = mTaps / 2 - 1;
  mFirst = 0;
  mFrac = 0.0;
}

double VariableResampler::held() const {
  // The output instant lies taps/2 - 1 + frac frames past the first tap.
  return double(mFilled) - (double(mFirst) + mFrac + double(mTaps / 2 - 1));
}

uint32_t VariableResampler::inputNeeded(uint32_t outFrames) {
  if (mFirst > 0) {
    // mFrac is relative to mFirst, so it stays valid after the move.
    std::copy(mBuffer.begin() + std::size_t(mFirst) * mChans, mBuffer.begin() + std::size_t(mFilled) * mChans,
              mBuffer.begin());
    mFilled -= mFirst;
    mFirst = 0;
  }
  if (outFrames == 0) return 0;
  // The first tap of the last output, rounded up for the steps' sum.
  const double last = mFrac + double(outFrames - 1) * mStep;
  // Just after reset() with 68 taps and step 1, 480 outputs give end 547, less 33 held: 514
  // frames.
  const uint64_t end = static_cast<uint64_t>(std::ceil(last)) + mTaps;
  const uint64_t need = end > mFilled ? end - mFilled : 0;
  // Capped at the free room, so an oversized request gets a smaller count and process() then
  // returns fewer frames.
  return static_cast<uint32_t>(std::min<uint64_t>(need, mCapacity - mFilled));
}

uint32_t VariableResampler::process(float* out, uint32_t maxOut) {
  const uint32_t taps = mTaps;
  float* const h = mKernel.data();
  uint32_t n = 0;
  while (n < maxOut && mFirst + taps <= mFilled) {
    // The kernel between the two tabled phases around this output's position.
    const double at = mFrac * kPhases;
    // mFrac 0.3 gives at 76.8: row 76 blended 0.8 of the way to row 77.
    const uint32_t p = std::min(static_cast<uint32_t>(at), kPhases - 1);
    const float a = static_cast<float>(at - double(p));
    const float* h0 = mCoef.data() + std::size_t(p) * taps;
    const float* h1 = h0 + taps;
    for (uint32_t j = 0; j < taps; ++j) h[j] = h0[j] + (h1[j] - h0[j]) * a;
    const float* x = mBuffer.data() + std::size_t(mFirst) * mChans;
    float* y = out + std::size_t(n) * mChans;
    if (mChans == 2) {
      float a0 = 0, a1 = 0, a2 = 0, a3 = 0, b0 = 0, b1 = 0, b2 = 0, b3 = 0;
      for (uint32_t j = 0; j < taps; j += 4) {
        const float* xj = x + std::size_t(j) * 2;
        a0 += h[j] * xj[0];
        b0 += h[j] * xj[1];
        a1 += h[j + 1] * xj[2];
        b1 += h[j + 1] * xj[3];
        a2 += h[j + 2] * xj[4];
        b2 += h[j + 2] * xj[5];
        a3 += h[j + 3] * xj[6];
        b3 += h[j + 3] * xj[7];
      }
      y[0] = (a0 + a1) + (a2 + a3);
      y[1] = (b0 + b1) + (b2 + b3);
    } else {
      for (uint32_t c = 0; c < mChans; ++c) {
        float s = 0;
        for (uint32_t j = 0; j < taps; ++j) s += h[j] * x[std::size_t(j) * mChans + c];
        y[c] = s;
      }
    }
    ++n;
    mFrac += mStep;
    // Whole frames go to mFirst: 0.7 plus a step of 1.5 advances it by 2 and leaves 0.2, keeping
    // the phase index in range.
    const double whole = std::floor(mFrac);
    mFirst += static_cast<uint32_t>(whole);
    mFrac -= whole;
  }
  return n;
}

}  // namespace platform::bass::detail
