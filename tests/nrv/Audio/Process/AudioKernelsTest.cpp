/*
 * Holds the audio block kernels to exact results: the generic form against plain reference loops,
 * and the AVX2 form against the generic one. Sums, maxima, scales, copies, fills and edge
 * conversions must agree bit for bit, while the fade and feedback kernels only have to agree
 * within a tolerance. Inputs come from seeded generators, so a failure repeats, and they are
 * salted with signed zeros, NaNs and other edge values. Where the processor has no AVX2 form, the
 * tests that need it skip, and the edge conversion test covers the generic form alone.
 */
#include "Audio/Process/AudioKernels.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using nrv::CAudioKernels;

namespace {

std::vector<double> values(std::mt19937_64& rng, int n)
{
    std::uniform_real_distribution<double> d(-4.0, 4.0);
    // The eight spare elements hold random values as well, so a read slightly past n stays inside
    // the allocation.
    std::vector<double> v(std::size_t(n) + 8);
    for (double& x : v)
        x = d(rng);
    // Signed zeros, equal values and NaNs decide the maximum's choice.
    if (n > 3) {
        // The special values land on the same indexes in each array made here, so at those places
        // the kernels see equal operands. Arrays of three or fewer stay purely random.
        v[0] = 0.0;
        v[1] = -0.0;
        v[2] = std::numeric_limits<double>::quiet_NaN();
        v[3] = 1.5;
    }
    return v;
}

// Compares by bytes because == would accept +0 for -0 and reject a NaN that matches itself. The
// index in first is written only on a mismatch.
bool sameBits(const double* a, const double* b, int n, int* first)
{
    for (int i = 0; i < n; ++i)
        if (std::memcmp(a + i, b + i, sizeof(double)) != 0) {
            *first = i;
            return false;
        }
    return true;
}

// Returns null where the AVX2 form is unavailable. The callers do the skipping themselves, since
// GTEST_SKIP returns from the function it stands in and has to end the test body.
const CAudioKernels* avx2OrSkip()
{
    return nrv::avx2AudioKernels();
}

} // namespace

TEST(AudioKernels, ForcingTheGenericFormIsHonoured)
{
    lmx::test::forceGenericSimd(true);
    EXPECT_FALSE(nrv::audioKernelsUseAvx2());
    EXPECT_EQ(&nrv::audioKernels(), &nrv::genericAudioKernels());
    // The forced choice outlives the test unless it is undone, and later users of audioKernels()
    // would then get the generic form. The checks above are non-fatal, so this line is reached
    // even when they fail.
    lmx::test::forceGenericSimd(false);
    EXPECT_EQ(nrv::audioKernelsUseAvx2(), nrv::avx2AudioKernels() != nullptr);
    EXPECT_NE(nrv::processorFeatureWord() & nrv::kFeatureWordFilled, 0u);
}

TEST(AudioKernels, GenericFormsEqualReferenceLoops)
{
    const CAudioKernels& k = nrv::genericAudioKernels();
    std::mt19937_64 rng(7);
    // 37 is not a multiple of 2, 4 or 8, so a loop that works in such groups also has to handle a
    // remainder.
    const int n = 37;
    auto a = values(rng, n), b = values(rng, n), c = values(rng, n), d = values(rng, n);
    std::vector<double> out(n), ref(n);
    // The comparison is false for equal values and for NaN, so the second operand wins in both
    // cases: larger(NaN, 1.5) is 1.5, but larger(1.5, NaN) is NaN. The order of operands is
    // therefore part of the kernel's contract.
    auto larger = [](double x, double y) { return x > y ? x : y; };
    int at = -1;
    k.reduceSum4(out.data(), a.data(), b.data(), c.data(), d.data(), n);
    // Floating-point addition is not associative, so the brackets fix the order the kernel must
    // follow; pairing a+b with c+d could change the last bit.
    for (int i = 0; i < n; ++i)
        ref[i] = ((a[i] + b[i]) + c[i]) + d[i];
    EXPECT_TRUE(sameBits(out.data(), ref.data(), n, &at)) << at;
    k.reduceMax4(out.data(), a.data(), b.data(), c.data(), d.data(), n);
    for (int i = 0; i < n; ++i)
        ref[i] = larger(larger(larger(a[i], b[i]), c[i]), d[i]);
    EXPECT_TRUE(sameBits(out.data(), ref.data(), n, &at)) << at;
    k.scale3(out.data(), 1.0 / 3.0, a.data(), b.data(), c.data(), n);
    // The sum is formed first and scaled once. Scaling each input separately would round three
    // times and miss the exact comparison.
    for (int i = 0; i < n; ++i)
        ref[i] = (1.0 / 3.0) * ((a[i] + b[i]) + c[i]);
    EXPECT_TRUE(sameBits(out.data(), ref.data(), n, &at)) << at;
    // Equality keeps the second value: max(+0, -0) is -0.
    double z[1];
    const double pz = 0.0, nz = -0.0;
    k.max2(z, &pz, &nz, 1);
    // Checked by sign bit because -0.0 == 0.0 holds and an equality test would pass for either
    // zero.
    EXPECT_TRUE(std::signbit(z[0]));
}

TEST(AudioKernels, Avx2FormGivesTheSameBitsForSumsMaximaAndScales)
{
    const CAudioKernels* v = avx2OrSkip();
    if (!v)
        GTEST_SKIP() << "no AVX2/FMA";
    const CAudioKernels& g = nrv::genericAudioKernels();
    std::mt19937_64 rng(11);
    // The lengths cover an empty block, blocks shorter than one vector of four doubles, exact
    // multiples of four, and ones that leave a tail, such as 5, 31 and 257.
    for (int n : {0, 1, 3, 4, 5, 8, 31, 64, 257, 512}) {
        // Offsets 1 and 3 start the inputs 8 and 24 bytes into their arrays, so a kernel that
        // assumes vector-aligned input is caught.
        for (int offset : {0, 1, 3}) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " offset=" << offset);
            auto a = values(rng, n + offset), b = values(rng, n + offset), c = values(rng, n + offset),
                 d = values(rng, n + offset);
            const double *pa = a.data() + offset, *pb = b.data() + offset, *pc = c.data() + offset,
                         *pd = d.data() + offset;
            // Both outputs begin as 7.0 with eight elements beyond n, and the check compares those
            // too. An AVX2 store that runs past the end shows up as a difference at index n or
            // later.
            std::vector<double> x(std::size_t(n) + 8, 7.0), y(std::size_t(n) + 8, 7.0);
            int at = -1;
            auto check = [&](const char* what) {
                EXPECT_TRUE(sameBits(x.data(), y.data(), n + 8, &at)) << what << " first difference at " << at;
            };
            g.reduceSum4(x.data(), pa, pb, pc, pd, n);
            v->reduceSum4(y.data(), pa, pb, pc, pd, n);
            check("reduceSum4");
            g.reduceMax4(x.data(), pa, pb, pc, pd, n);
            v->reduceMax4(y.data(), pa, pb, pc, pd, n);
            check("reduceMax4");
            g.sum2(x.data(), pa, pb, n);
            v->sum2(y.data(), pa, pb, n);
            check("sum2");
            g.sum3(x.data(), pa, pb, pc, n);
            v->sum3(y.data(), pa, pb, pc, n);
            check("sum3");
            g.max2(x.data(), pa, pb, n);
            v->max2(y.data(), pa, pb, n);
            check("max2");
            g.max3(x.data(), pa, pb, pc, n);
            v->max3(y.data(), pa, pb, pc, n);
            check("max3");
            g.scale1(x.data(), 0.2, pa, n);
            v->scale1(y.data(), 0.2, pa, n);
            check("scale1");
            g.scale2(x.data(), 0.5, pa, pb, n);
            v->scale2(y.data(), 0.5, pa, pb, n);
            check("scale2");
            g.scale3(x.data(), 1.0 / 3.0, pa, pb, pc, n);
            v->scale3(y.data(), 1.0 / 3.0, pa, pb, pc, n);
            check("scale3");
            g.copy(x.data(), pa, n);
            v->copy(y.data(), pa, n);
            check("copy");
            g.fill(x.data(), -2.5, n);
            v->fill(y.data(), -2.5, n);
            check("fill");
        }
    }
}

TEST(AudioKernels, Avx2FadeAndFeedbackAgreeWithinRounding)
{
    const CAudioKernels* v = avx2OrSkip();
    if (!v)
        GTEST_SKIP() << "no AVX2/FMA";
    const CAudioKernels& g = nrv::genericAudioKernels();
    std::mt19937_64 rng(3);
    const int n = 300;
    auto a = values(rng, n), b = values(rng, n);
    for (int i = 0; i < 4; ++i)
        a[i] = b[i] = 0.25 * (i + 1); // no NaN here: the blend mixes both reads
    // The oscillator's rounding grows along the fade (about n * eps / sin(pi / L)),
    // so the fused form drifts from the generic one by more than one ulp.
    std::vector<double> x(n), y(n);
    // The start values suit the cosine recurrence next = 2cos(t) * p - q with t = pi / 662: the
    // first step gives cos(t) - 0.5cos(t) = 0.5cos(t). Each form gets its own pair, because the
    // kernel advances the state and the second call must not start where the first one ended.
    double p1 = 0.5, q1 = 0.5 * std::cos(M_PI / 662), p2 = p1, q2 = q1;
    g.fadeBlend(x.data(), a.data(), b.data(), n, p1, q1, 2 * std::cos(M_PI / 662));
    v->fadeBlend(y.data(), a.data(), b.data(), n, p2, q2, 2 * std::cos(M_PI / 662));
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-10) << i;
    EXPECT_NEAR(p1, p2, 1e-10);
    // x and y still hold the two fade results here, so they may already differ slightly before
    // this call.
    g.mixFeedback(0.3, a.data(), b.data(), x.data(), n);
    v->mixFeedback(0.3, a.data(), b.data(), y.data(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(x[i], y[i], 1e-10) << i;
}

namespace {
/// Edge samples: ordinary values among every case the cleaning decides
/// (not finite, tiny, denormal, signed zero, beyond the float range).
std::vector<double> edgeValues(std::mt19937_64& rng, int n)
{
    std::uniform_real_distribution<double> d(-2.0, 2.0);
    const double special[] = {std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::infinity(),
                              1e-31,
                              -1e-30,
                              4.9e-324,
                              -0.0,
                              1e39,
                              -1e300,
                              double(std::numeric_limits<float>::max()),
                              std::numeric_limits<double>::max()};
    std::vector<double> v(static_cast<std::size_t>(n));
    // Indexes 1, 4, 7 and so on take the special values in turn. The step of three moves them
    // through the four lanes of a vector, and the eleven values first all appear at length 33,
    // where index 31 takes the last.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = i % 3 == 1 ? special[(i / 3) % (sizeof special / sizeof special[0])] : d(rng);
    return v;
}

bool sameFloatBits(const float* a, const float* b, int n, int* first)
{
    for (int i = 0; i < n; ++i)
        if (std::memcmp(a + i, b + i, sizeof(float)) != 0) {
            *first = i;
            return false;
        }
    return true;
}
} // namespace

TEST(AudioKernels, EdgeConversionsCleanAsTheOneSampleFormsInBothForms)
{
    // The generic form comes first and is always present, so the test still runs without AVX2; the
    // trace below relies on that order to name the form.
    std::vector<const CAudioKernels*> forms{&nrv::genericAudioKernels()};
    if (const CAudioKernels* v = avx2OrSkip())
        forms.push_back(v);
    std::mt19937_64 rng(13);
    for (int n : {0, 1, 3, 4, 7, 8, 9, 33, 64, 257}) {
        SCOPED_TRACE(n);
        const auto in = edgeValues(rng, n);
        std::vector<float> inFloats(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            inFloats[std::size_t(i)] = float(in[std::size_t(i)]);
        std::vector<double> fromF(static_cast<std::size_t>(n)), fromD(static_cast<std::size_t>(n)),
            toD(static_cast<std::size_t>(n));
        std::vector<float> toF(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The one-sample functions supply the expected values, so the block kernels must clean
            // a sample exactly as they do, whether it falls in a vector or in the tail.
            fromF[std::size_t(i)] = nrv::cleanEdgeInput(double(inFloats[std::size_t(i)]));
            fromD[std::size_t(i)] = nrv::cleanEdgeInput(in[std::size_t(i)]);
            toD[std::size_t(i)] = nrv::cleanEdgeOutput(in[std::size_t(i)]);
            toF[std::size_t(i)] = nrv::edgeFloat(in[std::size_t(i)]);
            // What the cleaning means, not only that the forms agree.
            EXPECT_TRUE(std::isfinite(toD[std::size_t(i)]) && std::isfinite(toF[std::size_t(i)])) << i;
            // A NaN fails both halves of this condition, so it demands that NaNs are removed as
            // well as nonzero values below 1e-30.
            EXPECT_TRUE(fromD[std::size_t(i)] == 0.0 || std::fabs(fromD[std::size_t(i)]) >= 1e-30) << i;
        }
        for (const CAudioKernels* k : forms) {
            SCOPED_TRACE(k == forms.front() ? "generic" : "avx2");
            // One element beyond n keeps its 7.0 as a guard, checked after the kernels have run.
            // At n = 0 it is the only element, so it shows that an empty block writes nothing.
            std::vector<double> x(std::size_t(n) + 1, 7.0);
            std::vector<float> f(std::size_t(n) + 1, 7.0f);
            int at = -1;
            k->fromFloats(x.data(), inFloats.data(), n);
            EXPECT_TRUE(sameBits(x.data(), fromF.data(), n, &at)) << "fromFloats at " << at;
            k->fromDoubles(x.data(), in.data(), n);
            EXPECT_TRUE(sameBits(x.data(), fromD.data(), n, &at)) << "fromDoubles at " << at;
            k->toDoubles(x.data(), in.data(), n);
            EXPECT_TRUE(sameBits(x.data(), toD.data(), n, &at)) << "toDoubles at " << at;
            k->toFloats(f.data(), in.data(), n);
            EXPECT_TRUE(sameFloatBits(f.data(), toF.data(), n, &at)) << "toFloats at " << at;
            EXPECT_EQ(x[std::size_t(n)], 7.0);
            EXPECT_EQ(f[std::size_t(n)], 7.0f);
        }
    }
    // The cases themselves.
    EXPECT_EQ(nrv::cleanEdgeInput(1e-31), 0.0);
    EXPECT_EQ(nrv::cleanEdgeInput(-0.25), -0.25);
    // Finite values beyond the float range are held at the largest float of their sign, while an
    // infinity becomes 0.
    EXPECT_EQ(nrv::edgeFloat(1e39), std::numeric_limits<float>::max());
    EXPECT_EQ(nrv::edgeFloat(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(nrv::edgeFloat(std::numeric_limits<double>::infinity()), 0.0f);
}
