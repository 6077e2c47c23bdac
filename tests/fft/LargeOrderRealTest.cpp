// Real transforms of orders 19 to 23 at levels 5 and 6 (the large-order
// driver) through the entry points: FFTW both ways at the mode boundaries,
// in place against out of place, alignment, the source, the work buffer's
// 64-byte boundary, scaling once, and the out-of-memory path.
#include <gtest/gtest.h>

#include <fftw3.h>

#include "FftTestUtil.h"
#include "LargeOrderOracle.h"

namespace {

using large_test::AtLevel;
using large_test::avxLevels;
using large_test::EntrySetup;

// 19: the first large order (k = 4, blocks of 2^14); 21: the last k = 4;
// 22: the first k = 8 and the last direct tile gather out of place; 23: the
// first copy-then-permute order.
constexpr int32_t kOrders[] = {19, 20, 21, 22, 23};

// Flag 8 leaves both directions unscaled, as FFTW does, so the results compare directly. The limit
// grows with the order: 2e-15 * 19 = 3.8e-14 relative RMS at order 19.
TEST(LargeOrderReal, MatchFftwBothWaysAtTheModeBoundaries) {
  for (int32_t order : kOrders)
    large_test::checkAgainstFftw(order, 8, avxLevels());
}

// Buffer placement must not change the result. Each case is compared for exact equality with a
// reference made out of place with the caller's work buffer, so a path that rounds differently for
// unaligned or in-place data fails even when its error is tiny.
TEST(LargeOrderReal, InPlaceUnalignedAndOwnWorkGiveSameBits) {
  for (int32_t level : avxLevels()) {
    AtLevel at(level);
    for (int32_t order : {19, 22, 23}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 31u + static_cast<uint32_t>(order));
      std::vector<double> ref(n), refInv(n);
      ASSERT_EQ(fftRealForward(x.data(), ref.data(), s.record, s.work.data()), 0);
      ASSERT_EQ(fftRealInverse(ref.data(), refInv.data(), s.record, s.work.data()), 0);
      struct Case { size_t srcShift, dstShift; bool inPlace, ownWork; };
      for (const Case c : {Case{1, 3, false, false}, Case{0, 0, true, false}, Case{1, 1, true, true},
                           Case{0, 2, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.srcShift << "/" << c.dstShift << "/" << c.inPlace << c.ownWork);
        // The 8 spare doubles leave room for the shifts, which go up to 3. A shift of 1 moves the
        // data by 8 bytes, off any 16, 32 or 64-byte boundary.
        std::vector<double> sb(n + 8), db(n + 8);
        double* src = sb.data() + c.srcShift;
        // In place, dstShift plays no part: the destination is the shifted source itself.
        double* dst = c.inPlace ? src : db.data() + c.dstShift;
        std::copy(x.begin(), x.end(), src);
        void* work = c.ownWork ? nullptr : s.work.data();
        ASSERT_EQ(fftRealForward(src, dst, s.record, work), 0);
        EXPECT_TRUE(std::equal(ref.begin(), ref.end(), dst));
        if (!c.inPlace) { EXPECT_TRUE(std::equal(x.begin(), x.end(), src)) << "source changed"; }
        // The inverse starts from the reference spectrum, not from dst, so its check does not
        // depend on the forward result. It also refills src, which an in-place forward has
        // overwritten.
        std::copy(ref.begin(), ref.end(), src);
        ASSERT_EQ(fftRealInverse(src, dst, s.record, work), 0);
        EXPECT_TRUE(std::equal(refInv.begin(), refInv.end(), dst));
        if (!c.inPlace) { EXPECT_TRUE(std::equal(ref.begin(), ref.end(), src)) << "spectrum changed"; }
      }
    }
  }
}

TEST(LargeOrderReal, CallerWorkIsUsedFromItsNext64ByteBoundary) {
  for (int32_t level : avxLevels()) {
    AtLevel at(level);
    const int32_t order = 20;
    SCOPED_TRACE(level);
    const size_t n = size_t{1} << order;
    EntrySetup s(order, 8);
    ASSERT_GT(s.work.size(), 64u);
    // The 0x5A fill is a guard pattern: a byte that no longer holds it was written by the
    // transform.
    std::vector<unsigned char> wb(s.work.size() + 64, 0x5A);
    unsigned char* base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(wb.data()) + 63) & ~uintptr_t{63});
    unsigned char* work = base + 8;  // the area then starts at base + 64
    const std::vector<double> x = fft_test::randomSignal(n, 5);
    std::vector<double> y(n), z(n);
    ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, work), 0);
    ASSERT_EQ(fftRealForward(x.data(), z.data(), s.record, nullptr), 0);
    EXPECT_EQ(y, z);
    for (int i = 8; i < 64; ++i) EXPECT_EQ(base[i], 0x5A) << "byte " << i << " below the boundary";
    // The area runs from base + 64 for workBytes bytes. The loop checks from there to the end of
    // wb; its bound subtracts the offset of base because i counts from base, not from the start of
    // wb.
    const size_t used = static_cast<size_t>(s.record->workBytes);
    for (size_t i = 64 + used; i < wb.size() - static_cast<size_t>(base - wb.data()); ++i)
      ASSERT_EQ(base[i], 0x5A) << "byte " << i << " past the area";
    ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, work), 0);
    for (int i = 8; i < 64; ++i) EXPECT_EQ(base[i], 0x5A) << "byte " << i << " below the boundary";
  }
}

TEST(LargeOrderReal, EveryValueIsScaledOnce) {
  for (int32_t level : avxLevels()) {
    AtLevel at(level);
    for (int32_t order : {19, 22}) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      {  // Forward 1/n: a constant 1 gives exactly 1 at DC and nothing else.
        EntrySetup s(order, 1);
        std::vector<double> v(n, 1.0);
        ASSERT_EQ(fftRealForward(v.data(), v.data(), s.record, s.work.data()), 0);
        // Exact equality holds because n is a power of two: the sum of n ones and the factor 1/n
        // are both exact, so their product is 1. A second scaling would give 1/n instead.
        EXPECT_EQ(v[0], 1.0);
        double rest = 0;
        // This covers the Nyquist value in slot 1 as well as the real and imaginary parts of the
        // other bins.
        for (size_t i = 1; i < n; ++i) rest = std::max(rest, std::abs(v[i]));
        EXPECT_LT(rest, 1e-12);
      }
      {  // 1/sqrt(n) both ways: the round trip returns the signal.
        EntrySetup s(order, 4);
        const std::vector<double> x = fft_test::randomSignal(n, 9);
        std::vector<double> y(n);
        ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, s.work.data()), 0);
        const std::vector<double> expected = large_test::fftwForward(x);
        std::vector<double> scaled(expected);
        for (double& d : scaled) d /= std::sqrt(static_cast<double>(n));
        // The spectrum is checked on its own because the round trip alone would also pass with the
        // whole 1/n in one direction. FFTW does not scale, so its answer is divided by sqrt(n)
        // first.
        EXPECT_LT(fft_test::relativeError(y, scaled), 1e-13);
        ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, s.work.data()), 0);
        EXPECT_LT(fft_test::relativeError(y, x), 1e-13);
      }
      {  // Inverse 1/n: the round trip of an unscaled forward returns the signal.
        EntrySetup s(order, 2);
        const std::vector<double> x = fft_test::randomSignal(n, 10);
        std::vector<double> y(n);
        ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, s.work.data()), 0);
        // Flag 2 puts the whole factor in the inverse, so the forward result must match FFTW with
        // no scaling.
        EXPECT_LT(fft_test::relativeError(y, large_test::fftwForward(x)), 1e-13);
        ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, s.work.data()), 0);
        EXPECT_LT(fft_test::relativeError(y, x), 1e-13);
      }
    }
  }
}

TEST(LargeOrderReal, FailedWorkAllocationGivesNoMemory) {
  for (int32_t level : avxLevels()) {
    AtLevel at(level);
    SCOPED_TRACE(level);
    const int32_t order = 19;
    const size_t n = size_t{1} << order;
    EntrySetup s(order, 8);
    const std::vector<double> x = fft_test::randomSignal(n, 3);
    std::vector<double> y(n, 7.0);
    // Makes the next allocation fail. With a null work pointer the transform has to allocate its
    // own area, so it must report kFftNoMemory; the failure is armed again for the inverse.
    nrv::fft::failNextAllocations(1);
    EXPECT_EQ(fftRealForward(x.data(), y.data(), s.record, nullptr), kFftNoMemory);
    nrv::fft::failNextAllocations(1);
    EXPECT_EQ(fftRealInverse(x.data(), y.data(), s.record, nullptr), kFftNoMemory);
    nrv::fft::failNextAllocations(0);
    // With a caller buffer nothing is allocated.
    nrv::fft::failNextAllocations(1);
    EXPECT_EQ(fftRealForward(x.data(), y.data(), s.record, s.work.data()), 0);
    // The failure armed above is still pending, since the call with a caller buffer allocated
    // nothing. Without this reset the next call, which does allocate, would fail.
    nrv::fft::failNextAllocations(0);
    ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, nullptr), 0);
    // The same record gives a correct spectrum after the failed calls, so they left it usable.
    EXPECT_LT(fft_test::relativeError(y, large_test::fftwForward(x)), 1e-13);
  }
}

}  // namespace
