// Straight-line complex forward DFTs of 16 and 32 points in scalar
// arithmetic: one 4 x M step (radix 4 over the stride-M subsequences, the
// twiddles, an M-point DFT across), no tables, no work memory; each kernel
// reads its whole source before its first store. Level 6 fuses the products
// its rounding rules name; every other level gets the same bits.
namespace nrv::fft::NRV_FFT_NS {

struct Z2 {
  double re, im;
};

/// Calls f(std::integral_constant<int, j>) for j = 0 .. N-1 in order: the
/// kernels' index loops written out at compile time, so every index, twiddle
/// and sign is a constant and the generated code has no loop and no branch.
template <int N, class F>
inline void unrolled(F&& f) {
  [&]<int... J>(std::integer_sequence<int, J...>) { (f(std::integral_constant<int, J>{}), ...); }(
      std::make_integer_sequence<int, N>{});
}
inline Z2 zadd(Z2 a, Z2 b) { return {a.re + b.re, a.im + b.im}; }
inline Z2 zsub(Z2 a, Z2 b) { return {a.re - b.re, a.im - b.im}; }
inline Z2 zsubI(Z2 x, Z2 d) { return {x.re + d.im, x.im - d.re}; }  // x - i d
inline Z2 zaddI(Z2 x, Z2 d) { return {x.re - d.im, x.im + d.re}; }  // x + i d
inline Z2 zscale(Z2 a, double s) { return {a.re * s, a.im * s}; }
inline Z2 loadC(const double* p, int j, Z2) { return {p[2 * j], p[2 * j + 1]}; }

#if NRV_FFT_LEVEL == 0
/// Level 0's codelets hold one complex value in one SSE2 register. Each
/// operation is the Z2 operation of the same name, lane by lane with the same
/// roundings (a difference taken as the sum of the negated value), so both
/// give the same bits for every finite input.
struct P2 {
  __m128d v;
};
inline __m128d swapParts(__m128d v) { return _mm_shuffle_pd(v, v, 1); }
inline __m128d negateRe(__m128d v) { return _mm_xor_pd(v, _mm_set_pd(0.0, -0.0)); }
inline __m128d negateIm(__m128d v) { return _mm_xor_pd(v, _mm_set_pd(-0.0, 0.0)); }
inline P2 zadd(P2 a, P2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline P2 zsub(P2 a, P2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline P2 zsubI(P2 x, P2 d) { return {_mm_add_pd(x.v, negateIm(swapParts(d.v)))}; }  // x - i d
inline P2 zaddI(P2 x, P2 d) { return {_mm_add_pd(x.v, negateRe(swapParts(d.v)))}; }  // x + i d
inline P2 zscale(P2 a, double s) { return {_mm_mul_pd(a.v, _mm_set1_pd(s))}; }
inline P2 loadC(const double* p, int j, P2) { return {_mm_loadu_pd(p + 2 * j)}; }
using CodeletComplex = P2;
#else
using CodeletComplex = Z2;
#endif

/// cos and sin of e pi/16 (the constants of the 16- and 32-point kernels;
/// sin(pi/16) one unit in the last place low).
inline constexpr Z2 angle32(int e) {
  constexpr double c[9] = {1.0, 0.9807852804032304, 0.9238795325112867, 0.8314696123025452, 0.7071067811865476,
                           0.5555702330196022, 0.3826834323650898, 0.19509032201612825, 0.0};
  e &= 31;
  const int q = e / 8, r = e % 8;
  const double cr = c[r], sr = c[8 - r];
  switch (q) {
    case 0: return {cr, sr};
    case 1: return {-sr, cr};
    case 2: return {-cr, -sr};
    default: return {sr, -cr};
  }
}

/// z times w = wr + i wi: re = zr wr + zi (-wi), im = zi wr + zr wi; level 6
/// fuses the products with wr.
inline Z2 twiddleSmall(Z2 z, double wr, double wi) {
#if NRV_FFT_LEVEL == 6
  return {__builtin_fma(z.re, wr, z.im * -wi), __builtin_fma(z.im, wr, z.re * wi)};
#else
  return {z.re * wr + z.im * -wi, z.im * wr + z.re * wi};
#endif
}
#if NRV_FFT_LEVEL == 0
inline P2 twiddleSmall(P2 z, double wr, double wi) {
  return {_mm_add_pd(_mm_mul_pd(z.v, _mm_set1_pd(wr)), _mm_mul_pd(swapParts(z.v), _mm_set_pd(wi, -wi)))};
}
#endif

/// The radix-4 butterfly on x0..x3 (natural order) into d[0..3]. Scaled at
/// level 6: s enters the sums and differences as fused products.
template <bool Scaled, class Z>
inline void r4Small(Z x0, Z x1, Z x2, Z x3, double s, Z* d) {
  Z a, b, c, e;
#if NRV_FFT_LEVEL == 6
  if constexpr (Scaled) {
    const Z2 r2 = {x2.re * s, x2.im * s}, r3 = {x3.re * s, x3.im * s};
    a = {__builtin_fma(x0.re, s, r2.re), __builtin_fma(x0.im, s, r2.im)};
    b = {__builtin_fma(x0.re, s, -r2.re), __builtin_fma(x0.im, s, -r2.im)};
    c = {__builtin_fma(x1.re, s, r3.re), __builtin_fma(x1.im, s, r3.im)};
    e = {__builtin_fma(x1.re, s, -r3.re), __builtin_fma(x1.im, s, -r3.im)};
  } else
#endif
  {
    (void)s;
    a = zadd(x0, x2);
    b = zsub(x0, x2);
    c = zadd(x1, x3);
    e = zsub(x1, x3);
  }
  d[0] = zadd(a, c);
  d[1] = zsubI(b, e);
  d[2] = zsub(a, c);
  d[3] = zaddI(b, e);
}

/// h b1 - h b3 and h b1 + h b3 (level 6: h b3 fused into both).
template <class Z>
inline void rotatePair(Z b1, Z b3, Z& c1, Z& c2) {
  constexpr double h = 0.7071067811865476;
  const Z r = zscale(b1, h);
#if NRV_FFT_LEVEL == 6
  c1 = {__builtin_fma(-h, b3.re, r.re), __builtin_fma(-h, b3.im, r.im)};
  c2 = {__builtin_fma(h, b3.re, r.re), __builtin_fma(h, b3.im, r.im)};
#else
  const Z r3 = zscale(b3, h);
  c1 = zsub(r, r3);
  c2 = zadd(r, r3);
#endif
}

/// The eight-point DFT of the 32-point second pass and of both 64-point
/// stages, from its sums and differences a, b.
template <class Z>
inline void dft8Small(const Z* a, const Z* b, Z* T) {
  Z c1, c2;
  rotatePair(b[1], b[3], c1, c2);
  const Z e0 = zadd(a[0], a[2]), e1 = zsub(a[0], a[2]), e2 = zadd(a[1], a[3]), e3 = zsub(a[1], a[3]);
  T[0] = zadd(e0, e2);
  T[4] = zsub(e0, e2);
  T[2] = zsubI(e1, e3);
  T[6] = zaddI(e1, e3);
  const Z f0 = zadd(b[0], c1), f1 = zsub(b[0], c1), g0 = zadd(b[2], c2), g1 = zsub(b[2], c2);
  T[1] = zsubI(f0, g0);
  T[7] = zaddI(f0, g0);
  T[3] = zaddI(f1, g1);
  T[5] = zsubI(f1, g1);
}
template <class Z>
inline void dft8Plain(const Z* t, Z* T) {
  const Z a[4] = {zadd(t[0], t[4]), zadd(t[1], t[5]), zadd(t[2], t[6]), zadd(t[3], t[7])};
  const Z b[4] = {zsub(t[0], t[4]), zsub(t[1], t[5]), zsub(t[2], t[6]), zsub(t[3], t[7])};
  dft8Small(a, b, T);
}

inline Z2 loadZ(const double* p, int j) { return {p[2 * j], p[2 * j + 1]}; }
/// Stores N values, in order, after all of them are computed.
template <int N>
inline void storeZ(const Z2 (&v)[N], double* dst) {
  unrolled<N>([&](auto kc) {
    dst[2 * kc] = v[kc].re;
    dst[2 * kc + 1] = v[kc].im;
  });
}
#if NRV_FFT_LEVEL == 0
template <int N>
inline void storeZ(const P2 (&v)[N], double* dst) {
  unrolled<N>([&](auto kc) { _mm_storeu_pd(dst + 2 * kc, v[kc].v); });
}
#endif

/// 4 x M forward DFT of N = 4M points (M = 4 or 8); scaled: s x. Straight
/// line: every index and twiddle below is a compile-time constant.
template <int M, bool Scaled>
[[gnu::flatten]] inline void cplxSmallFwd(const double* src, double* dst, double s) {
  constexpr int N = 4 * M;
  using Z = CodeletComplex;
  Z x[N];
  unrolled<N>([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    x[j] = loadC(src, j, Z{});
#if NRV_FFT_LEVEL != 6
    if constexpr (Scaled) x[j] = zscale(x[j], s);
#endif
  });
  Z T[M][4];
  unrolled<M>([&](auto j1c) {
    constexpr int j1 = decltype(j1c)::value;
    r4Small<Scaled && NRV_FFT_LEVEL == 6>(x[j1], x[j1 + M], x[j1 + 2 * M], x[j1 + 3 * M], s, T[j1]);
    if constexpr (j1 > 0) {
      unrolled<3>([&](auto kc) {
        constexpr int k2 = decltype(kc)::value + 1;
        constexpr Z2 w = angle32((j1 * k2) * (32 / N));  // W^(j1 k2) = cos - i sin
        T[j1][k2] = twiddleSmall(T[j1][k2], w.re, -w.im);
      });
    }
  });
  Z X[N];
  unrolled<4>([&](auto k2c) {
    constexpr int k2 = decltype(k2c)::value;
    if constexpr (M == 4) {
      Z D[4];
      r4Small<false>(T[0][k2], T[1][k2], T[2][k2], T[3][k2], 1.0, D);
      unrolled<4>([&](auto mc) { X[k2 + 4 * mc] = D[mc]; });
    } else {
      const Z t[8] = {T[0][k2], T[1][k2], T[2][k2], T[3][k2], T[4][k2], T[5][k2], T[6][k2], T[7][k2]};
      Z D[8];
      dft8Plain(t, D);
      unrolled<8>([&](auto mc) { X[k2 + 4 * mc] = D[mc]; });
    }
  });
  storeZ(X, dst);
}

}  // namespace nrv::fft::NRV_FFT_NS
