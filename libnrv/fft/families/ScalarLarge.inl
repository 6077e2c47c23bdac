// Large orders of the scalar interleaved engine at level 3 (real orders 14 to
// 27, complex orders m = 13 to 26) over the level's record: the tiled bit
// reversal (BitReverseTiles.inl; a copy when the buffers differ, so the
// source stays untouched), 2^b leaf
// transforms of 2^e points by the radix-4 kernel (recursing where the record
// does), and the column groups of 2^(o-b) columns through the work area,
// finished by b/2 radix-4 stages of the record's triple tables. Complex order
// 13 splits into two 4096-point kernels and one radix-2 pass of the
// quarter-circle table. The real entries (orders 7 to 27) add the
// recombination of ScalarRecombine.inl.
#if NRV_FFT_LEVEL != 3
#error "the scalar large-order route belongs to level 3"
#endif

namespace nrv::fft::NRV_FFT_NS {

/// The column stages of one depth: rows of 2^e values, 2^b of them.
inline void level3Columns(Cplx* x, int32_t m, const double* table, Cplx* work) {
  const int32_t b = splitOrder(m), e = m - b, o = columnBlockOrder(m);
  const int64_t E = int64_t{1} << e, B = int64_t{1} << b, g3 = int64_t{1} << (o - b);
  const double* tab = table;
  for (int64_t i = 0; i < E / g3; ++i) {
    Cplx* col = x + i * g3;
    for (int64_t r = 0; r < B; ++r)
      for (int64_t l = 0; l < g3; ++l) work[r * g3 + l] = col[r * E + l];
    if (b == 4) {
      // Both stages in one sweep: a column's 16 values stay in registers.
      for (int64_t l = 0; l < g3; ++l) {
        Cplx* p = work + l;
        R2 v[16];
        for (int r = 0; r < 16; ++r) v[r] = rld(p + r * g3);
        for (int g = 0; g < 16; g += 4) butterfly4Regs(v[g], v[g + 1], v[g + 2], v[g + 3], tab + 6 * l);
        for (int k = 0; k < 4; ++k)
          butterfly4Regs(v[k], v[k + 4], v[k + 8], v[k + 12], tab + 6 * g3 + 6 * (k * g3 + l));
        for (int r = 0; r < 16; ++r) rst(p + r * g3, v[r]);
      }
      tab += 30 * g3;
    }
    for (int32_t s = 0; s < b / 2 && b != 4; ++s) {
      const int64_t R = int64_t{1} << (2 * s), st = R * g3;
      for (int64_t g = 0; g < B; g += 4 * R)
        for (int64_t k = 0; k < R; ++k)
          for (int64_t l = 0; l < g3; ++l) butterfly4(work + (g + k) * g3 + l, st, tab + 6 * (k * g3 + l));
      tab += 6 * R * g3;
    }
    for (int64_t r = 0; r < B; ++r)
      for (int64_t l = 0; l < g3; ++l) col[r * E + l] = work[r * g3 + l];
  }
}

/// The split transform of 2^m bit-reversed values in place; each
/// sub-transform is multiplied by factor (0: none) right after it is computed.
inline void level3Blocked(const FftRealSpec* spec, Cplx* x, int32_t m, int32_t depth, Cplx* work,
                          double factor) {
  const int32_t b = splitOrder(m), e = m - b;
  const int64_t E = int64_t{1} << e, B = int64_t{1} << b;
  for (int64_t j = 0; j < B; ++j) {
    if (e < kOuterLimit) {
      radix4Kernel(x + j * E, E, spec->radixTwiddles);
      scaleRun(x + j * E, E, factor);
    } else {
      level3Blocked(spec, x + j * E, e, depth + 1, work, factor);
    }
  }
  // At most three depths exist; the clamp keeps the slot provably in range.
  level3Columns(x, m, spec->twist[depth < 3 ? depth : 2], work);
}

/// Forward complex FFT of 2^m values (13 <= m <= 26) from src into dst
/// (src == dst allowed), times factor unless it is 0, each sub-transform
/// scaled before the passes that combine them.
inline void level3ComplexLarge(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t m, Cplx* work,
                               double factor) {
  const int64_t n = int64_t{1} << m;
  tiledBitReverse(src, dst, m);
  if (splitOrder(m) == 0) {  // m = 13: two 4096-point kernels and one radix-2 pass
    const int64_t h = n / 2, q = n / 4;
    radix4Kernel(dst + h, h, spec->radixTwiddles);
    scaleRun(dst + h, h, factor);
    radix4Kernel(dst, h, spec->radixTwiddles);
    scaleRun(dst, h, factor);
    for (int64_t p = 0; p < h; ++p) {
      // The second quarter's twiddle is -i times the first's: (w.im, -w.re).
      const double* w = spec->quarterCircle + 2 * (p < q ? p : p - q);
      const R2 wr = p < q ? _mm_set1_pd(w[0]) : _mm_set1_pd(w[1]);
      const R2 wi = p < q ? _mm_set1_pd(w[1]) : _mm_set1_pd(-w[0]);
      const R2 u = rmul(wr, wi, rld(dst + p + h)), x = rld(dst + p);
      rst(dst + p + h, _mm_sub_pd(x, u));
      rst(dst + p, _mm_add_pd(x, u));
    }
  } else {
    level3Blocked(spec, dst, m, 0, work, factor);
  }
}

/// Orders 7 to 27: the mid route below the large range, else the large one.
inline void level3ComplexForward(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t m, Cplx* work,
                                 double factor) {
  if (m < kSize.largeFromM) complexForwardMid(spec, src, dst, m, factor);
  else level3ComplexLarge(spec, src, dst, m, work, factor);
}

inline int32_t level3RealForwardBeyondSmall(const double* src, double* dst, const FftRealSpec* spec, void* work) {
  WorkArea w;
  if (!takeWork(spec, work, w)) return kFftNoMemory;
  const int32_t order = spec->order;
  const int64_t N = int64_t{1} << (order - 1);
  auto* z = reinterpret_cast<Cplx*>(dst);
  level3ComplexForward(spec, reinterpret_cast<const Cplx*>(src), z, order - 1, w.area,
                       spec->forwardScaled ? spec->factor : 0.0);
  z[0] = {z[0].re + z[0].im, z[0].re - z[0].im};
  recombineForward(z, N, spec->forwardRecombine);
  return kFftOk;
}

inline int32_t level3RealInverseBeyondSmall(const double* src, double* dst, const FftRealSpec* spec, void* work) {
  WorkArea w;
  if (!takeWork(spec, work, w)) return kFftNoMemory;
  const int32_t order = spec->order;
  const int64_t N = int64_t{1} << (order - 1);
  auto* z = reinterpret_cast<Cplx*>(dst);
  recombineInverseConj(src, z, N, spec->inverseRecombine);
  level3ComplexForward(spec, z, z, order - 1, w.area, spec->inverseScaled ? spec->factor : 0.0);
  // conj of the forward transform of the conjugate is the inverse transform.
  for (int64_t i = 0; i < N; ++i) z[i].im = -z[i].im;
  return kFftOk;
}

}  // namespace nrv::fft::NRV_FFT_NS
