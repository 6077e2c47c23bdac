// Complex forward FFT of the 128-bit levels (1, 2, 4) over the records their
// setup builds: decimation in time, the first stage (radix 4 or 8 by the
// level's stage rule) read straight from the natural-order source through
// the bit reversal, then the radix-4 and radix-8 passes of the stage twiddle
// table on two-wide split groups ([re k, re k+1, im k, im k+1]); the last
// pass writes interleaved values.
//
// Large orders reverse the bits by tiles (BitReverseTiles.inl) and split the
// m-bit transform into 2^b leaf transforms of 2^e points (recursing where the
// record does) and column groups of 2^b rows, gathered into the work area and
// finished by the radix passes of the record's column tables (BlockOps.inl).
//
// The first stage has one arithmetic whatever its loads: reading through the
// reversal or reading values already reversed give the same bits, so in
// place and out of place agree.
#if NRV_FFT_LEVEL < 1 || NRV_FFT_LEVEL > 4 || NRV_FFT_LEVEL == 3
#error "the 128-bit complex engine belongs to levels 1, 2 and 4"
#endif

namespace nrv::fft::NRV_FFT_NS {

using V2 = __m128d;

/// Two complex values in split form (lanes k and k + 1).
struct SC {
  V2 re, im;
};

/// √½ as the mid-order kernels hold it: one unit in the last place below the
/// correctly rounded value (bits 3FE6A09E667F3BCC).
inline constexpr double kSseSqrtHalf = 0.7071067811865475;

inline V2 negHi(V2 v) { return _mm_xor_pd(v, _mm_set_pd(-0.0, 0.0)); }
inline V2 swapHalves(V2 v) { return _mm_shuffle_pd(v, v, 1); }

// ---- one complex value per register (the first stage) ---------------------

inline V2 add(V2 a, V2 b) { return _mm_add_pd(a, b); }
inline V2 sub(V2 a, V2 b) { return _mm_sub_pd(a, b); }
/// -i v.
inline V2 mulNegI(V2 v) { return negHi(swapHalves(v)); }
/// W_8 v = sqrt(1/2) (re + im, im - re).
inline V2 mulW8(V2 v) {
  return _mm_mul_pd(_mm_set1_pd(kSseSqrtHalf), _mm_add_pd(v, negHi(swapHalves(v))));
}
/// W_8^3 v = sqrt(1/2) (im - re, -(re + im)).
inline V2 mulW83(V2 v) {
  const V2 s = swapHalves(v);                                     // (im, re)
  const V2 t = _mm_sub_pd(s, v);                                  // (im - re, re - im)
  const V2 u = _mm_xor_pd(_mm_add_pd(v, s), _mm_set1_pd(-0.0));  // -(re + im) twice
  return _mm_mul_pd(_mm_set1_pd(kSseSqrtHalf), _mm_move_sd(u, t));
}

// ---- two complex values in split form (the passes) ------------------------

inline SC add(SC a, SC b) { return {_mm_add_pd(a.re, b.re), _mm_add_pd(a.im, b.im)}; }
inline SC sub(SC a, SC b) { return {_mm_sub_pd(a.re, b.re), _mm_sub_pd(a.im, b.im)}; }
inline SC mulNegI(SC v) { return {v.im, _mm_xor_pd(v.re, _mm_set1_pd(-0.0))}; }
inline SC mulW8(SC v) {
  const V2 c = _mm_set1_pd(kSseSqrtHalf);
  return {_mm_mul_pd(c, _mm_add_pd(v.re, v.im)), _mm_mul_pd(c, _mm_sub_pd(v.im, v.re))};
}
inline SC mulW83(SC v) {
  const V2 c = _mm_set1_pd(kSseSqrtHalf);
  return {_mm_mul_pd(c, _mm_sub_pd(v.im, v.re)),
          _mm_mul_pd(c, _mm_xor_pd(_mm_add_pd(v.re, v.im), _mm_set1_pd(-0.0)))};
}

inline SC loadGroup2(const double* p) { return {_mm_loadu_pd(p), _mm_loadu_pd(p + 2)}; }
inline void storeGroup2(double* p, SC v) {
  _mm_storeu_pd(p, v.re);
  _mm_storeu_pd(p + 2, v.im);
}
inline void storeInterleaved2(double* p, SC v) {
  _mm_storeu_pd(p, _mm_unpacklo_pd(v.re, v.im));
  _mm_storeu_pd(p + 2, _mm_unpackhi_pd(v.re, v.im));
}
/// x times the pair-split twiddles at w: four products, one rounding each.
inline SC twiddleMul2(SC x, const double* w) {
  const V2 wr = _mm_loadu_pd(w), wi = _mm_loadu_pd(w + 2);
  return {_mm_sub_pd(_mm_mul_pd(x.re, wr), _mm_mul_pd(x.im, wi)),
          _mm_add_pd(_mm_mul_pd(x.im, wr), _mm_mul_pd(x.re, wi))};
}

// ---- DFT butterflies, natural order in and out ----------------------------

template <class T>
inline void dft4N(const T* a, T* z) {
  const T s02 = add(a[0], a[2]), d02 = sub(a[0], a[2]), s13 = add(a[1], a[3]), d13 = mulNegI(sub(a[1], a[3]));
  z[0] = add(s02, s13);
  z[2] = sub(s02, s13);
  z[1] = add(d02, d13);
  z[3] = sub(d02, d13);
}

template <class T>
inline void dft8N(const T* a, T* z) {
  const T ev[4] = {a[0], a[2], a[4], a[6]}, od[4] = {a[1], a[3], a[5], a[7]};
  T E[4], O[4];
  dft4N(ev, E);
  dft4N(od, O);
  const T t[4] = {O[0], mulW8(O[1]), mulNegI(O[2]), mulW83(O[3])};
  for (int q = 0; q < 4; ++q) {
    z[q] = add(E[q], t[q]);
    z[q + 4] = sub(E[q], t[q]);
  }
}

// ---- the first stage --------------------------------------------------------

/// The R outputs of one first-stage block, stored as R/2 split groups at out.
template <int R>
inline void storeFirstBlock(const V2* z, double* out) {
  for (int q = 0; q < R; q += 2) {
    _mm_storeu_pd(out + 2 * q, _mm_unpacklo_pd(z[q], z[q + 1]));
    _mm_storeu_pd(out + 2 * q + 2, _mm_unpackhi_pd(z[q], z[q + 1]));
  }
}

/// First stage of an e-bit transform of z[j] = x[off + stride j] (complex
/// units) into buf: block i takes legs z[rev(i) + u E/R].
template <int R>
inline void firstStageFrom(const double* x, int64_t off, int64_t stride, double* buf, int32_t e) {
  constexpr int32_t bits = R == 4 ? 2 : 3;
  const int64_t E = int64_t{1} << e, blocks = E / R, legStride = stride * blocks;
  uint32_t r = 0;
  for (int64_t i = 0; i < blocks; ++i) {
    if (i > 0) r = reverseCarry(r, e - bits);
    const double* p = x + 2 * (off + stride * int64_t{r});
    V2 a[R], z[R];
    for (int u = 0; u < R; ++u) a[u] = _mm_loadu_pd(p + 2 * legStride * u);
    if constexpr (R == 4) dft4N(a, z);
    else dft8N(a, z);
    storeFirstBlock<R>(z, buf + 2 * R * i);
  }
}

/// The same stage on data already in bit-reversed order, in place.
template <int R>
inline void firstStageInPlace(double* buf, int32_t e) {
  constexpr int kRev[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int64_t blocks = (int64_t{1} << e) / R;
  for (int64_t i = 0; i < blocks; ++i) {
    double* p = buf + 2 * R * i;
    V2 a[R], z[R];
    for (int u = 0; u < R; ++u) a[u] = _mm_loadu_pd(p + 2 * (R == 4 ? kRev[u] / 2 : kRev[u]));
    if constexpr (R == 4) dft4N(a, z);
    else dft8N(a, z);
    storeFirstBlock<R>(z, p);
  }
}

inline void firstStage(const double* x, int64_t off, int64_t stride, double* buf, int32_t e, bool inPlace) {
  if (firstStageBits(e) == 2) {
    if (inPlace) firstStageInPlace<4>(buf, e);
    else firstStageFrom<4>(x, off, stride, buf, e);
  } else {
    if (inPlace) firstStageInPlace<8>(buf, e);
    else firstStageFrom<8>(x, off, stride, buf, e);
  }
}

// ---- the passes after the first stage ------------------------------------

/// One pass of radix R from sub-length L over count values of buf; legs of
/// residue j sit at position rev(j) L. Last stores interleaved values.
template <int R, bool Last>
inline void sseRadixPass(double* buf, int64_t count, int64_t L, const double* tw) {
  constexpr int kRev[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int64_t g = 0; g < count; g += R * L)
    for (int64_t k = 0; k < L; k += 2) {
      const double* w = tw + 4 * (R - 1) * (k / 2);
      double* p = buf + 2 * (g + k);
      SC a[R], b[R];
      a[0] = loadGroup2(p);
      for (int j = 1; j < R; ++j) {
        const int pos = R == 4 ? kRev[j] / 2 : kRev[j];
        a[j] = twiddleMul2(loadGroup2(p + 2 * L * pos), w + 4 * (j - 1));
      }
      if constexpr (R == 4) dft4N(a, b);
      else dft8N(a, b);
      for (int q = 0; q < R; ++q) {
        if constexpr (Last) storeInterleaved2(p + 2 * L * q, b[q]);
        else storeGroup2(p + 2 * L * q, b[q]);
      }
    }
}

/// The passes of the level's stage rule after the first stage of an e-bit
/// transform in buf (split groups); interleaved output when asked.
inline void ssePassesAfterFirst(double* buf, int32_t e, const double* tw, bool interleaveOut) {
  const int64_t N = int64_t{1} << e;
  for (int32_t p = firstStageBits(e); p < e;) {
    const int32_t r = nextStageRadix(e, p);
    const int64_t L = int64_t{1} << p;
    p += r == 4 ? 2 : 3;
    const bool last = interleaveOut && p == e;
    if (r == 4) (last ? sseRadixPass<4, true> : sseRadixPass<4, false>)(buf, N, L, tw);
    else (last ? sseRadixPass<8, true> : sseRadixPass<8, false>)(buf, N, L, tw);
    tw += 2 * (r - 1) * L;
  }
}

// ---- large orders: leaves and column groups -------------------------------

/// Column groups of the split at one depth: t columns of the 2^b rows of
/// length 2^e at a time through the work area.
inline void sseColumns(double* x, int32_t m, const double* table, double* work, bool interleaveOut) {
  const int32_t b = splitOrder(m), e = m - b, o = columnBlockOrder(m);
  const int64_t E = int64_t{1} << e, B = int64_t{1} << b, t = int64_t{1} << (o - b);
  const double* tab = table;
  for (int64_t i = 0; i < E / t; ++i) {
    double* col = x + 2 * i * t;
    gatherBlock(col, work, static_cast<int32_t>(E), static_cast<int32_t>(B), static_cast<int32_t>(t));
    int64_t rows = 1;
    for (int32_t p = e; p < m;) {
      const int32_t left = m - p;
      const int32_t r = (left == 2 || left == 4 || left == 6) ? 4 : 8;
      p += r == 4 ? 2 : 3;
      const bool final = r == 4 && p == m;
      const auto marg = static_cast<int32_t>(rows * t), groups = static_cast<int32_t>(B / (rows * r));
      if (r == 4) radix4PassForward(work, marg, groups, tab);
      else radix8PassForward(work, marg, groups, tab);
      tab += (final ? rows / 2 : rows) * t * (final ? 2 : r - 1) * 2;
      rows *= r;
    }
    scatterBlock(col, work, static_cast<int32_t>(E), static_cast<int32_t>(B), static_cast<int32_t>(t),
                 interleaveOut ? 1 : 0);
  }
}

/// The split transform of 2^m bit-reversed points in place (split groups
/// below the top, interleaved at it); each leaf is multiplied by factor right
/// after its transform unless the factor is 0, so every value once.
inline void sseBlocked(const FftRealSpec* spec, double* x, int32_t m, int32_t depth, double* work,
                       double factor) {
  const int32_t b = splitOrder(m), e = m - b;
  const int64_t E = int64_t{1} << e, B = int64_t{1} << b;
  for (int64_t j = 0; j < B; ++j) {
    double* leaf = x + 2 * j * E;
    if (e < kOuterLimit) {
      firstStage(nullptr, 0, 0, leaf, e, true);
      ssePassesAfterFirst(leaf, e, spec->radixTwiddles, false);
      if (factor != 0.0) scaleKernel(factor, leaf, 2 * E);
    } else {
      sseBlocked(spec, leaf, e, depth + 1, work, factor);
    }
  }
  // At most three depths exist; the clamp keeps the slot provably in range.
  sseColumns(x, m, spec->twist[depth < 3 ? depth : 2], work, depth == 0);
}

/// Forward DFT of 2^m interleaved values from src into dst (the same array or
/// disjoint), times factor unless it is 0: the mid range scales its result,
/// the large range each leaf before the column passes. Work as the record
/// asks (16 2^m bytes in the mid range).
inline void sseComplexForward(const FftRealSpec* spec, const double* src, double* dst, int32_t m,
                              double* work, double factor) {
  if (m < kSize.largeFromM) {
    if (src == dst) {  // the source is needed in natural order: copy it aside
      std::memcpy(work, src, static_cast<size_t>(16) << m);
      src = work;
    }
    firstStage(src, 0, 1, dst, m, false);
    ssePassesAfterFirst(dst, m, spec->radixTwiddles, true);
    if (factor != 0.0) scaleKernel(factor, dst, int64_t{2} << m);
    return;
  }
  // The tiled reversal into dst, then every leaf reads its values in place.
  tiledBitReverse(src, dst, m);
  sseBlocked(spec, dst, m, 0, work, factor);
}

}  // namespace nrv::fft::NRV_FFT_NS
