// Medium-order complex FFT of the 256-bit levels (5 and 6): 2^7 to 2^17
// interleaved values, decimation in time over bit-reversed input. The first
// pass reads the source through the bit-reversal table and leaves 8- or
// 4-point transforms in split-4 groups (four real parts, then four imaginary
// parts); radix-4 and radix-8 passes follow in place, those up to length 1024
// chunk by chunk; the last pass writes natural-order interleaved output.
//
// The inverse is the forward evaluation on the conjugated input, conjugated
// on the way out: both conjugations are exact sign flips folded into the
// first pass's loads and the last pass's stores, so the inverse is bit for
// bit the conjugate of the forward of the conjugated input. A caller that
// writes the input itself (the real inverse's recombination) can hand over
// the input with real and imaginary parts exchanged instead: the forward
// evaluation of that, exchanged back on the way out, is the inverse too, and
// both exchanges are free (which register is stored where), where the
// conjugations cost a sign flip per input and output register.
#if NRV_FFT_LEVEL < 5
#error "the 256-bit medium kernels belong to levels 5 and 6"
#endif

namespace nrv::fft::NRV_FFT_NS {

using V4 = __m256d;

/// Four complex values in split form.
struct VC {
  V4 re, im;
};

/// √½ as the mid-order kernels hold it: one unit in the last place below the
/// correctly rounded value (bits 3FE6A09E667F3BCC).
inline constexpr double kMidSqrtHalf = 0.7071067811865475;

inline V4 vneg(V4 v) { return _mm256_xor_pd(v, _mm256_set1_pd(-0.0)); }
inline VC vadd(VC a, VC b) { return {_mm256_add_pd(a.re, b.re), _mm256_add_pd(a.im, b.im)}; }
inline VC vsub(VC a, VC b) { return {_mm256_sub_pd(a.re, b.re), _mm256_sub_pd(a.im, b.im)}; }
/// x - i d and x + i d, one rounded addition per part.
inline VC vsubI(VC x, VC d) { return {_mm256_add_pd(x.re, d.im), _mm256_sub_pd(x.im, d.re)}; }
inline VC vaddI(VC x, VC d) { return {_mm256_sub_pd(x.re, d.im), _mm256_add_pd(x.im, d.re)}; }

inline VC loadGroup(const double* p) { return {_mm256_load_pd(p), _mm256_load_pd(p + 4)}; }
inline void storeGroup(double* p, VC v) {
  _mm256_store_pd(p, v.re);
  _mm256_store_pd(p + 4, v.im);
}

/// x times the forward twiddle vector at w (four real parts, four imaginary).
/// Level 6 fuses the second product of each part.
inline VC twiddleMul(VC x, const double* w) {
  const V4 wr = _mm256_load_pd(w), wi = _mm256_load_pd(w + 4);
#if NRV_FFT_LEVEL == 6
  return {_mm256_fnmadd_pd(wi, x.im, _mm256_mul_pd(x.re, wr)), _mm256_fmadd_pd(wi, x.re, _mm256_mul_pd(x.im, wr))};
#else
  return {_mm256_sub_pd(_mm256_mul_pd(x.re, wr), _mm256_mul_pd(x.im, wi)),
          _mm256_add_pd(_mm256_mul_pd(x.im, wr), _mm256_mul_pd(x.re, wi))};
#endif
}

/// Four interleaved values at p (any double alignment) in split form.
inline VC loadInterleaved(const double* p, bool conj) {
  const V4 lo = _mm256_loadu_pd(p), hi = _mm256_loadu_pd(p + 4);
  const V4 t0 = _mm256_permute2f128_pd(lo, hi, 0x20), t1 = _mm256_permute2f128_pd(lo, hi, 0x31);
  const V4 im = _mm256_unpackhi_pd(t0, t1);
  return {_mm256_unpacklo_pd(t0, t1), conj ? vneg(im) : im};
}
/// How a medium transform reads its input and writes its output.
enum class MidIo {
  Forward,  ///< as they are: the forward DFT
  Conj,     ///< conjugated on both sides: the inverse DFT
  Swapped,  ///< input given with real and imaginary parts exchanged, output so written: the inverse DFT
};

inline void storeInterleaved(double* p, VC v, bool conj) {
  const V4 im = conj ? vneg(v.im) : v.im;
  const V4 lo = _mm256_unpacklo_pd(v.re, im), hi = _mm256_unpackhi_pd(v.re, im);
  _mm256_storeu_pd(p, _mm256_permute2f128_pd(lo, hi, 0x20));
  _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
}

inline void transpose4(V4& r0, V4& r1, V4& r2, V4& r3) {
  const V4 t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
  const V4 t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
  r0 = _mm256_permute2f128_pd(t0, t2, 0x20);
  r1 = _mm256_permute2f128_pd(t1, t3, 0x20);
  r2 = _mm256_permute2f128_pd(t0, t2, 0x31);
  r3 = _mm256_permute2f128_pd(t1, t3, 0x31);
}
/// Values z0..z3 per lane become one split group per lane: group l = (z0_l .. z3_l).
inline void transposeGroups(VC& z0, VC& z1, VC& z2, VC& z3) {
  transpose4(z0.re, z1.re, z2.re, z3.re);
  transpose4(z0.im, z1.im, z2.im, z3.im);
}

/// 4-point forward DFT of the legs a0..a3 (natural order) into z0..z3.
inline void dft4(VC a0, VC a1, VC a2, VC a3, VC& z0, VC& z1, VC& z2, VC& z3) {
  const VC s02 = vadd(a0, a2), d02 = vsub(a0, a2), s13 = vadd(a1, a3), d13 = vsub(a1, a3);
  z0 = vadd(s02, s13);
  z2 = vsub(s02, s13);
  z1 = vsubI(d02, d13);
  z3 = vaddI(d02, d13);
}

/// x - i d and x + i d on two interleaved values per register; the sums and
/// differences are the ones of vsubI and vaddI (a - b rounds as a + (-b)).
/// Level 6 forms x - i d as x * 1 +- d' in one fused step: the product by one
/// is exact, so it rounds as the addition does, without the sign flip.
inline V4 isubI(V4 x, V4 d) {
#if NRV_FFT_LEVEL == 6
  return _mm256_fmsubadd_pd(x, _mm256_set1_pd(1.0), _mm256_permute_pd(d, 0x5));
#else
  return _mm256_addsub_pd(x, vneg(_mm256_permute_pd(d, 0x5)));
#endif
}
inline V4 iaddI(V4 x, V4 d) { return _mm256_addsub_pd(x, _mm256_permute_pd(d, 0x5)); }

/// 8-point forward DFT of the first pass on y0..y7 (natural order), two
/// transforms per register held interleaved (one per 128-bit half): the same
/// operations on every part as in the split form, with no de-interleaving.
inline void dft8First(const V4* y, V4* z) {
  const V4 c = _mm256_set1_pd(kMidSqrtHalf);
  const V4 E = _mm256_add_pd(y[0], y[4]), F = _mm256_sub_pd(y[0], y[4]);
  const V4 G = _mm256_add_pd(y[2], y[6]), H = _mm256_sub_pd(y[2], y[6]);
  const V4 P = _mm256_add_pd(y[1], y[5]), Q = _mm256_sub_pd(y[1], y[5]);
  const V4 U = _mm256_add_pd(y[3], y[7]), W = _mm256_sub_pd(y[3], y[7]);
  const V4 EG = _mm256_add_pd(E, G), eg = _mm256_sub_pd(E, G), PU = _mm256_add_pd(P, U), pu = _mm256_sub_pd(P, U);
  z[0] = _mm256_add_pd(EG, PU);
  z[4] = _mm256_sub_pd(EG, PU);
  z[2] = isubI(eg, pu);
  z[6] = iaddI(eg, pu);
  const V4 cQ = _mm256_mul_pd(c, Q), cV = _mm256_mul_pd(c, W);
  const V4 K = _mm256_sub_pd(cQ, cV), M = _mm256_sub_pd(vneg(cV), cQ);
  const V4 FK = _mm256_add_pd(F, K), fk = _mm256_sub_pd(F, K), MH = _mm256_sub_pd(M, H), mh = _mm256_add_pd(M, H);
  z[1] = iaddI(FK, MH);
  z[7] = isubI(FK, MH);
  z[3] = iaddI(fk, mh);
  z[5] = isubI(fk, mh);
}

/// The radix-8 pass butterfly on the twiddled legs a0..a7 into b[q] (output q).
inline void dft8Pass(const VC* a, VC* b) {
  const V4 c = _mm256_set1_pd(kMidSqrtHalf);
  const VC E = vadd(a[0], a[4]), F = vsub(a[0], a[4]), G = vadd(a[2], a[6]), H = vsub(a[2], a[6]);
  const VC P = vadd(a[1], a[5]), Q = vsub(a[1], a[5]), U = vadd(a[3], a[7]), W = vsub(a[3], a[7]);
  const VC EG = vadd(E, G), eg = vsub(E, G), PU = vadd(P, U), pu = vsub(P, U);
  b[0] = vadd(EG, PU);
  b[4] = vsub(EG, PU);
  b[2] = vsubI(eg, pu);
  b[6] = vaddI(eg, pu);
  const V4 al = _mm256_mul_pd(c, _mm256_add_pd(Q.re, W.im)), be = _mm256_mul_pd(c, _mm256_sub_pd(Q.im, W.re));
  const V4 ga = _mm256_mul_pd(c, _mm256_sub_pd(Q.re, W.im)), de = _mm256_mul_pd(c, _mm256_add_pd(Q.im, W.re));
  const VC T = {_mm256_add_pd(al, be), _mm256_sub_pd(be, al)};
  const VC Tp = {_mm256_sub_pd(de, ga), vneg(_mm256_add_pd(de, ga))};
  const VC fh = vsubI(F, H), FH = vaddI(F, H);
  b[1] = vadd(fh, T);
  b[5] = vsub(fh, T);
  b[3] = vadd(FH, Tp);
  b[7] = vsub(FH, Tp);
}

/// Outputs 0..3 (or 4..7) of the two interleaved transforms in z0..z3 as one
/// split group each: the first transform's at lo, the second's at hi.
inline void storeGroupsOfPair(double* lo, double* hi, V4 z0, V4 z1, V4 z2, V4 z3) {
  const V4 r01 = _mm256_unpacklo_pd(z0, z1), i01 = _mm256_unpackhi_pd(z0, z1);
  const V4 r23 = _mm256_unpacklo_pd(z2, z3), i23 = _mm256_unpackhi_pd(z2, z3);
  _mm256_store_pd(lo, _mm256_permute2f128_pd(r01, r23, 0x20));
  _mm256_store_pd(lo + 4, _mm256_permute2f128_pd(i01, i23, 0x20));
  _mm256_store_pd(hi, _mm256_permute2f128_pd(r01, r23, 0x31));
  _mm256_store_pd(hi + 4, _mm256_permute2f128_pd(i01, i23, 0x31));
}

/// First pass of the plans that start with radix 8 (N <= 2048): per table
/// step the 8-point DFTs of source values s and s + 1, one load per leg
/// (they land in values 8g and N/2 + 8g). Conj conjugates the loads; the
/// forward form has no sign flip at all.
template <bool Conj>
inline void firstPassRadix8(const double* src, double* buf, int64_t N, const int32_t* rev) {
  const int64_t stride = 2 * (N / 8);  // doubles between the legs
  const V4 sign = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
  // Step g + N/32 reads the values s + 2 and s + 3 beside step g's s and s + 1
  // (s = 0 mod 4): run back to back, the two use each line of the eight legs
  // whole while it is in the cache. In table order they are N/32 steps apart,
  // which at N = 2048 is the whole first-level cache.
  const int64_t halfSteps = N / 32;
  for (int64_t g = 0; g < halfSteps; ++g) {
    const double* p = src + 2 * (g == 0 ? 0 : int64_t{rev[4 * g]});
    for (int64_t h = 0; h < 2; ++h) {
      V4 y[8], z[8];
      for (int t = 0; t < 8; ++t) {
        y[t] = _mm256_loadu_pd(p + 4 * h + t * stride);
        if constexpr (Conj) y[t] = _mm256_xor_pd(y[t], sign);
      }
      dft8First(y, z);
      double* lo = buf + 16 * (g + h * halfSteps);
      double* hi = lo + N;
      storeGroupsOfPair(lo, hi, z[0], z[1], z[2], z[3]);
      storeGroupsOfPair(lo + 8, hi + 8, z[4], z[5], z[6], z[7]);
    }
  }
}

/// First pass of the other plans: four 4-point DFTs per table step.
inline void firstPassRadix4(const double* src, double* buf, int64_t N, const int32_t* rev, bool conj) {
  const int64_t stride = 2 * (N / 4), q16 = N / 16;
  for (int64_t g = 0; g < q16; ++g) {
    const int64_t s = g == 0 ? 0 : 2 * int64_t{rev[4 * g]};
    const VC a0 = loadInterleaved(src + 2 * s, conj), a1 = loadInterleaved(src + 2 * s + stride, conj);
    const VC a2 = loadInterleaved(src + 2 * s + 2 * stride, conj);
    const VC a3 = loadInterleaved(src + 2 * s + 3 * stride, conj);
    VC z0, z1, z2, z3;
    dft4(a0, a1, a2, a3, z0, z1, z2, z3);
    transposeGroups(z0, z1, z2, z3);
    storeGroup(buf + 8 * g, z0);
    storeGroup(buf + 8 * (g + 2 * q16), z1);
    storeGroup(buf + 8 * (g + q16), z2);
    storeGroup(buf + 8 * (g + 3 * q16), z3);
  }
}

/// Four outputs of a last pass, interleaved at p as io asks.
inline void storeOutputs(double* p, VC v, MidIo io) {
  if (io == MidIo::Swapped) storeInterleaved(p, {v.im, v.re}, false);
  else storeInterleaved(p, v, io == MidIo::Conj);
}

/// One radix-4 pass (L to 4L) over count values of buf from value 0; Last
/// writes the outputs interleaved to out (which may be buf) as io asks.
template <bool Last>
inline void midRadix4Pass(double* buf, int64_t count, int64_t L, const double* tw, double* out, MidIo io) {
  for (int64_t g = 0; g < count; g += 4 * L)
    for (int64_t n = 0; n < L; n += 4) {
      const double* w = tw + 24 * (n / 4);
      double* p = buf + 2 * (g + n);
      const VC a0 = loadGroup(p), a1 = twiddleMul(loadGroup(p + 4 * L), w);
      const VC a2 = twiddleMul(loadGroup(p + 2 * L), w + 8), a3 = twiddleMul(loadGroup(p + 6 * L), w + 16);
      VC b0, b1, b2, b3;
      dft4(a0, a1, a2, a3, b0, b1, b2, b3);
      if constexpr (Last) {
        double* o = out + 2 * (g + n);
        storeOutputs(o, b0, io);
        storeOutputs(o + 2 * L, b1, io);
        storeOutputs(o + 4 * L, b2, io);
        storeOutputs(o + 6 * L, b3, io);
      } else {
        storeGroup(p, b0);
        storeGroup(p + 2 * L, b1);
        storeGroup(p + 4 * L, b2);
        storeGroup(p + 6 * L, b3);
      }
    }
}

/// One radix-8 pass (L to 8L); legs in three-bit reversed order.
template <bool Last>
inline void midRadix8Pass(double* buf, int64_t count, int64_t L, const double* tw, double* out, MidIo io) {
  constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int64_t g = 0; g < count; g += 8 * L)
    for (int64_t n = 0; n < L; n += 4) {
      const double* w = tw + 56 * (n / 4);
      double* p = buf + 2 * (g + n);
      VC a[8], b[8];
      a[0] = loadGroup(p);
      for (int s = 1; s < 8; ++s) a[s] = twiddleMul(loadGroup(p + 2 * L * kRev3[s]), w + 8 * (s - 1));
      dft8Pass(a, b);
      if constexpr (Last) {
        double* o = out + 2 * (g + n);
        for (int q = 0; q < 8; ++q) storeOutputs(o + 2 * L * q, b[q], io);
      } else {
        for (int q = 0; q < 8; ++q) storeGroup(p + 2 * L * q, b[q]);
      }
    }
}

inline void runPass(int32_t radix, double* buf, int64_t count, int64_t L, const double* tw) {
  if (radix == 4) midRadix4Pass<false>(buf, count, L, tw, nullptr, MidIo::Forward);
  else midRadix8Pass<false>(buf, count, L, tw, nullptr, MidIo::Forward);
}

/// The passes after the first on buf, which holds sub-transforms of length L
/// (the first pass's 8 or 4); the last pass writes interleaved values to out
/// (which may be buf) as io asks, or with splitOut split-4 groups in place in buf.
inline void midPassesAfterFirst(double* buf, int32_t e, int64_t L, const double* tw, double* out, MidIo io,
                                bool splitOut) {
  const int64_t N = int64_t{1} << e;
  // The plan comes from the same stage rule that laid out the twiddle table.
  int32_t radix[8];
  int32_t passes = 0;
  for (int32_t p = firstStageBits(e); p < e;) {
    radix[passes] = nextStageRadix(e, p);
    p += radix[passes++] == 4 ? 2 : 3;
  }
  const double* t = tw;
  int32_t i = 0;
  if (N > 1024) {
    // The passes up to length 1024 run chunk by chunk on 16 KiB of data; every
    // chunk reads the same sections.
    int32_t chunkPasses = 0;
    for (int64_t len = L; chunkPasses < passes - 1 && len * radix[chunkPasses] <= 1024; ++chunkPasses)
      len *= radix[chunkPasses];
    const double* tc = t;
    int64_t Lc = L;
    for (int64_t c = 0; c < N; c += 1024) {
      tc = t;
      Lc = L;
      for (int32_t k = 0; k < chunkPasses; ++k) {
        runPass(radix[k], buf + 2 * c, 1024, Lc, tc);
        tc += 2 * (radix[k] - 1) * Lc;
        Lc *= radix[k];
      }
    }
    t = tc;
    L = Lc;
    i = chunkPasses;
  }
  for (; i < passes - 1; ++i) {
    runPass(radix[i], buf, N, L, t);
    t += 2 * (radix[i] - 1) * L;
    L *= radix[i];
  }
  if (splitOut) runPass(radix[passes - 1], buf, N, L, t);
  else if (radix[passes - 1] == 4) midRadix4Pass<true>(buf, N, L, t, out, io);
  else midRadix8Pass<true>(buf, N, L, t, out, io);
}

/// Unscaled DFT of N = 2^e values (7 <= e <= 17), forward or inverse as io
/// says, src to dst (the same array or disjoint). work: 16 N bytes, 32-byte
/// aligned; not touched when dst is distinct from src and 32-byte aligned.
inline void complexMedium(const double* src, double* dst, int32_t e, const double* tw, const int32_t* rev,
                          double* work, MidIo io) {
  const int64_t N = int64_t{1} << e;
  double* buf = (src != dst && aligned(dst, 32)) ? dst : work;
  const bool conj = io == MidIo::Conj;
  if (firstStageBits(e) == 3) {
    if (conj) firstPassRadix8<true>(src, buf, N, rev);
    else firstPassRadix8<false>(src, buf, N, rev);
    midPassesAfterFirst(buf, e, 8, tw, dst, io, false);
  } else {
    firstPassRadix4(src, buf, N, rev, conj);
    midPassesAfterFirst(buf, e, 4, tw, dst, io, false);
  }
}

/// The forward DFT of complexMedium into work (16 N bytes, 32-aligned) left
/// as split-4 groups: the same operations, without the interleaving stores.
inline void complexMediumForwardSplit(const double* src, double* work, int32_t e, const double* tw,
                                      const int32_t* rev) {
  const int64_t N = int64_t{1} << e;
  if (firstStageBits(e) == 3) {
    firstPassRadix8<false>(src, work, N, rev);
    midPassesAfterFirst(work, e, 8, tw, nullptr, MidIo::Forward, true);
  } else {
    firstPassRadix4(src, work, N, rev, false);
    midPassesAfterFirst(work, e, 4, tw, nullptr, MidIo::Forward, true);
  }
}

inline void complexMidForward(const double* src, double* dst, int32_t e, const double* tw, const int32_t* rev,
                              double* work) {
  complexMedium(src, dst, e, tw, rev, work, MidIo::Forward);
}
inline void complexMidInverse(const double* src, double* dst, int32_t e, const double* tw, const int32_t* rev,
                              double* work) {
  complexMedium(src, dst, e, tw, rev, work, MidIo::Conj);
}

}  // namespace nrv::fft::NRV_FFT_NS
