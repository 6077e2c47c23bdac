#include "detail/Resampler.h"

#include <cmath>
#include <map>
#include <mutex>
#include <numeric>

namespace platform::bass::detail {
namespace {

constexpr uint32_t kMaxPhases = 2048;
constexpr uint32_t kBaseTaps = 64;
constexpr double kBeta = 10.0;
constexpr double kPi = 3.14159265358979323846;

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

std::shared_ptr<const ResamplerKernel> build(uint32_t inRate, uint32_t outRate) {
  auto k = std::make_shared<ResamplerKernel>();
  const uint32_t g = std::gcd(inRate, outRate);
  k->up = outRate / g;
  k->down = inRate / g;
  const double ratio = double(k->up) / double(k->down);  // > 1: upsampling
  // Downsampling narrows the cut-off in input samples, so the kernel is made
  // longer by the same factor to keep the transition band the same in Hz.
  uint32_t taps = kBaseTaps;
  if (ratio < 1.0) taps = static_cast<uint32_t>(std::ceil(kBaseTaps / ratio));
  taps = (taps + 3) & ~3u;  // a multiple of 4 for the four partial sums below
  k->taps = taps;
  k->phases = std::min(k->up, kMaxPhases);
  const double fc = 0.5 * std::min(1.0, ratio) * 0.91;  // cycles per input sample
  const double half = taps / 2.0;
  const double i0beta = besselI0(kBeta);
  k->coef.resize(std::size_t(k->phases) * taps);
  for (uint32_t p = 0; p < k->phases; ++p) {
    const double frac = double(p) / k->phases;
    double sum = 0.0;
    std::vector<double> row(taps);
    for (uint32_t j = 0; j < taps; ++j) {
      const double t = frac + half - 1.0 - j;  // distance of tap j from the output instant
      const double x = 2.0 * fc * t;
      const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
      const double r = t / half;
      const double w = std::fabs(r) >= 1.0 ? 0.0 : besselI0(kBeta * std::sqrt(1.0 - r * r)) / i0beta;
      row[j] = 2.0 * fc * sinc * w;
      sum += row[j];
    }
    // Unity gain at DC for every phase, so a constant stays exactly constant.
    for (uint32_t j = 0; j < taps; ++j)
      k->coef[std::size_t(p) * taps + j] = static_cast<float>(row[j] / sum);
  }
  return k;
}

}  // namespace

std::shared_ptr<const ResamplerKernel> ResamplerKernel::get(uint32_t inRate, uint32_t outRate) {
  static std::mutex lock;
  static auto* cache = new std::map<std::pair<uint32_t, uint32_t>, std::shared_ptr<const ResamplerKernel>>;
  std::lock_guard<std::mutex> g(lock);
  auto& slot = (*cache)[{inRate, outRate}];
  if (!slot) slot = build(inRate, outRate);
  return slot;
}

Resampler::Resampler(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxOutFrames)
    : mKernel(ResamplerKernel::get(inRate, outRate)), mChans(chans) {
  const uint64_t maxIn =
      (uint64_t(maxOutFrames) * mKernel->down + mKernel->up - 1) / mKernel->up + 2;
  mCapacity = static_cast<uint32_t>(maxIn) + mKernel->taps * 2;
  mBuffer.assign(std::size_t(mCapacity) * chans, 0.0f);
  reset();
}

void Resampler::reset() {
  // taps/2 - 1 frames of silence in front, so output 0 is centred on input 0.
  std::fill(mBuffer.begin(), mBuffer.end(), 0.0f);
  mFilled = mKernel->taps / 2 - 1;
  mFirst = 0;
  mPhase = 0;
}

uint32_t Resampler::inputNeeded(uint32_t outFrames) {
  if (mFirst > 0) {
    std::copy(mBuffer.begin() + std::size_t(mFirst) * mChans,
              mBuffer.begin() + std::size_t(mFilled) * mChans, mBuffer.begin());
    mFilled -= mFirst;
    mFirst = 0;
  }
  if (outFrames == 0) return 0;
  const ResamplerKernel& k = *mKernel;
  // Input position (table phases count as exact steps of 1/up) of the last output.
  const uint64_t lastFirst = (uint64_t(mPhase) + uint64_t(outFrames - 1) * k.down) / k.up;
  const uint64_t end = lastFirst + k.taps;
  uint64_t need = end > mFilled ? end - mFilled : 0;
  const uint64_t room = mCapacity - mFilled;
  return static_cast<uint32_t>(std::min(need, room));
}

uint32_t Resampler::process(float* out, uint32_t maxOut) {
  const ResamplerKernel& k = *mKernel;
  const uint32_t taps = k.taps;
  uint32_t n = 0;
  while (n < maxOut && mFirst + taps <= mFilled) {
    const uint32_t row = k.phases == k.up
                             ? mPhase
                             : static_cast<uint32_t>((uint64_t(mPhase) * k.phases + k.up / 2) / k.up);
    const float* h = k.coef.data() + std::size_t(row >= k.phases ? k.phases - 1 : row) * taps;
    const float* x = mBuffer.data() + std::size_t(mFirst) * mChans;
    float* y = out + std::size_t(n) * mChans;
    // Four partial sums per channel break the add latency chain; their order
    // is fixed, so results do not depend on the thread or the block size.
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
        float a0 = 0, a1 = 0, a2 = 0, a3 = 0;
        const float* xc = x + c;
        for (uint32_t j = 0; j < taps; j += 4) {
          a0 += h[j] * xc[std::size_t(j) * mChans];
          a1 += h[j + 1] * xc[std::size_t(j + 1) * mChans];
          a2 += h[j + 2] * xc[std::size_t(j + 2) * mChans];
          a3 += h[j + 3] * xc[std::size_t(j + 3) * mChans];
        }
        y[c] = (a0 + a1) + (a2 + a3);
      }
    }
    ++n;
    mPhase += k.down;
    mFirst += mPhase / k.up;
    mPhase %= k.up;
  }
  return n;
}

}  // namespace platform::bass::detail
