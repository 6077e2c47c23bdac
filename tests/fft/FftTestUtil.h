#pragma once
// Helpers of the FFT tests: records built in code, reference transforms.
#include <cmath>
#include <complex>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "Fft.h"
#include "FftTesting.h"

namespace fft_test {

/// Spec memory, init buffer and work buffer of one order at one level.
struct Setup {
  std::vector<unsigned char> spec, init, work;
  FftRealSpec* record = nullptr;
  int32_t status = 0;
};

inline Setup makeSetup(const nrv::fft::LevelApi& api, int32_t order, int32_t flag, size_t specOffset = 0) {
  Setup s;
  int32_t sb = 0, ib = 0, wb = 0;
  s.status = api.realGetSize(order, flag, 1, &sb, &ib, &wb);
  if (s.status != 0) return s;
  s.spec.assign(static_cast<size_t>(sb) + specOffset, 0xCD);
  s.init.assign(static_cast<size_t>(ib), 0);
  s.work.assign(static_cast<size_t>(wb), 0);
  s.status = api.realInit(&s.record, order, flag, 1, s.spec.data() + specOffset, ib ? s.init.data() : nullptr);
  // Scratch of the set-up only (a quarter of the spec at large orders).
  std::vector<unsigned char>().swap(s.init);
  return s;
}

/// p moved up to the next multiple of a bytes.
inline double* alignUp(double* p, uintptr_t a) {
  const auto addr = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<double*>((addr + a - 1) & ~(a - 1));
}

inline std::vector<double> randomSignal(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  std::vector<double> x(n);
  for (auto& v : x) v = d(gen);
  return x;
}

/// Packed spectrum of x by a long-double DFT (exact sines per bin).
inline std::vector<long double> referenceSpectrum(const std::vector<double>& x) {
  const size_t n = x.size();
  std::vector<long double> out(n, 0.0L);
  if (n == 1) { out[0] = x[0]; return out; }
  const long double pi = 3.141592653589793238462643383279502884L;
  std::vector<long double> c(n), s(n);
  for (size_t j = 0; j < n; ++j) { c[j] = cosl(2 * pi * j / n); s[j] = sinl(2 * pi * j / n); }
  for (size_t k = 0; k <= n / 2; ++k) {
    long double re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      const size_t idx = (j * k) % n;
      re += x[j] * c[idx];
      im -= x[j] * s[idx];
    }
    if (k == 0) out[0] = re;
    else if (k == n / 2) out[1] = re;
    else { out[2 * k] = re; out[2 * k + 1] = im; }
  }
  return out;
}

/// Relative RMS difference of a against b.
template <class A, class B>
inline double relativeError(const A& a, const B& b) {
  long double num = 0, den = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const long double d = static_cast<long double>(a[i]) - static_cast<long double>(b[i]);
    num += d * d;
    den += static_cast<long double>(b[i]) * static_cast<long double>(b[i]);
  }
  return den == 0 ? static_cast<double>(std::sqrt(num)) : static_cast<double>(std::sqrt(num / den));
}

}  // namespace fft_test
