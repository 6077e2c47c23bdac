// Real transforms of the 128-bit levels (1, 2, 4) above their straight-line
// orders: the complex stage of SseComplex.inl on the n/2 interleaved pairs,
// the recombination into the packed spectrum with the record's pair-split
// tables (one table below the level's two-level order, fine and coarse
// factors from it), and the conjugated pre-processing of the inverse. The
// inverse is the forward complex stage between two exact conjugations; the
// scaling is one product per value after everything else.
namespace nrv::fft::NRV_FFT_NS {

/// Real orders with entries of this family: from the first with complex-stage
/// tables to the level's highest.
inline constexpr int32_t kRealMidFirstOrder = kSize.complexFrom;
inline constexpr int32_t kRealMidLastOrder = kSize.highestOrder;

/// Entry k (k >= 1) of a pair-split recombination table of one level.
inline void recombEntry(const double* table, int64_t k, double& a, double& b) {
  const int64_t i = k - 1;
  const double* p = table + 4 * (i / 2) + (i & 1);
  a = p[0];
  b = p[2];
}

/// W_n^k (k >= 1) from the two-level table: fine W^(1 + (k-1) mod 512) times
/// coarse W^(512 ((k-1) div 512)).
inline void recombTwoLevel(const double* table, int64_t k, double& wr, double& wi) {
  double fr, fi;
  recombEntry(table, 1 + ((k - 1) & 511), fr, fi);
  const double* c = table + 1024 + 2 * ((k - 1) >> 9);
  wr = fr * c[0] - fi * c[1];
  wi = fr * c[1] + fi * c[0];
}

/// In place: z[0] holds (X0, X(n/2)), z[k] the complex DFT Z[k] of the N
/// pairs; afterwards the packed spectrum. The middle value is its own partner
/// and goes through the same steps, the partner's result stored last: the
/// one-table factors are exactly 0 there, so it becomes conj Z[N/2] with a
/// +0.0 for a zero imaginary part; the composed two-level factor only comes
/// near (0, -1).
inline void sseRecombineForward(double* z, int64_t N, const double* table, bool twoLevel) {
  for (int64_t e = 1; e <= N / 2; ++e) {
    double* f = z + 2 * e;
    double* r = z + 2 * (N - e);
    const double a = f[0], b = f[1], c = r[0], d = r[1];
    if (!twoLevel) {
      double wr, wi;  // (0.5 cos, 0.5 - 0.5 sin)
      recombEntry(table, e, wr, wi);
      const double g = wr * (b + d) + wi * (a - c), h = wi * (b + d) - wr * (a - c);
      f[0] = c + g; f[1] = h - d;
      r[0] = a - g; r[1] = h - b;
    } else {
      double wr, wi;
      recombTwoLevel(table, e, wr, wi);
      const double A = 0.5 * (a + c), B = 0.5 * (b - d), C = 0.5 * (a - c), D = 0.5 * (b + d);
      const double t = wi * C + wr * D, u = wi * D - wr * C;
      f[0] = A + t; f[1] = B + u;
      r[0] = A - t; r[1] = u - B;
    }
  }
}

/// From the packed spectrum src to conj(Z') in dst (src == dst allowed), Z'
/// the spectrum whose inverse complex DFT is the interleaved signal. The
/// middle value is its own partner and goes through the same steps, the
/// partner's result stored last: the one-table factor (0, -1) gives 2 conj
/// X(n/4), the composed two-level factor only comes near it.
inline void sseRecombineInverseConj(const double* src, double* dst, int64_t N, const double* table, bool twoLevel) {
  const double x0 = src[0], xn = src[1];
  for (int64_t k = 1; k <= N / 2; ++k) {
    const double pr = src[2 * k], pi = src[2 * k + 1];
    const double qr = src[2 * (N - k)], qi = -src[2 * (N - k) + 1];
    double wr, wi;
    if (twoLevel) recombTwoLevel(table, k, wr, wi);
    else recombEntry(table, k, wr, wi);
    wi = -wi;  // the conjugate factor
    const double sr = pr + qr, si = pi + qi, dr = pr - qr, di = pi - qi;
    const double mr = wr * dr - wi * di, mi = wr * di + wi * dr;
    const double tr = -mi, ti = mr;  // i (w* (P - Q))
    dst[2 * k] = sr + tr;
    dst[2 * k + 1] = -(si + ti);
    dst[2 * (N - k)] = sr - tr;
    dst[2 * (N - k) + 1] = si - ti;
  }
  dst[0] = x0 + xn;
  dst[1] = -(x0 - xn);
}

/// The caller's work area from its next 64-byte boundary, or an own block.
struct SseWork {
  double* area = nullptr;
  void* owned = nullptr;
  ~SseWork() { fftFree(owned); }
};
inline bool takeSseWork(const FftRealSpec* spec, void* work, SseWork& w) {
  if (spec->workBytes <= 0) return true;
  if (work) {
    w.area = reinterpret_cast<double*>(alignUp64(static_cast<unsigned char*>(work)));
    return true;
  }
  w.owned = fftMalloc(spec->workBytes);
  w.area = static_cast<double*>(w.owned);
  return w.owned != nullptr;
}

inline int32_t checkSseRecord(const double* src, const double* dst, const FftRealSpec* spec) {
  if (!spec) return kFftNullPointer;
  if (spec->identifier != kFftRealSpecId) return kFftBadSpec;
  if (!src || !dst) return kFftNullPointer;
  if (spec->order < kRealMidFirstOrder || spec->order > kRealMidLastOrder) return kFftBadSpec;
  return kFftOk;
}

}  // namespace nrv::fft::NRV_FFT_NS

extern "C" int32_t NRV_FFT_CPU(fftRealForwardMid)(const double* src, double* dst, const FftRealSpec* spec,
                                                   void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (const int32_t st = checkSseRecord(src, dst, spec); st != kFftOk) return st;
  SseWork w;
  if (!takeSseWork(spec, work, w)) return kFftNoMemory;
  const int32_t order = spec->order;
  const int64_t N = int64_t{1} << (order - 1);
  // The scaling acts on the complex spectrum (in the large orders on each
  // row), before the DC/Nyquist step and the recombination.
  sseComplexForward(spec, src, dst, order - 1, w.area, spec->forwardScaled ? spec->factor : 0.0);
  const double re = dst[0], im = dst[1];
  dst[0] = re + im;
  dst[1] = re - im;
  sseRecombineForward(dst, N, spec->forwardRecombine, order >= kSize.twoLevelFrom);
  return kFftOk;
}

extern "C" int32_t NRV_FFT_CPU(fftRealInverseMid)(const double* src, double* dst, const FftRealSpec* spec,
                                                   void* work) {
  using namespace nrv::fft::NRV_FFT_NS;
  if (const int32_t st = checkSseRecord(src, dst, spec); st != kFftOk) return st;
  SseWork w;
  if (!takeSseWork(spec, work, w)) return kFftNoMemory;
  const int32_t order = spec->order;
  const int64_t N = int64_t{1} << (order - 1);
  sseRecombineInverseConj(src, dst, N, spec->inverseRecombine, order >= kSize.twoLevelFrom);
  // The mid range scales the whole result, the large range each block right
  // after its block transform; the conjugation after commutes with both.
  sseComplexForward(spec, dst, dst, order - 1, w.area, spec->inverseScaled ? spec->factor : 0.0);
  // conj of the forward transform of the conjugate is the inverse transform.
  for (int64_t i = 0; i < N; ++i)
    dst[2 * i + 1] = -dst[2 * i + 1];
  return kFftOk;
}
