// Real transforms of the scalar interleaved engine: the shared straight-line
// kernels up to 16 points, kernels for 32 and 64 points, recombination of the half-length complex spectrum, the
// record build and the four entry implementations.
namespace nrv::fft::NRV_FFT_NS {

/// Real orders whose transforms this family computes: all of them.
inline constexpr int32_t kRealFirstOrder = 0;
inline constexpr int32_t kRealLastOrder = 27;

// W_32^k from the fixed constants (cos and sin of multiples of pi/16), so the
// small kernels need no table.
inline constexpr double kPi16Cos[9] = {1.0, 0.9807852804032304, 0.9238795325112867, 0.8314696123025452,
                                  0.7071067811865476, 0.5555702330196022, 0.3826834323650898,
                                  0.19509032201612825, 0.0};
inline constexpr Cplx w32(int k) {
  const double* c = kPi16Cos;
  k &= 31;
  const int q = k / 8, r = k % 8;
  // cos and sin of r*pi/16 within the quadrant, then rotate by q quarter turns.
  const double cr = c[r], sr = c[8 - r];
  switch (q) {
    case 0: return {cr, -sr};
    case 1: return {-sr, -cr};
    case 2: return {-cr, sr};
    default: return {sr, cr};
  }
}

/// Natural-order forward DFT of N <= 32 values held in locals; inputs times
/// factor as read (factor 1 for the plain form).
template <int N>
inline void smallComplexForward(const Cplx* in, Cplx* out, double factor, bool scaled) {
  // 16 and 32 points: the shared straight-line 4 x M kernels.
  if constexpr (N == 16 || N == 32) {
    const auto* src = reinterpret_cast<const double*>(in);
    auto* dst = reinterpret_cast<double*>(out);
    if (scaled) cplxSmallFwd<N / 4, true>(src, dst, factor);
    else cplxSmallFwd<N / 4, false>(src, dst, 1.0);
    return;
  }
  // The bit reversal is fixed per size: computed at compile time.
  struct Rev { int r[N]; };
  static constexpr Rev rev = [] {
    Rev t{};
    int bits = 0;
    while ((1 << bits) < N) ++bits;
    for (int i = 0; i < N; ++i) {
      int r = 0;
      for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
      t.r[i] = r;
    }
    return t;
  }();
  Cplx v[N];
  for (int i = 0; i < N; ++i) v[rev.r[i]] = scaled ? Cplx{in[i].re * factor, in[i].im * factor} : in[i];
  for (int len = 2; len <= N; len *= 2)
    for (int g = 0; g < N; g += len)
      for (int k = 0; k < len / 2; ++k) {
        const Cplx t = k == 0 ? v[g + len / 2] : mul(w32(k * (32 / len)), v[g + k + len / 2]);
        v[g + k + len / 2] = v[g + k] - t;
        v[g + k] = v[g + k] + t;
      }
  for (int i = 0; i < N; ++i) out[i] = v[i];
}

/// Forward real kernel of n = 2^K <= 32 doubles into the packed spectrum.
template <int K>
inline void smallRealForward(const double* src, double* dst, double factor, bool scaled) {
  constexpr int n = 1 << K;
  const double f = scaled ? factor : 1.0;
  if constexpr (K == 0) {
    dst[0] = scaled ? src[0] * f : src[0];
  } else if constexpr (K == 1) {
    const double x0 = scaled ? src[0] * f : src[0], x1 = scaled ? src[1] * f : src[1];
    dst[0] = x0 + x1;
    dst[1] = x0 - x1;
  } else if constexpr (K == 2) {
    double x[4];
    for (int i = 0; i < 4; ++i) x[i] = scaled ? src[i] * f : src[i];
    dst[0] = (x[0] + x[2]) + (x[1] + x[3]);
    dst[1] = (x[0] + x[2]) - (x[1] + x[3]);
    dst[2] = x[0] - x[2];
    dst[3] = x[3] - x[1];
  } else {
    constexpr int N = n / 2;
    Cplx z[N];
    smallComplexForward<N>(reinterpret_cast<const Cplx*>(src), z, f, scaled);
    double out[n];
    out[0] = z[0].re + z[0].im;
    out[1] = z[0].re - z[0].im;
    for (int e = 1; e < N; ++e) {
      const Cplx a = z[e], b = {z[N - e].re, -z[N - e].im};  // conj Z(N-e)
      const Cplx E = {0.5 * (a.re + b.re), 0.5 * (a.im + b.im)};
      const Cplx d = a - b;
      const Cplx O = {0.5 * d.im, -0.5 * d.re};  // d / (2i)
      const Cplx X = E + mul(w32(e * (32 / n)), O);
      out[2 * e] = X.re;
      out[2 * e + 1] = X.im;
    }
    for (int i = 0; i < n; ++i) dst[i] = out[i];
  }
}

/// Inverse real kernel of n = 2^K <= 32 doubles (no 1/n), times factor.
template <int K>
inline void smallRealInverse(const double* src, double* dst, double factor, bool scaled) {
  constexpr int n = 1 << K;
  const double f = scaled ? factor : 1.0;
  if constexpr (K <= 1) {
    smallRealForward<K>(src, dst, factor, scaled);  // its own inverse
  } else if constexpr (K == 2) {
    double X[4];
    for (int i = 0; i < 4; ++i) X[i] = scaled ? src[i] * f : src[i];
    const double s = X[0] + X[1], d = X[0] - X[1];
    dst[0] = s + 2.0 * X[2];
    dst[1] = d - 2.0 * X[3];
    dst[2] = s - 2.0 * X[2];
    dst[3] = d + 2.0 * X[3];
  } else {
    constexpr int N = n / 2;
    Cplx z[N];
    double X[n];
    for (int i = 0; i < n; ++i) X[i] = scaled ? src[i] * f : src[i];
    z[0] = {X[0] + X[1], -(X[0] - X[1])};  // stored conjugated for the forward kernel
    for (int k = 1; k < N; ++k) {
      const Cplx P = {X[2 * k], X[2 * k + 1]};
      const Cplx Q = {X[2 * (N - k)], -X[2 * (N - k) + 1]};
      const Cplx wc = {w32(k * (32 / n)).re, -w32(k * (32 / n)).im};
      const Cplx Zk = (P + Q) + mulI(mul(wc, P - Q));
      z[k] = {Zk.re, -Zk.im};
    }
    Cplx y[N];
    smallComplexForward<N>(z, y, 1.0, false);
    for (int m = 0; m < N; ++m) { dst[2 * m] = y[m].re; dst[2 * m + 1] = -y[m].im; }
  }
}

using SmallKernel = void (*)(const double*, double*, double, bool);
inline constexpr SmallKernel kSmallForward[6] = {smallRealForward<0>, smallRealForward<1>, smallRealForward<2>,
                                                 smallRealForward<3>, smallRealForward<4>, smallRealForward<5>};
inline constexpr SmallKernel kSmallInverse[6] = {smallRealInverse<0>, smallRealInverse<1>, smallRealInverse<2>,
                                                 smallRealInverse<3>, smallRealInverse<4>, smallRealInverse<5>};

/// The twiddle of recombination index e in the record's table.
inline Cplx recombTwiddle(const double* table, int64_t N, int64_t e) {
  if (N < 131072) return ld(table + 2 * e);
  return mul(ld(table + 2 * (e & 511)), ld(table + 1024 + 2 * (e >> 9)));
}

/// In place: data holds Z with element 0 already (X0, X(n/2)); afterwards the
/// packed spectrum.
inline void recombineForward(Cplx* data, int64_t N, const double* table) {
  if (N == 1) return;
  for (int64_t e = 1; e < N / 2; ++e) {
    const double a = data[e].re, b = data[e].im, c = data[N - e].re, d = data[N - e].im;
    if (N < 131072) {
      const double wr = table[2 * e], wi = table[2 * e + 1];
      const double g = wr * (b + d) + wi * (a - c), h = wi * (b + d) - wr * (a - c);
      data[e] = {c + g, h - d};
      data[N - e] = {a - g, h - b};
    } else {
      const Cplx w = recombTwiddle(table, N, e);
      const double A = 0.5 * (a + c), B = 0.5 * (b - d), C = 0.5 * (a - c), D = 0.5 * (b + d);
      const double t = w.im * C + w.re * D, u = w.im * D - w.re * C;
      data[e] = {A + t, B + u};
      data[N - e] = {A - t, u - B};
    }
  }
  data[N / 2].im = -data[N / 2].im;
}

/// From the packed spectrum src to conj(Z') in dst, Z' the spectrum whose
/// inverse complex DFT is the interleaved signal. Stored conjugated so that
/// the forward kernels compute the inverse. src == dst allowed.
inline void recombineInverseConj(const double* src, Cplx* dst, int64_t N, const double* table) {
  const double x0 = src[0], xn = src[1];
  Cplx mid = {src[N], src[N + 1]};
  for (int64_t k = 1; k < N / 2; ++k) {
    const Cplx P = ld(src + 2 * k), Qc = ld(src + 2 * (N - k));
    const Cplx Q = {Qc.re, -Qc.im};
    const Cplx w = recombTwiddle(table, N, k);
    const Cplx wc = {w.re, -w.im};
    const Cplx S = P + Q, T = mulI(mul(wc, P - Q));
    const Cplx zk = S + T, znk = S - T;  // Z'(N-k) = conj(S - T)
    dst[k] = {zk.re, -zk.im};
    dst[N - k] = znk;
  }
  dst[0] = {x0 + xn, -(x0 - xn)};
  if (N >= 2) dst[N / 2] = {2.0 * mid.re, 2.0 * mid.im};  // conj of 2 conj(X(N/2))
}

/// Forward complex FFT of 2^m points from src into dst (src == dst allowed),
/// times factor unless it is 0.
inline void complexForward(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t m, Cplx* work,
                           double factor) {
  const int64_t N = int64_t{1} << m;
  if (m <= 5) {
    smallComplexForward<32>(src, dst, factor, factor != 0.0);
  } else if (m <= 10) {
    if (src != dst) bitReverseCopy(src, dst, N, spec->bitReverse);
    else bitReverseInPlace(dst, N, spec->bitReverse);
    radix4Kernel(dst, N, spec->radixTwiddles);
    scaleRun(dst, N, factor);
  } else {
    complexForwardLarge(spec, src, dst, m, work, factor);
  }
}

/// The caller's work buffer from its first 64-byte boundary, or a block of
/// the record's work bytes (null on exhaustion).
struct WorkArea {
  Cplx* area = nullptr;
  void* owned = nullptr;
  ~WorkArea() { fftFree(owned); }
};
inline bool takeWork(const FftRealSpec* spec, void* work, WorkArea& w) {
  if (spec->workBytes <= 0) return true;
  if (work) {
    w.area = reinterpret_cast<Cplx*>(alignUp64(static_cast<unsigned char*>(work)));
    return true;
  }
  w.owned = fftMalloc(spec->workBytes);
  w.area = static_cast<Cplx*>(w.owned);
  return w.owned != nullptr;
}

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealForward)(const double* src, double* dst, const FftRealSpec* spec,
                                                void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  const double factor = spec->forwardScaled ? spec->factor : 0.0;
  if (order <= 4) {
    (spec->forwardScaled ? kSmallFwdScaled : kSmallFwd)[order](src, dst, spec->factor);
    return kFftOk;
  }
  if (order == 5) {
    kSmallForward[order](src, dst, spec->factor, spec->forwardScaled != 0);
    return kFftOk;
  }
  WorkArea w;
  if (!takeWork(spec, work, w)) return kFftNoMemory;
  const int64_t N = int64_t{1} << (order - 1);
  auto* z = reinterpret_cast<Cplx*>(dst);
  complexForward(spec, reinterpret_cast<const Cplx*>(src), z, order - 1, w.area, factor);
  z[0] = {z[0].re + z[0].im, z[0].re - z[0].im};
  recombineForward(z, N, spec->forwardRecombine);
  return kFftOk;
}

extern "C" int32_t NRV_FFT_CPU(fftRealInverse)(const double* src, double* dst, const FftRealSpec* spec,
                                                void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  const double factor = spec->inverseScaled ? spec->factor : 0.0;
  if (order <= 4) {
    (spec->inverseScaled ? kSmallInvScaled : kSmallInv)[order](src, dst, spec->factor);
    return kFftOk;
  }
  if (order == 5) {
    kSmallInverse[order](src, dst, spec->factor, spec->inverseScaled != 0);
    return kFftOk;
  }
  WorkArea w;
  if (!takeWork(spec, work, w)) return kFftNoMemory;
  const int64_t N = int64_t{1} << (order - 1);
  auto* z = reinterpret_cast<Cplx*>(dst);
  recombineInverseConj(src, z, N, spec->inverseRecombine);
  complexForward(spec, z, z, order - 1, w.area, factor);
  // conj of the forward transform of the conjugate is the inverse transform.
  for (int64_t i = 0; i < N; ++i) z[i].im = -z[i].im;
  return kFftOk;
}
