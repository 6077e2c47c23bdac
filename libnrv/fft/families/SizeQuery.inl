// Size query of one level: the spec, init and work bytes of a real transform.
// The numbers follow the level's table layout, so they are computed from the
// same split tables the level's large transform uses.
namespace nrv::fft::NRV_FFT_NS {

struct SizeTraits {
  int32_t highestOrder;
  int32_t smallMaxOrder;    ///< straight-line real kernels up to this order (spec 208)
  int32_t complexFrom;      ///< first order with complex-stage tables
  int32_t largeFromM;       ///< first complex order of the large-order kernel
  int32_t twoLevelFrom;     ///< first order with two-level recombination tables
  bool midWork;             ///< the mid range needs a work area of N complex values
  int32_t leafBelow;        ///< a sub-order below this is a leaf of the split
};

inline constexpr SizeTraits sizeTraits() {
  switch (kLevel) {
    case 0: return {27, 5, 7, 11, 18, false, 0};
    case 1: return {28, 5, 7, 15, 18, true, 15};
    case 2: return {28, 5, 7, 17, 17, true, 17};
    case 3: return {27, 5, 7, 13, 18, false, 13};
    case 4: return {28, 5, 7, 17, 19, true, 17};
    default: return {28, 4, 8, 18, 17, true, 18};
  }
}
inline constexpr SizeTraits kSize = sizeTraits();

/// Order b of the inner factor of the split of complex order m (0: no split).
inline constexpr int32_t splitOrder(int32_t m) {
  if (m > 23) m = 23;
  switch (kLevel) {
    case 0: {
      constexpr int8_t t[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 5, 6, 7, 7, 8, 9, 9, 9, 8, 8, 9};
      return m < 0 ? 0 : t[m];
    }
    case 1: return m < 15 ? 0 : m <= 18 ? 4 : m <= 20 ? 6 : 8;
    case 2: return m < 17 ? 0 : m <= 19 ? 6 : m == 20 ? 7 : 8;
    case 3: return m < 14 ? 0 : m == 14 ? 4 : m <= 18 ? 6 : m == 19 ? 4 : 6;
    case 4: return m < 17 ? 0 : m <= 18 ? 6 : 8;
    default: return m < 18 ? 0 : m <= 21 ? 4 : 8;
  }
}

/// Order o of the block of complex values one column group covers (levels 1-6).
inline constexpr int32_t columnBlockOrder(int32_t m) {
  switch (kLevel) {
    case 1: return m < 15 ? 0 : m == 15 ? 8 : m <= 18 ? 10 : m <= 20 ? 13 : 14;
    case 2: return m < 17 ? 0 : m <= 19 ? 10 : m == 20 ? 11 : 13;
    case 3: return m < 14 ? 0 : m <= 21 ? 10 : 12;
    case 4: return m < 17 ? 0 : m <= 18 ? 10 : 13;
    case 5:
    case 6: return m < 18 ? 0 : m <= 21 ? 9 : 13;
    default: return 0;
  }
}

struct Sizes {
  int64_t spec = 0, init = 0, work = 0;
};

inline int64_t p2(int32_t e) { return int64_t{1} << e; }

// Level 0: the split recursion with twist tables and a quarter-circle table
// at complex order 11.
inline Sizes largeRecLevel0(int32_t x) {
  const int32_t a = splitOrder(x), y = x - a;
  Sizes s;
  if (y > 10 && splitOrder(y) != 0) s = largeRecLevel0(y);
  else s.spec = y > 10 ? roundDown64(16 * p2(y) / 4 + 63) + 16448 : roundDown64(16 * p2(y) + 79);
  const int64_t A = p2(a);
  s.spec += 16 * p2(x) + roundDown64(16 * A + 79);
  s.init += roundDown64(4 * (A / 4) + 67) + 64 * A;
  s.work = maxI(s.work, 64 * A);
  return s;
}

// Levels 1 to 6: outer leaf or deeper split, plus the pass twiddles and the
// column block of each depth.
inline Sizes largeRecVector(int32_t x) {
  const int32_t s = splitOrder(x);
  Sizes r;
  if (s == 0) {  // only level 3 at m = 13
    r.spec = roundDown64(16 * p2(x) / 4 + 63) + 65600;
    return r;
  }
  const int32_t y = x - s;
  if (y < kSize.leafBelow) {
    r.spec = roundDown64(16 * p2(y) + 79);
    r.work = kLevel == 3 ? 0 : roundDown64(16 * p2(y) + 63);
  } else {
    r = largeRecVector(y);
  }
  r.spec += kLevel == 3 ? 16 * p2(x) : 16 * p2(x - 1);
  r.work = maxI(r.work, 16 * p2(columnBlockOrder(x)));
  return r;
}

inline Sizes largeSize(int32_t m) {
  const int64_t N = p2(m);
  const int64_t plainBitRev = roundDown64(4 * (N / 4) + 67);
  Sizes r;
  if (kLevel == 0) {
    if (splitOrder(m) == 0) r.spec = roundDown64(16 * N / 4 + 63) + 16448;
    else r = largeRecLevel0(m);
    r.spec += plainBitRev;
    return r;
  }
  r = largeRecVector(m);
  const int32_t twoLevelBitRevFrom = kLevel == 1 ? 19 : kLevel == 3 ? 14 : 18;
  if (m < twoLevelBitRevFrom) {
    r.spec += plainBitRev;
  } else if (kLevel == 1) {
    r.spec += 4 * p2(m - 12) + 4160;
    r.work = maxI(r.work, 131072);
  } else {
    r.spec += 4 * p2(m - 10) + 1088;
    r.work = maxI(r.work, 32768);
  }
  return r;
}

/// The three sizes of a valid order (no checks), in 64-bit arithmetic.
inline Sizes realSizes(int32_t order) {
  Sizes out;
  if (order <= kSize.smallMaxOrder) {
    out.spec = 208;
    return out;
  }
  const int64_t n = p2(order), Q = n / 4;
  const int64_t c = order < kSize.twoLevelFrom ? roundDown64(16 * Q + 63)
                                                : roundDown64(16 * p2(order - 11) + 8255);
  Sizes cx;
  if (order >= kSize.complexFrom) {
    const int32_t m = order - 1;
    const int64_t N = p2(m);
    if (m < kSize.largeFromM) {
      cx.spec = roundDown64(16 * N + 79) + roundDown64(4 * (N / 4) + 67);
      cx.work = kSize.midWork ? roundDown64(16 * N + 63) : 0;
    } else {
      cx = largeSize(m);
    }
  }
  out.spec = cx.spec + 2 * c + 256;
  out.init = order <= 10 ? 0 : cx.init + 8 * Q + 128;
  out.work = cx.work > 0 ? cx.work + 64 : 0;
  return out;
}

inline bool validFlag(int32_t flag) { return flag == 1 || flag == 2 || flag == 4 || flag == 8; }

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealGetSize)(int32_t order, int32_t flag, int32_t /*hint*/,
                                                int32_t* spec, int32_t* init, int32_t* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (static_cast<uint32_t>(order) > 30) return kFftBadOrder;
  if (!spec || !init || !work) return kFftNullPointer;
  if (!validFlag(flag)) return kFftBadFlag;
  if (order > kSize.highestOrder) return kFftBadOrder;
  const Sizes s = realSizes(order);
  // Every valid order fits 32 bits (the largest, order 28, is about 1.1e9).
  *spec = static_cast<int32_t>(s.spec);
  *init = static_cast<int32_t>(s.init);
  *work = static_cast<int32_t>(s.work);
  return kFftOk;
}
