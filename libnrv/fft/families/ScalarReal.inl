// Real transforms of the scalar interleaved engine: the shared straight-line
// kernels up to 32 points (the 32-point complex ones for 64: forward by the
// 4 x 8 kernel, inverse by the direct scalar kernel), recombination of
// the half-length complex spectrum and the two entry implementations.
namespace nrv::fft::NRV_FFT_NS {

/// Real orders whose transforms this family computes: all of them.
inline constexpr int32_t kRealFirstOrder = 0;
inline constexpr int32_t kRealLastOrder = 27;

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
  if (m <= 5) {  // 32 points: the shared straight-line kernel
    const auto* in = reinterpret_cast<const double*>(src);
    auto* out = reinterpret_cast<double*>(dst);
    if (factor != 0.0) cplxSmallFwd<8, true>(in, out, factor);
    else cplxSmallFwd<8, false>(in, out, 1.0);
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
    kSmallFwd32[spec->forwardScaled ? 1 : 0](src, dst, spec->factor);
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
    kSmallInv32[spec->inverseScaled ? 1 : 0](src, dst, spec->factor);
    return kFftOk;
  }
  if (order == 6) {  // the direct 32-point inverse, in place after the pre-processing
    preInversePlain32(src, dst, spec->inverseRecombine);
    (spec->inverseScaled ? cplxInv32Scalar<true> : cplxInv32Scalar<false>)(dst, dst, spec->factor);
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
