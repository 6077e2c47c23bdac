// Real transforms of the scalar interleaved engine: the codelets of the
// level's kernel table up to 32 points, and for 64 the 32-point complex ones
// (forward by the 4 x 8 kernel, then the recombination; inverse by the direct
// scalar kernel after the pre-processing), the engine above them
// (ScalarComplex.inl, ScalarRecombine.inl) and the two entries. A scaled
// record with factor 0 gives zeros at every order.
namespace nrv::fft::NRV_FFT_NS {

/// Real orders whose transforms this family computes: all of them.
inline constexpr int32_t kRealFirstOrder = 0;
inline constexpr int32_t kRealLastOrder = 27;

/// Forward complex FFT of 2^m points (m >= 6) from src into dst (src == dst
/// allowed), times factor unless it is 0.
inline void complexForward(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t m, Cplx* work,
                           double factor) {
  if (m < kSize.largeFromM) complexForwardMid(spec, src, dst, m, factor);
  else complexForwardLarge(spec, src, dst, m, work, factor);
}

/// The result of a scaled transform whose factor is 0: 2^order zeros. (The
/// engine below reads a factor of 0 as "no scaling".)
inline int32_t zeroScaled(double* dst, int32_t order) {
  std::memset(dst, 0, sizeof(double) << order);
  return kFftOk;
}

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealForward)(const double* src, double* dst, const FftRealSpec* spec,
                                                void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  const bool scaled = spec->forwardScaled != 0;
  if (order <= 5) {
    codelet(kKernelsForward, nrv::fft::kKernelReal, scaled, order)(src, dst, spec->factor);
    return kFftOk;
  }
  if (order == 6) {
    codelet(kKernelsForward, nrv::fft::kKernelComplex, scaled, 5)(src, dst, spec->factor);
    const double re = dst[0], im = dst[1];
    dst[0] = re + im;
    dst[1] = re - im;
    recombinePairsPlain32(dst, spec->forwardRecombine);
    dst[33] = -dst[33];  // X(16) = conj Z(16)
    return kFftOk;
  }
  if (scaled && spec->factor == 0.0) return zeroScaled(dst, order);
  const double factor = scaled ? spec->factor : 0.0;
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
  const bool scaled = spec->inverseScaled != 0;
  if (order <= 5) {
    codelet(kKernelsInverse, nrv::fft::kKernelReal, scaled, order)(src, dst, spec->factor);
    return kFftOk;
  }
  if (order == 6) {  // the direct 32-point inverse, in place after the pre-processing
    preInversePlain32(src, dst, spec->inverseRecombine);
    codelet(kKernelsInverse, nrv::fft::kKernelComplex, scaled, 5)(dst, dst, spec->factor);
    return kFftOk;
  }
  if (scaled && spec->factor == 0.0) return zeroScaled(dst, order);
  const double factor = scaled ? spec->factor : 0.0;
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
