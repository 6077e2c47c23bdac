// Real transforms of the mid orders through the entry points (orders 8 to
// 18 at levels 5 and 6, the scalar orders 7 to 13 at level 3): the oracles,
// the round trip, scaling flags, buffers and alignment, the exact impulse,
// the scaling routine and the routing of other orders.
#include <gtest/gtest.h>

#include <fftw3.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::levelApi;

// Forces a level, builds a setup and runs real transforms both ways, comparing the results with
// FFTW, a reference spectrum, exact values or a second route. The level lists hold just what the
// processor can run, and the tests loop over them. AtLevel changes the level that the entry points
// use, so it is created before EntrySetup and stays alive through the transforms; sizing,
// initialisation and execution then see the same level. A few tests bypass the entries and call a
// level's table directly. Error limits grow with the order, while route comparisons ask for
// identical bits.
std::vector<int32_t> avxLevels() {
  std::vector<int32_t> out;
  for (int32_t l : {5, 6})
    if (nrv::fft::hardwareRunsLevel(l)) out.push_back(l);
  return out;
}

/// A level's own mid-order path and the real orders it serves.
struct MidRange {
  // Both ends are inclusive, as has() tests them.
  int32_t level, first, last;
  bool has(int32_t order) const { return order >= first && order <= last; }
};
// A level the processor lacks is left out, so loops over the result need no skip of their own.
std::vector<MidRange> midLevels() {
  const MidRange all[] = {{3, 7, 13}, {5, 8, 18}, {6, 8, 18}};
  std::vector<MidRange> out;
  for (const MidRange& r : all)
    if (nrv::fft::hardwareRunsLevel(r.level)) out.push_back(r);
  return out;
}

// Gives the forward spectrum in the packed order the entry points use. The n/2 + 1 complex bins
// take n + 2 doubles, but bins 0 and n/2 of a real signal have zero imaginary parts, so the real
// part of bin n/2 moves into slot 1. For n = 8, out[8] goes to packed[1], out[1] and out[9] are
// dropped, and packed[2] to packed[7] hold bins 1 to 3. Needs an even n.
std::vector<double> fftwPacked(const std::vector<double>& x) {
  const int n = static_cast<int>(x.size());
  std::vector<double> in(x), out(n + 2);
  // Planning with FFTW_ESTIMATE leaves the arrays alone, so the input may be filled beforehand.
  fftw_plan p = fftw_plan_dft_r2c_1d(n, in.data(), reinterpret_cast<fftw_complex*>(out.data()), FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  std::vector<double> packed(n);
  packed[0] = out[0];
  packed[1] = out[n];
  for (int i = 2; i < n; ++i) packed[i] = out[i];
  return packed;
}

// Undoes the packing of fftwPacked and runs the unscaled inverse, so a spectrum of x comes back as
// n times x.
std::vector<double> fftwInversePacked(const std::vector<double>& packed) {
  const int n = static_cast<int>(packed.size());
  // The zero fill supplies the imaginary parts of bins 0 and n/2, which the packed form does not
  // store. Working on a copy also matters because a c2r transform may overwrite its input.
  std::vector<double> in(n + 2, 0.0), out(n);
  in[0] = packed[0];
  in[n] = packed[1];
  for (int i = 2; i < n; ++i) in[i] = packed[i];
  fftw_plan p = fftw_plan_dft_c2r_1d(n, reinterpret_cast<fftw_complex*>(in.data()), out.data(), FFTW_ESTIMATE);
  fftw_execute(p);
  fftw_destroy_plan(p);
  return out;
}

/// The entry points at one forced level, reset to level 0 afterwards.
struct AtLevel {
  explicit AtLevel(int32_t l) { nrv::fft::forceCpuLevel(l); }
  // Also runs when a failed ASSERT returns early, so a forced level does not leak into the next
  // test. It does not restore an earlier forced level, so a nested scope would leave the outer one
  // at level 0.
  ~AtLevel() { nrv::fft::forceCpuLevel(0); }
};

/// A setup made through the entry points.
struct EntrySetup {
  // The setup owns this memory and record is initialised from spec, so record must not be used
  // after the setup is gone.
  std::vector<unsigned char> spec, init, work;
  FftRealSpec* record = nullptr;
  explicit EntrySetup(int32_t order, int32_t flag) {
    int32_t sb = 0, ib = 0, wb = 0;
    // EXPECT rather than ASSERT, because a fatal assertion returns a value-less statement that
    // GoogleTest does not allow in a constructor.
    EXPECT_EQ(fftRealGetSize(order, flag, 1, &sb, &ib, &wb), 0);
    spec.resize(static_cast<size_t>(sb));
    init.resize(static_cast<size_t>(ib));
    work.resize(static_cast<size_t>(wb));
    // The init buffer can have size zero, in which case null is passed for it.
    EXPECT_EQ(fftRealInit(&record, order, flag, 1, spec.data(), ib ? init.data() : nullptr), 0);
  }
};

// Stricter than comparing doubles: 0.0 and -0.0 differ, while NaNs with the same bits match. The
// size check comes first so that memcmp stays inside both vectors.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(MidOrderReal, EveryMidOrderMatchesTheOraclesBothWays) {
  for (const MidRange& r : midLevels()) {
    const int32_t level = r.level;
    AtLevel at(level);
    for (int32_t order = r.first; order <= r.last; ++order) {
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      // Flag 8 scales neither direction, which is why the round trip below yields n times x.
      EntrySetup s(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 100u + static_cast<uint32_t>(order));
      std::vector<double> X(n);
      ASSERT_EQ(fftRealForward(x.data(), X.data(), s.record, s.work.data()), 0);
      // Orders up to 10 are checked against the reference spectrum, larger ones against FFTW.
      const double error = order <= 10 ? fft_test::relativeError(X, fft_test::referenceSpectrum(x))
                                       : fft_test::relativeError(X, fftwPacked(x));
      // The limit follows the order: 1e-14 at order 10, 1.8e-14 at order 18.
      EXPECT_LT(error, 1e-15 * order);
      // The inverse gets its own random input, so an error that cancels between forward and
      // inverse can't hide. Any n doubles form a valid packed spectrum, as slots 0 and 1 are both
      // real bins.
      const std::vector<double> spectrum = fft_test::randomSignal(n, 7u + static_cast<uint32_t>(order));
      std::vector<double> y(n);
      ASSERT_EQ(fftRealInverse(spectrum.data(), y.data(), s.record, s.work.data()), 0);
      EXPECT_LT(fft_test::relativeError(y, fftwInversePacked(spectrum)), 1e-15 * order);
      // Round trip: n x.
      std::vector<double> back(n), nx(x);
      ASSERT_EQ(fftRealInverse(X.data(), back.data(), s.record, s.work.data()), 0);
      for (auto& v : nx) v *= static_cast<double>(n);
      EXPECT_LT(fft_test::relativeError(back, nx), 1e-15 * order);
    }
  }
}

TEST(MidOrderReal, InPlaceAlignmentAndWorkBuffersGiveSameBits) {
  for (const MidRange& r : midLevels()) {
    const int32_t level = r.level;
    AtLevel at(level);
    for (int32_t order : {7, 8, 11, 12, 13, 16, 17, 18}) {
      if (!r.has(order)) continue;
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 5);
      std::vector<double> ref(n), refInv(n);
      ASSERT_EQ(fftRealForward(x.data(), ref.data(), s.record, s.work.data()), 0);
      // The inverse reference is made from ref, so the inverse runs below must start from the same
      // bits.
      ASSERT_EQ(fftRealInverse(ref.data(), refInv.data(), s.record, s.work.data()), 0);
      // srcShift and dstShift count doubles, workShift counts bytes.
      struct Case { size_t srcShift, dstShift, workShift; bool ownWork; };
      // A shift of 3 doubles moves an address by 24 bytes, and a work shift of 13 makes it odd
      // unless the buffer already was. The last case passes a null work pointer, which the
      // transforms accept.
      const Case cases[] = {{1, 1, 0, false}, {0, 3, 8, false}, {2, 0, 13, false}, {0, 0, 0, true}};
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.srcShift << "/" << c.dstShift << "/" << c.workShift);
        // Eight spare doubles cover the largest shift of 3; the 64 spare work bytes likewise cover
        // 13.
        std::vector<double> sb(n + 8), db(n + 8);
        std::vector<unsigned char> wb(s.work.size() + 64);
        std::copy(x.begin(), x.end(), sb.begin() + static_cast<ptrdiff_t>(c.srcShift));
        void* work = c.ownWork ? nullptr : wb.data() + c.workShift;
        ASSERT_EQ(fftRealForward(sb.data() + c.srcShift, db.data() + c.dstShift, s.record, work), 0);
        EXPECT_TRUE(sameBits(std::vector<double>(db.begin() + static_cast<ptrdiff_t>(c.dstShift),
                                                 db.begin() + static_cast<ptrdiff_t>(c.dstShift + n)), ref));
        // An out-of-place forward must leave its source as it was.
        EXPECT_TRUE(sameBits(std::vector<double>(sb.begin() + static_cast<ptrdiff_t>(c.srcShift),
                                                 sb.begin() + static_cast<ptrdiff_t>(c.srcShift + n)), x));
        std::copy(ref.begin(), ref.end(), sb.begin() + static_cast<ptrdiff_t>(c.srcShift));
        ASSERT_EQ(fftRealInverse(sb.data() + c.srcShift, db.data() + c.dstShift, s.record, work), 0);
        EXPECT_TRUE(sameBits(std::vector<double>(db.begin() + static_cast<ptrdiff_t>(c.dstShift),
                                                 db.begin() + static_cast<ptrdiff_t>(c.dstShift + n)), refInv));
      }
      std::vector<double> inPlace(x);
      ASSERT_EQ(fftRealForward(inPlace.data(), inPlace.data(), s.record, nullptr), 0);
      EXPECT_TRUE(sameBits(inPlace, ref));
      // inPlace holds the bits of ref by now, so the result is comparable with refInv.
      ASSERT_EQ(fftRealInverse(inPlace.data(), inPlace.data(), s.record, nullptr), 0);
      EXPECT_TRUE(sameBits(inPlace, refInv));
    }
  }
}

// In place the forward of levels 5 and 6 recombines from the work area's
// split groups; to a distinct 32-aligned buffer it runs in that buffer. Both
// routes give the same bits with every scaling flag.
TEST(MidOrderReal, ScaledForwardGivesSameBitsInPlaceAndToAlignedBuffer) {
  for (int32_t level : avxLevels()) {
    AtLevel at(level);
    for (int32_t order : {8, 11, 16, 17})
      for (int32_t flag : {8, 1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << "level " << level << " order " << order << " flag " << flag);
        const size_t n = size_t{1} << order;
        EntrySetup s(order, flag);
        const std::vector<double> x = fft_test::randomSignal(n, 40u + static_cast<uint32_t>(flag));
        // Four spare doubles are enough: reaching a 32-byte boundary from an 8-aligned address
        // takes at most 24 bytes.
        std::vector<double> storage(n + 4), inPlace(x);
        double* aligned = fft_test::alignUp(storage.data(), 32);
        ASSERT_EQ(fftRealForward(x.data(), aligned, s.record, s.work.data()), 0);
        ASSERT_EQ(fftRealForward(inPlace.data(), inPlace.data(), s.record, s.work.data()), 0);
        EXPECT_TRUE(sameBits(inPlace, std::vector<double>(aligned, aligned + n)));
      }
  }
}

// Level 3's mid orders up to 11 run the scalar engine of level 0 on records
// of the same tables: the same bits both ways, whatever registers hold them.
TEST(MidOrderReal, LevelsZeroAndThreeGiveTheSameBitsAtOrdersSevenToEleven) {
  if (!nrv::fft::hardwareRunsLevel(3)) GTEST_SKIP() << "level 3 needs SSSE3 and MOVBE";
  for (int32_t order = 7; order <= 11; ++order)
    for (int32_t flag : {8, 1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      const size_t n = size_t{1} << order;
      const std::vector<double> x = fft_test::randomSignal(n, 60u + static_cast<uint32_t>(order));
      std::vector<double> forward[2], inverse[2];
      for (int i = 0; i < 2; ++i) {
        // Scoped to one pass, so each setup is built and used at its own level, first 0 and then
        // 3.
        AtLevel at(i == 0 ? 0 : 3);
        EntrySetup s(order, flag);
        forward[i].resize(n);
        // The inverse runs in place on x itself rather than on the forward result, so the two
        // comparisons stay independent.
        inverse[i] = x;
        ASSERT_EQ(fftRealForward(x.data(), forward[i].data(), s.record, s.work.data()), 0);
        ASSERT_EQ(fftRealInverse(inverse[i].data(), inverse[i].data(), s.record, s.work.data()), 0);
      }
      EXPECT_TRUE(sameBits(forward[0], forward[1]));
      EXPECT_TRUE(sameBits(inverse[0], inverse[1]));
    }
}

TEST(MidOrderReal, WorkAreaUntouchedForDistinctAlignedDestination) {
  for (const MidRange& r : midLevels()) {
    const int32_t level = r.level;
    AtLevel at(level);
    for (int32_t order : {7, 8, 12, 13, 15, 18}) {
      if (!r.has(order)) continue;
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      // A known pattern makes a write to the work area visible in the comparison with the snapshot
      // taken next.
      std::fill(s.work.begin(), s.work.end(), 0xA5);
      const std::vector<unsigned char> before(s.work);
      const std::vector<double> x = fft_test::randomSignal(n, 9);
      std::vector<double> y(n);  // the allocator aligns to 16 at least; make it 32
      std::vector<double> storage(n + 4);
      // The destination has to be 32-aligned and distinct from the source; in-place runs are not
      // covered by this check.
      double* dst = fft_test::alignUp(storage.data(), 32);
      ASSERT_EQ(fftRealForward(x.data(), dst, s.record, s.work.data()), 0);
      EXPECT_EQ(s.work, before);
    }
  }
}

TEST(MidOrderReal, ExactImpulseConstantAndAlternation) {
  for (const MidRange& r : midLevels()) {
    const int32_t level = r.level;
    AtLevel at(level);
    for (int32_t order : {7, 8, 13, 17, 18}) {
      if (!r.has(order)) continue;
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const size_t n = size_t{1} << order;
      EntrySetup s(order, 8);
      std::vector<double> v(n, 0.0);
      v[0] = 1.0;
      ASSERT_EQ(fftRealForward(v.data(), v.data(), s.record, s.work.data()), 0);
      // An impulse has every bin equal to 1 + 0i. Packed, slots 0 and 1 are real bins and hold 1;
      // after them even slots are real parts and odd slots imaginary parts. For n = 8 that reads 1
      // 1 1 0 1 0 1 0, and no tolerance is allowed.
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(v[i], (i < 2 || i % 2 == 0) ? 1.0 : 0.0) << i;
      // X0 = 1 alone gives n ones back; X(n/2) = 1 alone the alternation.
      std::vector<double> dc(n, 0.0), nyq(n, 0.0), y(n);
      dc[0] = 1.0;
      // Slot 1 is the real bin n/2, whose inverse is +1 at even and -1 at odd positions.
      nyq[1] = 1.0;
      ASSERT_EQ(fftRealInverse(dc.data(), y.data(), s.record, s.work.data()), 0);
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(y[i], 1.0) << i;
      ASSERT_EQ(fftRealInverse(nyq.data(), y.data(), s.record, s.work.data()), 0);
      for (size_t i = 0; i < n; ++i) ASSERT_EQ(y[i], i % 2 ? -1.0 : 1.0) << i;
    }
  }
}

TEST(MidOrderReal, ScalingFlags) {
  // fwd and inv tell which direction multiplies its result by the factor of the record.
  struct Case { int32_t flag; bool fwd, inv; };
  const Case cases[] = {{1, true, false}, {2, false, true}, {4, true, true}};
  for (const MidRange& r : midLevels()) {
    const int32_t level = r.level;
    AtLevel at(level);
    for (int32_t order : {7, 9, 12, 13, 14, 18}) {
      if (!r.has(order)) continue;
      const size_t n = size_t{1} << order;
      // The unscaled flag 8 result is the baseline that each scaled forward is compared with.
      EntrySetup plain(order, 8);
      const std::vector<double> x = fft_test::randomSignal(n, 21);
      std::vector<double> ref(n);
      fftRealForward(x.data(), ref.data(), plain.record, nullptr);
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << level << " order " << order << " flag " << c.flag);
        EntrySetup s(order, c.flag);
        const double f = s.record->factor;
        // At order 12, n is 4096, so flags 1 and 2 store 1/4096 and flag 4 stores 1/64.
        EXPECT_EQ(f, c.flag == 4 ? 1.0 / std::sqrt(static_cast<double>(n)) : 1.0 / static_cast<double>(n));
        std::vector<double> y(n), z(n), expect(ref), expectBack(x);
        for (auto& v : expect) v *= c.fwd ? f : 1.0;
        // The unscaled round trip gives n times x, and each scaled direction adds one factor. At
        // order 12, flag 4 gives 4096 * 1/64 * 1/64 = 1 and flags 1 and 2 give 4096 * 1/4096 = 1,
        // so x comes back in all three cases.
        for (auto& v : expectBack) v *= static_cast<double>(n) * (c.fwd ? f : 1.0) * (c.inv ? f : 1.0);
        ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, nullptr), 0);
        EXPECT_LT(fft_test::relativeError(y, expect), 1e-15 * order);
        ASSERT_EQ(fftRealInverse(y.data(), z.data(), s.record, nullptr), 0);
        EXPECT_LT(fft_test::relativeError(z, expectBack), 1e-15 * order);
      }
    }
  }
}

TEST(MidOrderReal, ScaleInPlaceCases) {
  for (int32_t level : avxLevels()) {
    SCOPED_TRACE(level);
    const auto scale = levelApi(level).scaleDoubles;
    const double nan = std::nan("7");
    // There are 21 values. The largest offset 3 plus the largest count 17 ends at 20, so at least
    // one value after the range is left to reveal an overrun.
    std::vector<double> data = {1.5, -0.0, nan, 3.0, 1e300, -2.0, 5.0, 7.0, 9.0, 11.0, 13.0, 0.25, 8.0, 6.0, 4.0,
                                2.0, 1.0, 3.0, -9.0, 0.5, 12.0};
    std::vector<double> keep(data);
    // Factor 1 must leave the bits alone, including the sign of -0.0 and the payload of the NaN.
    EXPECT_EQ(scale(1.0, data.data() + 1, 17), 0);
    EXPECT_TRUE(sameBits(data, keep));
    EXPECT_EQ(scale(2.0, data.data() + 1, 0), kFftBadLength);
    EXPECT_EQ(scale(2.0, data.data(), -3), kFftBadLength);
    EXPECT_TRUE(sameBits(data, keep));
    EXPECT_EQ(scale(2.0, nullptr, 4), kFftNullPointer);
    // Every alignment and length gives the element-wise product.
    for (size_t off = 0; off < 4; ++off)
      for (int32_t count : {1, 3, 4, 15, 16, 17}) {
        std::vector<double> v(keep);
        ASSERT_EQ(scale(-0.75, v.data() + off, count), 0);
        for (size_t i = 0; i < v.size(); ++i) {
          const double expect = (i >= off && i < off + static_cast<size_t>(count)) ? keep[i] * -0.75 : keep[i];
          // Comparing bytes makes the sign of zero count: -0.0 * -0.75 has to be +0.0. NaNs need
          // only both be NaN, since their bits may differ.
          ASSERT_TRUE(std::memcmp(&v[i], &expect, 8) == 0 || (std::isnan(v[i]) && std::isnan(expect))) << i;
        }
      }
    std::vector<double> v(keep);
    // Multiplying would keep the NaN and turn -2.0 into -0.0, so a zero factor has to store +0.0
    // throughout.
    EXPECT_EQ(scale(0.0, v.data(), static_cast<int32_t>(v.size())), 0);
    for (double d : v) {
      EXPECT_EQ(d, 0.0);
      EXPECT_FALSE(std::signbit(d));
    }
  }
}

TEST(MidOrderReal, EntryPointsServeEveryOrderAtTheLevel) {
  for (const MidRange& r : midLevels()) {
    const int32_t level = r.level;
    AtLevel at(level);
    for (int32_t order : {0, 5, 7, 8, 12, 13, 18, 19, 22, 27, 28}) {
      // Level 3's large orders are still served from below.
      if (level == 3 && order > r.last) continue;
      SCOPED_TRACE(testing::Message() << "level " << level << " order " << order);
      const nrv::fft::LevelApi& api = levelApi(level);
      // Both sets start at -1, so an output that neither call writes still compares equal.
      int32_t s1 = -1, i1 = -1, w1 = -1, s2 = -1, i2 = -1, w2 = -1;
      // The two statuses are compared with each other, not with 0, so an order that both calls
      // refuse in the same way also agrees.
      EXPECT_EQ(fftRealGetSize(order, 8, 1, &s1, &i1, &w1), api.realGetSize(order, 8, 1, &s2, &i2, &w2));
      EXPECT_EQ(std::vector<int32_t>({s1, i1, w1}), std::vector<int32_t>({s2, i2, w2}));
    }
  }
}

TEST(MidOrderReal, LargerOrdersRoundTripThroughTheEntries) {
  // The first order of the large-order driver, through the entries.
  for (int32_t level : avxLevels()) {
    AtLevel at(level);
    const int32_t order = 19;
    SCOPED_TRACE(level);
    const size_t n = size_t{1} << order;
    // Flag 2 leaves the forward unscaled, so it compares directly with FFTW, and scales the
    // inverse by 1/n, so the round trip gives x itself.
    EntrySetup s(order, 2);
    const std::vector<double> x = fft_test::randomSignal(n, 4);
    std::vector<double> y(n);
    ASSERT_EQ(fftRealForward(x.data(), y.data(), s.record, s.work.data()), 0);
    EXPECT_LT(fft_test::relativeError(y, fftwPacked(x)), 1e-13);
    ASSERT_EQ(fftRealInverse(y.data(), y.data(), s.record, s.work.data()), 0);
    EXPECT_LT(fft_test::relativeError(y, x), 1e-13);
  }
}

TEST(MidOrderReal, LevelsFiveAndSixAgreeToRounding) {
  if (avxLevels().size() < 2) GTEST_SKIP() << "level 6 needs AVX2 and FMA";
  for (int32_t order : {5, 7, 8, 12, 16, 17, 18}) {
    SCOPED_TRACE(order);
    const size_t n = size_t{1} << order;
    // Each level gets a setup from its own table; the records are not exchanged between levels. No
    // level is forced, as the calls go straight to the tables.
    fft_test::Setup s5 = fft_test::makeSetup(levelApi(5), order, 8), s6 = fft_test::makeSetup(levelApi(6), order, 8);
    const std::vector<double> x = fft_test::randomSignal(n, 12);
    std::vector<double> y5(n), y6(n), z5(n), z6(n);
    levelApi(5).realForward(x.data(), y5.data(), s5.record, nullptr);
    levelApi(6).realForward(x.data(), y6.data(), s6.record, nullptr);
    // Only closeness is asked for here, not equal bits, since the two levels may round
    // differently.
    EXPECT_LT(fft_test::relativeError(y5, y6), 1e-15 * order);
    levelApi(5).realInverse(x.data(), z5.data(), s5.record, nullptr);
    levelApi(6).realInverse(x.data(), z6.data(), s6.record, nullptr);
    EXPECT_LT(fft_test::relativeError(z5, z6), 1e-15 * order);
  }
}

TEST(MidOrderReal, LevelThreeServesItsScalarMidOrdersItself) {
  const nrv::fft::LevelApi& api = levelApi(3);
  ASSERT_NE(api.realMidForward, nullptr);
  ASSERT_NE(api.realMidInverse, nullptr);
  EXPECT_EQ(api.realMidFirstOrder, 7);
  EXPECT_EQ(api.realMidLastOrder, 13);
  // The level's own entries refuse the orders outside their range.
  for (int32_t order : {6, 14}) {
    SCOPED_TRACE(order);
    // Level 0 makes the record, and its status is checked, so the refusals below come from the
    // order being outside 7 to 13 and not from a failed setup.
    fft_test::Setup s = fft_test::makeSetup(levelApi(0), order, 8);
    ASSERT_EQ(s.status, 0);
    std::vector<double> x(size_t{1} << order, 1.0), y(x.size());
    EXPECT_EQ(api.realMidForward(x.data(), y.data(), s.record, nullptr), kFftBadSpec);
    EXPECT_EQ(api.realMidInverse(x.data(), y.data(), s.record, nullptr), kFftBadSpec);
  }
  // Forced to level 3, the entries run these very functions.
  {
    // The inner block ends the forced level before the argument checks that follow it.
    AtLevel at(3);
    for (int32_t order : {7, 12, 13}) {
      SCOPED_TRACE(order);
      const size_t n = size_t{1} << order;
      // Flag 4 scales both directions, so the comparison covers the scaling step as well as the
      // transform.
      EntrySetup e(order, 4);
      const std::vector<double> x = fft_test::randomSignal(n, 31);
      std::vector<double> viaEntry(n), direct(n), backEntry(n), backDirect(n);
      ASSERT_EQ(fftRealForward(x.data(), viaEntry.data(), e.record, nullptr), 0);
      ASSERT_EQ(api.realMidForward(x.data(), direct.data(), e.record, nullptr), 0);
      EXPECT_TRUE(sameBits(viaEntry, direct));
      // x serves as a packed spectrum here, so the inverse check does not depend on the forward
      // result.
      ASSERT_EQ(fftRealInverse(x.data(), backEntry.data(), e.record, nullptr), 0);
      ASSERT_EQ(api.realMidInverse(x.data(), backDirect.data(), e.record, nullptr), 0);
      EXPECT_TRUE(sameBits(backEntry, backDirect));
    }
  }
  // Order 10 lies inside the range, so the null pointer statuses below can't be confused with a
  // refused order.
  fft_test::Setup s = fft_test::makeSetup(api, 10, 8);
  std::vector<double> x(1024, 1.0), y(1024);
  EXPECT_EQ(api.realMidForward(nullptr, y.data(), s.record, nullptr), kFftNullPointer);
  EXPECT_EQ(api.realMidForward(x.data(), y.data(), nullptr, nullptr), kFftNullPointer);
  // With the identifier cleared the record is refused although its order is fine. This comes last
  // because it spoils the setup for further use.
  s.record->identifier = 0;
  EXPECT_EQ(api.realMidInverse(x.data(), y.data(), s.record, nullptr), kFftBadSpec);
}

}  // namespace
