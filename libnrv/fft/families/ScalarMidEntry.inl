// Real transforms of the scalar interleaved engine's mid orders at a level
// whose straight-line orders have entries of their own (level 3): real orders
// from the first with complex-stage tables to the last below the large range
// (7 to 13 at level 3). Forward: bit reversal by the record's swap pairs
// (a copy when the buffers differ, so the source stays untouched), the
// radix-4 kernel, the scaling when the record asks for it, then the
// recombination. Inverse: the conjugated pre-processing, the same complex
// stage and a final conjugation.
namespace nrv::fft::NRV_FFT_NS {

inline constexpr int32_t kRealMidFirstOrder = kSize.complexFrom;
inline constexpr int32_t kRealMidLastOrder = kSize.largeFromM;

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealForwardMid)(const double* src, double* dst, const FftRealSpec* spec,
                                                   void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  if (order < kRealMidFirstOrder || order > kRealMidLastOrder) return kFftBadSpec;
  WorkArea w;
  if (!takeWork(spec, work, w)) return kFftNoMemory;
  const int64_t N = int64_t{1} << (order - 1);
  auto* z = reinterpret_cast<Cplx*>(dst);
  complexForwardMid(spec, reinterpret_cast<const Cplx*>(src), z, order - 1,
                    spec->forwardScaled ? spec->factor : 0.0);
  z[0] = {z[0].re + z[0].im, z[0].re - z[0].im};
  recombineForward(z, N, spec->forwardRecombine);
  return kFftOk;
}

extern "C" int32_t NRV_FFT_CPU(fftRealInverseMid)(const double* src, double* dst, const FftRealSpec* spec,
                                                   void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  if (order < kRealMidFirstOrder || order > kRealMidLastOrder) return kFftBadSpec;
  WorkArea w;
  if (!takeWork(spec, work, w)) return kFftNoMemory;
  const int64_t N = int64_t{1} << (order - 1);
  auto* z = reinterpret_cast<Cplx*>(dst);
  recombineInverseConj(src, z, N, spec->inverseRecombine);
  complexForwardMid(spec, z, z, order - 1, spec->inverseScaled ? spec->factor : 0.0);
  // conj of the forward transform of the conjugate is the inverse transform.
  for (int64_t i = 0; i < N; ++i) z[i].im = -z[i].im;
  return kFftOk;
}
