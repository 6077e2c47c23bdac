// Real transforms of the 256-bit levels (5 and 6) up to the orders of the
// medium complex kernels: the forward recombination into the packed
// spectrum, the inverse recombination out of it, the work area and the two
// entry implementations. Orders 0-4 run the straight-line real kernels,
// 5-7 the straight-line complex ones, 8-18 the medium kernels and 19-28 the
// large-order driver.
namespace nrv::fft::NRV_FFT_NS {

/// Real orders whose transforms this level computes itself.
inline constexpr int32_t kRealFirstOrder = 0;
inline constexpr int32_t kRealLastOrder = 28;

/// The four table values of k .. k+3 from a run [a a' b b' a a' b b'].
inline void loadRecombRun(const double* t, V4& a, V4& b) {
  const V4 t0 = _mm256_load_pd(t), t1 = _mm256_load_pd(t + 4);
  a = _mm256_permute2f128_pd(t0, t1, 0x20);
  b = _mm256_permute2f128_pd(t0, t1, 0x31);
}
/// Values N-k-3 .. N-k in reverse order (lane j holds N-k-j); p = values + 2 (N-k-3).
/// The reversal rides on the de-interleaving: swapping the halves while they
/// are split costs no shuffle beyond the four of a plain load.
inline VC loadBack(const double* p) {
  const V4 lo = _mm256_loadu_pd(p), hi = _mm256_loadu_pd(p + 4);  // lanes 3, 2 | 1, 0
  const V4 t0 = _mm256_permute2f128_pd(hi, lo, 0x31), t1 = _mm256_permute2f128_pd(hi, lo, 0x20);  // 0, 2 | 1, 3
  return {_mm256_unpacklo_pd(t0, t1), _mm256_unpackhi_pd(t0, t1)};
}
inline void storeBack(double* p, VC v) {
  const V4 lo = _mm256_unpacklo_pd(v.re, v.im), hi = _mm256_unpackhi_pd(v.re, v.im);  // lanes 0, 2 | 1, 3
  _mm256_storeu_pd(p, _mm256_permute2f128_pd(hi, lo, 0x31));
  _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(hi, lo, 0x20));
}

// The front values k .. k+3 (k = 1 mod 4) of a recombination step straddle
// three pairs that start at even values: (k-1, k), (k+1, k+2), (k+3, k+4).
// The complex kernels around the recombination store and load exactly those
// 32-byte pairs, so the front runs in them too: a load that spans two pending
// stores cannot be forwarded and waits for both to reach the cache, which at
// the small orders is most of the step. The back values N-k-3 .. N-k start at
// an even value already.

/// Reads the front values step by step from the pairs of values, carrying
/// the pair that the next step starts with.
struct FrontReader {
  const double* values;
  V4 head; ///< the pair (k-1, k) of the coming step
  explicit FrontReader(const double* v) : values(v), head(_mm256_loadu_pd(v)) {}
  /// Values k .. k+3 in split form, as loadInterleaved(values + 2 k) gives them.
  VC next(int64_t k) {
    const V4 mid = _mm256_loadu_pd(values + 2 * (k + 1)),
             tail = _mm256_loadu_pd(values + 2 * (k + 3));
    const V4 t0 = _mm256_permute2f128_pd(head, mid, 0x31),
             t1 = _mm256_permute2f128_pd(mid, tail, 0x20); // k, k+2 | k+1, k+3
    head = tail;
    return {_mm256_unpacklo_pd(t0, t1), _mm256_unpackhi_pd(t0, t1)};
  }
};

/// Writes the front values step by step as whole pairs of values, holding
/// back value k+3 until the next step brings k+4. The last step's value N/2
/// is never written: the back store of that step owns it.
struct FrontWriter {
  double* values;
  V4 held; ///< upper half: the value before the coming step's first
  /// d0, d1: value 0, written with the first step's pair.
  FrontWriter(double* v, double d0, double d1) : values(v), held(_mm256_setr_pd(d0, d1, d0, d1)) {}
  void put(int64_t k, VC v) {
    const V4 lo = _mm256_unpacklo_pd(v.re, v.im),
             hi = _mm256_unpackhi_pd(v.re, v.im); // k, k+2 | k+1, k+3
    _mm256_storeu_pd(values + 2 * (k - 1), _mm256_permute2f128_pd(held, lo, 0x21));
    _mm256_storeu_pd(values + 2 * (k + 1), _mm256_blend_pd(hi, lo, 0xC));
    held = hi;
  }
};

/// s a + t b with level 6 fusing the first product; s a - t b likewise.
inline V4 sumProducts(V4 s, V4 a, V4 t, V4 b) {
#if NRV_FFT_LEVEL == 6
  return _mm256_fmadd_pd(s, a, _mm256_mul_pd(t, b));
#else
  return _mm256_add_pd(_mm256_mul_pd(s, a), _mm256_mul_pd(t, b));
#endif
}
inline V4 diffProducts(V4 s, V4 a, V4 t, V4 b) {
#if NRV_FFT_LEVEL == 6
  return _mm256_fmsub_pd(s, a, _mm256_mul_pd(t, b));
#else
  return _mm256_sub_pd(_mm256_mul_pd(s, a), _mm256_mul_pd(t, b));
#endif
}

/// In place: values[0] holds (X0, X(n/2)), values[k] the complex DFT Z[k] of
/// the N = n/2 pairs; afterwards values[k] = X[k], k < N. Four pairs from each
/// end per step; at k = N/2 the back store comes last.
inline void recombineForward(double* values, int64_t N, const double* table) {
  const V4 half = _mm256_set1_pd(0.5);
  const bool twoLevel = N >= 65536;
  FrontReader reader(values);
  FrontWriter writer(values, values[0], values[1]);
  for (int64_t k = 1; k <= N / 2; k += 4) {
    double* back = values + 2 * (N - k - 3);
    const VC a = reader.next(k), b = loadBack(back);
    VC fa, fb;
    if (!twoLevel) {
      V4 A, B;
      loadRecombRun(table + 2 * (k - 1), A, B);
      const V4 dr = _mm256_sub_pd(a.re, b.re), si = _mm256_add_pd(a.im, b.im);
      const V4 P = sumProducts(si, A, dr, B), Q = diffProducts(si, B, dr, A);
      fa = {_mm256_add_pd(b.re, P), _mm256_sub_pd(Q, b.im)};
      fb = {_mm256_sub_pd(a.re, P), _mm256_sub_pd(Q, a.im)};
    } else {
      // Runs of 512 pairs: w = coarse[o] fine[j] = e^(-i 2 pi k / n).
      const int64_t o = (k - 1) / 512, j = (k - 1) % 512;
      const V4 cr = _mm256_broadcast_sd(table + 1024 + 2 * o), ci = _mm256_broadcast_sd(table + 1025 + 2 * o);
      V4 fr, fi;
      loadRecombRun(table + 2 * j, fr, fi);
      const V4 U = _mm256_sub_pd(_mm256_mul_pd(cr, fr), _mm256_mul_pd(ci, fi));
      const V4 W = _mm256_add_pd(_mm256_mul_pd(cr, fi), _mm256_mul_pd(ci, fr));
      const V4 hr = _mm256_mul_pd(half, _mm256_add_pd(a.re, b.re)), hi = _mm256_mul_pd(half, _mm256_sub_pd(a.im, b.im));
      const V4 dr = _mm256_mul_pd(half, _mm256_sub_pd(a.re, b.re)), si = _mm256_mul_pd(half, _mm256_add_pd(a.im, b.im));
      const V4 P = sumProducts(si, U, dr, W), Q = diffProducts(si, W, dr, U);
      fa = {_mm256_add_pd(hr, P), _mm256_add_pd(Q, hi)};
      fb = {_mm256_sub_pd(hr, P), _mm256_sub_pd(Q, hi)};
    }
    writer.put(k, fa);
    storeBack(back, fb);
  }
}

/// Lanes in reverse order.
inline V4 reverse4(V4 v) { return _mm256_permute_pd(_mm256_permute2f128_pd(v, v, 1), 0x5); }

/// recombineForward (one-level table, N < 65536) from Z held as split-4
/// groups in z into the packed spectrum at dst: the same operations. With
/// k = 1 mod 4 the back values N-k-3 .. N-k are one whole group and the
/// front ones start a lane into a group (two loads and a blend per part).
inline void recombineForwardFromSplit(const double* z, double* dst, int64_t N, const double* table) {
  dst[0] = z[0] + z[4];
  dst[1] = z[0] - z[4];
  for (int64_t k = 1; k <= N / 2; k += 4) {
    const double* f = z + 2 * (k - 1);
    const double* g = z + 2 * (N - k - 3);
    const VC a = {_mm256_blend_pd(_mm256_loadu_pd(f + 1), _mm256_broadcast_sd(f + 8), 0x8),
                  _mm256_blend_pd(_mm256_loadu_pd(f + 5), _mm256_broadcast_sd(f + 12), 0x8)};
    const VC b = {reverse4(_mm256_load_pd(g)), reverse4(_mm256_load_pd(g + 4))};
    V4 A, B;
    loadRecombRun(table + 2 * (k - 1), A, B);
    const V4 dr = _mm256_sub_pd(a.re, b.re), si = _mm256_add_pd(a.im, b.im);
    const V4 P = sumProducts(si, A, dr, B), Q = diffProducts(si, B, dr, A);
    storeInterleaved(dst + 2 * k, {_mm256_add_pd(b.re, P), _mm256_sub_pd(Q, b.im)}, false);
    storeBack(dst + 2 * (N - k - 3), {_mm256_sub_pd(a.re, P), _mm256_sub_pd(Q, a.im)});
  }
}

/// From the packed spectrum src to Z in dst (src == dst allowed): Z[0] =
/// (X0 + X(n/2), X0 - X(n/2)) and Z[k] = (X[k] + conj X[N-k]) + i e^(i theta_k)
/// (X[k] - conj X[N-k]), whose inverse complex DFT is the interleaved signal.
/// Swapped writes each Z with its real and imaginary parts exchanged, the
/// input form of MidIo::Swapped (the same values, stored the other way round).
template <bool Swapped>
inline void recombineInverse(const double* src, double* dst, int64_t N, const double* table) {
  const double a = src[0], b = src[1];
  const bool twoLevel = N >= 65536;
  FrontReader reader(src);
  // Z[0] goes out with the first pair.
  FrontWriter writer(dst, Swapped ? a - b : a + b, Swapped ? a + b : a - b);
  for (int64_t k = 1; k <= N / 2; k += 4) {
    const VC A = reader.next(k), B = loadBack(src + 2 * (N - k - 3));
    V4 c, ms;  // cos theta_k, -sin theta_k
    if (!twoLevel) {
      loadRecombRun(table + 2 * (k - 1), c, ms);
    } else {
      // cos(phi + theta) and -sin(phi + theta) from the coarse and fine angles.
      const int64_t o = (k - 1) / 512, j = (k - 1) % 512;
      const V4 cp = _mm256_broadcast_sd(table + 1024 + 2 * o), mp = _mm256_broadcast_sd(table + 1025 + 2 * o);
      V4 ct, mt;
      loadRecombRun(table + 2 * j, ct, mt);
      c = _mm256_sub_pd(_mm256_mul_pd(cp, ct), _mm256_mul_pd(mp, mt));
      ms = _mm256_add_pd(_mm256_mul_pd(mt, cp), _mm256_mul_pd(ct, mp));
    }
    const V4 sr = _mm256_add_pd(A.re, B.re), dr = _mm256_sub_pd(A.re, B.re);
    const V4 si = _mm256_add_pd(A.im, B.im), di = _mm256_sub_pd(A.im, B.im);
    const V4 t = _mm256_sub_pd(_mm256_mul_pd(ms, dr), _mm256_mul_pd(c, si));
    const V4 u = _mm256_add_pd(_mm256_mul_pd(c, dr), _mm256_mul_pd(ms, si));
    const VC front = {_mm256_add_pd(sr, t), _mm256_add_pd(u, di)}, back = {_mm256_sub_pd(sr, t), _mm256_sub_pd(u, di)};
    writer.put(k, Swapped ? VC{front.im, front.re} : front);
    storeBack(dst + 2 * (N - k - 3), Swapped ? VC{back.im, back.re} : back);
  }
}

/// The caller's work buffer from its first 64-byte boundary, or a block of
/// the record's work bytes for this call (null on exhaustion).
struct MidWork {
  double* area = nullptr;
  void* owned = nullptr;
  ~MidWork() { fftFree(owned); }
};
inline bool takeMidWork(const FftRealSpec* spec, void* work, MidWork& w) {
  if (spec->workBytes <= 0) return true;
  if (work) {
    w.area = reinterpret_cast<double*>(alignUp64(static_cast<unsigned char*>(work)));
    return true;
  }
  w.owned = fftMalloc(spec->workBytes);
  w.area = static_cast<double*>(w.owned);
  return w.owned != nullptr;
}

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealForward)(const double* src, double* dst, const FftRealSpec* spec,
                                                void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  // Reached only through the dispatch for the orders this level carries; a
  // record of another order has no tables this code could read.
  if (order < kRealFirstOrder || order > kRealLastOrder) return kFftBadSpec;
  if (order <= 4) {
    (spec->forwardScaled ? kSmallFwdScaled : kSmallFwd)[order](src, dst, spec->factor);
    return kFftOk;
  }
  const int64_t n = int64_t{1} << order, N = n / 2;
  if (order <= 7) {
    (spec->forwardScaled ? kSmallCplxScaled : kSmallCplx)[order - 5](src, dst, spec->factor);
  } else if (order - 1 < kLargeFromM) {
    MidWork w;
    if (!takeMidWork(spec, work, w)) return kFftNoMemory;
    if (order <= 16 && (src == dst || !aligned(dst, 32))) {
      // The transform runs in the work area anyway: the recombination reads
      // its split groups there and writes the spectrum interleaved once.
      complexMediumForwardSplit(src, w.area, order - 1, spec->radixTwiddles, spec->bitReverse);
      if (spec->forwardScaled) scaleDoubles(spec->factor, w.area, static_cast<int32_t>(n));
      recombineForwardFromSplit(w.area, dst, N, spec->forwardRecombine);
      return kFftOk;
    }
    complexMidForward(src, dst, order - 1, spec->radixTwiddles, spec->bitReverse, w.area);
    if (spec->forwardScaled) scaleDoubles(spec->factor, dst, static_cast<int32_t>(n));
  } else {
    // The large driver scales each block once, inside the transform.
    MidWork w;
    if (!takeMidWork(spec, work, w)) return kFftNoMemory;
    complexLarge(spec, src, dst, order - 1, w.area, false);
  }
  const double re = dst[0], im = dst[1];
  dst[0] = re + im;
  dst[1] = re - im;
  recombineForward(dst, N, spec->forwardRecombine);
  return kFftOk;
}

extern "C" int32_t NRV_FFT_CPU(fftRealInverse)(const double* src, double* dst, const FftRealSpec* spec,
                                                void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  const int32_t order = spec->order;
  // Reached only through the dispatch for the orders this level carries; a
  // record of another order has no tables this code could read.
  if (order < kRealFirstOrder || order > kRealLastOrder) return kFftBadSpec;
  if (order <= 4) {
    (spec->inverseScaled ? kSmallInvScaled : kSmallInv)[order](src, dst, spec->factor);
    return kFftOk;
  }
  MidWork w;
  if (!takeMidWork(spec, work, w)) return kFftNoMemory;
  const int64_t n = int64_t{1} << order, N = n / 2;
  // The medium kernels take Z with its parts exchanged, which the
  // recombination writes at no cost, and exchange them back in their last
  // stores: the conjugations of complexMidInverse would cost a sign flip per
  // register on both sides.
  const bool medium = order >= 8 && order - 1 < kLargeFromM;
  if (medium && order >= 10 && aligned(dst, 32)) {
    // Z goes to the work area and the complex transform runs in dst: its
    // last pass then writes the values it reads, where with work as the
    // transform's buffer it streams from one array into another (2-3 %
    // faster from order 10; no gain below).
    recombineInverse<true>(src, w.area, N, spec->inverseRecombine);
    complexMedium(w.area, dst, order - 1, spec->radixTwiddles, spec->bitReverse, w.area, MidIo::Swapped);
    if (spec->inverseScaled) scaleDoubles(spec->factor, dst, static_cast<int32_t>(n));
    return kFftOk;
  }
  if (medium) {
    recombineInverse<true>(src, dst, N, spec->inverseRecombine);
    complexMedium(dst, dst, order - 1, spec->radixTwiddles, spec->bitReverse, w.area, MidIo::Swapped);
    if (spec->inverseScaled) scaleDoubles(spec->factor, dst, static_cast<int32_t>(n));
    return kFftOk;
  }
  recombineInverse<false>(src, dst, N, spec->inverseRecombine);
  if (order - 1 >= kLargeFromM) {
    complexLarge(spec, dst, dst, order - 1, w.area, true);  // scales inside
    return kFftOk;
  }
  cplxSmallInverse(order - 1, dst, dst);
  if (spec->inverseScaled) scaleDoubles(spec->factor, dst, static_cast<int32_t>(n));
  return kFftOk;
}
