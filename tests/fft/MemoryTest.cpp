// Fill, copy and scaling routines of every level: exact ranges with guard
// bytes around them, argument statuses.
#include <gtest/gtest.h>

#include "FftTestUtil.h"
#include "FftValueFills.h"

namespace {

using nrv::fft::levelApi;

// Runs the byte fills, copies, value fills and scaling of levels 0 to 6 through the table that
// levelApi returns for the test parameter. SetUp skips a level the processor can't run, so a test
// body calls only instructions it has. The bodies prefill a buffer with known bytes, call a
// routine through its pointer, then compare the target range and its surroundings. Copy and
// value-fill members may be null at a level, so tests check the pointer before calling. The value
// fills share kFills and fillIsExact, which take the table as an argument.
class MemoryAtLevel : public ::testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override {
    if (!nrv::fft::hardwareRunsLevel(GetParam())) GTEST_SKIP() << "processor lacks the level";
  }
};

// Must differ from zero and from the bytes of the kFills values, or a stray write would look like
// an untouched guard.
constexpr unsigned char kGuard = 0xA5;

TEST_P(MemoryAtLevel, FillBodiesClearExactlyTheRange) {
  const auto& api = levelApi(GetParam());
  std::vector<unsigned char> buf(64 + 300 + 128 + 64);
  // Adding 127 before rounding down puts base 64 to 127 bytes into buf, so 64 guard bytes exist in
  // front. With data() at 16 modulo 64, base lands 112 bytes in.
  unsigned char* base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(buf.data()) + 127) & ~uintptr_t{63});
  for (auto body : {api.zeroBytes, api.zeroBytesLarge})
    for (int32_t len = 1; len <= 300; ++len)
      for (int off = 0; off < 64; ++off) {
        std::memset(buf.data(), kGuard, buf.size());
        body(base + off, len);
        // The window ends at base + 428, while the longest fill ends at base + 63 + 300 = 363, so
        // at least 65 bytes behind it are checked too.
        for (ptrdiff_t i = base - buf.data() - 64; i < base - buf.data() + 300 + 64 + 64; ++i) {
          // Position relative to the first byte to clear: negative values are the guard in front,
          // values from len on the guard behind.
          const ptrdiff_t rel = i - (base - buf.data()) - off;
          const unsigned char want = (rel >= 0 && rel < len) ? 0 : kGuard;
          if (buf[i] != want) FAIL() << "len " << len << " off " << off << " first wrong byte " << rel;
        }
      }
}

TEST_P(MemoryAtLevel, CopyBodiesCopyExactlyTheRange) {
  const auto& api = levelApi(GetParam());
  if (!api.copyBytes) GTEST_SKIP() << "the level has no copy member";
  std::vector<unsigned char> src(64 + 300 + 128), dst(64 + 300 + 256);
  // The factor 7 is odd, so the pattern repeats only after 256 bytes and a copy shifted by fewer
  // bytes than that shows up.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<unsigned char>(i * 7 + 1);
  // The source needs no guard in front, so adding 63 is enough; s0 may equal src.data().
  unsigned char* s0 = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(src.data()) + 63) & ~uintptr_t{63});
  unsigned char* d0 = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(dst.data()) + 127) & ~uintptr_t{63});
  for (auto body : {api.copyBytes, api.copyBytesLarge})
    for (int32_t len = 1; len <= 300; ++len)
      for (int so = 0; so < 64; so += 1)
        for (int doff : {0, 1, 3, 8, 15, 16, 31, 33, 63}) {
          std::memset(dst.data(), kGuard, dst.size());
          // The argument order is source, destination, byte count.
          body(s0 + so, d0 + doff, len);
          for (ptrdiff_t i = 0; i < static_cast<ptrdiff_t>(dst.size()); ++i) {
            const ptrdiff_t rel = i - (d0 - dst.data()) - doff;
            const unsigned char want = (rel >= 0 && rel < len) ? s0[so + rel] : kGuard;
            if (dst[i] != want) FAIL() << "len " << len << " src " << so << " dst " << doff << " byte " << rel;
          }
        }
}

TEST_P(MemoryAtLevel, LargeRangesAreFilledAndCopied) {
  const auto& api = levelApi(GetParam());
  // The 77 extra bytes leave a remainder of 13 after whole 64-byte blocks, so the tail is
  // exercised along with the long main run.
  const int32_t len = 3 * 1024 * 1024 + 77;
  std::vector<unsigned char> a(len + 64, 1), b(len + 64, kGuard);
  api.zeroBytesLarge(a.data() + 5, len);
  EXPECT_EQ(a[4], 1);
  EXPECT_EQ(a[5 + len], 1);
  EXPECT_EQ(std::count(a.begin() + 5, a.begin() + 5 + len, 0), len);
  // A plain return, not a skip, since the fill half has already been checked at this point.
  if (!api.copyBytes) return;
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<unsigned char>(i);
  // Offsets 3 and 9 give source and destination different misalignments, so aligning one does not
  // align the other.
  api.copyBytesLarge(a.data() + 3, b.data() + 9, len);
  EXPECT_EQ(std::memcmp(a.data() + 3, b.data() + 9, len), 0);
  EXPECT_EQ(b[8], kGuard);
  EXPECT_EQ(b[9 + len], kGuard);
}

TEST_P(MemoryAtLevel, StatusesAndScaling) {
  const auto& api = levelApi(GetParam());
  double d[12];
  for (int i = 0; i < 12; ++i) d[i] = i + 1;
  // A null pointer is reported ahead of a bad length when both apply.
  EXPECT_EQ(api.zeroDoubles(nullptr, 0), kFftNullPointer);
  EXPECT_EQ(api.zeroDoubles(d, 0), kFftBadLength);
  EXPECT_EQ(api.zeroDoubles(d, -5), kFftBadLength);
  EXPECT_EQ(d[0], 1);
  // The length counts doubles, not bytes: d[0] to d[2] become zero and d[3] keeps its 4.
  EXPECT_EQ(api.zeroDoubles(d, 3), 0);
  EXPECT_EQ(d[2], 0);
  EXPECT_EQ(d[3], 4);
  if (api.copyBuffer) {
    EXPECT_EQ(api.copyBuffer(d, nullptr, 10), kFftNullPointer);
    EXPECT_EQ(api.copyBuffer(nullptr, d, 0), kFftNullPointer);
    EXPECT_EQ(api.copyBuffer(d, d + 6, 0), kFftBadLength);
    // copyBuffer counts bytes, so 24 moves three doubles, d[3] to d[5], into d[6] to d[8]; d[6]
    // changes from 7 to 4.
    EXPECT_EQ(api.copyBuffer(d + 3, d + 6, 24), 0);
    EXPECT_EQ(d[6], 4);
  }
  // The pointer is validated even for factor 1, where there is nothing to scale.
  EXPECT_EQ(api.scaleDoubles(1.0, nullptr, 5), kFftNullPointer);
  EXPECT_EQ(api.scaleDoubles(2.0, d, 0), kFftBadLength);
  alignas(16) double v[12];
  for (int count : {4, 5, 9, 11}) {
    // v is 16-aligned, so start 1 gives an address 8 bytes off a 16-byte boundary.
    for (int start : {0, 1}) {
      for (int i = 0; i < 12; ++i) v[i] = 0.1 * (i + 1);
      double* p = v + start;
      ASSERT_EQ(api.scaleDoubles(0.37, p, count), 0);
      // Exact equality holds because the expected value repeats the same two multiplications in
      // the same order, with the same rounding.
      for (int i = 0; i < count; ++i) EXPECT_EQ(p[i], (0.1 * (i + start + 1)) * 0.37);
      // Start 1 with count 11 reaches the end of v, so no element is left to check there.
      if (start + count < 12) { EXPECT_EQ(p[count], 0.1 * (start + count + 1)); }
    }
  }
  v[0] = 3;
  EXPECT_EQ(api.scaleDoubles(1.0, v, 1), 0);
  EXPECT_EQ(v[0], 3);
  // A plain product -2 * 0.0 would give -0.0, so the routine has to store positive zero for either
  // sign of the factor. Since -0.0 == 0.0, the sign bit is checked separately.
  for (double z : {0.0, -0.0}) {
    v[0] = v[1] = -2;
    EXPECT_EQ(api.scaleDoubles(z, v, 2), 0);
    EXPECT_EQ(v[1], 0.0);
    EXPECT_FALSE(std::signbit(v[1]));
  }
}

// One value fill seen through a common shape: its element size, a value whose
// bytes all differ (a pattern out of phase shows), and a caller.
struct FillCase {
  const char* name;
  int32_t size;
  // Held zero-extended, so it can be compared directly with an element read into a zeroed
  // uint32_t.
  uint32_t value;
  void* (*call)(const nrv::fft::LevelApi&, uint32_t, void*, int32_t);
};

// The lambdas capture nothing, so they convert to plain function pointers; they read the entry
// from the table passed in, which lets one list serve any level with value fills.
const FillCase kFills[] = {
    {"u32", 4, 0x11223344u,
     [](const nrv::fft::LevelApi& a, uint32_t v, void* d, int32_t n) { return a.fillU32(v, d, n); }},
    {"u16", 2, 0xA1B2u,
     [](const nrv::fft::LevelApi& a, uint32_t v, void* d, int32_t n) {
       return a.fillU16(static_cast<uint16_t>(v), d, n);
     }},
    {"u8", 1, 0x5Cu,
     [](const nrv::fft::LevelApi& a, uint32_t v, void* d, int32_t n) {
       return a.fillU8(static_cast<uint8_t>(v), d, n);
     }},
};

// Fills count elements at base + off and checks them and 64 guard bytes on
// either side; false (with a message) on the first wrong byte.
::testing::AssertionResult fillIsExact(const nrv::fft::LevelApi& api, const FillCase& c,
                                       unsigned char* base, int off, int32_t count) {
  unsigned char* d = base + off;
  const int64_t bytes = int64_t{count} * c.size;
  // The caller must provide 64 writable bytes before base and 64 after the filled range.
  std::memset(base - 64, kGuard, static_cast<size_t>(64 + off + bytes + 64));
  if (c.call(api, c.value, d, count) != d) return ::testing::AssertionFailure() << "result is not the destination";
  // Starts at base - 64, so the off bytes between base and the destination are checked as well.
  for (int64_t i = -64 - off; i < 0; ++i)
    if (d[i] != kGuard) return ::testing::AssertionFailure() << "guard before, byte " << i;
  for (int64_t i = 0; i < 64; ++i)
    if (d[bytes + i] != kGuard) return ::testing::AssertionFailure() << "guard after, byte " << i;
  for (int64_t e = 0; e < count; ++e) {
    // Must start at zero because memcpy sets only c.size bytes. For u16 the bytes B2 A1 fill the
    // low half and got reads 0xA1B2 on a little-endian processor.
    uint32_t got = 0;
    std::memcpy(&got, d + e * c.size, static_cast<size_t>(c.size));
    if (got != c.value) return ::testing::AssertionFailure() << "element " << e << " is " << got;
  }
  return ::testing::AssertionSuccess();
}

TEST_P(MemoryAtLevel, ValueFillsWriteEveryElementAndNothingElse) {
  const auto& api = levelApi(GetParam());
  if (!api.fillU32) GTEST_SKIP() << "the level has no value fills";
  // Counts up to 300 elements at every byte offset within 64 (odd and
  // misaligned addresses included), and a few long ranges past 32 KiB.
  std::vector<unsigned char> buf(128 + 64 + 4 * 20000 + 64 + 64);
  unsigned char* base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(buf.data()) + 127) & ~uintptr_t{63});
  for (const FillCase& c : kFills) {
    SCOPED_TRACE(c.name);
    for (int32_t count = 1; count <= 300; ++count)
      for (int off = 0; off < 64; ++off)
        ASSERT_TRUE(fillIsExact(api, c, base, off, count)) << "count " << count << " off " << off;
    // For u32, 8191 elements are 32764 bytes, just under 32 KiB, and 8199 are 32796, just over.
    for (int32_t count : {1023, 8191, 8192 + 7, 20000})
      for (int off : {0, 1, 2, 4, 36})
        ASSERT_TRUE(fillIsExact(api, c, base, off, count)) << "count " << count << " off " << off;
  }
}

TEST_P(MemoryAtLevel, ValueFillsWithoutElementsWriteNothing) {
  const auto& api = levelApi(GetParam());
  if (!api.fillU32) GTEST_SKIP() << "the level has no value fills";
  std::vector<unsigned char> buf(256, kGuard);
  // A count of zero or below is a valid request that writes nothing and still returns the
  // destination. INT32_MIN is the edge, as it can't be negated in 32 bits.
  for (const FillCase& c : kFills)
    for (int32_t count : {0, -1, -300, INT32_MIN})
      for (int off : {0, 1, 3}) {
        EXPECT_EQ(c.call(api, c.value, buf.data() + 64 + off, count), buf.data() + 64 + off);
        EXPECT_EQ(std::count(buf.begin(), buf.end(), kGuard), 256) << c.name << " count " << count;
      }
}

TEST(ValueFills, LevelsFiveAndSixShareTheExportedEntries) {
  EXPECT_EQ(levelApi(5).fillU32, &fftFillU32_cpu5_6);
  EXPECT_EQ(levelApi(6).fillU16, &fftFillU16_cpu5_6);
  EXPECT_EQ(levelApi(6).fillU8, &fftFillU8_cpu5_6);
  // These null entries are what the value-fill tests above look at to skip a level.
  for (int32_t l = 0; l < 5; ++l) EXPECT_EQ(levelApi(l).fillU32, nullptr) << "level " << l;
  // The pointer comparisons above call no routine and so run on any processor; the skip has to
  // precede the direct call below.
  if (!nrv::fft::hardwareRunsLevel(5)) GTEST_SKIP() << "processor lacks level 5";
  uint16_t w[5] = {1, 1, 1, 1, 1};
  EXPECT_EQ(fftFillU16_cpu5_6(0xBEEF, w + 1, 3), w + 1);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[3], 0xBEEF);
  EXPECT_EQ(w[4], 1);
}

// The end of Range is exclusive, so the levels are 0 to 6.
INSTANTIATE_TEST_SUITE_P(Levels, MemoryAtLevel, ::testing::Range(0, 7));

}  // namespace
