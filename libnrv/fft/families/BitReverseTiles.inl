// The m-bit reversal of 2^m 16-byte values (complex doubles) by tiles, for
// the large orders of levels 1 to 4: index a 2^(m-t) + b 2^t + c goes to
// rev(c) 2^(m-t) + rev(b) 2^t + rev(a), so the 2^t x 2^t values of one
// middle index b move together to middle index rev(b), and every row of a
// tile is 2^t consecutive values (whole cache lines) at both ends.
#if NRV_FFT_LEVEL < 1 || NRV_FFT_LEVEL > 4
#error "the tiled bit reversal belongs to levels 1 to 4"
#endif

namespace nrv::fft::NRV_FFT_NS {

struct Value16 {
  double a, b;
};

inline constexpr int32_t kRevTileBits = 4;

/// dst[rev_m(i)] = src[i] for i < 2^m (m >= 2 kRevTileBits + 1); src == dst
/// permutes in place.
inline void tiledBitReverse(const void* source, void* destination, int32_t m) {
  constexpr int32_t t = kRevTileBits;
  constexpr int64_t T = int64_t{1} << t;
  const auto* src = static_cast<const Value16*>(source);
  auto* dst = static_cast<Value16*>(destination);
  const bool inPlace = source == destination;
  const int32_t mid = m - 2 * t;
  const int64_t hi = int64_t{1} << (m - t);
  int32_t revT[T];
  for (int32_t c = 0, r = 0; c < T; ++c, r = static_cast<int32_t>(reverseCarry(static_cast<uint32_t>(r), t)))
    revT[c] = r;
  Value16 one[T * T], two[T * T];
  uint32_t rb = 0;
  for (int64_t b = 0; b < (int64_t{1} << mid); ++b) {
    if (b > 0) rb = reverseCarry(rb, mid);
    const int64_t b2 = rb;
    if (inPlace && b2 < b) continue;  // exchanged with its partner already
    for (int64_t a = 0; a < T; ++a)
      for (int64_t c = 0; c < T; ++c) one[a * T + c] = src[a * hi + b * T + c];
    if (inPlace && b2 != b)
      for (int64_t a = 0; a < T; ++a)
        for (int64_t c = 0; c < T; ++c) two[a * T + c] = src[a * hi + b2 * T + c];
    for (int64_t a = 0; a < T; ++a)
      for (int64_t c = 0; c < T; ++c) dst[revT[c] * hi + b2 * T + revT[a]] = one[a * T + c];
    if (inPlace && b2 != b)
      for (int64_t a = 0; a < T; ++a)
        for (int64_t c = 0; c < T; ++c) dst[revT[c] * hi + b * T + revT[a]] = two[a * T + c];
  }
}

}  // namespace nrv::fft::NRV_FFT_NS
