// Recombination of the half-length complex spectrum, the mid-order complex
// stage and the work area of the scalar interleaved engine (levels 0 and 3).
namespace nrv::fft::NRV_FFT_NS {

/// The twiddle of recombination index e in the record's table.
inline Cplx recombTwiddle(const double* table, int64_t N, int64_t e) {
  if (N < 131072) return ld(table + 2 * e);
  return mul(ld(table + 2 * (e & 511)), ld(table + 1024 + 2 * (e >> 9)));
}

/// Two values as (real parts, imaginary parts) and back.
inline void splitPair(R2 v0, R2 v1, R2& re, R2& im) {
  re = _mm_unpacklo_pd(v0, v1);
  im = _mm_unpackhi_pd(v0, v1);
}
inline void storePair(Cplx* p0, Cplx* p1, R2 re, R2 im) {
  rst(p0, _mm_unpacklo_pd(re, im));
  rst(p1, _mm_unpackhi_pd(re, im));
}

/// One step of the one-level forward recombination for e and e + 1 in SSE2
/// registers: the scalar loop's operations on both indices at once.
inline void recombineForwardPair(Cplx* data, int64_t N, const double* table, int64_t e) {
  R2 A, B, C, D, WR, WI;
  splitPair(rld(data + e), rld(data + e + 1), A, B);
  splitPair(rld(data + N - e), rld(data + N - e - 1), C, D);
  splitPair(_mm_loadu_pd(table + 2 * e), _mm_loadu_pd(table + 2 * e + 2), WR, WI);
  const R2 s = _mm_add_pd(B, D), d = _mm_sub_pd(A, C);
  const R2 g = _mm_add_pd(_mm_mul_pd(WR, s), _mm_mul_pd(WI, d));
  const R2 h = _mm_sub_pd(_mm_mul_pd(WI, s), _mm_mul_pd(WR, d));
  storePair(data + e, data + e + 1, _mm_add_pd(C, g), _mm_sub_pd(h, D));
  storePair(data + N - e, data + N - e - 1, _mm_sub_pd(A, g), _mm_sub_pd(h, B));
}

/// In place: data holds Z with element 0 already (X0, X(n/2)); afterwards the
/// packed spectrum.
inline void recombineForward(Cplx* data, int64_t N, const double* table) {
  if (N == 1) return;
  int64_t e = 1;
  if (N < 131072)
    for (; e + 1 < N / 2; e += 2) recombineForwardPair(data, N, table, e);
  for (; e < N / 2; ++e) {
    const double a = data[e].re, b = data[e].im, c = data[N - e].re, d = data[N - e].im;
    if (N < 131072) {
      const double wr = table[2 * e], wi = table[2 * e + 1];
      const double g = wr * (b + d) + wi * (a - c), h = wi * (b + d) - wr * (a - c);
      data[e] = {c + g, h - d};
      data[N - e] = {a - g, h - b};
    } else {
      const Cplx w = recombTwiddle(table, N, e);
      const double A = 0.5 * (a + c), B = 0.5 * (b - d), C = 0.5 * (a - c), D = 0.5 * (b + d);
      const double t = w.im * C + w.re * D, u = w.im * D - w.re * C;
      data[e] = {A + t, B + u};
      data[N - e] = {A - t, u - B};
    }
  }
#if NRV_FFT_LEVEL == 3
  // Level 3 subtracts from zero, so a zero imaginary part stays +0.0.
  data[N / 2].im = 0.0 - data[N / 2].im;
#else
  data[N / 2].im = -data[N / 2].im;
#endif
}

/// One step of the one-level inverse recombination for k and k + 1 in SSE2
/// registers: the scalar loop's operations on both indices at once.
inline void recombineInversePair(const double* src, Cplx* dst, int64_t N, const double* table, int64_t k) {
  const R2 negIm = _mm_set_pd(-0.0, 0.0);
  R2 PR, PI, QR, QI, WR, WI;
  splitPair(_mm_loadu_pd(src + 2 * k), _mm_loadu_pd(src + 2 * k + 2), PR, PI);
  // Q = conj of the back values, wc = conj w: exact sign flips.
  splitPair(_mm_xor_pd(_mm_loadu_pd(src + 2 * (N - k)), negIm), _mm_xor_pd(_mm_loadu_pd(src + 2 * (N - k - 1)), negIm),
            QR, QI);
  splitPair(_mm_xor_pd(_mm_loadu_pd(table + 2 * k), negIm), _mm_xor_pd(_mm_loadu_pd(table + 2 * k + 2), negIm), WR,
            WI);
  const R2 SR = _mm_add_pd(PR, QR), SI = _mm_add_pd(PI, QI), DR = _mm_sub_pd(PR, QR), DI = _mm_sub_pd(PI, QI);
  const R2 MR = _mm_sub_pd(_mm_mul_pd(WR, DR), _mm_mul_pd(WI, DI));
  const R2 MI = _mm_add_pd(_mm_mul_pd(WR, DI), _mm_mul_pd(WI, DR));
  const R2 sign = _mm_set1_pd(-0.0);
  const R2 TR = _mm_xor_pd(MI, sign), TI = MR;  // T = i M
  storePair(dst + k, dst + k + 1, _mm_add_pd(SR, TR), _mm_xor_pd(_mm_add_pd(SI, TI), sign));
  storePair(dst + N - k, dst + N - k - 1, _mm_sub_pd(SR, TR), _mm_sub_pd(SI, TI));
}

/// From the packed spectrum src to conj(Z') in dst, Z' the spectrum whose
/// inverse complex DFT is the interleaved signal. Stored conjugated so that
/// the forward kernels compute the inverse. src == dst allowed.
inline void recombineInverseConj(const double* src, Cplx* dst, int64_t N, const double* table) {
  const double x0 = src[0], xn = src[1];
  Cplx mid = {src[N], src[N + 1]};
  int64_t k = 1;
  if (N < 131072)
    for (; k + 1 < N / 2; k += 2) recombineInversePair(src, dst, N, table, k);
  for (; k < N / 2; ++k) {
    const Cplx P = ld(src + 2 * k), Qc = ld(src + 2 * (N - k));
    const Cplx Q = {Qc.re, -Qc.im};
    const Cplx w = recombTwiddle(table, N, k);
    const Cplx wc = {w.re, -w.im};
    const Cplx S = P + Q, T = mulI(mul(wc, P - Q));
    const Cplx zk = S + T, znk = S - T;  // Z'(N-k) = conj(S - T)
    dst[k] = {zk.re, -zk.im};
    dst[N - k] = znk;
  }
  dst[0] = {x0 + xn, -(x0 - xn)};
  if (N >= 2) dst[N / 2] = {2.0 * mid.re, 2.0 * mid.im};  // conj of 2 conj(X(N/2))
}

/// Forward complex FFT of 2^m points (m below the level's large range) from
/// src into dst, src == dst allowed: bit reversal by the record's swap pairs,
/// the radix-4 kernel with its twiddle triples, then times factor unless it
/// is 0. src is left untouched when distinct.
inline void complexForwardMid(const FftRealSpec* spec, const Cplx* src, Cplx* dst, int32_t m, double factor) {
  const int64_t N = int64_t{1} << m;
  if (src != dst) bitReverseCopy(src, dst, N, spec->bitReverse);
  else bitReverseInPlace(dst, N, spec->bitReverse);
  radix4Kernel(dst, N, spec->radixTwiddles);
  scaleRun(dst, N, factor);
}

/// The caller's work buffer from its first 64-byte boundary, or a block of
/// the record's work bytes (null on exhaustion).
struct WorkArea {
  Cplx* area = nullptr;
  void* owned = nullptr;
  ~WorkArea() { fftFree(owned); }
};
inline bool takeWork(const FftRealSpec* spec, void* work, WorkArea& w) {
  if (spec->workBytes <= 0) return true;
  if (work) {
    w.area = reinterpret_cast<Cplx*>(alignUp64(static_cast<unsigned char*>(work)));
    return true;
  }
  w.owned = fftMalloc(spec->workBytes);
  w.area = static_cast<Cplx*>(w.owned);
  return w.owned != nullptr;
}

}  // namespace nrv::fft::NRV_FFT_NS
