// The complex stage of real orders 5 to 7 at levels 5 and 6: the shared
// 16- and 32-point kernels (SmallComplex.inl) and the 64-point kernel, one
// 8 x 8 step on two complex values per 256-bit vector, plain and scaled,
// without tables or work memory. Level 6 fuses the products the level's
// rounding rules name; the arithmetic of each output is otherwise the same
// at both levels.
#if NRV_FFT_LEVEL < 5
#error "the 256-bit small complex kernels belong to levels 5 and 6"
#endif

namespace nrv::fft::NRV_FFT_NS {
/// cos and sin of 2 pi e/64 from the quarter-wave table of the 64-point
/// kernels (q[2] and q[3] one unit in the last place low).
inline Z2 angle64(int e) {
  constexpr double q[17] = {0.0, 0.0980171403295606, 0.19509032201612825, 0.29028467725446233, 0.3826834323650898,
                            0.47139673682599764, 0.5555702330196022, 0.6343932841636455, 0.7071067811865476,
                            0.773010453362737, 0.8314696123025452, 0.881921264348355, 0.9238795325112867,
                            0.9569403357322088, 0.9807852804032304, 0.9951847266721969, 1.0};
  const int Q = e / 16, r = e % 16;
  switch (Q) {
    case 0: return {q[16 - r], q[r]};
    case 1: return {-q[r], q[16 - r]};
    case 2: return {-q[16 - r], -q[r]};
    default: return {q[r], -q[16 - r]};
  }
}

// ---- 64 points: two complex values per 256-bit vector ----------------------

inline V4 pairNegI(V4 v) { return _mm256_xor_pd(_mm256_permute_pd(v, 0x5), _mm256_set_pd(-0.0, 0.0, -0.0, 0.0)); }
inline V4 pairSubI(V4 u, V4 v) { return _mm256_add_pd(u, pairNegI(v)); }  // u - i v
inline V4 pairAddI(V4 u, V4 v) { return _mm256_sub_pd(u, pairNegI(v)); }  // u + i v
inline V4 pairConj(V4 v) { return _mm256_xor_pd(v, _mm256_set_pd(-0.0, 0.0, -0.0, 0.0)); }

/// The eight-point DFT on vector pairs from the sums a and differences b.
inline void dft8Pairs(const V4* a, const V4* b, V4* T) {
  const V4 h = _mm256_set1_pd(0.7071067811865476);
  const V4 r = _mm256_mul_pd(h, b[1]);
#if NRV_FFT_LEVEL == 6
  const V4 c1 = _mm256_fnmadd_pd(h, b[3], r), c2 = _mm256_fmadd_pd(h, b[3], r);
#else
  const V4 r3 = _mm256_mul_pd(h, b[3]);
  const V4 c1 = _mm256_sub_pd(r, r3), c2 = _mm256_add_pd(r, r3);
#endif
  const V4 e0 = _mm256_add_pd(a[0], a[2]), e1 = _mm256_sub_pd(a[0], a[2]);
  const V4 e2 = _mm256_add_pd(a[1], a[3]), e3 = _mm256_sub_pd(a[1], a[3]);
  T[0] = _mm256_add_pd(e0, e2);
  T[4] = _mm256_sub_pd(e0, e2);
  T[2] = pairSubI(e1, e3);
  T[6] = pairAddI(e1, e3);
  const V4 f0 = _mm256_add_pd(b[0], c1), f1 = _mm256_sub_pd(b[0], c1);
  const V4 g0 = _mm256_add_pd(b[2], c2), g1 = _mm256_sub_pd(b[2], c2);
  T[1] = pairSubI(f0, g0);
  T[7] = pairAddI(f0, g0);
  T[3] = pairAddI(f1, g1);
  T[5] = pairSubI(f1, g1);
}
inline void dft8PairsPlain(const V4* t, V4* T) {
  V4 a[4], b[4];
  for (int j = 0; j < 4; ++j) {
    a[j] = _mm256_add_pd(t[j], t[j + 4]);
    b[j] = _mm256_sub_pd(t[j], t[j + 4]);
  }
  dft8Pairs(a, b, T);
}

/// The 49 twiddles as (C, C, C', C') and (S, -S, S', -S') per vector of
/// stage 2: vector (n1, k1 pair) holds w(n1 k1) and w(n1 (k1 + 1)).
struct Twiddles64 {
  alignas(32) double c[8][4][4];
  alignas(32) double s[8][4][4];
  Twiddles64() {
    for (int n1 = 0; n1 < 8; ++n1)
      for (int p = 0; p < 4; ++p)
        for (int h = 0; h < 2; ++h) {
          const int k1 = 2 * p + h;
          const Z2 cs = angle64(n1 * k1);
          c[n1][p][2 * h] = c[n1][p][2 * h + 1] = cs.re;
          s[n1][p][2 * h] = cs.im;
          s[n1][p][2 * h + 1] = -cs.im;
        }
  }
};
inline const Twiddles64& twiddles64() {
  static const Twiddles64 t;
  return t;
}

/// 8 x 8 DFT of 64 points: columns in pairs through stage 1, the twiddles,
/// a transpose of 128-bit halves, then stage 2 stored in natural order.
/// Conj transforms the conjugate and conjugates the result (the inverse).
template <bool Scaled, bool Conj>
inline void cplxSmall64(const double* src, double* dst, double s) {
  const Twiddles64& tw = twiddles64();
  V4 y[8][8];  // y[column pair (n1/2)][k1]: (y[n1][k1], y[n1 + 1][k1])
  const V4 sv = _mm256_set1_pd(s);
  for (int g = 0; g < 4; ++g) {
    V4 t[8];
    for (int j = 0; j < 8; ++j) {
      t[j] = _mm256_loadu_pd(src + 2 * (2 * g + 8 * j));
      if constexpr (Conj) t[j] = pairConj(t[j]);
#if NRV_FFT_LEVEL != 6
      if constexpr (Scaled) t[j] = _mm256_mul_pd(t[j], sv);
#endif
    }
#if NRV_FFT_LEVEL == 6
    if constexpr (Scaled) {
      V4 a[4], b[4];
      for (int j = 0; j < 2; ++j) {
        const V4 p = _mm256_mul_pd(sv, t[j + 4]);
        a[j] = _mm256_fmadd_pd(sv, t[j], p);
        b[j] = _mm256_fmsub_pd(sv, t[j], p);
      }
      for (int j = 2; j < 4; ++j) {
        const V4 p = _mm256_mul_pd(sv, t[j]);
        a[j] = _mm256_fmadd_pd(sv, t[j + 4], p);
        b[j] = _mm256_fnmadd_pd(sv, t[j + 4], p);
      }
      dft8Pairs(a, b, y[g]);
    } else
#endif
    {
      (void)sv;
      dft8PairsPlain(t, y[g]);
    }
  }
  // z[n1] for the k1 pair p: (z[n1][2p], z[n1][2p + 1]) after the transpose.
  V4 z[4][8];
  for (int g = 0; g < 4; ++g)
    for (int p = 0; p < 4; ++p) {
      const V4 P = y[g][2 * p], Q = y[g][2 * p + 1];
      z[p][2 * g] = _mm256_permute2f128_pd(P, Q, 0x20);
      z[p][2 * g + 1] = _mm256_permute2f128_pd(P, Q, 0x31);
    }
  for (int p = 0; p < 4; ++p)
    for (int n1 = 1; n1 < 8; ++n1) {
      const V4 v = z[p][n1], C = _mm256_load_pd(tw.c[n1][p]), S = _mm256_load_pd(tw.s[n1][p]);
      const V4 sw = _mm256_mul_pd(_mm256_permute_pd(v, 0x5), S);
#if NRV_FFT_LEVEL == 6
      const V4 r = _mm256_fmadd_pd(v, C, sw);
#else
      const V4 r = _mm256_add_pd(_mm256_mul_pd(v, C), sw);
#endif
      // k1 = 0 passes unchanged (no product with 1 and 0 that could turn an
      // infinity into a NaN).
      z[p][n1] = p == 0 ? _mm256_blend_pd(r, v, 0x3) : r;
    }
  // Every value is read; the stores may now overwrite the source.
  for (int p = 0; p < 4; ++p) {
    V4 T[8];
    dft8PairsPlain(z[p], T);
    for (int k2 = 0; k2 < 8; ++k2) {
      const V4 out = Conj ? pairConj(T[k2]) : T[k2];
      _mm256_storeu_pd(dst + 2 * (2 * p + 8 * k2), out);
    }
  }
}

using SmallComplexFn = void (*)(const double*, double*, double);

/// Complex and complex-scaled groups, indexed by complex order 4 to 6.
inline constexpr SmallComplexFn kSmallCplx[3] = {cplxSmallFwd<4, false>, cplxSmallFwd<8, false>,
                                                 cplxSmall64<false, false>};
inline constexpr SmallComplexFn kSmallCplxScaled[3] = {cplxSmallFwd<4, true>, cplxSmallFwd<8, true>,
                                                       cplxSmall64<true, false>};

/// The inverse of the same sizes: the forward on the conjugate, conjugated
/// (exact sign flips), unscaled.
inline void cplxSmallInverse(int32_t e, const double* src, double* dst) {
  if (e == 6) {
    cplxSmall64<false, true>(src, dst, 1.0);
    return;
  }
  double conj[64];
  const int64_t d = int64_t{2} << e;
  for (int64_t i = 0; i < d; i += 2) { conj[i] = src[i]; conj[i + 1] = -src[i + 1]; }
  kSmallCplx[e - 4](conj, dst, 1.0);
  for (int64_t i = 1; i < d; i += 2) dst[i] = -dst[i];
}

}  // namespace nrv::fft::NRV_FFT_NS
