// The AVX2+FMA form of the viriro's block loop. Compiled on its own with
// -mavx2 -mfma; only called after the processor was found to support both.
#if !defined(__AVX2__) || !defined(__FMA__)
#error "ViriroKernelAvx2.cpp must be compiled with -mavx2 -mfma"
#endif

#include "ViriroKernel.h"
#include "detail/ViriroSample.h"

#include <immintrin.h>

#include <cmath>
#include <limits>

namespace PluginsFilters::detail::avx2 {

void ProcessViriroBlock(CViriroKernelState& state, const float* in, int, float* out, int, int count) {
  CViriroKernelState s = state;
  const int lineSize = s.LineMask + 1;
  // Eight samples go at once: their eight inputs are written to the line
  // before any of them is read. That equals the sample-by-sample order as
  // long as no read of the batch reaches a position written later in it,
  // i.e. 0 <= m and m + 1 + 7 < size; batches outside that fall back.
  const __m256i maxDelay = _mm256_set1_epi32(lineSize - 10);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i tableMask = _mm256_set1_epi32(s.TableMask);
  const __m256i lineMask = _mm256_set1_epi32(s.LineMask);
  const __m256 depth = _mm256_set1_ps(s.Depth);
  const __m256 delay = _mm256_set1_ps(s.Delay);
  const __m256 oneF = _mm256_set1_ps(1.0f);
  const __m256 dryGain = _mm256_set1_ps(s.DryGain);
  const __m256 wetGain = _mm256_set1_ps(s.WetGain);
  const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  const __m256 floatMax = _mm256_set1_ps(std::numeric_limits<float>::max());

  int j = 0;
  for (; j + 8 <= count; j += 8) {
    // The accumulator advances by repeated addition exactly as in the
    // generic form; a closed form a + n * i would round differently, and the
    // delay amplifies a phase difference of one ulp into many at the output.
    alignas(32) double position[8];
    double a = s.Accumulator;
    for (int l = 0; l < 8; ++l) {
      position[l] = a + s.Offset;
      a += s.Increment;
    }
    const __m256d p0 = _mm256_load_pd(position);
    const __m256d p1 = _mm256_load_pd(position + 4);
    const __m128i k0 = _mm256_cvttpd_epi32(p0);
    const __m128i k1 = _mm256_cvttpd_epi32(p1);
    const __m256 f = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_sub_pd(p1, _mm256_cvtepi32_pd(k1))),
                                     _mm256_cvtpd_ps(_mm256_sub_pd(p0, _mm256_cvtepi32_pd(k0))));
    const __m256i k = _mm256_set_m128i(k1, k0);
    const __m256 t0 = _mm256_i32gather_ps(s.Table, _mm256_and_si256(k, tableMask), 4);
    const __m256 t1 = _mm256_i32gather_ps(s.Table, _mm256_and_si256(_mm256_add_epi32(k, one), tableMask), 4);
    // No fusing up to the delay: it must equal the generic form bit for bit.
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(t1, t0), f), t0);
    const __m256 d = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(v, depth), oneF), delay);
    const __m256i m = _mm256_cvttps_epi32(d);
    const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(zero, m), _mm256_cmpgt_epi32(m, maxDelay));
    if (!_mm256_testz_si256(outside, outside)) {
      for (int l = 0; l < 8; ++l)
        out[j + l] = ViriroSample(s, in[j + l]);
      continue;
    }
    s.Accumulator = a;
    const __m256 g = _mm256_sub_ps(d, _mm256_cvtepi32_ps(m));
    const __m256 x = _mm256_loadu_ps(in + j);
    const int w = s.WriteIndex;
    if (w + 8 <= lineSize) {
      _mm256_storeu_ps(s.Line + w, x);
    } else {
      alignas(32) float xs[8];
      _mm256_store_ps(xs, x);
      for (int l = 0; l < 8; ++l)
        s.Line[(w + l) & s.LineMask] = xs[l];
    }
    const __m256i r = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(w), lanes), m);
    const __m256 s0 = _mm256_i32gather_ps(s.Line, _mm256_and_si256(r, lineMask), 4);
    const __m256 s1 = _mm256_i32gather_ps(s.Line, _mm256_and_si256(_mm256_sub_epi32(r, one), lineMask), 4);
    const __m256 wet = _mm256_fmadd_ps(_mm256_sub_ps(s1, s0), g, s0);
    const __m256 y = _mm256_fmadd_ps(wet, wetGain, _mm256_mul_ps(x, dryGain));
    _mm256_storeu_ps(out + j, y);
    // Lanes that left the float range (or became NaN: unordered) are mixed
    // again as the generic form does; ordinary batches pass one test.
    const __m256 overflowed = _mm256_cmp_ps(_mm256_and_ps(y, absMask), floatMax, _CMP_NLE_UQ);
    if (!_mm256_testz_ps(overflowed, overflowed)) {
      alignas(32) float lo[8], hi[8], frac[8], xs[8];
      _mm256_store_ps(lo, s0);
      _mm256_store_ps(hi, s1);
      _mm256_store_ps(frac, g);
      _mm256_store_ps(xs, x);
      for (int l = 0; l < 8; ++l)
        if (!(std::fabs(out[j + l]) <= std::numeric_limits<float>::max()))
          out[j + l] = ViriroSaturatedMix(lo[l], hi[l], frac[l], xs[l], s.WetGain, s.DryGain);
    }
    s.WriteIndex = (w + 8) & s.LineMask;
  }
  for (; j < count; ++j)
    out[j] = ViriroSample(s, in[j]);
  state = s;
}

} // namespace PluginsFilters::detail::avx2
