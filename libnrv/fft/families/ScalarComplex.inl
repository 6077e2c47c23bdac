// Complex forward FFT of the scalar interleaved engine: swap-pair bit
// reversal, the fused radix-4 decimation-in-time kernel on bit-reversed data,
// radix-2 passes with a quarter-circle table, and the four-step route that
// keeps each step of work inside a small contiguous block.
namespace nrv::fft::NRV_FFT_NS {

struct Cplx {
  double re, im;
};
inline Cplx operator+(Cplx a, Cplx b) { return {a.re + b.re, a.im + b.im}; }
inline Cplx operator-(Cplx a, Cplx b) { return {a.re - b.re, a.im - b.im}; }
inline Cplx mul(Cplx a, Cplx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline Cplx mulI(Cplx a) { return {-a.im, a.re}; }      // i * a
inline Cplx mulMinusI(Cplx a) { return {a.im, -a.re}; }  // -i * a
inline Cplx ld(const double* p) { return {p[0], p[1]}; }

/// dst[rev(i)] = src[i] for n complex values; src and dst do not overlap.
inline void bitReverseCopy(const Cplx* src, Cplx* dst, int64_t n, const int32_t* table) {
  if (n < 8) {
    dst[0] = src[0];
    dst[n - 1] = src[n - 1];
    if (n > 2) { dst[1] = src[2]; dst[2] = src[1]; }
    return;
  }
  const int64_t h = n / 2;
  int64_t e = 0;
  for (; table[e] >= 2; e += 2) {
    const int64_t x = table[e] / 2, y = table[e + 1] / 2;
    dst[y] = src[x]; dst[y + 1] = src[x + h]; dst[x] = src[y]; dst[x + 1] = src[y + h];
    dst[y + h] = src[x + 1]; dst[y + h + 1] = src[x + h + 1]; dst[x + h] = src[y + 1]; dst[x + h + 1] = src[y + h + 1];
  }
  // The 0 that ended the pairs stands for x = 0.
  for (int64_t x = 0;; x = table[e] / 2) {
    dst[x] = src[x]; dst[x + 1] = src[x + h]; dst[x + h] = src[x + 1]; dst[x + h + 1] = src[x + h + 1];
    if (table[++e] < 2) break;
  }
}

inline void swapC(Cplx& a, Cplx& b) { const Cplx t = a; a = b; b = t; }

/// The same permutation in place by exchanges; nothing for n < 4.
inline void bitReverseInPlace(Cplx* x, int64_t n, const int32_t* table) {
  if (n < 4) return;
  const int64_t h = n / 2;
  int64_t e = 0;
  for (; table[e] >= 2; e += 2) {
    const int64_t p = table[e] / 2, q = table[e + 1] / 2;
    swapC(x[p], x[q]); swapC(x[p + 1], x[q + h]); swapC(x[p + h], x[q + 1]); swapC(x[p + h + 1], x[q + h + 1]);
  }
  for (int64_t p = 0;; p = table[e] / 2) {
    swapC(x[p + 1], x[p + h]);
    if (table[++e] < 2) break;
  }
}

// The kernels below hold one complex value per SSE2 register. Each step is
// the Cplx operation beside it lane by lane with the same roundings (a
// difference taken as the sum of the negated value, the two products of an
// imaginary part summed in either order), so both give the same bits.
using R2 = __m128d;
inline R2 rld(const Cplx* p) { return _mm_loadu_pd(&p->re); }
inline void rst(Cplx* p, R2 v) { _mm_storeu_pd(&p->re, v); }
inline R2 rswap(R2 v) { return _mm_shuffle_pd(v, v, 1); }
inline R2 rtimesI(R2 a) { return _mm_xor_pd(rswap(a), _mm_set_pd(0.0, -0.0)); }        // mulI
inline R2 rtimesMinusI(R2 a) { return _mm_xor_pd(rswap(a), _mm_set_pd(-0.0, 0.0)); }   // mulMinusI
/// mul(w, x) with w given as its broadcast parts.
inline R2 rmul(R2 wr, R2 wi, R2 x) {
  const R2 t1 = _mm_mul_pd(x, wr), t2 = _mm_mul_pd(rswap(x), wi);  // (x.re wr, x.im wr), (x.im wi, x.re wi)
#ifdef __SSE3__
  return _mm_addsub_pd(t1, t2);
#else
  return _mm_add_pd(t1, _mm_xor_pd(t2, _mm_set_pd(0.0, -0.0)));
#endif
}
/// mul(ld(w), x).
inline R2 rmulAt(const double* w, R2 x) {
#ifdef __SSE3__
  return rmul(_mm_loaddup_pd(w), _mm_loaddup_pd(w + 1), x);
#else
  return rmul(_mm_set1_pd(w[0]), _mm_set1_pd(w[1]), x);
#endif
}

/// The radix-4 butterfly of p[0], p[st], p[2 st], p[3 st] in place with the
/// twiddle triple at w (W^2k, W^k, W^3k at w, w + 2, w + 4); no twiddles for null.
inline void butterfly4(Cplx* p, int64_t st, const double* w) {
  R2 u1 = rld(p + st), u2 = rld(p + 2 * st), u3 = rld(p + 3 * st);
  if (w) {
    u1 = rmulAt(w + 2, u1);
    u2 = rmulAt(w, u2);
    u3 = rmulAt(w + 4, u3);
  }
  const R2 p0 = rld(p);
  const R2 a = _mm_add_pd(p0, u1), q = _mm_sub_pd(p0, u1), r = _mm_add_pd(u2, u3), t = _mm_sub_pd(u2, u3);
  const R2 it = rtimesI(t);
  rst(p, _mm_add_pd(a, r));
  rst(p + 2 * st, _mm_sub_pd(a, r));
  rst(p + st, _mm_sub_pd(q, it));
  rst(p + 3 * st, _mm_add_pd(q, it));
}

/// butterfly4 on values held in registers.
inline void butterfly4Regs(R2& p0, R2& p1, R2& p2, R2& p3, const double* w) {
  R2 u1 = p1, u2 = p2, u3 = p3;
  if (w) {
    u1 = rmulAt(w + 2, u1);
    u2 = rmulAt(w, u2);
    u3 = rmulAt(w + 4, u3);
  }
  const R2 a = _mm_add_pd(p0, u1), q = _mm_sub_pd(p0, u1), r = _mm_add_pd(u2, u3), t = _mm_sub_pd(u2, u3);
  const R2 it = rtimesI(t);
  p0 = _mm_add_pd(a, r);
  p2 = _mm_sub_pd(a, r);
  p1 = _mm_sub_pd(q, it);
  p3 = _mm_add_pd(q, it);
}

/// The kernel's first stage (4-point transforms without twiddles) on four values.
inline void firstStageRegs(R2& x0, R2& x1, R2& x2, R2& x3) {
  const R2 a = _mm_add_pd(x0, x1), c = _mm_sub_pd(x0, x1), b = _mm_add_pd(x2, x3), d = _mm_sub_pd(x2, x3);
  const R2 id = rtimesI(d);
  x0 = _mm_add_pd(a, b);
  x2 = _mm_sub_pd(a, b);
  x1 = _mm_sub_pd(c, id);
  x3 = _mm_add_pd(c, id);
}

/// The first stage and the one after it (8 for odd log2 n, else 16) in one
/// sweep: each block of that length stays in registers between the two.
inline void firstTwoStages(Cplx* x, int64_t count, int64_t n, bool odd, const double* triples) {
  if (odd) {
    const Cplx w1 = ld(triples + 6 * (n / 8));  // W_8^1
    const R2 w1r = _mm_set1_pd(w1.re), w1i = _mm_set1_pd(w1.im);
    const R2 w3r = _mm_set1_pd(-w1.re);  // W_8^3 = (-w1.re, w1.im)
    for (int64_t g = 0; g < count; g += 8) {
      Cplx* p = x + g;
      R2 v[8];
      for (int i = 0; i < 8; ++i) v[i] = rld(p + i);
      firstStageRegs(v[0], v[1], v[2], v[3]);
      firstStageRegs(v[4], v[5], v[6], v[7]);
      const R2 t0 = v[4], t1 = rmul(w1r, w1i, v[5]), t2 = rtimesMinusI(v[6]), t3 = rmul(w3r, w1i, v[7]);
      rst(p + 4, _mm_sub_pd(v[0], t0)); rst(p, _mm_add_pd(v[0], t0));
      rst(p + 5, _mm_sub_pd(v[1], t1)); rst(p + 1, _mm_add_pd(v[1], t1));
      rst(p + 6, _mm_sub_pd(v[2], t2)); rst(p + 2, _mm_add_pd(v[2], t2));
      rst(p + 7, _mm_sub_pd(v[3], t3)); rst(p + 3, _mm_add_pd(v[3], t3));
    }
    return;
  }
  const int64_t step = n / 16;
  for (int64_t g = 0; g < count; g += 16) {
    Cplx* p = x + g;
    R2 v[16];
    for (int i = 0; i < 16; ++i) v[i] = rld(p + i);
    for (int i = 0; i < 16; i += 4) firstStageRegs(v[i], v[i + 1], v[i + 2], v[i + 3]);
    butterfly4Regs(v[0], v[4], v[8], v[12], nullptr);
    for (int k = 1; k < 4; ++k) butterfly4Regs(v[k], v[k + 4], v[k + 8], v[k + 12], triples + 6 * (k * step));
    for (int i = 0; i < 16; ++i) rst(p + i, v[i]);
  }
}

/// Two radix-4 stages in one sweep, lengths m1 and 4 m1 (m1 >= 16), on the
/// count values at x (whole groups of 4 m1); the twiddles are those of n
/// points. The 16 values k + i m1/4 of a group stay in registers between the
/// two, and every butterfly does what butterfly4 does, so the bits are those
/// of the stages run one after the other.
template <bool kFirstColumn> inline void stagePairColumn(Cplx* p, int64_t s1, int64_t k,
                                                         int64_t step1, int64_t step2,
                                                         const double* triples) {
  R2 v[16];
  for (int i = 0; i < 16; ++i)
    v[i] = rld(p + i * s1);
  const double* w1 = kFirstColumn ? nullptr : triples + 6 * (k * step1);
  for (int q = 0; q < 16; q += 4)
    butterfly4Regs(v[q], v[q + 1], v[q + 2], v[q + 3], w1);
  // k = 0 of the longer stage needs no multiplication either.
  butterfly4Regs(v[0], v[4], v[8], v[12], kFirstColumn ? nullptr : triples + 6 * (k * step2));
  for (int q = 1; q < 4; ++q)
    butterfly4Regs(v[q], v[q + 4], v[q + 8], v[q + 12], triples + 6 * ((k + s1 * q) * step2));
  for (int i = 0; i < 16; ++i)
    rst(p + i * s1, v[i]);
}
inline void radix4StagePair(Cplx* x, int64_t count, int64_t n, int64_t m1, const double* triples) {
  const int64_t s1 = m1 / 4, m2 = 4 * m1, step1 = n / m1, step2 = n / m2;
  for (int64_t g = 0; g < count; g += m2) {
    stagePairColumn<true>(x + g, s1, 0, step1, step2, triples);
    for (int64_t k = 1; k < s1; ++k)
      stagePairColumn<false>(x + g + k, s1, k, step1, step2, triples);
  }
}

/// One radix-4 stage of length m on the count values at x (whole groups).
inline void radix4Stage(Cplx* x, int64_t count, int64_t n, int64_t m, const double* triples) {
  const int64_t s = m / 4, step = n / m;
  for (int64_t g = 0; g < count; g += m) {
    butterfly4(x + g, s, nullptr); // k = 0 needs no multiplication
    for (int64_t k = 1; k < s; ++k)
      butterfly4(x + g + k, s, triples + 6 * (k * step));
  }
}

/// The radix-4 stages of the n-point kernel (n = 2^log2n) from length m up
/// to `to`, two at a time where both fit, on the count values at x; returns
/// the length of the stage after them.
inline int64_t radix4StagesFrom(Cplx* x, int64_t count, int64_t n, int64_t m, int64_t to,
                                const double* triples) {
  for (; m <= to; m *= 16) {
    if (4 * m > to) {
      radix4Stage(x, count, n, m, triples);
      return 4 * m;
    }
    radix4StagePair(x, count, n, m, triples);
  }
  return m;
}

/// The first stage and, where n has it, the one after it (8 for odd log2n,
/// else 16) on the count values at x; returns the next stage's length.
inline int64_t firstStages(Cplx* x, int64_t count, int64_t n, int32_t log2n,
                           const double* triples) {
  const bool odd = (log2n & 1) != 0;
  const int64_t second = odd ? 8 : 16;
  if (n >= second) {
    firstTwoStages(x, count, n, odd, triples);
    return 4 * second;
  }
  for (int64_t g = 0; g < count; g += 4) {
    R2 x0 = rld(x + g), x1 = rld(x + g + 1), x2 = rld(x + g + 2), x3 = rld(x + g + 3);
    firstStageRegs(x0, x1, x2, x3);
    rst(x + g, x0);
    rst(x + g + 1, x1);
    rst(x + g + 2, x2);
    rst(x + g + 3, x3);
  }
  return 4 * second;
}

/// In-place forward FFT of n (4..4096) bit-reversed values to natural order.
/// The radix-4 stages after the first two run in pairs (16 values of a
/// column in registers between them) from the shortest on; above 1024
/// values the pairs whose groups fit in 16 KiB run block by block (each
/// block holds whole sub-transforms), the longer ones after over all n.
inline void radix4Kernel(Cplx* x, int64_t n, const double* triples) {
  if (n < 4) return;
  int32_t log2n = 0;
  while ((int64_t{1} << log2n) < n) ++log2n;
  constexpr int64_t kBlock = 1024;
  if (n <= kBlock) {
    radix4StagesFrom(x, n, n, firstStages(x, n, n, log2n, triples), n, triples);
    return;
  }
  // A pair over all n holds values m/4 apart; from 4 KiB apart (m = 1024)
  // its sixteen loads fall in one cache set, so that stage runs alone, in
  // block, and the last after it.
  int64_t m = 0;
  for (int64_t b = 0; b < n; b += kBlock) {
    m = firstStages(x + b, kBlock, n, log2n, triples);
    for (; 4 * m <= kBlock; m *= 16)
      radix4StagePair(x + b, kBlock, n, m, triples);
    if (m <= kBlock && m >= 1024) radix4Stage(x + b, kBlock, n, m, triples);
  }
  if (m <= kBlock && m >= 1024) m *= 4;
  radix4StagesFrom(x, n, n, m, n, triples);
}

inline void scaleRun(Cplx* x, int64_t count, double factor) {
  if (factor != 0.0) scaleKernel(factor, reinterpret_cast<double*>(x), 2 * count);
}

#if NRV_FFT_LEVEL == 0
// Level 0's large-order route; level 3 reads a record of another layout there.
/// Completes a transform of N points whose N/s blocks hold s-point transforms.
inline void radix2Passes(Cplx* x, int64_t N, int64_t s, const double* quarter) {
  for (int64_t t = s; t <= N / 2; t *= 2) {
    const int64_t step = N / (2 * t);
    // Stripes of 64 twiddles serve every group before the next stripe.
    for (int64_t z = 0; z < t / 128; ++z) {
      for (int64_t G = 0; G < N; G += 2 * t) {
        for (int64_t p = 64 * z; p < 64 * z + 64; ++p) {
          const Cplx w = ld(quarter + 2 * (p * step));
          const Cplx u = mul(w, x[G + p + t]);
          x[G + p + t] = x[G + p] - u; x[G + p] = x[G + p] + u;
          const int64_t p2 = p + t / 2;
          const Cplx u2 = mul(mulMinusI(w), x[G + p2 + t]);
          x[G + p2 + t] = x[G + p2] - u2; x[G + p2] = x[G + p2] + u2;
        }
      }
    }
  }
}

/// The blocked route: 1024-point sub-blocks (last first), then radix-2 passes.
inline void blockedRoute(const FftRealSpec* spec, Cplx* x, int64_t n, double factor) {
  for (int64_t b = n - 1024; b >= 0; b -= 1024) {
    radix4Kernel(x + b, 1024, spec->radixTwiddles);
    scaleRun(x + b, 1024, factor);
  }
  radix2Passes(x, n, 1024, spec->quarterCircle);
}

/// Four-step transform of 2^k bit-reversed points in place; factor 0 = none.
inline void fourStep(const FftRealSpec* spec, Cplx* x, int32_t k, int32_t depth, Cplx* work, double factor) {
  const int32_t a = largeSplit(k), r = k - a;
  const int64_t R = int64_t{1} << a, L = int64_t{1} << r;
  for (int64_t i = 0; i < R; ++i) {
    Cplx* row = x + i * L;
    if (r <= 10) {
      radix4Kernel(row, L, spec->radixTwiddles);
      scaleRun(row, L, factor);
    } else if (largeSplit(r) != 0) {
      fourStep(spec, row, r, depth + 1, work, factor);
    } else {
      blockedRoute(spec, row, L, factor);
    }
  }
  // Columns four at a time, twisted while gathered into the work block.
  // The split tables recurse at most once at this level; the clamp only keeps
  // the index provably inside the record's three depth slots.
  const int32_t slot = depth < 3 ? depth : 2;
  const double* twist = spec->twist[slot];
  const double* inner = spec->innerRadix[slot];
  for (int64_t c = 0; c < L; c += 4) {
    for (int64_t i = 0; i < R; ++i)
      for (int64_t j = 0; j < 4; ++j, twist += 2) work[j * R + i] = mul(x[i * L + c + j], ld(twist));
    for (int64_t j = 0; j < 4; ++j) radix4Kernel(work + j * R, R, inner);
    for (int64_t i = 0; i < R; ++i)
      for (int64_t j = 0; j < 4; ++j) x[i * L + c + j] = work[j * R + i];
  }
}

/// Forward complex FFT of 2^k points (11 <= k <= 26), src == dst allowed.
inline void complexForwardLarge(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t k, Cplx* work,
                                double factor) {
  const int64_t n = int64_t{1} << k;
  if (src != dst) bitReverseCopy(src, dst, n, spec->bitReverse);
  else bitReverseInPlace(dst, n, spec->bitReverse);
  if (largeSplit(k) != 0) fourStep(spec, dst, k, 0, work, factor);
  else blockedRoute(spec, dst, n, factor);
}

#endif  // NRV_FFT_LEVEL == 0

}  // namespace nrv::fft::NRV_FFT_NS
