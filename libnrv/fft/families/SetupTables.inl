// Setup tables of every level: the quarter-wave sine source,
// swap-pair bit reversal, twiddle triples, quarter-circle pass tables,
// recombination tables and the blocked large-range tables. Every value is an
// exact copy or negation of one sine-table entry.
#include <cmath>

namespace nrv::fft::NRV_FFT_NS {

/// S[j] = sin(2 pi j / 1024), j = 0..256; S[0] = 0 and S[256] = 1 exactly.
inline const double* builtinSine() {
  struct Table {
    double s[257];
    Table() {
      const double step = 6.283185307179586 / 1024.0;
      for (int j = 0; j <= 128; ++j) s[j] = std::sin(j * step);
      for (int j = 129; j <= 256; ++j) s[j] = std::cos((256 - j) * step);
    }
  };
  static const Table t;
  return t.s;
}

/// Sine table for T = 2^order, n/4 + 1 doubles. Returns the end rounded to 64.
inline double* buildSineTable(int32_t order, double* table) {
  const int64_t n = int64_t{1} << order;
  const double step = 6.283185307179586 / static_cast<double>(n);
  // The cosine of the complementary angle keeps the upper half as accurate.
  for (int64_t j = 0; j <= n / 8; ++j) table[j] = std::sin(static_cast<double>(j) * step);
  for (int64_t j = n / 8 + 1; j <= n / 4; ++j) table[j] = std::cos(static_cast<double>(n / 4 - j) * step);
  return alignUp64(table + n / 4 + 1);
}

struct SineSource {
  const double* s;
  int32_t t;  ///< table order: T = 2^t
};

/// The factor of angle index j (0 <= j < T) by quadrant symmetry; negatives
/// are formed as 0 - S so that a zero is always +0.
inline void factorAt(const SineSource& src, int64_t j, double* out) {
  const int64_t q = (int64_t{1} << src.t) / 4;
  const double* S = src.s;
  if (j <= q) { out[0] = S[q - j]; out[1] = 0.0 - S[j]; }
  else if (j <= 2 * q) { out[0] = 0.0 - S[j - q]; out[1] = 0.0 - S[2 * q - j]; }
  else if (j <= 3 * q) { out[0] = 0.0 - S[3 * q - j]; out[1] = S[j - 2 * q]; }
  else { out[0] = S[j - 3 * q]; out[1] = S[4 * q - j]; }
}

/// W_M^k = cos(2 pi k/M) - i sin(2 pi k/M), M a power of two <= T.
inline void twiddle(const SineSource& src, int32_t logM, int64_t k, double* out) {
  const int64_t M = int64_t{1} << logM;
  factorAt(src, (k & (M - 1)) << (src.t - logM), out);
}

/// Reverse-carry step: the reversal over `bits` bits of the next index.
inline uint32_t reverseCarry(uint32_t r, int32_t bits) {
  uint32_t h = bits > 0 ? 1u << (bits - 1) : 0;
  while (h != 0 && h <= r) { r -= h; h >>= 1; }
  return r + h;
}

/// Swap-pair table for m bits (2^(m-2) + 1 entries): pairs (4k, 4r), a 0, the
/// self-reversed 4k from the top end down, a closing 0.
inline int32_t* buildSwapPairTable(int32_t m, int32_t* table) {
  if (m < 2) return table;
  const int32_t n = 1 << (m - 2);
  int32_t p = 0, q = n - 1;
  uint32_t r = 0;
  for (int32_t k = 1; k < n; ++k) {
    r = reverseCarry(r, m - 2);
    if (static_cast<uint32_t>(k) < r) {
      table[p] = 4 * k;
      table[p + 1] = static_cast<int32_t>(4 * r);
      p += 2;
    } else if (static_cast<uint32_t>(k) == r) {
      table[q--] = 4 * k;
    }
  }
  table[p] = 0;
  table[n] = 0;
  return alignUp64(table + n + 1);
}

/// Twiddle triples (W^k, W^2k, W^3k) of M = 2^m points for k = 0..M/4.
inline double* buildRadix4Twiddles(int32_t m, const SineSource& src, double* table) {
  const int64_t M = int64_t{1} << m;
  double* p = table;
  for (int64_t k = 0; k <= M / 4; ++k, p += 6) {
    twiddle(src, m, k, p);
    twiddle(src, m, 2 * k, p + 2);
    twiddle(src, m, 3 * k, p + 4);
  }
  return alignUp64(table + 6 * (M / 4 + 1));
}

/// W_M^k for k = 0..M/4 - 1.
inline double* buildQuarterCircle(int32_t logM, const SineSource& src, double* table) {
  const int64_t q = (int64_t{1} << logM) / 4;
  for (int64_t k = 0; k < q; ++k) twiddle(src, logM, k, table + 2 * k);
  return alignUp64(table + 2 * q);
}

/// Level 3 and level 0 keep complex tables in plain layout; the other levels
/// put consecutive factors side by side (pairs at 1, 2, 4; fours at 5, 6).
inline constexpr int32_t kSplitWidth = (kLevel == 0 || kLevel == 3) ? 1 : kLevel >= 5 ? 4 : 2;

/// Stores the factor of index `slot` of a run of g factors in split layout
/// (g = 1: plain).
inline void putSplit(double* run, int32_t g, int32_t slot, const double* f) {
  run[slot] = f[0];
  run[g + slot] = f[1];
}

/// Forward (0.5 cos, 0.5 - 0.5 sin) or inverse W_n^k recombination table; from
/// the level's two-level order both are 512 fine W_n^k and n/2048 coarse
/// W_n^(512 i). Plain layout from k = 0 at levels 0 and 3, pair-split from
/// k = 1 at the others.
inline double* buildRecombTable(bool forward, int32_t order, const SineSource& src, double* table) {
  const int64_t n = int64_t{1} << order, q = n / 4;
  const int32_t d = src.t - order;
  const bool plain = kSplitWidth == 1;
  const int64_t first = plain ? 0 : 1;
  auto entry = [&](int64_t k, double* f) {
    const double c = src.s[(q - k) << d], s = src.s[k << d];
    if (forward) { f[0] = 0.5 * c; f[1] = 0.5 - 0.5 * s; }
    else { f[0] = c; f[1] = 0.0 - s; }
  };
  if (order < kSize.twoLevelFrom) {
    for (int64_t k = first; k < first + q; ++k) {
      double f[2];
      entry(k, f);
      const int64_t i = k - first;
      if (plain) { table[2 * i] = f[0]; table[2 * i + 1] = f[1]; }
      else putSplit(table + 4 * (i / 2), 2, static_cast<int32_t>(i & 1), f);
    }
    return alignUp64(table + 2 * q);
  }
  for (int64_t k = first; k < first + 512; ++k) {
    double f[2];
    twiddle(src, order, k, f);
    const int64_t i = k - first;
    if (plain) { table[2 * i] = f[0]; table[2 * i + 1] = f[1]; }
    else putSplit(table + 4 * (i / 2), 2, static_cast<int32_t>(i & 1), f);
  }
  for (int64_t i = 0; i < q / 512; ++i) twiddle(src, order, 512 * i, table + 1024 + 2 * i);
  return alignUp64(table + 2 * (512 + q / 512));
}

/// Plain bit-reversal table: entry i = 2 rev_(m-2)(i), i < 2^(m-2), then 0.
inline int32_t* buildBitRevTable(int32_t m, int32_t* table) {
  if (m < 2) return table;
  const int32_t B = 1 << (m - 2);
  uint32_t c = 0;
  for (int32_t i = 1; i < B; ++i) {
    c = reverseCarry(c, m - 2);
    table[i] = static_cast<int32_t>(2 * c);
  }
  table[0] = 0;
  table[B] = 0;
  return alignUp64(table + B + 1);
}

/// Two-level table: 2^(order - 2s) reversed middle indices shifted by s, then
/// the swap-pair table for 2s bits.
inline int32_t* buildTwoLevelBitRevTable(int32_t order, int32_t s, int32_t* table) {
  const int32_t c = 1 << (order - 2 * s);
  uint32_t r = 0;
  for (int32_t i = 1; i < c; ++i) {
    r = reverseCarry(r, order - 2 * s);
    table[i] = static_cast<int32_t>(r << s);
  }
  table[0] = 0;
  return buildSwapPairTable(2 * s, table + c);
}

/// Bits of the first stage of an m-bit transform by the level's stage rule.
inline int32_t firstStageBits(int32_t m) {
  if (kLevel == 1) return (m == 4 || m == 6) ? 2 : 3;
  if (kLevel == 2 || kLevel == 4) return (m == 4 || m == 5 || m == 7 || m == 8 || m == 10) ? 2 : 3;
  // Levels 5 and 6 at m = 11 run 3+3+3+2: four passes over the 32 KiB instead
  // of the five of 2+3+2+2+2, the first two of them chunk by chunk.
  if (kLevel >= 5 && m == 11) return 3;
  return (m == 4 || m > 10) ? 2 : 3;
}

/// Radix (4 or 8) of the next stage with p bits done.
inline int32_t nextStageRadix(int32_t m, int32_t p) {
  const int32_t r = m - p;
  if (kLevel >= 5 && m == 11) return r == 2 ? 4 : 8;
  if (kLevel == 1) return (r == 2 || r == 4) ? 4 : 8;
  if (kLevel == 2 || kLevel == 4) return (r == 2 || r == 4 || r == 5 || r == 7) ? 4 : 8;
  const bool eight = r != 2 && r != 4 &&
                     (m < 11 || ((m & 1) && (m == 11 ? p < 5 : (m < 15 || p != 8))));
  return eight ? 8 : 4;
}

/// Stage twiddle tables of 2^m points: per stage reaching p bits (d = 2^p,
/// radix r) the factors W_d^(jk), k in runs of g, j = 1..r-1 per run, in the
/// level's split layout. Reserves 16 2^m bytes.
inline double* buildStageTwiddles(int32_t m, const SineSource& src, double* table) {
  if (m <= 3) return table;
  const int32_t g = kSplitWidth;
  double* out = table;
  for (int32_t p = firstStageBits(m); p < m;) {
    const int32_t r = nextStageRadix(m, p);
    p += r == 4 ? 2 : 3;
    const int64_t d = int64_t{1} << p;
    for (int64_t k0 = 0; k0 < d / r; k0 += g)
      for (int32_t j = 1; j < r; ++j, out += 2 * g)
        for (int32_t l = 0; l < g; ++l) {
          double f[2];
          twiddle(src, p, j * (k0 + l), f);
          putSplit(out, g, l, f);
        }
  }
  return alignUp64(table + 2 * (int64_t{1} << m));
}

/// Column-group twiddle table of level 3: per group of 2^(o-b) columns, per
/// inner radix-4 stage s (t = 2^(e+2s+2)), k < 4^s, column l: the triple
/// W_t^x, W_t^2x, W_t^3x, x = k 2^e + i g3 + l. Reserves 16 2^m bytes.
inline double* buildColumnTableLevel3(int32_t m, int32_t b, int32_t o, const SineSource& src, double* table) {
  const int32_t e = m - b;
  const int64_t g3 = int64_t{1} << (o - b), E = int64_t{1} << e;
  double* out = table;
  for (int64_t i = 0; i < E / g3; ++i)
    for (int32_t s = 0; s < b / 2; ++s) {
      const int32_t logT = e + 2 * s + 2;
      for (int64_t k = 0; k < (int64_t{1} << (2 * s)); ++k)
        for (int64_t l = 0; l < g3; ++l, out += 6) {
          const int64_t x = k * E + i * g3 + l;
          twiddle(src, logT, x, out);
          twiddle(src, logT, 2 * x, out + 2);
          twiddle(src, logT, 3 * x, out + 4);
        }
    }
  return table + 2 * (int64_t{1} << m);
}

/// Column-group twiddle table of levels 1, 2, 4, 5, 6. Reserves 16 2^(m-1) bytes.
inline double* buildColumnTableVector(int32_t m, int32_t b, int32_t o, const SineSource& src, double* table) {
  const int32_t e = m - b, g = kSplitWidth;
  const int64_t t = int64_t{1} << (o - b), E = int64_t{1} << e;
  double* out = table;
  for (int64_t i = 0; i < E / t; ++i) {
    int64_t rows = 1;
    for (int32_t p = e; p < m;) {
      const int32_t left = m - p;
      const int32_t r = (left == 2 || left == 4 || left == 6) ? 4 : 8;
      p += r == 4 ? 2 : 3;
      const bool final = r == 4 && p == m;
      const int64_t kCount = final ? rows / 2 : rows;
      const int32_t jCount = final ? 2 : r - 1;
      for (int64_t k = 0; k < kCount; ++k)
        for (int64_t c0 = 0; c0 < t; c0 += g)
          for (int32_t j = 1; j <= jCount; ++j, out += 2 * g)
            for (int32_t l = 0; l < g; ++l) {
              double f[2];
              twiddle(src, p, j * (k * E + i * t + c0 + l), f);
              putSplit(out, g, l, f);
            }
      rows *= r;
    }
  }
  return table + 2 * (int64_t{1} << (m - 1));
}

/// Split of the level's large complex transform (0: the blocked route).
inline int32_t largeSplit(int32_t k) { return splitOrder(k); }

#if NRV_FFT_LEVEL == 0
/// Twist table of one depth: for column group g, row i, j = 0..3 the value
/// W_M^(rev_b(i) (4g + j)), M = 2^(b + e); rows bit-reversed because the data
/// arrive so.
inline double* buildTwistTable(int32_t b, int32_t e, const SineSource& src, double* table) {
  const int32_t logM = b + e;
  const int64_t R = int64_t{1} << b, columns = int64_t{1} << e;
  double* p = table;
  for (int64_t g = 0; g < columns / 4; ++g) {
    uint32_t rev = 0;
    for (int64_t i = 0; i < R; ++i) {
      if (i > 0) rev = reverseCarry(rev, b);
      for (int64_t j = 0; j < 4; ++j, p += 2) twiddle(src, logM, static_cast<int64_t>(rev) * (4 * g + j), p);
    }
  }
  return table + 2 * (int64_t{1} << logM);
}

/// Outer and inner tables of the split of complex order m at one depth.
inline double* setupBlocked(FftRealSpec* spec, int32_t m, const SineSource& src, int32_t depth, double* place) {
  const int32_t b = largeSplit(m), e = m - b;
  double* next;
  if (e < 11) {
    spec->radixTwiddles = place;
    next = buildRadix4Twiddles(e, src, place);
  } else if (largeSplit(e) == 0) {
    spec->radixTwiddles = place;
    double* quarter = buildRadix4Twiddles(10, src, place);
    spec->quarterCircle = quarter;
    next = buildQuarterCircle(11, src, quarter);
  } else {
    next = setupBlocked(spec, e, src, depth + 1, place);
  }
  spec->innerRadix[depth] = next;
  double* twist = buildRadix4Twiddles(b, src, next);
  spec->twist[depth] = twist;
  spec->workBytes = static_cast<int32_t>(maxI(spec->workBytes, 64 * (int64_t{1} << b)));
  return buildTwistTable(b, e, src, twist);
}

/// The large-range tables from record + 144; returns where the recombination
/// tables go.
inline double* setupLarge(FftRealSpec* spec, int32_t m, const SineSource& src) {
  auto* start = reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(spec) + sizeof(FftRealSpec));
  spec->bitReverse = start;
  auto* place = reinterpret_cast<double*>(buildSwapPairTable(m, start));
  if (largeSplit(m) == 0) {
    spec->radixTwiddles = place;
    double* quarter = buildRadix4Twiddles(10, src, place);
    spec->quarterCircle = quarter;
    spec->workBytes = 0;
    return buildQuarterCircle(m, src, quarter);
  }
  return alignUp64(setupBlocked(spec, m, src, 0, place));
}
#endif

}  // namespace nrv::fft::NRV_FFT_NS
