// Fill and copy bodies, the zero fill and buffer copy with argument tests, and
// the scaling of doubles, for one level. Lengths are 64-bit inside so that a
// count of doubles times 8 cannot wrap.
namespace nrv::fft::NRV_FFT_NS {

// Small stores by the bits of the remaining length, lowest address first.
inline void zeroTail(unsigned char* p, int64_t len) {
  const uint64_t z = 0;
  if (len & 8) { std::memcpy(p, &z, 8); p += 8; }
  if (len & 4) { std::memcpy(p, &z, 4); p += 4; }
  if (len & 2) { std::memcpy(p, &z, 2); p += 2; }
  if (len & 1) *p = 0;
}

inline void copyTail(const unsigned char* s, unsigned char* d, int64_t len) {
  if (len & 32) { std::memcpy(d, s, 32); s += 32; d += 32; }
  if (len & 16) { std::memcpy(d, s, 16); s += 16; d += 16; }
  if (len & 8) { std::memcpy(d, s, 8); s += 8; d += 8; }
  if (len & 4) { std::memcpy(d, s, 4); s += 4; d += 4; }
  if (len & 2) { std::memcpy(d, s, 2); s += 2; d += 2; }
  if (len & 1) *d = *s;
}

inline int64_t descriptorCacheSize() { return fftDescriptorCacheSize(); }

#if NRV_FFT_LEVEL == 0
// 32-bit words over the multiple of 32 bytes, then the small stores.
inline void zeroBytesBody(void* dst, int64_t len) {
  if (len <= 0) return;
  auto* p = static_cast<unsigned char*>(dst);
  const uint32_t z = 0;
  const int64_t bulk = len & ~int64_t{31};
  for (int64_t i = 0; i < bulk; i += 4) std::memcpy(p + i, &z, 4);
  p += bulk;
  len -= bulk;
  if (len & 16) { std::memcpy(p, &z, 4); std::memcpy(p + 4, &z, 4); std::memcpy(p + 8, &z, 4); std::memcpy(p + 12, &z, 4); p += 16; }
  zeroTail(p, len & 15);
}
inline void zeroBytesLargeBody(void* dst, int64_t len) { zeroBytesBody(dst, len); }

#elif NRV_FFT_LEVEL <= 4
// 16-byte alignment head, 64-byte blocks; non-temporal stores when more than
// 512 KiB remain and the range is at least the descriptor cache size.
inline void zeroBytesBody(void* dst, int64_t len) {
  if (len <= 0) return;
  auto* p = static_cast<unsigned char*>(dst);
  if (len < 16) { zeroTail(p, len); return; }
  const uint64_t z = 0;
  while (!aligned(p, 16)) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const int64_t step = (a & 1) ? 1 : (a & 2) ? 2 : (a & 4) ? 4 : 8;
    if (step > len) break;
    std::memcpy(p, &z, static_cast<size_t>(step));
    p += step;
    len -= step;
  }
  const __m128i zero = _mm_setzero_si128();
  bool stream = false;
  if (aligned(p, 16) && len > 512 * 1024) {
    const int64_t s = descriptorCacheSize();
    stream = s > 0 && len >= s;
  }
  if (aligned(p, 16)) {
    for (; len >= 64; len -= 64, p += 64) {
      auto* q = reinterpret_cast<__m128i*>(p);
      if (stream) {
        _mm_stream_si128(q, zero); _mm_stream_si128(q + 1, zero);
        _mm_stream_si128(q + 2, zero); _mm_stream_si128(q + 3, zero);
      } else {
        _mm_store_si128(q, zero); _mm_store_si128(q + 1, zero);
        _mm_store_si128(q + 2, zero); _mm_store_si128(q + 3, zero);
      }
    }
    if (stream) _mm_sfence();
    for (; len >= 16; len -= 16, p += 16) _mm_store_si128(reinterpret_cast<__m128i*>(p), zero);
  }
  zeroTail(p, len);
}
inline void zeroBytesLargeBody(void* dst, int64_t len) { zeroBytesBody(dst, len); }

#else
// 32-byte stores: an unaligned head, 256-byte aligned blocks, the rest by
// halving stores.
inline void zeroBytesBody(void* dst, int64_t len) {
  if (len <= 0) return;
  auto* p = static_cast<unsigned char*>(dst);
  const __m256i zero = _mm256_setzero_si256();
  if (len >= 256) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), zero);
    const int64_t g = 32 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) & 31);
    p += g;
    len -= g;
    for (; len >= 256; len -= 256, p += 256)
      for (int i = 0; i < 8; ++i) _mm256_store_si256(reinterpret_cast<__m256i*>(p) + i, zero);
  }
  for (int64_t w = 128; w >= 32; w /= 2)
    if (len & w) {
      for (int64_t i = 0; i < w; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), zero);
      p += w;
    }
  if (len & 16) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_setzero_si128()); p += 16; }
  zeroTail(p, len & 15);
}
// Above 2 MiB and above the cache size: 64-byte aligned non-temporal stores.
inline void zeroBytesLargeBody(void* dst, int64_t len) {
  int32_t cache = 0;
  if (len <= 2 * 1024 * 1024 || fftGetCacheSize(&cache) != 0 || cache <= 0 || len <= cache) {
    zeroBytesBody(dst, len);
    return;
  }
  auto* p = static_cast<unsigned char*>(dst);
  const __m256i zero = _mm256_setzero_si256();
  const int64_t g = (64 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) & 63)) & 63;
  if (g) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32), zero);
    p += g;
    len -= g;
  }
  for (; len >= 64; len -= 64, p += 64) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p), zero);
    _mm256_stream_si256(reinterpret_cast<__m256i*>(p + 32), zero);
  }
  _mm_sfence();
  zeroBytesBody(p, len);
}
#endif

#if NRV_FFT_LEVEL >= 5
// The value fills write as zeroBytesBody does, with the pattern v in place of
// zero: the unaligned 32-byte head, aligned 256-byte blocks, halving stores.
// dst is aligned to the element size, so the head's advance (32 minus the
// address mod 32) and every store width used is a multiple of it and the
// pattern stays in phase. pat holds the low 8 bytes of v; the tail stores
// take their bytes from it, and the widths below the element size never
// occur because len is a multiple of it.
inline void fillPatternBody(unsigned char* p, int64_t len, __m256i v, uint64_t pat) {
  if (len >= 256) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    const int64_t g = 32 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(p) & 31);
    p += g;
    len -= g;
    for (; len >= 256; len -= 256, p += 256)
      for (int i = 0; i < 8; ++i) _mm256_store_si256(reinterpret_cast<__m256i*>(p) + i, v);
  }
  for (int64_t w = 128; w >= 32; w /= 2)
    if (len & w) {
      for (int64_t i = 0; i < w; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), v);
      p += w;
    }
  if (len & 16) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_castsi256_si128(v)); p += 16; }
  if (len & 8) { std::memcpy(p, &pat, 8); p += 8; }
  if (len & 4) { std::memcpy(p, &pat, 4); p += 4; }
  if (len & 2) { std::memcpy(p, &pat, 2); p += 2; }
  if (len & 1) std::memcpy(p, &pat, 1);
}

// An element size's fill: one element at a time when dst is not aligned to
// the element (no vector store could keep the pattern in phase with the
// 32-byte grid then), else the vector body.
template <class T>
inline void fillElements(T value, void* dst, int32_t count) {
  if (count <= 0) return;
  auto* p = static_cast<unsigned char*>(dst);
  if (!aligned(p, sizeof(T))) {
    for (int32_t i = 0; i < count; ++i) std::memcpy(p + int64_t{i} * int64_t{sizeof(T)}, &value, sizeof(T));
    return;
  }
  uint64_t pat = 0;
  for (size_t i = 0; i < 8; i += sizeof(T)) std::memcpy(reinterpret_cast<unsigned char*>(&pat) + i, &value, sizeof(T));
  fillPatternBody(p, int64_t{count} * int64_t{sizeof(T)}, _mm256_set1_epi64x(static_cast<long long>(pat)), pat);
}
#endif

#if NRV_FFT_LEVEL >= 1
// Streaming copy of whole 16-byte units with non-temporal stores; the
// destination is 16-byte aligned.
inline void streamCopy16(const unsigned char*& s, unsigned char*& d, int64_t& len) {
  for (; len >= 16; len -= 16, s += 16, d += 16)
    _mm_stream_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
  _mm_sfence();
}

inline int64_t streamThresholdCacheSize() {
  const int64_t s = descriptorCacheSize();
  if (s <= 0) return -1;
  if (kLevel == 1) {
    // Per-core share of the cache.
    uint32_t a = 0, b = 0, c = 0, d = 0;
    uint32_t cores = 1;
    if (fftMaxCpuidLeaf() >= 4) {
      fftCpuid(4, 0, &a, &b, &c, &d);
      cores = (a >> 26) + 1;
    }
    return static_cast<int64_t>(static_cast<uint32_t>(s) / cores);
  }
  return s;
}

// The 16-byte bodies of levels 1 to 4: align the destination, then 64-byte
// blocks (streamed above the level's threshold), then the tail.
inline void copyBytesBody(const void* src, void* dst, int64_t len) {
  if (len <= 0) return;
  auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
#if NRV_FFT_LEVEL <= 4
  if (len < 64) { copyTail(s, d, len); return; }
  if (!aligned(d, 16)) {
    std::memcpy(d, s, 16);
    const int64_t g = 16 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(d) & 15);
    s += g; d += g; len -= g;
  }
  const int64_t minStream = kLevel == 1 ? 512 * 1024 : kLevel == 3 ? 128 * 1024 + 1 : 1024 * 1024;
  if (len >= minStream) {
    const int64_t cs = streamThresholdCacheSize();
    const bool stream = cs > 0 && (kLevel == 3 ? len > cs / 2 : len >= cs / 2);
    if (stream) {
      streamCopy16(s, d, len);
      copyTail(s, d, len);
      return;
    }
  }
  for (; len >= 64; len -= 64, s += 64, d += 64) {
    const auto* sv = reinterpret_cast<const __m128i*>(s);
    auto* dv = reinterpret_cast<__m128i*>(d);
#if NRV_FFT_LEVEL == 1
    const __m128i v0 = _mm_lddqu_si128(sv), v1 = _mm_lddqu_si128(sv + 1);
    const __m128i v2 = _mm_lddqu_si128(sv + 2), v3 = _mm_lddqu_si128(sv + 3);
#else
    const __m128i v0 = _mm_loadu_si128(sv), v1 = _mm_loadu_si128(sv + 1);
    const __m128i v2 = _mm_loadu_si128(sv + 2), v3 = _mm_loadu_si128(sv + 3);
#endif
    _mm_store_si128(dv, v0); _mm_store_si128(dv + 1, v1);
    _mm_store_si128(dv + 2, v2); _mm_store_si128(dv + 3, v3);
  }
  copyTail(s, d, len);
#else
  // Levels 5 and 6: 32-byte copies, 256-byte blocks once the destination is
  // aligned.
  if (len >= 256) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    const int64_t g = 32 - static_cast<int64_t>(reinterpret_cast<uintptr_t>(d) & 31);
    s += g; d += g; len -= g;
    for (; len >= 256; len -= 256, s += 256, d += 256)
      for (int i = 7; i >= 0; --i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(d) + i,
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s) + i));
  }
  for (int64_t w = 128; w >= 32; w /= 2)
    if (len & w) {
      for (int64_t i = 0; i < w; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
      s += w; d += w;
    }
  copyTail(s, d, len & 31);
#endif
}

#if NRV_FFT_LEVEL >= 5
// Copies of 32 KiB and more: the processor's repeated string move in the
// widest unit both addresses share.
inline void copyBytesLargeBody(const void* src, void* dst, int64_t len) {
  if (len <= 0) return;
  auto* s = static_cast<const unsigned char*>(src);
  auto* d = static_cast<unsigned char*>(dst);
  const uintptr_t x = reinterpret_cast<uintptr_t>(s) ^ reinterpret_cast<uintptr_t>(d);
  if ((x & 7) == 0) {
    while (len > 0 && !aligned(d, 8)) { *d++ = *s++; --len; }
    size_t words = static_cast<size_t>(len / 8);
    __asm__ volatile("rep movsq" : "+D"(d), "+S"(s), "+c"(words) : : "memory");
    len &= 7;
  }
  size_t rest = static_cast<size_t>(len);
  __asm__ volatile("rep movsb" : "+D"(d), "+S"(s), "+c"(rest) : : "memory");
}
#else
inline void copyBytesLargeBody(const void* src, void* dst, int64_t len) { copyBytesBody(src, dst, len); }
#endif
#endif  // NRV_FFT_LEVEL >= 1

/// The level's zero fill with argument tests.
inline int32_t zeroDoubles(double* data, int32_t count) {
  if (!data) return kFftNullPointer;
  if (count < 1) return kFftBadLength;
  const int64_t bytes = int64_t{count} * 8;
  if (kLevel >= 5 && bytes > 2 * 1024 * 1024) zeroBytesLargeBody(data, bytes);
  else zeroBytesBody(data, bytes);
  return kFftOk;
}

/// The setup's zero fill: -8 null (even for count 0), -6 count < 1; levels 5
/// and 6 stream above 2 MiB.
inline int32_t zeroMemory(void* memory, int32_t bytes) {
  if (!memory) return kFftNullPointer;
  if (bytes < 1) return kFftBadLength;
  if (kLevel >= 5 && bytes > 2 * 1024 * 1024) zeroBytesLargeBody(memory, bytes);
  else zeroBytesBody(memory, bytes);
  return kFftOk;
}

// Every element times the factor, one IEEE product each, whatever the path.
inline void scaleKernel(double factor, double* data, int64_t count) {
  int64_t i = 0;
#if NRV_FFT_LEVEL >= 5
  const __m256d f = _mm256_set1_pd(factor);
  for (; i + 4 <= count; i += 4) _mm256_storeu_pd(data + i, _mm256_mul_pd(_mm256_loadu_pd(data + i), f));
#else
  if (count >= 8 && aligned(data, 8)) {
    if (!aligned(data, 16)) { data[0] *= factor; i = 1; }
    const __m128d f = _mm_set1_pd(factor);
    for (; i + 8 <= count; i += 8)
      for (int j = 0; j < 8; j += 2) _mm_store_pd(data + i + j, _mm_mul_pd(_mm_load_pd(data + i + j), f));
  }
#endif
  for (; i < count; ++i) data[i] *= factor;
}

/// -8 null, -6 count < 1; factor 1 leaves the data, 0 (either sign) writes +0.
inline int32_t scaleDoubles(double factor, double* data, int32_t count) {
  if (!data) return kFftNullPointer;
  if (count < 1) return kFftBadLength;
  if (factor == 1.0) return kFftOk;
  if (factor == 0.0) return zeroDoubles(data, count);
  scaleKernel(factor, data, count);
  return kFftOk;
}

// Entry shapes for the level table (32-bit lengths as the callers pass them).
inline void zeroBytesEntry(void* dst, int32_t len) { zeroBytesBody(dst, len); }
inline void zeroBytesLargeEntry(void* dst, int32_t len) { zeroBytesLargeBody(dst, len); }
#if NRV_FFT_LEVEL >= 1
inline void copyBytesEntry(const void* s, void* d, int32_t len) { copyBytesBody(s, d, len); }
inline void copyBytesLargeEntry(const void* s, void* d, int32_t len) { copyBytesLargeBody(s, d, len); }
inline int32_t copyBuffer(const void* src, void* dst, int32_t bytes) {
  if (!src || !dst) return kFftNullPointer;
  if (bytes < 1) return kFftBadLength;
  if (kLevel >= 5 && bytes >= 32768) copyBytesLargeBody(src, dst, bytes);
  else copyBytesBody(src, dst, bytes);
  return kFftOk;
}
#endif

}  // namespace nrv::fft::NRV_FFT_NS

#if NRV_FFT_LEVEL == 5
// One definition for levels 5 and 6: the fills need AVX only.
extern "C" {
void* fftFillU32_cpu5_6(uint32_t value, void* dst, int32_t count) {
  nrv::fft::lvl5::fillElements(value, dst, count);
  return dst;
}
void* fftFillU16_cpu5_6(uint16_t value, void* dst, int32_t count) {
  nrv::fft::lvl5::fillElements(value, dst, count);
  return dst;
}
void* fftFillU8_cpu5_6(uint8_t value, void* dst, int32_t count) {
  nrv::fft::lvl5::fillElements(value, dst, count);
  return dst;
}
}  // extern "C"
#endif
