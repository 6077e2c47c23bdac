// Large-order complex FFT of the 256-bit levels (5 and 6): 2^18 and more
// interleaved values, blocked decimation in time. A tiled bit-reversal
// permutation brings the input into bit-reversed order; the array then splits
// into C = 2^k contiguous blocks of R = 2^(m-k) values, each transformed whole
// (by the block kernel up to 2^17 values, by the same scheme one depth deeper
// above), and the last k stages run on column batches of 32 columns gathered
// into a small work block. Blocks and batches stay in split-4 layout; only
// the top-level scatter writes interleaved values.
//
// The inverse is the forward evaluation on the conjugated input, conjugated
// on the way out: the conjugations are exact sign flips folded into the tile
// permutation and the last column pass.
#if NRV_FFT_LEVEL < 5
#error "the 256-bit large-order driver belongs to levels 5 and 6"
#endif

namespace nrv::fft::NRV_FFT_NS {

/// First complex order of the large path.
inline constexpr int32_t kLargeFromM = 18;
/// Blocks above this order recurse instead of running the block kernel.
inline constexpr int32_t kBlockKernelMaxOrder = 17;
/// Out of place, from this order the source is copied first and permuted in place.
inline constexpr int32_t kCopyThenPermuteFromM = 23;
/// Columns per batch of the column stage.
inline constexpr int64_t kBatchColumns = 32;

/// Stages of the column stage at complex order m (4 or 8).
inline constexpr int32_t largeStages(int32_t m) { return m <= 21 ? 4 : 8; }

/// Block kernel: in place on R = 2^e values (11 <= e <= 17) that stand in
/// bit-reversed order, interleaved; leaves the R-point DFT in natural order in
/// split-4 layout. An unaligned block runs in work (16 R bytes, 32-aligned).
inline void largeBlockKernel(double* block, int32_t e, const double* tw, double* work) {
  const int64_t R = int64_t{1} << e;
  double* buf = aligned(block, 32) ? block : work;
  // First pass: four 4-point DFTs of consecutive values; the legs of one DFT
  // stand in two-bit reversed order.
  for (int64_t b = 0; b < R / 4; b += 4) {
    VC z0 = loadInterleaved(block + 8 * b, false), z1 = loadInterleaved(block + 8 * b + 8, false);
    VC z2 = loadInterleaved(block + 8 * b + 16, false), z3 = loadInterleaved(block + 8 * b + 24, false);
    transposeGroups(z0, z1, z2, z3);
    VC o0, o1, o2, o3;
    dft4(z0, z2, z1, z3, o0, o1, o2, o3);
    transposeGroups(o0, o1, o2, o3);
    storeGroup(buf + 8 * b, o0);
    storeGroup(buf + 8 * b + 8, o1);
    storeGroup(buf + 8 * b + 16, o2);
    storeGroup(buf + 8 * b + 24, o3);
  }
  midPassesAfterFirst(buf, e, 4, tw, buf, MidIo::Forward, true);
  if (buf != block) copyBytesBody(buf, block, 16 * R);
}

/// x times (wr + i wi) with every product rounded.
inline VC cmulV(VC x, V4 wr, V4 wi) {
  return {_mm256_sub_pd(_mm256_mul_pd(x.re, wr), _mm256_mul_pd(x.im, wi)),
          _mm256_add_pd(_mm256_mul_pd(x.im, wr), _mm256_mul_pd(x.re, wi))};
}

/// The last radix-4 pass of a batch (one group of 4 l values): the table holds
/// the factors 1 and 2 of the positions j < l/2; the third factor is their
/// product, and the positions j + l/2 turn them by e^(-i pi q/4).
inline void columnLastRadix4(double* blk, int64_t l, const double* tw, bool conj) {
  const V4 c = _mm256_set1_pd(kMidSqrtHalf);
  for (int64_t half = 0; half < 2; ++half)
    for (int64_t j = 0; j < l / 2; j += 4) {
      const double* w = tw + 16 * (j / 4);
      V4 w1r = _mm256_load_pd(w), w1i = _mm256_load_pd(w + 4);
      V4 w2r = _mm256_load_pd(w + 8), w2i = _mm256_load_pd(w + 12);
      if (half) {
        // (a + ib) e^(-i pi/4) = c (a + b) + i c (b - a); (a + ib)(-i) = b - ia.
        const V4 r1 = _mm256_mul_pd(c, _mm256_add_pd(w1r, w1i)), i1 = _mm256_mul_pd(c, _mm256_sub_pd(w1i, w1r));
        w1r = r1;
        w1i = i1;
        const V4 r2 = w2i, i2 = vneg(w2r);
        w2r = r2;
        w2i = i2;
      }
      const V4 w3r = _mm256_sub_pd(_mm256_mul_pd(w1r, w2r), _mm256_mul_pd(w1i, w2i));
      const V4 w3i = _mm256_add_pd(_mm256_mul_pd(w1r, w2i), _mm256_mul_pd(w1i, w2r));
      double* p = blk + 2 * (j + half * (l / 2));
      const VC a0 = loadGroup(p), a1 = cmulV(loadGroup(p + 4 * l), w1r, w1i);
      const VC a2 = cmulV(loadGroup(p + 2 * l), w2r, w2i), a3 = cmulV(loadGroup(p + 6 * l), w3r, w3i);
      VC b0, b1, b2, b3;
      dft4(a0, a1, a2, a3, b0, b1, b2, b3);
      if (conj) {
        b0.im = vneg(b0.im);
        b1.im = vneg(b1.im);
        b2.im = vneg(b2.im);
        b3.im = vneg(b3.im);
      }
      storeGroup(p, b0);
      storeGroup(p + 2 * l, b1);
      storeGroup(p + 4 * l, b2);
      storeGroup(p + 6 * l, b3);
    }
}

/// Column stage of 2^m values split into C = 2^k rows of R; the twiddle
/// pointer runs through the depth's table batch after batch.
inline void largeColumnStage(double* data, int32_t m, const double* tw, double* work, bool top, bool conj) {
  const int32_t k = largeStages(m);
  const int64_t R = int64_t{1} << (m - k), C = int64_t{1} << k, g = kBatchColumns;
  for (int64_t t0 = 0; t0 < R; t0 += g) {
    gatherBlock(data + 2 * t0, work, static_cast<int32_t>(R), static_cast<int32_t>(C), static_cast<int32_t>(g));
    int64_t l = g, h = C;
    for (int32_t off = 0; off < k;) {
      const int32_t left = k - off;
      if (left == 2 || left == 4 || left == 6) {
        h /= 4;
        if (h == 1) {
          columnLastRadix4(work, l, tw, conj);
          tw += 2 * l;
        } else {
          midRadix4Pass<false>(work, C * g, l, tw, nullptr, MidIo::Forward);
          tw += 6 * l;
        }
        l *= 4;
        off += 2;
      } else {
        h /= 8;
        midRadix8Pass<false>(work, C * g, l, tw, nullptr, MidIo::Forward);
        tw += 14 * l;
        l *= 8;
        off += 3;
      }
    }
    scatterBlock(data + 2 * t0, work, static_cast<int32_t>(R), static_cast<int32_t>(C), static_cast<int32_t>(g),
                 top ? 1 : 0);
  }
}

/// Blocks and columns of 2^m values in bit-reversed order at one depth.
inline void largeStep(const FftRealSpec* spec, double* data, int32_t m, int32_t depth, double* work, bool scaled,
                      bool conj) {
  const int32_t k = largeStages(m), e = m - k;
  const int64_t R = int64_t{1} << e, C = int64_t{1} << k;
  for (int64_t b = 0; b < C; ++b) {
    double* block = data + 2 * b * R;
    if (e > kBlockKernelMaxOrder) {
      largeStep(spec, block, e, depth + 1, work, scaled, false);
    } else {
      largeBlockKernel(block, e, spec->radixTwiddles, work);
      if (scaled) scaleDoubles(spec->factor, block, static_cast<int32_t>(2 * R));
    }
  }
  largeColumnStage(data, m, spec->twist[depth], work, depth == 0, conj);
}

/// Tile t of src (32 rows of 32 values, row stride n/32) bit-reversed into tile.
inline void loadTile(const double* src, int64_t n, int64_t col, double* tile, const int32_t* swaps, bool conj) {
  gatherBlock(src + 2 * col, tile, static_cast<int32_t>(n / 32), 32, 32);
  bitRevSwapPairs(reinterpret_cast<Elem128*>(tile), 1024, swaps);
  if (conj)
    for (int32_t i = 0; i < 1024; i += 2) {
      const V4 v = _mm256_load_pd(tile + 2 * i);
      _mm256_store_pd(tile + 2 * i, _mm256_xor_pd(v, _mm256_set_pd(-0.0, 0.0, -0.0, 0.0)));
    }
}

/// dst = src in m-bit reversed order (src == dst allowed), conjugated on request.
inline void largeBitReverse(const double* src, double* dst, int32_t m, const int32_t* table, double* work,
                            bool conj) {
  const int64_t n = int64_t{1} << m, tiles = n / 1024;
  const int32_t* swaps = table + tiles;
  double* t0 = work;
  double* t1 = work + 2048;
  const int32_t stride = static_cast<int32_t>(n / 32);
  if (src != dst && m < kCopyThenPermuteFromM) {
    for (int64_t t = 0; t < tiles; ++t) {
      loadTile(src, n, table[t], t0, swaps, conj);
      scatterBlock(dst + 2 * 32 * t, t0, stride, 32, 32, 0);
    }
    return;
  }
  if (src != dst) {
    constexpr int64_t kPiece = int64_t{1} << 23;  // values per copy
    for (int64_t at = 0; at < n; at += kPiece) copyBytesLargeBody(src + 2 * at, dst + 2 * at, 16 * minI(kPiece, n - at));
  }
  for (int64_t t = 0; t < tiles; ++t) {
    const int64_t p = table[t];
    if (32 * t > p) continue;
    loadTile(dst, n, 32 * t, t0, swaps, conj);
    if (32 * t == p) {
      scatterBlock(dst + 2 * p, t0, stride, 32, 32, 0);
      continue;
    }
    loadTile(dst, n, p, t1, swaps, conj);
    scatterBlock(dst + 2 * p, t0, stride, 32, 32, 0);
    scatterBlock(dst + 2 * 32 * t, t1, stride, 32, 32, 0);
  }
}

/// Forward (or inverse) DFT of 2^m values (m >= 18), src to dst (same array or
/// disjoint), natural order, interleaved; scaled once in the block stage when
/// the record asks for it. work: the record's work bytes, 64-aligned.
inline void complexLarge(const FftRealSpec* spec, const double* src, double* dst, int32_t m, double* work,
                         bool inverse) {
  largeBitReverse(src, dst, m, spec->bitReverse, work, inverse);
  const bool scaled = inverse ? spec->inverseScaled != 0 : spec->forwardScaled != 0;
  largeStep(spec, dst, m, 0, work, scaled, inverse);
}

}  // namespace nrv::fft::NRV_FFT_NS
