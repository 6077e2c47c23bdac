// Building blocks of the large transforms of levels 1 to 6: block gather and
// scatter, the table-driven bit-reversal permutations, and the radix-4 and
// radix-8 column passes on split-layout work blocks.
namespace nrv::fft::NRV_FFT_NS {

#if NRV_FFT_LEVEL >= 1

// ---- gather and scatter -------------------------------------------------

/// block[r n + j] = src[r stride + j] (complex values).
inline void gatherBlock(const double* src, double* block, int32_t stride, int32_t rows, int32_t n) {
  for (int32_t r = 0; r < rows; ++r) {
    const double* s = src + 2 * int64_t{r} * stride;
    double* b = block + 2 * int64_t{r} * n;
#if NRV_FFT_LEVEL >= 5
    for (int32_t j = 0; j + 2 <= n; j += 2) _mm256_storeu_pd(b + 2 * j, _mm256_loadu_pd(s + 2 * j));
    if (n & 1) _mm_storeu_pd(b + 2 * (n - 1), _mm_loadu_pd(s + 2 * (n - 1)));
#else
    for (int32_t j = 0; j < n; ++j) _mm_storeu_pd(b + 2 * j, _mm_loadu_pd(s + 2 * j));
#endif
  }
}

/// The inverse copy; with interleave 1 each split group of the block is
/// written as interleaved (re, im) values.
inline void scatterBlock(double* dst, const double* block, int32_t stride, int32_t rows, int32_t n, int32_t interleave) {
  constexpr int32_t G = kLevel >= 5 ? 4 : 2;
  for (int32_t r = 0; r < rows; ++r) {
    double* d = dst + 2 * int64_t{r} * stride;
    const double* b = block + 2 * int64_t{r} * n;
    if (!interleave) {
      for (int32_t j = 0; j < n; ++j) _mm_storeu_pd(d + 2 * j, _mm_loadu_pd(b + 2 * j));
      continue;
    }
    for (int32_t c = 0; c + G <= n; c += G) {
      const double* grp = b + 2 * c;
      for (int32_t l = 0; l < G; ++l) {
        d[2 * (c + l)] = grp[l];
        d[2 * (c + l) + 1] = grp[G + l];
      }
    }
  }
}

#if NRV_FFT_LEVEL <= 4 && NRV_FFT_LEVEL != 3
/// Row r of the block takes re/im[r stride .. + n - 1] in two-wide split layout.
inline void gatherSplitBlock(const double* re, const double* im, double* block, int32_t stride, int32_t rows, int32_t n) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t u = 0; u < n / 2; ++u) {
      double* g = block + 2 * int64_t{r} * n + 4 * u;
      const int64_t at = int64_t{r} * stride + 2 * u;
      g[0] = re[at]; g[1] = re[at + 1]; g[2] = im[at]; g[3] = im[at + 1];
    }
}
inline void scatterSplitBlock(double* re, double* im, const double* block, int32_t stride, int32_t rows, int32_t n) {
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t u = 0; u < n / 2; ++u) {
      const double* g = block + 2 * int64_t{r} * n + 4 * u;
      const int64_t at = int64_t{r} * stride + 2 * u;
      re[at] = g[0]; re[at + 1] = g[1]; im[at] = g[2]; im[at + 1] = g[3];
    }
}
#endif

// ---- bit-reversal permutations ------------------------------------------

struct Elem128 { uint64_t lo, hi; };

template <class T>
inline void swapE(T& a, T& b) { const T t = a; a = b; b = t; }

/// In place by a swap-pair table for m bits; n < 4 does nothing.
template <class T>
inline void bitRevSwapPairs(T* x, int64_t n, const int32_t* table) {
  if (n < 4) return;
  const int64_t h = n / 2;
  int64_t e = 0;
  for (; table[e] != 0; e += 2) {
    const int64_t p = table[e] / 2, q = table[e + 1] / 2;
    swapE(x[p], x[q]); swapE(x[p + 1], x[h + q]); swapE(x[h + p], x[q + 1]); swapE(x[h + p + 1], x[h + q + 1]);
  }
  for (int64_t p = 0;; p = table[e] / 2) {
    swapE(x[p + 1], x[h + p]);
    if (table[++e] == 0) break;
  }
}

/// Source to destination by a swap-pair table; n < 8 needs no table.
template <class T>
inline void bitRevCopyPairs(const T* x, T* y, int64_t n, const int32_t* table) {
  if (n < 8) {
    y[0] = x[0];
    y[n - 1] = x[n - 1];
    if (n == 4) { y[1] = x[2]; y[2] = x[1]; }
    return;
  }
  const int64_t h = n / 2;
  int64_t e = 0;
  for (; table[e] != 0; e += 2) {
    const int64_t p = table[e] / 2, q = table[e + 1] / 2;
    y[p] = x[q]; y[q] = x[p]; y[p + 1] = x[h + q]; y[h + q] = x[p + 1];
    y[h + p] = x[q + 1]; y[q + 1] = x[h + p]; y[h + p + 1] = x[h + q + 1]; y[h + q + 1] = x[h + p + 1];
  }
  for (int64_t p = 0;; p = table[e] / 2) {
    y[p] = x[p]; y[p + 1] = x[h + p]; y[h + p] = x[p + 1]; y[h + p + 1] = x[h + p + 1];
    if (table[++e] == 0) break;
  }
}

inline constexpr int kRev2[4] = {0, 2, 1, 3};

/// Writes tile `from` of src, transposed by the reversal rule, into tile `to`
/// of dst: new[A][J] = old[rev2(J)][rev2(A)].
template <class T>
inline void tileTransposeInto(const T* src, T* dst, int64_t n, int64_t from, int64_t to) {
  const int64_t q = n / 4;
  T t[4][4];
  for (int a = 0; a < 4; ++a)
    for (int j = 0; j < 4; ++j) t[a][j] = src[a * q + 4 * from + j];
  for (int a = 0; a < 4; ++a)
    for (int j = 0; j < 4; ++j) dst[a * q + 4 * to + j] = t[kRev2[j]][kRev2[a]];
}

template <class T>
inline void fixedEight(const T* x, T* y) {
  const T v[8] = {x[0], x[4], x[2], x[6], x[1], x[5], x[3], x[7]};
  for (int i = 0; i < 8; ++i) y[i] = v[i];
}

/// In place by 4 x 4 tiles and the block table; n = 8 or n >= 16.
template <class T>
inline void bitRevSwapBlocks(T* x, int64_t n, const int32_t* table) {
  if (n == 8) { fixedEight(x, x); return; }
  for (int64_t b = n / 16 - 1; b >= 0; --b) {
    const int64_t t = table[b] / 8;
    if (t < b) continue;
    if (t == b) { tileTransposeInto(x, x, n, b, b); continue; }
    // Exchange with transposition through a copy of tile t.
    const int64_t q = n / 4;
    T keep[16];
    for (int a = 0; a < 4; ++a)
      for (int j = 0; j < 4; ++j) keep[4 * a + j] = x[a * q + 4 * t + j];
    tileTransposeInto(x, x, n, b, t);
    for (int a = 0; a < 4; ++a)
      for (int j = 0; j < 4; ++j) x[a * q + 4 * b + j] = keep[4 * kRev2[j] + kRev2[a]];
  }
}

/// Source to destination by tiles; above the threshold the destination is
/// written in sweep order.
template <class T>
inline void bitRevCopyBlocks(const T* x, T* y, int64_t n, const int32_t* table) {
  if (n == 8) { fixedEight(x, y); return; }
  const int64_t threshold = sizeof(T) == 4 ? 131072 : 65536;
  const int64_t tiles = n / 16;
  if (n <= threshold) {
    for (int64_t b = tiles - 1; b >= 0; --b) tileTransposeInto(x, y, n, b, table[b] / 8);
  } else if (sizeof(T) == 16) {
    for (int64_t d = tiles - 1; d >= 0; --d) tileTransposeInto(x, y, n, table[d] / 8, d);
  } else {
    for (int64_t d = 0; d < tiles; ++d) tileTransposeInto(x, y, n, table[d] / 8, d);
  }
}

// ---- radix-4 and radix-8 passes ------------------------------------------

inline constexpr int32_t kG = kLevel >= 5 ? 4 : 2;

struct Cx { double re, im; };

inline double* reAt(double* block, int64_t c) { return block + 2 * kG * (c / kG) + (c % kG); }
inline Cx loadC(double* block, int64_t c, bool conj) {
  double* p = reAt(block, c);
  return {p[0], conj ? -p[kG] : p[kG]};
}
inline void storeC(double* block, int64_t c, Cx v, bool conj) {
  double* p = reAt(block, c);
  p[0] = v.re;
  p[kG] = conj ? -v.im : v.im;
}
inline Cx twAt(const double* record, int32_t s, int64_t slot) {
  const double* p = record + 2 * kG * s + slot;
  return {p[0], p[kG]};
}

/// x times W: re = x.re W.re - x.im W.im, im = x.im W.re + x.re W.im; level 6
/// fuses the second product of each part.
inline Cx cmul(Cx x, Cx w) {
#if NRV_FFT_LEVEL == 6
  return {__builtin_fma(x.re, w.re, -(x.im * w.im)), __builtin_fma(x.im, w.re, x.re * w.im)};
#else
  return {x.re * w.re - x.im * w.im, x.im * w.re + x.re * w.im};
#endif
}
inline Cx add(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx sub(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }

inline constexpr double kSqrtHalf = 0.7071067811865476;

// The four outputs of the radix-4 butterfly from x0, t1 and c, d.
inline void radix4Out(double* block, int64_t base, int32_t m, Cx x0, Cx t1, Cx c, Cx d, bool conj) {
  const Cx a = add(x0, t1), b = sub(x0, t1);
  storeC(block, base, add(a, c), conj);
  storeC(block, base + 2 * m, sub(a, c), conj);
  storeC(block, base + m, {b.re + d.im, b.im - d.re}, conj);
  storeC(block, base + 3 * m, {b.re - d.im, b.im + d.re}, conj);
}

inline void radix4Pass(double* block, int32_t m, int32_t l, const double* table, bool conj) {
  if (l < 1) return;
  for (int32_t g = 0; g < l; ++g) {
    const int64_t gb = int64_t{g} * 4 * m;
    if (l != 1) {
      for (int32_t k = 0; k < m; ++k) {
        const double* rec = table + int64_t{k / kG} * 3 * 2 * kG;
        const int64_t slot = k % kG;
        const int64_t base = gb + k;
        const Cx x0 = loadC(block, base, conj), x1 = loadC(block, base + m, conj);
        const Cx x2 = loadC(block, base + 2 * m, conj), x3 = loadC(block, base + 3 * m, conj);
        // The inverse runs the forward butterfly on the conjugated legs and
        // conjugates the results, which equals conjugated twiddles and +i.
        const Cx t1 = cmul(x1, twAt(rec, 1, slot)), t2 = cmul(x2, twAt(rec, 0, slot)), t3 = cmul(x3, twAt(rec, 2, slot));
        radix4Out(block, base, m, x0, t1, add(t2, t3), sub(t2, t3), conj);
      }
    } else {
      for (int32_t k = 0; k < m; ++k) {
        const int32_t kk = k < m / 2 ? k : k - m / 2;
        const double* rec = table + int64_t{kk / kG} * 2 * 2 * kG;
        const int64_t slot = kk % kG;
        Cx L = twAt(rec, 0, slot), E = twAt(rec, 1, slot);
        if (k >= m / 2) {
          L = {(L.re + L.im) * kSqrtHalf, (L.im - L.re) * kSqrtHalf};
          E = {E.im, -E.re};
        }
        const int64_t base = gb + k;
        const Cx x0 = loadC(block, base, conj), x1 = loadC(block, base + m, conj);
        const Cx x2 = loadC(block, base + 2 * m, conj), x3 = loadC(block, base + 3 * m, conj);
        const Cx t1 = cmul(x1, E), e3 = cmul(x3, E);
        radix4Out(block, base, m, x0, t1, cmul(add(x2, e3), L), cmul(sub(x2, e3), L), conj);
      }
    }
  }
}

// Multiplication by e^(-i pi q/4) for q = 0..7, with +-sqrt(1/2).
inline Cx rot8(Cx v, int q) {
  switch (q & 7) {
    case 0: return v;
    case 1: return {(v.re + v.im) * kSqrtHalf, (v.im - v.re) * kSqrtHalf};
    case 2: return {v.im, -v.re};
    case 3: return {(v.im - v.re) * kSqrtHalf, -(v.re + v.im) * kSqrtHalf};
    case 4: return {-v.re, -v.im};
    case 5: return {-(v.re + v.im) * kSqrtHalf, (v.re - v.im) * kSqrtHalf};
    case 6: return {-v.im, v.re};
    default: return {(v.re - v.im) * kSqrtHalf, (v.re + v.im) * kSqrtHalf};
  }
}

inline void radix8Pass(double* block, int32_t m, int32_t l, const double* table, bool conj) {
  if (l < 1) return;
  static constexpr int kRev3[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int32_t g = 0; g < l; ++g)
    for (int32_t k = 0; k < m; ++k) {
      const double* rec = table + int64_t{k / kG} * 7 * 2 * kG;
      const int64_t slot = k % kG;
      const int64_t base = int64_t{g} * 8 * m + k;
      Cx A[8];
      for (int p = 0; p < 8; ++p) {
        const int s = kRev3[p];
        const Cx v = loadC(block, base + int64_t{p} * m, conj);
        A[s] = s == 0 ? v : cmul(v, twAt(rec, s - 1, slot));
      }
      // Eight-point DFT by three radix-2 stages (natural-order output).
      Cx e[4], o[4];
      for (int s = 0; s < 4; ++s) { e[s] = A[2 * s]; o[s] = A[2 * s + 1]; }
      Cx E[4], O[4];
      {
        const Cx a0 = add(e[0], e[2]), a1 = sub(e[0], e[2]), b0 = add(e[1], e[3]), b1 = rot8(sub(e[1], e[3]), 2);
        E[0] = add(a0, b0); E[2] = sub(a0, b0); E[1] = add(a1, b1); E[3] = sub(a1, b1);
        const Cx c0 = add(o[0], o[2]), c1 = sub(o[0], o[2]), d0 = add(o[1], o[3]), d1 = rot8(sub(o[1], o[3]), 2);
        O[0] = add(c0, d0); O[2] = sub(c0, d0); O[1] = add(c1, d1); O[3] = sub(c1, d1);
      }
      for (int q = 0; q < 4; ++q) {
        const Cx t = rot8(O[q], q);
        storeC(block, base + int64_t{q} * m, add(E[q], t), conj);
        storeC(block, base + int64_t{q + 4} * m, sub(E[q], t), conj);
      }
    }
}

inline void radix4PassForward(double* b, int32_t m, int32_t l, const double* t) { radix4Pass(b, m, l, t, false); }
inline void radix4PassInverse(double* b, int32_t m, int32_t l, const double* t) { radix4Pass(b, m, l, t, true); }
inline void radix8PassForward(double* b, int32_t m, int32_t l, const double* t) { radix8Pass(b, m, l, t, false); }
inline void radix8PassInverse(double* b, int32_t m, int32_t l, const double* t) { radix8Pass(b, m, l, t, true); }

inline void bitRevSwapPairs128(void* x, int64_t n, const int32_t* t) { bitRevSwapPairs(static_cast<Elem128*>(x), n, t); }
inline void bitRevSwapBlocks128(void* x, int64_t n, const int32_t* t) { bitRevSwapBlocks(static_cast<Elem128*>(x), n, t); }
inline void bitRevCopyBlocks128(const void* x, void* y, int64_t n, const int32_t* t) {
  bitRevCopyBlocks(static_cast<const Elem128*>(x), static_cast<Elem128*>(y), n, t);
}
inline void bitRevSwapPairs64(void* x, int64_t n, const int32_t* t) { bitRevSwapPairs(static_cast<uint64_t*>(x), n, t); }
inline void bitRevSwapPairs32(void* x, int64_t n, const int32_t* t) { bitRevSwapPairs(static_cast<uint32_t*>(x), n, t); }
inline void bitRevCopyPairs64(const void* x, void* y, int64_t n, const int32_t* t) {
  bitRevCopyPairs(static_cast<const uint64_t*>(x), static_cast<uint64_t*>(y), n, t);
}
inline void bitRevCopyPairs32(const void* x, void* y, int64_t n, const int32_t* t) {
  bitRevCopyPairs(static_cast<const uint32_t*>(x), static_cast<uint32_t*>(y), n, t);
}
inline void bitRevSwapBlocks64(void* x, int64_t n, const int32_t* t) { bitRevSwapBlocks(static_cast<uint64_t*>(x), n, t); }
inline void bitRevSwapBlocks32(void* x, int64_t n, const int32_t* t) { bitRevSwapBlocks(static_cast<uint32_t*>(x), n, t); }
inline void bitRevCopyBlocks64(const void* x, void* y, int64_t n, const int32_t* t) {
  bitRevCopyBlocks(static_cast<const uint64_t*>(x), static_cast<uint64_t*>(y), n, t);
}
inline void bitRevCopyBlocks32(const void* x, void* y, int64_t n, const int32_t* t) {
  bitRevCopyBlocks(static_cast<const uint32_t*>(x), static_cast<uint32_t*>(y), n, t);
}

#endif  // NRV_FFT_LEVEL >= 1

}  // namespace nrv::fft::NRV_FFT_NS
