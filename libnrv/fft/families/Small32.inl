// Real order 6 of the 128-bit levels 1, 2 and 4: the fixed 32-point forward
// complex kernel (eight 4-point transforms, the twiddles, four 8-point
// transforms by radix-2 steps), the 32-point inverse complex kernel in its
// packed grouping (split radix in frequency over 8-point blocks), and the
// one-table forward recombination and inverse pre-processing of 64 doubles.
// Scalar arithmetic in fixed groupings: levels 1, 2 and 4 give the same bits.
namespace nrv::fft::NRV_FFT_NS {

inline constexpr double k32h = 0.7071067811865476;
inline constexpr double k32c1 = 0.9807852804032304, k32s1 = 0.19509032201612825;  // pi/16 (s1 one ulp low)
inline constexpr double k32c2 = 0.9238795325112867, k32s2 = 0.3826834323650898;   // pi/8
inline constexpr double k32c3 = 0.8314696123025452, k32s3 = 0.5555702330196022;   // 3 pi/16

/// cos and sin of m pi/16 from the seven constants.
inline constexpr Z2 angle16ths(int m) {
  constexpr double c[9] = {1.0, k32c1, k32c2, k32c3, k32h, k32s3, k32s2, k32s1, 0.0};
  m &= 31;
  const int q = m / 8, r = m % 8;
  const double cr = c[r], sr = c[8 - r];
  switch (q) {
    case 0: return {cr, sr};
    case 1: return {-sr, cr};
    case 2: return {-cr, -sr};
    default: return {sr, -cr};
  }
}

/// Forward DFT of 32 values; scaled: every output times s as it is stored.
template <bool Scaled>
inline void cplxFwd32(const double* src, double* dst, double s) {
  Z2 x[32];
  for (int j = 0; j < 32; ++j) x[j] = loadZ(src, j);
  Z2 z[8][4];
  for (int j = 0; j < 8; ++j) {
    const Z2 e = zadd(x[j], x[j + 16]), f = zsub(x[j], x[j + 16]), g = zadd(x[j + 8], x[j + 24]),
             h = zsub(x[j + 8], x[j + 24]);
    z[j][0] = zadd(e, g);
    z[j][2] = zsub(e, g);
    z[j][1] = zsubI(f, h);  // f + (-i h)
    z[j][3] = zaddI(f, h);  // f - (-i h)
    for (int t = 1; t < 4 && j > 0; ++t) {
      const int m = j * t;
      if (m == 8) { z[j][t] = {z[j][t].im, -z[j][t].re}; continue; }  // -i, exact
      const Z2 cs = angle16ths(m);  // W^m = c - i s
      const Z2 v = z[j][t];
      z[j][t] = {v.re * cs.re + v.im * cs.im, v.im * cs.re - v.re * cs.im};
    }
  }
  Z2 X[32];
  for (int t = 0; t < 4; ++t) {
    Z2 v[8];
    for (int j = 0; j < 8; ++j) v[j] = z[j][t];
    // Radix-2 steps on (j, j + 4), (j, j + 2), (j, j + 1).
    const Z2 s0 = zadd(v[0], v[4]), s1 = zadd(v[1], v[5]), s2 = zadd(v[2], v[6]), s3 = zadd(v[3], v[7]);
    const Z2 d0 = zsub(v[0], v[4]), d2 = zsub(v[2], v[6]);
    const Z2 p = {k32h * (v[1].re - v[5].re), k32h * (v[1].im - v[5].im)};
    const Z2 q = {k32h * (v[7].re - v[3].re), k32h * (v[7].im - v[3].im)};
    const Z2 sigma = zadd(p, q), pq = zsub(p, q);
    const Z2 delta = {pq.im, -pq.re};  // -i (p - q)
    const Z2 e0 = zadd(s0, s2), e1 = zadd(s1, s3), h0 = zsub(s0, s2), h1 = zsub(s1, s3);
    const Z2 f0 = zsubI(d0, d2), g0 = zaddI(d0, d2);  // d0 + (-i d2), d0 - (-i d2)
    const Z2 f1 = zadd(sigma, delta), g1 = zsub(delta, sigma);
    const Z2 Y[8] = {zadd(e0, e1), zadd(f0, f1), zsubI(h0, h1), zadd(g0, g1),
                     zsub(e0, e1), zsub(f0, f1), zaddI(h0, h1), zsub(g0, g1)};
    for (int u = 0; u < 8; ++u) X[t + 4 * u] = Y[u];
  }
  for (int k = 0; k < 32; ++k) {
    if constexpr (Scaled) X[k] = {X[k].re * s, X[k].im * s};
    dst[2 * k] = X[k].re;
    dst[2 * k + 1] = X[k].im;
  }
}

/// 4-point inverse butterfly.
inline void b4Inv(Z2 x0, Z2 x1, Z2 x2, Z2 x3, Z2* y) {
  const Z2 a = zadd(x0, x2), c = zadd(x1, x3), b = zsub(x0, x2), d = zsub(x1, x3);
  y[0] = zadd(a, c);
  y[1] = zaddI(b, d);
  y[2] = zsub(a, c);
  y[3] = zsubI(b, d);
}
/// 8-point inverse block, packed grouping; y[m] is output m.
inline void b8InvPacked(const Z2* x, Z2* y) {
  Z2 a[4], b[4], e[4];
  for (int j = 0; j < 4; ++j) {
    a[j] = zadd(x[j], x[j + 4]);
    b[j] = zsub(x[j], x[j + 4]);
  }
  b4Inv(a[0], a[1], a[2], a[3], e);
  y[0] = e[0]; y[2] = e[1]; y[4] = e[2]; y[6] = e[3];
  const Z2 p = {k32h * b[1].re, k32h * b[1].im}, q = {k32h * b[3].re, k32h * b[3].im};
  const Z2 X = zsub(p, q), Y = zadd(p, q);
  const Z2 bx = zadd(b[0], X), bX = zsub(b[0], X), by = zadd(b[2], Y), bY = zsub(b[2], Y);
  y[1] = zaddI(bx, by);
  y[7] = zsubI(bx, by);
  y[3] = zsubI(bX, bY);
  y[5] = zaddI(bX, bY);
}
/// w z, w = (wr, wi): (wr Re z - wi Im z, wr Im z + wi Re z).
inline Z2 fullProduct(Z2 z, Z2 w) { return {w.re * z.re - w.im * z.im, w.re * z.im + w.im * z.re}; }
/// Eighth turn h (sigma1 + i sigma2) z in the two-product form.
inline Z2 eighthTurn(Z2 z, double s1, double s2) {
  const Z2 p = {k32h * z.re, k32h * z.im};
  return {s1 * p.re - s2 * p.im, s1 * p.im + s2 * p.re};
}

/// Inverse DFT of 32 values (packed grouping); scaled: outputs times s.
template <bool Scaled>
inline void cplxInv32(const double* src, double* dst, double s) {
  Z2 a[16], b[16];
  for (int j = 0; j < 16; ++j) {
    const Z2 u = loadZ(src, j), v = loadZ(src, j + 16);
    a[j] = zadd(u, v);
    b[j] = zsub(u, v);
  }
  Z2 y[32];
  {  // odd outputs
    Z2 t[8], tp[8], o[8], op[8];
    for (int n = 0; n < 8; ++n) {
      const Z2 zn = zaddI(b[n], b[n + 8]), zp = zsubI(b[n], b[n + 8]);
      if (n == 0) { t[n] = zn; tp[n] = zp; continue; }
      if (n == 4) {
        t[n] = eighthTurn(zn, 1.0, 1.0);     // e^(i pi/4)
        tp[n] = eighthTurn(zp, -1.0, 1.0);   // e^(3i pi/4)
        continue;
      }
      t[n] = fullProduct(zn, angle16ths(n));
      tp[n] = fullProduct(zp, angle16ths(3 * n));
    }
    b8InvPacked(t, o);
    b8InvPacked(tp, op);
    for (int m = 0; m < 8; ++m) { y[1 + 4 * m] = o[m]; y[3 + 4 * m] = op[m]; }
  }
  {  // even outputs: one radix-2 step into two 8-point blocks
    Z2 e[8], g[8], oe[8], og[8];
    for (int j = 0; j < 8; ++j) {
      e[j] = zadd(a[j], a[j + 8]);
      const Z2 d = zsub(a[j], a[j + 8]);
      if (j == 0) g[j] = d;
      else if (j == 4) g[j] = {-d.im, d.re};  // i d
      else if (j == 2) g[j] = eighthTurn(d, 1.0, 1.0);
      else if (j == 6) g[j] = eighthTurn(d, -1.0, 1.0);
      else g[j] = fullProduct(d, angle16ths(2 * j));  // w_16^j
    }
    b8InvPacked(e, oe);
    b8InvPacked(g, og);
    for (int m = 0; m < 8; ++m) { y[4 * m] = oe[m]; y[2 + 4 * m] = og[m]; }
  }
  for (int k = 0; k < 32; ++k) {
    if constexpr (Scaled) y[k] = {y[k].re * s, y[k].im * s};
    dst[2 * k] = y[k].re;
    dst[2 * k + 1] = y[k].im;
  }
}

/// One-table forward recombination of the 32 complex values of order 6 in
/// place (values[0] already (X0, X32)); the table holds (cos/2, (1 - sin)/2)
/// of k = 1..16 in groups [P(k), P(k+1), Q(k), Q(k+1)].
inline void recombineForward32(double* v, const double* table) {
  constexpr int N = 32;
  for (int k = 1; k <= N / 2; ++k) {
    const double* g = table + 4 * ((k - 1) / 2);
    const double P = g[(k - 1) % 2], Q = g[2 + (k - 1) % 2];
    const int p = N - k;
    const double a = v[2 * k], b = v[2 * k + 1], c = v[2 * p], d = v[2 * p + 1];
    const double A = a - c, B = b + d;
    const double C = P * B + Q * A, D = Q * B - P * A;
    // At k = p both stores land on the same value, the partner's last.
    v[2 * k] = c + C;
    v[2 * k + 1] = D - d;
    v[2 * p] = a - C;
    v[2 * p + 1] = D - b;
  }
}

/// Inverse pre-processing of order 6 (src == dst allowed): dst[0] =
/// (X0 + X32, X0 - X32), dst[k] = 2 Z[k]; the table holds w_k = (cos, -sin) of
/// k = 1..16 in the same groups.
inline void preInverse32(const double* src, double* dst, const double* table) {
  constexpr int N = 32;
  const double x0 = src[0], xn = src[1];
  dst[0] = x0 + xn;
  dst[1] = x0 - xn;
  for (int k = 1; k <= N / 2; ++k) {
    const double* g = table + 4 * ((k - 1) / 2);
    const double T0 = g[(k - 1) % 2], T1 = g[2 + (k - 1) % 2];
    const int p = N - k;
    const double ar = src[2 * k], ai = src[2 * k + 1], br = src[2 * p], bi = src[2 * p + 1];
    const double sr = ar + br, di = ai - bi, dr = ar - br, si = ai + bi;
    const double P = T1 * dr - T0 * si, Q = T0 * dr + T1 * si;
    dst[2 * k] = sr + P;
    dst[2 * k + 1] = di + Q;
    dst[2 * p] = sr - P;
    dst[2 * p + 1] = Q - di;
  }
}

}  // namespace nrv::fft::NRV_FFT_NS
