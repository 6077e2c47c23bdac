// Real transforms of the scalar interleaved engine: the shared straight-line
// kernels up to 32 points (the 32-point complex ones for 64: forward by the
// 4 x 8 kernel, inverse by the direct scalar kernel), the engine above them
// (ScalarComplex.inl, ScalarRecombine.inl) and the two entries.
namespace nrv::fft::NRV_FFT_NS {

/// Real orders whose transforms this family computes: all of them.
inline constexpr int32_t kRealFirstOrder = 0;
inline constexpr int32_t kRealLastOrder = 27;

/// Forward complex FFT of 2^m points from src into dst (src == dst allowed),
/// times factor unless it is 0.
inline void complexForward(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t m, Cplx* work,
                           double factor) {
  if (m <= 5) {  // 32 points: the shared straight-line kernel
    const auto* in = reinterpret_cast<const double*>(src);
    auto* out = reinterpret_cast<double*>(dst);
    if (factor != 0.0) cplxSmallFwd<8, true>(in, out, factor);
    else cplxSmallFwd<8, false>(in, out, 1.0);
  } else if (m < kSize.largeFromM) {
    complexForwardMid(spec, src, dst, m, factor);
  } else {
    complexForwardLarge(spec, src, dst, m, work, factor);
  }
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
