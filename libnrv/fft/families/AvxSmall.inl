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
inline constexpr Z2 angle64(int e) {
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
};
inline constexpr Twiddles64 makeTwiddles64() {
  Twiddles64 t{};
  for (int n1 = 0; n1 < 8; ++n1)
    for (int p = 0; p < 4; ++p)
      for (int h = 0; h < 2; ++h) {
        const Z2 cs = angle64(n1 * (2 * p + h));
        t.c[n1][p][2 * h] = t.c[n1][p][2 * h + 1] = cs.re;
        t.s[n1][p][2 * h] = cs.im;
        t.s[n1][p][2 * h + 1] = -cs.im;
      }
  return t;
}
// Built at compile time: no guarded initialisation on the audio thread.
inline constexpr Twiddles64 kTwiddles64 = makeTwiddles64();

/// 8 x 8 DFT of 64 points: columns in pairs through stage 1, the twiddles,
/// a transpose of 128-bit halves, then stage 2 stored in natural order.
/// Conj transforms the conjugate and conjugates the result (the inverse).
template <bool Scaled, bool Conj>
inline void cplxSmall64(const double* src, double* dst, double s) {
  const Twiddles64& tw = kTwiddles64;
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

// ---- 16 and 32 points on vector pairs (the same arithmetic per value as
// the scalar 4 x M kernels) ------------------------------------------------

/// Twiddle pairs of the 4 x M step: vector (g, k2) multiplies the values of
/// j1 = 2g and 2g + 1 by W^(j1 k2): A = (wr, wr, wr', wr'), B = (-wi, wi, -wi', wi').
template <int M>
struct TwiddlesPairs {
  alignas(32) double a[M / 2][4][4];
  alignas(32) double b[M / 2][4][4];
};
template <int M>
inline constexpr TwiddlesPairs<M> makeTwiddlesPairs() {
  TwiddlesPairs<M> t{};
  for (int g = 0; g < M / 2; ++g)
    for (int k2 = 0; k2 < 4; ++k2)
      for (int h = 0; h < 2; ++h) {
        const Z2 w = angle32(((2 * g + h) * k2) * (32 / (4 * M)));  // (cos, sin)
        t.a[g][k2][2 * h] = t.a[g][k2][2 * h + 1] = w.re;
        t.b[g][k2][2 * h] = w.im;
        t.b[g][k2][2 * h + 1] = -w.im;
      }
  return t;
}
template <int M>
inline constexpr TwiddlesPairs<M> kTwiddlesPairs = makeTwiddlesPairs<M>();

/// The radix-4 butterfly on vector pairs; scaled (level 6): s fused into the
/// sums and differences.
template <bool Scaled>
inline void r4Pairs(V4 x0, V4 x1, V4 x2, V4 x3, V4 s, V4* d) {
  V4 a, b, c, e;
#if NRV_FFT_LEVEL == 6
  if constexpr (Scaled) {
    const V4 r2 = _mm256_mul_pd(x2, s), r3 = _mm256_mul_pd(x3, s);
    a = _mm256_fmadd_pd(x0, s, r2);
    b = _mm256_fmsub_pd(x0, s, r2);
    c = _mm256_fmadd_pd(x1, s, r3);
    e = _mm256_fmsub_pd(x1, s, r3);
  } else
#endif
  {
    (void)s;
    a = _mm256_add_pd(x0, x2);
    b = _mm256_sub_pd(x0, x2);
    c = _mm256_add_pd(x1, x3);
    e = _mm256_sub_pd(x1, x3);
  }
  d[0] = _mm256_add_pd(a, c);
  d[1] = pairSubI(b, e);
  d[2] = _mm256_sub_pd(a, c);
  d[3] = pairAddI(b, e);
}

/// 4 x M DFT of N = 4M points (M = 4 or 8), two values per vector. Conj
/// transforms the conjugate and conjugates the result (the inverse).
template <int M, bool Scaled, bool Conj>
inline void cplxSmallPairs(const double* src, double* dst, double s) {
  constexpr int H = M / 2;
  const TwiddlesPairs<M>& tw = kTwiddlesPairs<M>;
  const V4 sv = _mm256_set1_pd(s);
  V4 v[2 * M];
  for (int j = 0; j < 2 * M; ++j) {
    v[j] = _mm256_loadu_pd(src + 4 * j);
    if constexpr (Conj) v[j] = pairConj(v[j]);
#if NRV_FFT_LEVEL != 6
    if constexpr (Scaled) v[j] = _mm256_mul_pd(v[j], sv);
#endif
  }
  V4 D[H][4];
  for (int g = 0; g < H; ++g) {
    r4Pairs<Scaled && NRV_FFT_LEVEL == 6>(v[g], v[g + H], v[g + 2 * H], v[g + 3 * H], sv, D[g]);
    for (int k2 = 1; k2 < 4; ++k2) {
      const V4 z = D[g][k2], A = _mm256_load_pd(tw.a[g][k2]), B = _mm256_load_pd(tw.b[g][k2]);
      const V4 sw = _mm256_mul_pd(_mm256_permute_pd(z, 0x5), B);
#if NRV_FFT_LEVEL == 6
      const V4 r = _mm256_fmadd_pd(z, A, sw);
#else
      const V4 r = _mm256_add_pd(_mm256_mul_pd(z, A), sw);
#endif
      D[g][k2] = g == 0 ? _mm256_blend_pd(r, z, 0x3) : r;  // j1 = 0 passes unchanged
    }
  }
  // T[n][kp] = (T_n[2kp], T_n[2kp + 1]).
  V4 T[M][2];
  for (int g = 0; g < H; ++g)
    for (int kp = 0; kp < 2; ++kp) {
      const V4 P = D[g][2 * kp], Q = D[g][2 * kp + 1];
      T[2 * g][kp] = _mm256_permute2f128_pd(P, Q, 0x20);
      T[2 * g + 1][kp] = _mm256_permute2f128_pd(P, Q, 0x31);
    }
  V4 out[2 * M];
  for (int kp = 0; kp < 2; ++kp) {
    V4 t[M], X[M];
    for (int n = 0; n < M; ++n) t[n] = T[n][kp];
    if constexpr (M == 4) r4Pairs<false>(t[0], t[1], t[2], t[3], sv, X);
    else dft8PairsPlain(t, X);
    for (int m = 0; m < M; ++m) out[2 * m + kp] = X[m];
  }
  for (int j = 0; j < 2 * M; ++j) _mm256_storeu_pd(dst + 4 * j, Conj ? pairConj(out[j]) : out[j]);
}

using SmallComplexFn = void (*)(const double*, double*, double);

/// Complex and complex-scaled groups, indexed by complex order 4 to 6.
inline constexpr SmallComplexFn kSmallCplx[3] = {cplxSmallPairs<4, false, false>, cplxSmallPairs<8, false, false>,
                                                 cplxSmall64<false, false>};
inline constexpr SmallComplexFn kSmallCplxScaled[3] = {cplxSmallPairs<4, true, false>, cplxSmallPairs<8, true, false>,
                                                       cplxSmall64<true, false>};

/// The inverse of the same sizes: the forward on the conjugate, conjugated
/// (exact sign flips), unscaled.
inline void cplxSmallInverse(int32_t e, const double* src, double* dst) {
  if (e == 4) cplxSmallPairs<4, false, true>(src, dst, 1.0);
  else if (e == 5) cplxSmallPairs<8, false, true>(src, dst, 1.0);
  else cplxSmall64<false, true>(src, dst, 1.0);
}

}  // namespace nrv::fft::NRV_FFT_NS
