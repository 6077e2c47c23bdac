// Packed-spectrum product and complex multiply-add of one level.
// Product: re = ar*br - ai*bi, im = ai*br + ar*bi, each product rounded, no
// fused operations, so every level and loop variant gives the same bits.
// Multiply-add accumulation order: level 0 (ar*br + dr) - ai*bi and
// (ar*bi + di) + ai*br; levels 1-4 (ar*br + dr) - ai*bi and (ai*br + di) + ar*bi;
// levels 5-6 the product first, then added to the accumulator.
namespace nrv::fft::NRV_FFT_NS {

#if NRV_FFT_LEVEL == 0

inline void cplxMul(const double* a, const double* b, double* dst, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    const double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
    dst[2 * k] = ar * br - ai * bi;
    dst[2 * k + 1] = ai * br + ar * bi;
  }
}
// In place: srcDst = src x srcDst, each value read before it is written.
inline void cplxMulInPlace(const double* src, double* srcDst, int64_t count) {
  cplxMul(src, srcDst, srcDst, count);
}

#else

// One complex value by the vector formula, for the odd last value.
inline void cplxMulOne(const double* a, const double* b, double* dst) {
  const __m128d va = _mm_loadu_pd(a);
  const __m128d p = _mm_mul_pd(va, _mm_set1_pd(b[0]));
  const __m128d q = _mm_mul_pd(_mm_shuffle_pd(va, va, 1), _mm_set1_pd(b[1]));
  _mm_storeu_pd(dst, _mm_addsub_pd(p, q));
}

// Two complex values per step: p = (ar, ai)*(br, br), q = (ai, ar)*(bi, bi),
// addsub gives (re, im). Loop variants by 16-byte alignment give equal bits.
template <bool kAlignedA, bool kAlignedDst>
inline void cplxMulLoop(const double* a, const double* b, double* dst, int64_t count) {
  int64_t k = 0;
  for (; k + 2 <= count; k += 2) {
    const double* pa = a + 2 * k;
    const double* pb = b + 2 * k;
    const __m128d a0 = kAlignedA ? _mm_load_pd(pa) : _mm_loadu_pd(pa);
    const __m128d a1 = kAlignedA ? _mm_load_pd(pa + 2) : _mm_loadu_pd(pa + 2);
    const __m128d r0 = _mm_addsub_pd(_mm_mul_pd(a0, _mm_loaddup_pd(pb)),
                                     _mm_mul_pd(_mm_shuffle_pd(a0, a0, 1), _mm_loaddup_pd(pb + 1)));
    const __m128d r1 = _mm_addsub_pd(_mm_mul_pd(a1, _mm_loaddup_pd(pb + 2)),
                                     _mm_mul_pd(_mm_shuffle_pd(a1, a1, 1), _mm_loaddup_pd(pb + 3)));
    if (kAlignedDst) {
      _mm_store_pd(dst + 2 * k, r0);
      _mm_store_pd(dst + 2 * k + 2, r1);
    } else {
      _mm_storeu_pd(dst + 2 * k, r0);
      _mm_storeu_pd(dst + 2 * k + 2, r1);
    }
  }
  if (k < count) cplxMulOne(a + 2 * k, b + 2 * k, dst + 2 * k);
}

inline void cplxMul(const double* a, const double* b, double* dst, int64_t count) {
  if (aligned(dst, 16)) {
    if (aligned(a, 16)) cplxMulLoop<true, true>(a, b, dst, count);
    else cplxMulLoop<false, true>(a, b, dst, count);
  } else {
    cplxMulLoop<false, false>(a, b, dst, count);
  }
}
// The vector operand is src; srcDst supplies the duplicated parts. Each step
// loads both values before storing, so the in-place use is safe.
inline void cplxMulInPlace(const double* src, double* srcDst, int64_t count) {
  cplxMul(src, srcDst, srcDst, count);
}

#endif

#if NRV_FFT_LEVEL == 0
inline void cplxMulAdd(const double* a, const double* b, double* d, int64_t count) {
  for (int64_t k = 0; k < count; ++k) {
    const double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
    const double re = (ar * br + d[2 * k]) - ai * bi;
    const double im = (ar * bi + d[2 * k + 1]) + ai * br;
    d[2 * k] = re;
    d[2 * k + 1] = im;
  }
}
#elif NRV_FFT_LEVEL <= 4
inline void cplxMulAddOne(const double* a, const double* b, double* d) {
  const __m128d va = _mm_loadu_pd(a);
  const __m128d t = _mm_add_pd(_mm_mul_pd(va, _mm_set1_pd(b[0])), _mm_loadu_pd(d));
  const __m128d q = _mm_mul_pd(_mm_shuffle_pd(va, va, 1), _mm_set1_pd(b[1]));
  _mm_storeu_pd(d, _mm_addsub_pd(t, q));
}
inline void cplxMulAdd(const double* a, const double* b, double* d, int64_t count) {
  int64_t k = 0;
  for (; k + 2 <= count; k += 2) {
    const __m128d a0 = _mm_loadu_pd(a + 2 * k), a1 = _mm_loadu_pd(a + 2 * k + 2);
    const __m128d d0 = _mm_loadu_pd(d + 2 * k), d1 = _mm_loadu_pd(d + 2 * k + 2);
    const __m128d t0 = _mm_add_pd(_mm_mul_pd(a0, _mm_loaddup_pd(b + 2 * k)), d0);
    const __m128d t1 = _mm_add_pd(_mm_mul_pd(a1, _mm_loaddup_pd(b + 2 * k + 2)), d1);
    const __m128d q0 = _mm_mul_pd(_mm_shuffle_pd(a0, a0, 1), _mm_loaddup_pd(b + 2 * k + 1));
    const __m128d q1 = _mm_mul_pd(_mm_shuffle_pd(a1, a1, 1), _mm_loaddup_pd(b + 2 * k + 3));
    _mm_storeu_pd(d + 2 * k, _mm_addsub_pd(t0, q0));
    _mm_storeu_pd(d + 2 * k + 2, _mm_addsub_pd(t1, q1));
  }
  if (k < count) cplxMulAddOne(a + 2 * k, b + 2 * k, d + 2 * k);
}
#else
// Levels 5 and 6: 256-bit steps; level 5 assembles its loads and stores from
// 128-bit halves, level 6 uses whole 256-bit accesses. Same arithmetic.
inline __m256d load4(const double* p) {
#if NRV_FFT_LEVEL == 5
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_loadu_pd(p + 2), 1);
#else
  return _mm256_loadu_pd(p);
#endif
}
inline void store4(double* p, __m256d v) {
#if NRV_FFT_LEVEL == 5
  _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
  _mm_storeu_pd(p + 2, _mm256_extractf128_pd(v, 1));
#else
  _mm256_storeu_pd(p, v);
#endif
}
inline void macOne(const double* a, const double* b, double* d) {
  const __m128d va = _mm_loadu_pd(a);
  const __m128d t = _mm_addsub_pd(_mm_mul_pd(va, _mm_set1_pd(b[0])),
                                  _mm_mul_pd(_mm_shuffle_pd(va, va, 1), _mm_set1_pd(b[1])));
  _mm_storeu_pd(d, _mm_add_pd(_mm_loadu_pd(d), t));
}
// Two complex values.
inline void macTwo(const double* a, const double* b, double* d) {
  const __m256d va = load4(a), vb = load4(b);
  const __m256d t = _mm256_addsub_pd(_mm256_mul_pd(va, _mm256_movedup_pd(vb)),
                                     _mm256_mul_pd(_mm256_permute_pd(va, 0x5), _mm256_permute_pd(vb, 0xF)));
  store4(d, _mm256_add_pd(load4(d), t));
}
inline void macFour(const double* a, const double* b, double* d) {
  macTwo(a, b, d);
  macTwo(a + 4, b + 4, d + 4);
}
/// Four-wide multiply-accumulate with prefetch distances in bytes.
inline void fourWideMulAdd(const double* a, const double* b, double* d, int32_t count, int32_t da,
                           int32_t db, int32_t dd) {
  int64_t k = 0;
  const uint32_t u = static_cast<uint32_t>((reinterpret_cast<uintptr_t>(d) & 63) >> 4);
  if (u != 0) {
    const int64_t h = minI(4 - u, count);
    if (h >= 2) {
      macTwo(a, b, d);
      k = 2;
    }
    if (k < h) {
      macOne(a + 2 * k, b + 2 * k, d + 2 * k);
      ++k;
    }
  }
  if (da == 0 && dd == 0) {
    for (; k + 8 <= count; k += 8) {
      macFour(a + 2 * k, b + 2 * k, d + 2 * k);
      macFour(a + 2 * k + 8, b + 2 * k + 8, d + 2 * k + 8);
    }
    if (k + 4 <= count) {
      macFour(a + 2 * k, b + 2 * k, d + 2 * k);
      k += 4;
    }
  } else {
    for (; k + 4 <= count; k += 4) {
      _mm_prefetch(reinterpret_cast<const char*>(a + 2 * k) + da, _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(b + 2 * k) + db, _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(d + 2 * k) + dd, _MM_HINT_T0);
      macFour(a + 2 * k, b + 2 * k, d + 2 * k);
    }
  }
  if (k + 2 <= count) {
    macTwo(a + 2 * k, b + 2 * k, d + 2 * k);
    k += 2;
  }
  if (k < count) macOne(a + 2 * k, b + 2 * k, d + 2 * k);
}
inline void cplxMulAdd(const double* a, const double* b, double* d, int64_t count) {
  const int32_t dist = 48 * count > 32768 ? 256 : 0;
  fourWideMulAdd(a, b, d, static_cast<int32_t>(count), dist, dist, dist);
}
#endif

/// srcDst = src x srcDst over the packed layout.
inline int32_t mulPackedInPlace(const double* src, double* srcDst, int32_t n) {
  if (!src || !srcDst) return kFftNullPointer;
  if (n <= 0) return kFftBadLength;
  srcDst[0] = srcDst[0] * src[0];
  int32_t offset = 1;
  if ((n & 1) == 0) {
    srcDst[1] = srcDst[1] * src[1];
    offset = 2;
  }
  const int64_t pairs = (n - offset) / 2;
  if (pairs > 0) cplxMulInPlace(src + offset, srcDst + offset, pairs);
  return kFftOk;
}

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftMulPackedSpectra)(const double* a, const double* b, double* dst,
                                                     int32_t n) {
  using namespace nrv::fft::NRV_FFT_NS;
  // The aliasing tests come before the argument checks: the in-place forms
  // check their own two arrays.
  if (dst == b) return mulPackedInPlace(a, dst, n);
  if (dst == a) return mulPackedInPlace(b, dst, n);
  if (!a || !b || !dst) return kFftNullPointer;
  if (n <= 0) return kFftBadLength;
  dst[0] = a[0] * b[0];
  int32_t offset = 1;
  if ((n & 1) == 0) {
    dst[1] = a[1] * b[1];
    offset = 2;
  }
  const int64_t pairs = (n - offset) / 2;
  if (pairs > 0) cplxMul(a + offset, b + offset, dst + offset, pairs);
  return kFftOk;
}

extern "C" int32_t NRV_FFT_CPU(fftComplexMulAdd)(const double* a, const double* b, double* acc,
                                                  int32_t count) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!a || !b || !acc) return kFftNullPointer;
  if (count <= 0) return kFftBadLength;
  cplxMulAdd(a, b, acc, count);
  return kFftOk;
}
