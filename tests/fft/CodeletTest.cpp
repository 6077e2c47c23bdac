// Level 0's blocks of the kernel table: every codelet (real and complex,
// forward and inverse, plain and scaled, orders 0 to 5) against a long-double
// DFT, exact values, in place and alignment, the scaled forms, the entry
// points' use of the blocks, and a scaled record with factor 0.
#include <gtest/gtest.h>

#include "FftTestUtil.h"

namespace {

using nrv::fft::CodeletFn;
using nrv::fft::kKernelComplex;
using nrv::fft::kKernelOrders;
using nrv::fft::kKernelReal;
using nrv::fft::levelApi;

const long double kPi = 3.141592653589793238462643383279502884L;

enum class Kind { RealForward, RealInverse, ComplexForward, ComplexInverse };
struct Array {
  Kind kind;
  const char* name;
};
const Array kArrays[] = {{Kind::RealForward, "real forward"},
                         {Kind::RealInverse, "real inverse"},
                         {Kind::ComplexForward, "complex forward"},
                         {Kind::ComplexInverse, "complex inverse"}};

bool isInverse(Kind k) { return k == Kind::RealInverse || k == Kind::ComplexInverse; }
bool isComplex(Kind k) { return k == Kind::ComplexForward || k == Kind::ComplexInverse; }
/// Doubles a codelet of this kind and order reads and writes.
size_t doubles(Kind k, int32_t order) { return (isComplex(k) ? 2 : 1) * (size_t{1} << order); }

CodeletFn codelet(Kind k, int32_t order, bool scaled) {
  const nrv::fft::LevelApi& api = levelApi(0);
  const CodeletFn* block = isInverse(k) ? api.kernelsInverse : api.kernelsForward;
  return block[(isComplex(k) ? kKernelComplex : kKernelReal) + (scaled ? kKernelOrders : 0) + order];
}

std::vector<double> run(Kind k, int32_t order, const std::vector<double>& x, bool scaled = false,
                        double factor = 1.0) {
  std::vector<double> y(x.size(), -7.0);
  codelet(k, order, scaled)(x.data(), y.data(), factor);
  return y;
}

/// The complex DFT of interleaved values in long double, sign -1 forward.
std::vector<long double> complexDft(const std::vector<double>& x, int sign) {
  const size_t N = x.size() / 2;
  std::vector<long double> out(2 * N, 0.0L);
  for (size_t k = 0; k < N; ++k)
    for (size_t j = 0; j < N; ++j) {
      const long double a = 2 * kPi * static_cast<long double>((j * k) % N) / N;
      const long double c = cosl(a), s = sign * sinl(a);
      out[2 * k] += x[2 * j] * c - x[2 * j + 1] * s;
      out[2 * k + 1] += x[2 * j] * s + x[2 * j + 1] * c;
    }
  return out;
}

/// The unnormalised Hermitian inverse of a packed spectrum, in long double.
std::vector<long double> packedInverse(const std::vector<double>& X) {
  const size_t n = X.size();
  std::vector<long double> out(n);
  for (size_t j = 0; j < n; ++j) {
    long double v = X[0];
    if (n > 1) v += (j % 2 ? -1.0L : 1.0L) * X[1];
    for (size_t k = 1; k < n / 2; ++k) {
      const long double a = 2 * kPi * static_cast<long double>((j * k) % n) / n;
      v += 2 * (X[2 * k] * cosl(a) - X[2 * k + 1] * sinl(a));
    }
    out[j] = v;
  }
  return out;
}

std::vector<long double> reference(Kind k, const std::vector<double>& x) {
  switch (k) {
    case Kind::RealForward: return fft_test::referenceSpectrum(x);
    case Kind::RealInverse: return packedInverse(x);
    case Kind::ComplexForward: return complexDft(x, -1);
    default: return complexDft(x, +1);
  }
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}
uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  return b;
}

TEST(Level0Codelets, MatchLongDoubleDft) {
  for (const Array& a : kArrays)
    for (int32_t order = 0; order < kKernelOrders; ++order) {
      SCOPED_TRACE(testing::Message() << a.name << " order " << order);
      const size_t n = doubles(a.kind, order);
      const std::vector<double> x = fft_test::randomSignal(n, 40u + static_cast<uint32_t>(order));
      // A few units in the last place per pass (relative RMS error).
      EXPECT_LT(fft_test::relativeError(run(a.kind, order, x), reference(a.kind, x)), 2.5e-16 * (order + 1));
      const std::vector<double> scaled = run(a.kind, order, x, true, 0.37);
      std::vector<long double> expect = reference(a.kind, x);
      for (auto& v : expect) v *= 0.37L;
      EXPECT_LT(fft_test::relativeError(scaled, expect), 2.5e-16 * (order + 2));
    }
}

TEST(Level0Codelets, ExactValues) {
  // Complex impulse at 0: all ones; constant c: N c at bin 0 and zeros;
  // (-1)^j: N at bin N/2; both directions alike.
  for (Kind k : {Kind::ComplexForward, Kind::ComplexInverse})
    for (int32_t order = 0; order < kKernelOrders; ++order) {
      SCOPED_TRACE(testing::Message() << (isInverse(k) ? "inverse" : "forward") << " order " << order);
      const size_t N = size_t{1} << order;
      std::vector<double> impulse(2 * N, 0.0), constant(2 * N), alternating(2 * N, 0.0);
      impulse[0] = 1.0;
      for (size_t j = 0; j < N; ++j) {
        constant[2 * j] = 0.75;
        constant[2 * j + 1] = -0.5;
        alternating[2 * j] = j % 2 ? -1.0 : 1.0;
      }
      const std::vector<double> I = run(k, order, impulse), C = run(k, order, constant),
                                A = run(k, order, alternating);
      for (size_t b = 0; b < N; ++b) {
        ASSERT_EQ(I[2 * b], 1.0) << b;
        ASSERT_EQ(I[2 * b + 1], 0.0) << b;
        ASSERT_EQ(C[2 * b], b == 0 ? 0.75 * N : 0.0) << b;
        ASSERT_EQ(C[2 * b + 1], b == 0 ? -0.5 * N : 0.0) << b;
        ASSERT_EQ(A[2 * b], (N == 1 || b == N / 2) ? static_cast<double>(N) : 0.0) << b;
        ASSERT_EQ(A[2 * b + 1], 0.0) << b;
      }
    }
  // Impulse at 1: bin 1 is the kernel's constant, bit for bit; the inverse
  // gives its conjugate.
  struct Case {
    int32_t order;
    uint64_t re, im;
  };
  const Case cases[] = {
      {1, 0xBFF0000000000000, 0x0000000000000000},  // -1
      {2, 0x0000000000000000, 0xBFF0000000000000},  // -i
      {3, 0x3FE6A09E667F3BCD, 0xBFE6A09E667F3BCD},  // (sqrt 1/2, -sqrt 1/2)
      {4, 0x3FED906BCF328D46, 0xBFD87DE2A6AEA963},  // (cos pi/8, -sin pi/8)
      {5, 0x3FEF6297CFF75CB0, 0xBFC8F8B83C69A60A},  // (cos pi/16, -sin pi/16), the latter one ulp low
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    std::vector<double> x(size_t{2} << c.order, 0.0);
    x[2] = 1.0;
    const std::vector<double> F = run(Kind::ComplexForward, c.order, x), B = run(Kind::ComplexInverse, c.order, x);
    EXPECT_EQ(bits(F[2]), c.re);
    EXPECT_EQ(bits(F[3]), c.im);
    EXPECT_EQ(bits(B[2]), c.re);
    EXPECT_EQ(B[3], -F[3]);
  }
  // The real eight-point forward of an impulse and of eight ones; the
  // four-point complex forward of one cycle.
  EXPECT_EQ(run(Kind::RealForward, 3, {1, 0, 0, 0, 0, 0, 0, 0}), (std::vector<double>{1, 1, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(run(Kind::RealForward, 3, std::vector<double>(8, 1.0)), (std::vector<double>{8, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(run(Kind::ComplexForward, 2, {1, 0, 0, 1, -1, 0, 0, -1}), (std::vector<double>{0, 0, 4, 0, 0, 0, 0, 0}));
  // The four-point real inverse of [a, b, c, d].
  EXPECT_EQ(run(Kind::RealInverse, 2, {1, 2, 3, 4}), (std::vector<double>{1 + 2 + 6, 1 - 2 - 8, 1 + 2 - 6, 1 - 2 + 8}));
}

TEST(Level0Codelets, InPlaceAlignmentAndScaledForms) {
  for (const Array& a : kArrays)
    for (int32_t order = 0; order < kKernelOrders; ++order)
      for (bool scaled : {false, true}) {
        SCOPED_TRACE(testing::Message() << a.name << " order " << order << (scaled ? " scaled" : ""));
        const size_t n = doubles(a.kind, order);
        const std::vector<double> x = fft_test::randomSignal(n, 9u + static_cast<uint32_t>(order));
        const double factor = scaled ? 0.3 : 1.0;
        const std::vector<double> y = run(a.kind, order, x, scaled, factor);
        // In place, and both arrays at every 8-byte offset within 32 bytes.
        for (size_t shift : {0, 1, 2, 3}) {
          std::vector<double> buf(n + 4), out(n + 4);
          std::copy(x.begin(), x.end(), buf.begin() + static_cast<ptrdiff_t>(shift));
          double* p = buf.data() + shift;
          double* q = out.data() + (3 - shift);
          codelet(a.kind, order, scaled)(p, q, factor);
          EXPECT_TRUE(sameBits(std::vector<double>(q, q + n), y)) << shift;
          EXPECT_TRUE(sameBits(std::vector<double>(p, p + n), x)) << "source changed at " << shift;
          codelet(a.kind, order, scaled)(p, p, factor);
          EXPECT_TRUE(sameBits(std::vector<double>(p, p + n), y)) << shift;
        }
      }
  // Scaled forms: factor 1 gives the plain bits, factor 0 zeros, and a power
  // of two the plain bits times it.
  for (const Array& a : kArrays)
    for (int32_t order = 0; order < kKernelOrders; ++order) {
      SCOPED_TRACE(testing::Message() << a.name << " order " << order);
      const std::vector<double> x = fft_test::randomSignal(doubles(a.kind, order), 21);
      const std::vector<double> plain = run(a.kind, order, x);
      EXPECT_TRUE(sameBits(run(a.kind, order, x, true, 1.0), plain));
      for (double v : run(a.kind, order, x, true, 0.0)) ASSERT_EQ(v, 0.0);
      std::vector<double> eighth(plain);
      for (auto& v : eighth) v *= 0.125;
      EXPECT_TRUE(sameBits(run(a.kind, order, x, true, 0.125), eighth));
    }
}

TEST(Level0Codelets, TableLayout) {
  const nrv::fft::LevelApi& api = levelApi(0);
  ASSERT_NE(api.kernelsForward, nullptr);
  ASSERT_NE(api.kernelsInverse, nullptr);
  // A transform of one or two points is its own inverse: one codelet serves
  // both blocks; from four points on the directions differ.
  for (int32_t base : {kKernelReal, kKernelReal + kKernelOrders, kKernelComplex, kKernelComplex + kKernelOrders})
    for (int32_t order = 0; order < kKernelOrders; ++order) {
      const bool shared = api.kernelsForward[base + order] == api.kernelsInverse[base + order];
      EXPECT_EQ(shared, order <= 1) << base << " " << order;
    }
  for (int32_t i = 0; i < nrv::fft::kKernelBlockSize; ++i) {
    EXPECT_NE(api.kernelsForward[i], nullptr) << i;
    EXPECT_NE(api.kernelsInverse[i], nullptr) << i;
  }
}

TEST(Level0Codelets, EntryPointsRunTheBlocks) {
  // Orders 0 to 5 are the real codelets, order 6 the 32-point complex ones
  // with the recombination around them: the complex forward codelet of the
  // input read as 32 complex values gives the half-length spectrum whose
  // recombination is the packed result, so the inverse entry of the forward
  // result is 64 x (to rounding) and the codelet's own round trip is 32 z.
  const nrv::fft::LevelApi& api = levelApi(0);
  for (int32_t order = 0; order <= 5; ++order)
    for (int32_t flag : {8, 4}) {
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      fft_test::Setup s = fft_test::makeSetup(api, order, flag);
      ASSERT_EQ(s.status, 0);
      const std::vector<double> x = fft_test::randomSignal(size_t{1} << order, 5);
      std::vector<double> F(x.size()), B(x.size());
      ASSERT_EQ(api.realForward(x.data(), F.data(), s.record, nullptr), 0);
      ASSERT_EQ(api.realInverse(x.data(), B.data(), s.record, nullptr), 0);
      EXPECT_TRUE(sameBits(F, run(Kind::RealForward, order, x, flag == 4, s.record->factor)));
      EXPECT_TRUE(sameBits(B, run(Kind::RealInverse, order, x, flag == 4, s.record->factor)));
    }
  const std::vector<double> z = fft_test::randomSignal(64, 6);
  std::vector<double> back = run(Kind::ComplexInverse, 5, run(Kind::ComplexForward, 5, z)), expect(z);
  for (auto& v : expect) v *= 32.0;
  EXPECT_LT(fft_test::relativeError(back, expect), 1e-15);
}

TEST(Level0Codelets, ScaledRecordWithFactorZeroGivesZerosAtEveryOrder) {
  // A record asking for scaling with a factor of 0 scales every value by 0,
  // on the codelet paths and on the engine's orders alike.
  const nrv::fft::LevelApi& api = levelApi(0);
  for (int32_t order : {3, 6, 7, 9, 12})
    for (int32_t flag : {1, 2, 4}) {
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      fft_test::Setup s = fft_test::makeSetup(api, order, flag);
      ASSERT_EQ(s.status, 0);
      s.record->factor = 0.0;
      void* work = s.work.empty() ? nullptr : s.work.data();
      const std::vector<double> x = fft_test::randomSignal(size_t{1} << order, 12);
      std::vector<double> y(x.size(), 5.0), keep(x);
      ASSERT_EQ(api.realForward(x.data(), y.data(), s.record, work), 0);
      if (flag == 2) {
        EXPECT_LT(fft_test::relativeError(y, fft_test::referenceSpectrum(x)), 1e-14);
      } else {
        for (double v : y) ASSERT_EQ(v, 0.0);
      }
      ASSERT_EQ(api.realInverse(x.data(), y.data(), s.record, work), 0);
      if (flag != 1) {
        for (double v : y) ASSERT_EQ(v, 0.0);
      }
      EXPECT_TRUE(sameBits(x, keep));
    }
}

}  // namespace
