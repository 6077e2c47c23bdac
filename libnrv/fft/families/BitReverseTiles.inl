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

/// The 4-bit reversal, a constant so that a tile's stores unroll.
inline constexpr int32_t kRevTile[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
static_assert(kRevTileBits == 4, "kRevTile holds the 4-bit reversal");

/// Row rev(c) of the destination tile at dst (rows hi values apart) takes
/// column c of the source tile, column rev(a) its row a: each destination row
/// is written whole, in order.
inline void storeTile(const Value16* tile, Value16* dst, int64_t hi) {
  constexpr int64_t T = int64_t{1} << kRevTileBits;
  for (int64_t c = 0; c < T; ++c) {
    Value16* row = dst + kRevTile[c] * hi;
    for (int64_t j = 0; j < T; ++j) row[j] = tile[kRevTile[j] * T + c];
  }
}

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
    storeTile(one, dst + b2 * T, hi);
    if (inPlace && b2 != b) storeTile(two, dst + b * T, hi);
  }
}

}  // namespace nrv::fft::NRV_FFT_NS
