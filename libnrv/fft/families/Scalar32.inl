// Real order 6 of the scalar levels 0 and 3: the 32-point inverse complex
// kernel in its scalar grouping (split radix in frequency over 8-point blocks,
// the scale factor on the first-stage values, eighth turns with one product
// per part), the plain-layout inverse pre-processing and forward
// recombination of 32 values, and level 3's 32-point forward kernel (split
// radix in frequency, written out by the compiler from one recursive scheme).
// Scalar arithmetic in fixed groupings: levels 0 and 3 give the same bits
// where they share a kernel. Every kernel reads its whole source first.
namespace nrv::fft::NRV_FFT_NS {

inline constexpr double kScalar32h = 0.7071067811865476;

/// 4-point inverse butterfly (both forms of the 8-point block use it).
template <class Z>
inline void b4InvScalar(Z x0, Z x1, Z x2, Z x3, Z* y0, Z* y1, Z* y2, Z* y3) {
  const Z a = zadd(x0, x2), c = zadd(x1, x3), b = zsub(x0, x2), d = zsub(x1, x3);
  *y0 = zadd(a, c);
  *y1 = zaddI(b, d);
  *y2 = zsub(a, c);
  *y3 = zsubI(b, d);
}

/// (Re p - Im p, Re p + Im p) and (-(Re p + Im p), Re p - Im p): w_8 z and
/// w_8^3 z in the two-product form from p = h z.
inline Z2 eighthTurnTail(Z2 p) { return {p.re - p.im, p.re + p.im}; }
inline Z2 threeEighthsTurnTail(Z2 p) { return {-(p.re + p.im), p.re - p.im}; }

/// 8-point inverse block, scalar grouping: y[m] is output m.
template <class Z>
inline void b8InvScalar(const Z* x, Z* y) {
  constexpr double h = kScalar32h;
  const Z a[4] = {zadd(x[0], x[4]), zadd(x[1], x[5]), zadd(x[2], x[6]), zadd(x[3], x[7])};
  const Z b[4] = {zsub(x[0], x[4]), zsub(x[1], x[5]), zsub(x[2], x[6]), zsub(x[3], x[7])};
  b4InvScalar(a[0], a[1], a[2], a[3], &y[0], &y[2], &y[4], &y[6]);
  const Z v = zaddI(b[0], b[2]), u = zaddI(b[1], b[3]), vp = zsubI(b[0], b[2]), up = zsubI(b[1], b[3]);
  // w_8 u and w_8^3 u' in the two-product form.
  const Z T = eighthTurnTail(zscale(u, h)), Tp = threeEighthsTurnTail(zscale(up, h));
  y[1] = zadd(v, T);
  y[5] = zsub(v, T);
  y[3] = zadd(vp, Tp);
  y[7] = zsub(vp, Tp);
}

/// w z for w = (wr, wi) = e^(+i theta): (wr Re z - wi Im z, wr Im z + wi Re z).
inline Z2 productScalar(Z2 z, Z2 w) { return {w.re * z.re - w.im * z.im, w.re * z.im + w.im * z.re}; }
/// h (s1 + i s2) z, s1, s2 = +-1, single-multiply form: the sum first, one product per part.
inline Z2 eighthTurnScalar(Z2 z, double s1, double s2) {
  return {kScalar32h * (s1 * z.re - s2 * z.im), kScalar32h * (s1 * z.im + s2 * z.re)};
}
inline Z2 ztimesI(Z2 d) { return {-d.im, d.re}; }  // exact
#if NRV_FFT_LEVEL == 0
inline P2 eighthTurnTail(P2 p) {
  return {_mm_add_pd(_mm_unpacklo_pd(p.v, p.v), negateRe(_mm_unpackhi_pd(p.v, p.v)))};
}
inline P2 threeEighthsTurnTail(P2 p) {
  return {negateRe(_mm_add_pd(_mm_unpacklo_pd(p.v, p.v), negateIm(_mm_unpackhi_pd(p.v, p.v))))};
}
inline P2 productScalar(P2 z, Z2 w) {
  return {_mm_add_pd(_mm_mul_pd(_mm_set1_pd(w.re), z.v), _mm_mul_pd(_mm_set_pd(w.im, -w.im), swapParts(z.v)))};
}
inline P2 eighthTurnScalar(P2 z, double s1, double s2) {
  const __m128d inner = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(s1), z.v), _mm_mul_pd(_mm_set_pd(s2, -s2), swapParts(z.v)));
  return {_mm_mul_pd(_mm_set1_pd(kScalar32h), inner)};
}
inline P2 ztimesI(P2 d) { return {negateRe(swapParts(d.v))}; }
#endif

/// g_j = w_16^j d_j of the radix-2 step that splits an inverse of 16 values
/// into two 8-point blocks (j a constant: 0 and 4 exact, 2 and 6 eighth turns).
template <int J, class Z>
inline Z inverseRadix2Twiddle(Z d) {
  if constexpr (J == 0) return d;
  else if constexpr (J == 4) return ztimesI(d);
  else if constexpr (J == 2) return eighthTurnScalar(d, 1.0, 1.0);
  else if constexpr (J == 6) return eighthTurnScalar(d, -1.0, 1.0);
  else {
    constexpr Z2 w = angle32(2 * J);  // w_16^j
    return productScalar(d, w);
  }
}

/// Inverse DFT of 16 values a (already first-stage values of the caller's
/// scheme), one radix-2 step into two 8-point blocks; outputs at y[stride k].
template <int Stride, class Z>
inline void inverse16Scalar(const Z* a, Z* y) {
  Z e[8], g[8], oe[8], og[8];
  unrolled<8>([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    e[j] = zadd(a[j], a[j + 8]);
    g[j] = inverseRadix2Twiddle<j>(zsub(a[j], a[j + 8]));
  });
  b8InvScalar(e, oe);
  b8InvScalar(g, og);
  unrolled<8>([&](auto mc) {
    y[2 * Stride * mc] = oe[mc];
    y[Stride + 2 * Stride * mc] = og[mc];
  });
}

/// Inverse DFT of 32 values, y[k] = sum x[j] e^(+2 pi i jk/32); scaled: the
/// first-stage values times s. src == dst allowed. Straight line.
template <bool Scaled>
[[gnu::flatten]] inline void cplxInv32Scalar(const double* src, double* dst, double s) {
  using Z = CodeletComplex;
  Z a[16], b[16];
  unrolled<16>([&](auto jc) {
    constexpr int j = decltype(jc)::value;
    const Z u = loadC(src, j, Z{}), v = loadC(src, j + 16, Z{});
    a[j] = zadd(u, v);
    b[j] = zsub(u, v);
    if constexpr (Scaled) {
      a[j] = zscale(a[j], s);
      b[j] = zscale(b[j], s);
    }
  });
  Z y[32];
  {  // outputs 1 and 3 modulo 4
    Z t[8], tp[8], o[8], op[8];
    unrolled<8>([&](auto nc) {
      constexpr int n = decltype(nc)::value;
      const Z zn = zaddI(b[n], b[n + 8]), zp = zsubI(b[n], b[n + 8]);
      if constexpr (n == 0) {
        t[n] = zn;
        tp[n] = zp;
      } else if constexpr (n == 4) {
        t[n] = eighthTurnScalar(zn, 1.0, 1.0);    // e^(i pi/4)
        tp[n] = eighthTurnScalar(zp, -1.0, 1.0);  // e^(3i pi/4)
      } else {
        constexpr Z2 w = angle32(n), w3 = angle32(3 * n);
        t[n] = productScalar(zn, w);
        tp[n] = productScalar(zp, w3);
      }
    });
    b8InvScalar(t, o);
    b8InvScalar(tp, op);
    unrolled<8>([&](auto mc) {
      y[1 + 4 * mc] = o[mc];
      y[3 + 4 * mc] = op[mc];
    });
  }
  inverse16Scalar<2>(a, y);  // even outputs
  storeZ(y, dst);
}

/// Inverse pre-processing of order 6, plain table w_k = (cos, -sin) of
/// k = 0..15 (entry 0 unread): dst[0] = (X0 + X32, X0 - X32), dst[k] = 2 Z[k]
/// pair by pair, then the middle value alone. src == dst allowed.
[[gnu::flatten]] inline void preInversePlain32(const double* src, double* dst, const double* table) {
  constexpr int N = 32;
  const double x0 = src[0], xn = src[1];
  const double mr = src[N], mi = src[N + 1];
  unrolled<N / 2 - 1>([&](auto kc) {  // pair by pair: in place safe
    constexpr int k = decltype(kc)::value + 1, p = N - k;
    const double T0 = table[2 * k], T1 = table[2 * k + 1];
    const double ar = src[2 * k], ai = src[2 * k + 1], br = src[2 * p], bi = src[2 * p + 1];
    const double sr = ar + br, di = ai - bi, dr = ar - br, si = ai + bi;
    const double P = T1 * dr - T0 * si, Q = T0 * dr + T1 * si;
    dst[2 * k] = sr + P;
    dst[2 * k + 1] = di + Q;
    dst[2 * p] = sr - P;
    dst[2 * p + 1] = Q - di;
  });
  dst[N] = 2.0 * mr;
  dst[N + 1] = -2.0 * mi;
  dst[0] = x0 + xn;
  dst[1] = x0 - xn;
}

/// The pairs k = 1..15 of the forward recombination of the 32 values of order
/// 6 in place (value 0 already (X0, X64)), plain table (cos/2, (1 - sin)/2)
/// of k = 0..15, one pair at a time; the caller conjugates the middle value.
[[gnu::flatten]] inline void recombinePairsPlain32(double* v, const double* table) {
  constexpr int n = 32;
  unrolled<n / 2 - 1>([&](auto kc) {
    constexpr int k = decltype(kc)::value + 1, q = n - k;
    const double a = v[2 * k], b = v[2 * k + 1], p = v[2 * q], c = v[2 * q + 1];
    const double d = table[2 * k], e = table[2 * k + 1];
    const double delta = a - p, sigma = b + c;
    const double f = d * sigma + e * delta, g = e * sigma - d * delta;
    v[2 * k] = p + f;
    v[2 * k + 1] = g - c;
    v[2 * q] = a - f;
    v[2 * q + 1] = g - b;
  });
}

#if NRV_FFT_LEVEL == 3
/// Level 3's forward recombination of order 6: the pairs, then the middle
/// value conjugated as 0 - Im.
inline void recombineForwardPlain32(double* v, const double* table) {
  recombinePairsPlain32(v, table);
  v[33] = 0.0 - v[33];
}

/// z W_N^m, W_N = e^(-2 pi i/N): quarter turns exact, eighth turns one
/// product per part, the rest full products of the 32nds' constants.
template <int N>
inline Z2 rotateForward(Z2 z, int m) {
  const int e = (m * (32 / N)) & 31;
  if (e == 0) return z;
  if (e == 8) return {z.im, -z.re};
  if (e == 4) return {kScalar32h * (z.re + z.im), kScalar32h * (z.im - z.re)};
  if (e == 12) return {kScalar32h * (z.im - z.re), -(kScalar32h * (z.re + z.im))};
  const Z2 w = angle32(e);  // W^m = cos - i sin
  return {z.re * w.re + z.im * w.im, z.im * w.re - z.re * w.im};
}

/// Split-radix decimation in frequency of N points, natural order in and out.
template <int N>
inline void splitRadixForward(const Z2* z, Z2* Z) {
  if constexpr (N == 1) {
    Z[0] = z[0];
  } else if constexpr (N == 2) {
    Z[0] = zadd(z[0], z[1]);
    Z[1] = zsub(z[0], z[1]);
  } else {
    Z2 u[N / 2], d[N / 2];
    for (int j = 0; j < N / 2; ++j) {
      u[j] = zadd(z[j], z[j + N / 2]);
      d[j] = zsub(z[j], z[j + N / 2]);
    }
    Z2 even[N / 2];
    splitRadixForward<N / 2>(u, even);
    Z2 p[N / 4], q[N / 4];
    for (int j = 0; j < N / 4; ++j) {
      p[j] = rotateForward<N>(zsubI(d[j], d[j + N / 4]), j);
      q[j] = rotateForward<N>(zaddI(d[j], d[j + N / 4]), 3 * j);
    }
    Z2 P[N / 4], Q[N / 4];
    splitRadixForward<N / 4>(p, P);
    splitRadixForward<N / 4>(q, Q);
    for (int k = 0; k < N / 2; ++k) Z[2 * k] = even[k];
    for (int k = 0; k < N / 4; ++k) {
      Z[4 * k + 1] = P[k];
      Z[4 * k + 3] = Q[k];
    }
  }
}

/// Level 3's forward DFT of 32 values; scaled: the 64 first-stage values times s.
template <bool Scaled>
inline void cplxFwd32SplitRadix(const double* src, double* dst, double s) {
  Z2 u[16], d[16];
  for (int j = 0; j < 16; ++j) {
    const Z2 x = {src[2 * j], src[2 * j + 1]}, w = {src[2 * j + 32], src[2 * j + 33]};
    u[j] = zadd(x, w);
    d[j] = zsub(x, w);
    if constexpr (Scaled) {
      u[j] = {u[j].re * s, u[j].im * s};
      d[j] = {d[j].re * s, d[j].im * s};
    }
  }
  Z2 Z[32], even[16], p[8], q[8], P[8], Q[8];
  splitRadixForward<16>(u, even);
  for (int j = 0; j < 8; ++j) {
    p[j] = rotateForward<32>(zsubI(d[j], d[j + 8]), j);
    q[j] = rotateForward<32>(zaddI(d[j], d[j + 8]), 3 * j);
  }
  splitRadixForward<8>(p, P);
  splitRadixForward<8>(q, Q);
  for (int k = 0; k < 16; ++k) Z[2 * k] = even[k];
  for (int k = 0; k < 8; ++k) {
    Z[4 * k + 1] = P[k];
    Z[4 * k + 3] = Q[k];
  }
  for (int k = 0; k < 32; ++k) {
    dst[2 * k] = Z[k].re;
    dst[2 * k + 1] = Z[k].im;
  }
}
#endif

}  // namespace nrv::fft::NRV_FFT_NS
