// Real transforms of the levels whose own kernels end at the straight-line
// orders (levels 1 to 4): orders 0 to 6, order 6 through a 32-point complex
// kernel (levels 1, 2 and 4: the fixed kernels in their packed grouping;
// level 3: its split-radix forward kernel and the scalar inverse that level 0
// shares). Levels 1, 2 and 4 serve the larger orders through their second
// range of entries (SseReal.inl); level 3 through these entries (ScalarLarge.inl).
namespace nrv::fft::NRV_FFT_NS {

inline constexpr bool kHasOrder6 = true;
inline constexpr int32_t kRealFirstOrder = 0;
#ifdef NRV_FFT_HAS_SCALAR_LARGE
// Level 3 also carries the orders above: its scalar mid and large routes.
inline constexpr int32_t kRealLastOrder = kSize.highestOrder;
#else
inline constexpr int32_t kRealLastOrder = kHasOrder6 ? 6 : 5;
#endif

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealForward)(const double* src, double* dst, const FftRealSpec* spec,
                                                [[maybe_unused]] void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  if (order < kRealFirstOrder || order > kRealLastOrder) return kFftBadSpec;
#ifdef NRV_FFT_HAS_SCALAR_LARGE
  if (order > 6) return level3RealForwardBeyondSmall(src, dst, spec, work);
#endif
  const bool scaled = spec->forwardScaled != 0;
  if constexpr (kHasOrder6) {
    if (order == 6) {
#if NRV_FFT_LEVEL == 3
      (scaled ? cplxFwd32SplitRadix<true> : cplxFwd32SplitRadix<false>)(src, dst, spec->factor);
#else
      (scaled ? cplxFwd32<true> : cplxFwd32<false>)(src, dst, spec->factor);
#endif
      const double re = dst[0], im = dst[1];
      dst[0] = re + im;
      dst[1] = re - im;
#if NRV_FFT_LEVEL == 3
      recombineForwardPlain32(dst, spec->forwardRecombine);
#else
      recombineForward32(dst, spec->forwardRecombine);
#endif
      return kFftOk;
    }
  }
  if (order == 5) kSmallFwd32[scaled ? 1 : 0](src, dst, spec->factor);
  else (scaled ? kSmallFwdScaled : kSmallFwd)[order](src, dst, spec->factor);
  return kFftOk;
}

extern "C" int32_t NRV_FFT_CPU(fftRealInverse)(const double* src, double* dst, const FftRealSpec* spec,
                                                [[maybe_unused]] void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  if (order < kRealFirstOrder || order > kRealLastOrder) return kFftBadSpec;
#ifdef NRV_FFT_HAS_SCALAR_LARGE
  if (order > 6) return level3RealInverseBeyondSmall(src, dst, spec, work);
#endif
  const bool scaled = spec->inverseScaled != 0;
  if constexpr (kHasOrder6) {
    if (order == 6) {
#if NRV_FFT_LEVEL == 3
      preInversePlain32(src, dst, spec->inverseRecombine);
      (scaled ? cplxInv32Scalar<true> : cplxInv32Scalar<false>)(dst, dst, spec->factor);
#else
      preInverse32(src, dst, spec->inverseRecombine);
      (scaled ? cplxInv32<true> : cplxInv32<false>)(dst, dst, spec->factor);
#endif
      return kFftOk;
    }
  }
  if (order == 5) kSmallInv32[scaled ? 1 : 0](src, dst, spec->factor);
  else (scaled ? kSmallInvScaled : kSmallInv)[order](src, dst, spec->factor);
  return kFftOk;
}
