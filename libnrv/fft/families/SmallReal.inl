// Straight-line real transforms of 1 to 16 points, forward into the packed
// spectrum and inverse out of it, plain and scaled. Scalar arithmetic in a
// fixed grouping, so every level that includes this family gets the same bits;
// only level 6 contracts the products its 16-point forward kernel names.
// Each kernel reads its whole input before its first store (the two-point
// ones keep x1 in a register), so source and destination may be the same.
namespace nrv::fft::NRV_FFT_NS {

inline constexpr double kSmallSqrtHalf = 0.7071067811865476;
inline constexpr double kSmallSqrt2 = 1.4142135623730951;
inline constexpr double kCosPi8 = 0.9238795325112867;
inline constexpr double kSinPi8 = 0.3826834323650898;

#if NRV_FFT_LEVEL == 6
/// a b + c with one rounding (level 6 only).
inline double fused(double a, double b, double c) { return __builtin_fma(a, b, c); }
#endif

/// One point: a raw 64-bit copy, so every bit pattern passes.
inline void realSmall1(const double* x, double* y, double) { std::memcpy(y, x, sizeof(double)); }
inline void realSmall1Scaled(const double* x, double* y, double s) { y[0] = s * x[0]; }

/// Two points, its own inverse: y1 first, then y0 with x0 read again.
inline void realSmall2(const double* x, double* y, double) {
  const double x1 = x[1];
  y[1] = x[0] - x1;
  y[0] = x[0] + x1;
}
inline void realSmall2Scaled(const double* x, double* y, double s) {
  const double x1 = x[1];
  y[1] = (x[0] - x1) * s;
  y[0] = (x[0] + x1) * s;
}

template <bool Scaled>
[[gnu::flatten]] inline void realSmallFwd4(const double* x, double* y, double s) {
  double a0 = x[0] + x[2], a1 = x[3] + x[1], b0 = x[0] - x[2], b1 = x[3] - x[1];
  if constexpr (Scaled) { a0 *= s; a1 *= s; b0 *= s; b1 *= s; }
  y[0] = a0 + a1;
  y[1] = a0 - a1;
  y[2] = b0;
  y[3] = b1;
}

/// Eight points, split radix in frequency.
template <bool Scaled>
[[gnu::flatten]] inline void realSmallFwd8(const double* x, double* y, double s) {
  double a[4], b[4];
  unrolled<4>([&](auto n) {
    a[n] = x[n] + x[n + 4];
    b[n] = x[n] - x[n + 4];
    if constexpr (Scaled) { a[n] *= s; b[n] *= s; }
  });
  const double p = kSmallSqrtHalf * (b[1] - b[3]), q = -kSmallSqrtHalf * (b[1] + b[3]);
  y[0] = (a[0] + a[2]) + (a[1] + a[3]);
  y[1] = (a[0] + a[2]) - (a[1] + a[3]);
  y[4] = a[0] - a[2];
  y[5] = 0.0 - (a[1] - a[3]);
  y[2] = b[0] + p;
  y[3] = q - b[2];
  y[6] = b[0] - p;
  y[7] = b[2] + q;
}

/// Sixteen points, split radix in frequency; level 6 fuses the named terms.
template <bool Scaled>
[[gnu::flatten]] inline void realSmallFwd16(const double* x, double* y, double s) {
  constexpr double c = kSmallSqrtHalf, c1 = kCosPi8, s1 = kSinPi8;
  double a[8], b[8];
  unrolled<8>([&](auto n) {
    a[n] = x[n] + x[n + 8];
    b[n] = x[n] - x[n + 8];
  });
  [[maybe_unused]] const double a1Plain = a[1];
  if constexpr (Scaled) unrolled<8>([&](auto n) { a[n] *= s; b[n] *= s; });
  const double e0 = a[0] + a[4], e1 = a[2] + a[6], e2 = a[1] + a[5], e3 = a[3] + a[7];
#if NRV_FFT_LEVEL == 6
  const double m2 = fused(c, a[7], -(c * a[3]));
  const double m12 = Scaled ? fused(-c, a[5], fused(c * s, a1Plain, m2)) : fused(-c, a[5], fused(c, a[1], m2));
  const double m21 = fused(c, a[5] - a[1], m2);
  const double f1 = fused(c1, b[1], -(s1 * b[5]));
  const double g1 = fused(-s1, b[1], -(c1 * b[5]));
  const double f2 = fused(-c1, b[7], s1 * b[3]);
  const double g2 = fused(-s1, b[7], -(c1 * b[3]));
  const double f21 = fused(-c1, b[7], fused(s1, b[3], -f1));
#else
  const double m1 = c * (a[1] - a[5]), m2 = -c * (a[3] - a[7]);
  const double m12 = m1 + m2, m21 = m2 - m1;
  const double f1 = c1 * b[1] - s1 * b[5];
  const double g1 = -s1 * b[1] - c1 * b[5];
  const double f2 = s1 * b[3] - c1 * b[7];
  const double g2 = -c1 * b[3] - s1 * b[7];
  const double f21 = f2 - f1;
#endif
  const double d04 = a[0] - a[4], d26 = a[2] - a[6];
  const double cd = c * (b[2] - b[6]), cs = c * (b[2] + b[6]);
  const double r = b[0] + cd, rp = b[0] - cd, q = -b[4] - cs, qp = -b[4] + cs;
  const double f12 = f1 + f2, g12 = g1 + g2, gd = g1 - g2;
  y[0] = (e0 + e1) + (e2 + e3);
  y[1] = (e0 + e1) - (e2 + e3);
  y[8] = e0 - e1;
  y[9] = e3 - e2;
  y[4] = m12 + d04;
  y[5] = m21 - d26;
  y[12] = d04 - m12;
  y[13] = m21 + d26;
  y[2] = r + f12;
  y[3] = q + g12;
  y[14] = r - f12;
  y[15] = g12 - q;
  y[10] = rp + gd;
  y[11] = f21 + qp;
  y[6] = rp - gd;
  y[7] = f21 - qp;
}

/// First pass of the inverse kernels: P, M, R, S and the mirrored-bin sums
/// and differences A, B, C, D of bins k (0 < k < N/4), times s when scaled.
template <int N, bool Scaled>
struct InverseFirstPass {
  double P, M, R, S, A[N / 4 + 1], B[N / 4 + 1], C[N / 4 + 1], D[N / 4 + 1];
  InverseFirstPass(const double* p, double s) {
    P = p[0] + p[1];
    M = p[0] - p[1];
    R = p[N / 2] + p[N / 2];
    S = p[N / 2 + 1] + p[N / 2 + 1];
    unrolled<N / 4 - 1>([&](auto kc) {
      constexpr int k = decltype(kc)::value + 1;
      A[k] = p[2 * k] + p[N - 2 * k];
      B[k] = p[2 * k] - p[N - 2 * k];
      C[k] = p[2 * k + 1] + p[N - 2 * k + 1];
      D[k] = p[2 * k + 1] - p[N - 2 * k + 1];
    });
    if constexpr (Scaled) {
      P *= s; M *= s; R *= s; S *= s;
      unrolled<N / 4 - 1>([&](auto kc) {
        constexpr int k = decltype(kc)::value + 1;
        A[k] *= s; B[k] *= s; C[k] *= s; D[k] *= s;
      });
    }
  }
};

/// The eight-point scheme on P, M, R, S and one bin's A, B, C, D.
inline void inverseEight(double P, double M, double R, double S, double A, double B, double C, double D, double* e) {
  const double pr = P + R, pm = P - R, ms = M - S, mp = M + S;
  const double a2 = A + A, d2 = D + D, u = kSmallSqrt2 * (B - C), v = kSmallSqrt2 * (B + C);
  e[0] = pr + a2;
  e[4] = pr - a2;
  e[2] = pm - d2;
  e[6] = pm + d2;
  e[1] = ms + u;
  e[5] = ms - u;
  e[3] = mp - v;
  e[7] = mp + v;
}

template <bool Scaled>
[[gnu::flatten]] inline void realSmallInv4(const double* p, double* y, double s) {
  const InverseFirstPass<4, Scaled> f(p, s);
  y[0] = f.P + f.R;
  y[2] = f.P - f.R;
  y[1] = f.M - f.S;
  y[3] = f.M + f.S;
}

template <bool Scaled>
[[gnu::flatten]] inline void realSmallInv8(const double* p, double* y, double s) {
  const InverseFirstPass<8, Scaled> f(p, s);
  inverseEight(f.P, f.M, f.R, f.S, f.A[1], f.B[1], f.C[1], f.D[1], y);
}

/// The sixteen-point scheme on P, M, R, S and the values A, B, C, D of bins
/// 1, 2, 3 (index 1..3 of the arrays).
inline void inverseSixteen(double P, double M, double R, double S, const double* A, const double* B,
                           const double* C, const double* D, double* y) {
  constexpr double c = kSmallSqrtHalf, c1 = kCosPi8, s1 = kSinPi8;
  double E[8], O[8];
  inverseEight(P, M, R, S, A[2], B[2], C[2], D[2], E);
  const double A1 = A[1], A3 = A[3], B1 = B[1], B3 = B[3], C1 = C[1], C3 = C[3], D1 = D[1], D3 = D[3];
  const double o0 = A1 + A3, o4 = D1 - D3;  // O0 = 2 o0, O4 = -2 o4
  const double t = c * ((A1 - A3) - (D1 + D3)), tp = c * ((A1 - A3) + (D1 + D3));
  const double u1 = B1 - C3, v1 = C1 - B3, u3 = B1 + C3, v3 = C1 + B3;
  const double rho = c1 * u1 - s1 * v1, sigma = c1 * v1 + s1 * u1;
  const double rhoP = s1 * u3 - c1 * v3, sigmaP = s1 * v3 + c1 * u3;
  // The negative factors are carried by the subtractions of the last pass.
  O[0] = o0 + o0;
  O[4] = o4 + o4;
  O[2] = t + t;
  O[6] = tp + tp;
  O[1] = rho + rho;
  O[5] = sigma + sigma;
  O[3] = rhoP + rhoP;
  O[7] = sigmaP + sigmaP;
  unrolled<8>([&](auto nc) {
    constexpr int n = decltype(nc)::value;
    if constexpr (n >= 4) {
      y[n] = E[n] - O[n];
      y[n + 8] = E[n] + O[n];
    } else {
      y[n] = E[n] + O[n];
      y[n + 8] = E[n] - O[n];
    }
  });
}

template <bool Scaled>
[[gnu::flatten]] inline void realSmallInv16(const double* p, double* y, double s) {
  const InverseFirstPass<16, Scaled> f(p, s);
  inverseSixteen(f.P, f.M, f.R, f.S, f.A, f.B, f.C, f.D, y);
}

// ---- 32 points (the kernels of levels 0 to 4) -------------------------------

inline constexpr double kCosPi16 = 0.9807852804032304;
inline constexpr double kSinPi16 = 0.19509032201612825;  // one unit in the last place low
inline constexpr double kCos3Pi16 = 0.8314696123025452;
inline constexpr double kSin3Pi16 = 0.5555702330196022;

/// Thirty-two points: the sixteen-point kernel on the sums, the odd part on
/// the differences (twisted, then an 8-point DFT by radix-2 decimation in
/// frequency). Unfused at every level that carries it.
template <bool Scaled>
[[gnu::flatten]] inline void realSmallFwd32(const double* x, double* y, double f) {
  constexpr double r = kSmallSqrtHalf;
  double sum[16], t[16];
  unrolled<16>([&](auto j) {
    sum[j] = x[j] + x[j + 16];
    t[j] = x[j] - x[j + 16];
    if constexpr (Scaled) { sum[j] *= f; t[j] *= f; }
  });
  // v[j] = W^j (t[j] - i t[j + 8]); the angle pi/4 takes one product per part.
  constexpr double cs[8][2] = {{1, 0}, {kCosPi16, kSinPi16}, {kCosPi8, kSinPi8}, {kCos3Pi16, kSin3Pi16},
                               {r, r}, {kSin3Pi16, kCos3Pi16}, {kSinPi8, kCosPi8}, {kSinPi16, kCosPi16}};
  Z2 v[8];
  v[0] = {t[0], -t[8]};
  unrolled<7>([&](auto jc) {
    constexpr int j = decltype(jc)::value + 1;
    if constexpr (j == 4) v[j] = {(t[4] - t[12]) * r, -((t[4] + t[12]) * r)};
    else v[j] = {cs[j][0] * t[j] - cs[j][1] * t[j + 8], -(cs[j][1] * t[j] + cs[j][0] * t[j + 8])};
  });
  // 8-point DFT, decimation in frequency.
  Z2 a[4], d[4];
  unrolled<4>([&](auto j) {
    a[j] = zadd(v[j], v[j + 4]);
    d[j] = zsub(v[j], v[j + 4]);
  });
  d[1] = {(d[1].re + d[1].im) * r, (d[1].im - d[1].re) * r};     // e^(-i pi/4)
  d[2] = {d[2].im, -d[2].re};                                    // -i
  d[3] = {(d[3].im - d[3].re) * r, -((d[3].re + d[3].im) * r)};  // e^(-3i pi/4)
  Z2 V[8];
  unrolled<2>([&](auto h) {
    const Z2* q = h ? d : a;
    const Z2 s02 = zadd(q[0], q[2]), d02 = zsub(q[0], q[2]), s13 = zadd(q[1], q[3]), d13 = zsub(q[1], q[3]);
    V[h] = zadd(s02, s13);
    V[4 + h] = zsub(s02, s13);
    V[2 + h] = zsubI(d02, d13);
    V[6 + h] = zaddI(d02, d13);
  });
  double even[16];
  realSmallFwd16<false>(sum, even, 1.0);
  y[0] = even[0];
  y[1] = even[1];
  unrolled<7>([&](auto kc) {
    constexpr int k = decltype(kc)::value + 1;
    y[4 * k] = even[2 * k];
    y[4 * k + 1] = even[2 * k + 1];
  });
  unrolled<4>([&](auto kc) {
    constexpr int k = decltype(kc)::value, m = 32 - 4 * (k + 4) - 1;
    y[2 * (4 * k + 1)] = V[k].re;
    y[2 * (4 * k + 1) + 1] = V[k].im;
    y[2 * m] = V[k + 4].re;
    y[2 * m + 1] = -V[k + 4].im;
  });
}

/// (u, v) rotated by the angle of (cos, sin).
inline Z2 rotateBy(double u, double v, double c, double s) { return {c * u - s * v, c * v + s * u}; }

template <bool Scaled>
[[gnu::flatten]] inline void realSmallInv32(const double* p, double* y, double s) {
  const InverseFirstPass<32, Scaled> f(p, s);
  double E[16];
  const double A2[4] = {0, f.A[2], f.A[4], f.A[6]}, B2[4] = {0, f.B[2], f.B[4], f.B[6]};
  const double C2[4] = {0, f.C[2], f.C[4], f.C[6]}, D2[4] = {0, f.D[2], f.D[4], f.D[6]};
  inverseSixteen(f.P, f.M, f.R, f.S, A2, B2, C2, D2, E);
  const double* A = f.A;
  const double* B = f.B;
  const double* C = f.C;
  const double* D = f.D;
  const Z2 G[4] = {{A[1] + A[7], D[1] - D[7]}, {B[1] - C[7], C[1] - B[7]}, {A[1] - A[7], D[1] + D[7]},
                   {B[1] + C[7], C[1] + B[7]}};
  const Z2 H[4] = {{A[3] + A[5], D[3] - D[5]}, {B[3] - C[5], C[3] - B[5]}, {A[3] - A[5], D[3] + D[5]},
                   {B[3] + C[5], C[3] + B[5]}};
  // Angles j pi/16 for G and 3j pi/16 for H as (cos, sin).
  constexpr double gcs[4][2] = {{1, 0}, {kCosPi16, kSinPi16}, {kCosPi8, kSinPi8}, {kCos3Pi16, kSin3Pi16}};
  constexpr double hcs[4][2] = {{1, 0}, {kCos3Pi16, kSin3Pi16}, {kSinPi8, kCosPi8}, {-kSinPi16, kCosPi16}};
  double O[16];
  unrolled<4>([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    Z2 g = G[0], h = H[0];
    if constexpr (j > 0) {
      g = rotateBy(G[j].re, G[j].im, gcs[j][0], gcs[j][1]);
      h = rotateBy(H[j].re, H[j].im, hcs[j][0], hcs[j][1]);
    }
    const double sr = g.re + h.re, ds = g.im - h.im, dr = g.re - h.re, ss = g.im + h.im;
    O[j] = sr + sr;
    O[j + 8] = ds + ds;                           // O = -2 (sigma1 - sigma2)
    O[j + 4] = kSmallSqrt2 * (dr - ss);
    O[j + 12] = kSmallSqrt2 * (dr + ss);          // O = -sqrt 2 (...)
  });
  // The negative factors are carried by the subtractions of the last pass.
  unrolled<16>([&](auto nc) {
    constexpr int n = decltype(nc)::value;
    if constexpr (n >= 8) {
      y[n] = E[n] - O[n];
      y[n + 16] = E[n] + O[n];
    } else {
      y[n] = E[n] + O[n];
      y[n + 16] = E[n] - O[n];
    }
  });
}

using SmallRealFn = void (*)(const double*, double*, double);

/// Real and real-scaled groups of the forward and inverse tables, orders 0-4.
inline constexpr SmallRealFn kSmallFwd[5] = {realSmall1, realSmall2, realSmallFwd4<false>, realSmallFwd8<false>,
                                             realSmallFwd16<false>};
inline constexpr SmallRealFn kSmallFwdScaled[5] = {realSmall1Scaled, realSmall2Scaled, realSmallFwd4<true>,
                                                   realSmallFwd8<true>, realSmallFwd16<true>};
inline constexpr SmallRealFn kSmallInv[5] = {realSmall1, realSmall2, realSmallInv4<false>, realSmallInv8<false>,
                                             realSmallInv16<false>};
inline constexpr SmallRealFn kSmallInvScaled[5] = {realSmall1Scaled, realSmall2Scaled, realSmallInv4<true>,
                                                   realSmallInv8<true>, realSmallInv16<true>};

/// Order 5 of the levels that carry a 32-point real kernel (0 to 4).
inline constexpr SmallRealFn kSmallFwd32[2] = {realSmallFwd32<false>, realSmallFwd32<true>};
inline constexpr SmallRealFn kSmallInv32[2] = {realSmallInv32<false>, realSmallInv32<true>};

}  // namespace nrv::fft::NRV_FFT_NS
