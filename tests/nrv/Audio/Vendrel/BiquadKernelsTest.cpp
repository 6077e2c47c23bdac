// The biquad kernels: init loads at once, updates crossfade over
// round(0.025 x rate) samples with one pending update, the shaped kernels
// agree with the general one on their shapes, blocks of any size give the
// output of one long block, and both processor forms agree.
#include "Audio/Vendrel/VendrelBiquad.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// One filter state driven through the kernels' call structure. The constructor loads the first
// coefficients into the zeroed state; update and process then work on that same state, so
// successive process calls continue the signal. Coefficients come as b0, b1, b2, a1, a2 with a
// leading denominator term of 1.
struct Section {
    explicit Section(const std::vector<double>& c, double rate = 48000.0, const Vendrel_kernel* process = &Vendrel_fltbiqcommon)
        : kernel(process), sampleRate(rate)
    {
        run(&Vendrel_fltbiqi, c);
    }
    // Takes the coefficients by value to have a writable pointer for the call. That copy ends with
    // the call, so the state must hold its own values afterwards.
    void run(const Vendrel_kernel* k, std::vector<double> c)
    {
        Vendrel_call call;
        call.count = 5;
        call.sampleRate = sampleRate;
        call.args[0] = &state;
        call.args[1] = c.data();
        k->entry(&call);
    }
    void update(const std::vector<double>& c) { run(&Vendrel_fltbiqu, c); }
    // Argument order is output, state, input. The cast only drops const for the argument slot, and
    // an empty input becomes a call with count 0.
    std::vector<double> process(const std::vector<double>& in)
    {
        std::vector<double> out(in.size());
        Vendrel_call call;
        call.count = std::int32_t(in.size());
        call.sampleRate = sampleRate;
        call.args[0] = out.data();
        call.args[1] = &state;
        call.args[2] = const_cast<double*>(in.data());
        kernel->entry(&call);
        return out;
    }
    Vendrel_fltbiqstate state{};
    const Vendrel_kernel* kernel;
    double sampleRate;
};

/// The plain direct form II reference on one coefficient set.
std::vector<double> reference(const std::vector<double>& c, const std::vector<double>& in)
{
    double d1 = 0, d2 = 0;
    std::vector<double> out;
    for (double x : in) {
        // The feedback terms are subtracted here, while the kernel's state keeps them negated, as
        // the na1 and na2 checks below show.
        const double d = x - c[3] * d1 - c[4] * d2;
        out.push_back(c[0] * d + c[1] * d1 + c[2] * d2);
        // The older history value must be replaced first, or both would end up holding the newest
        // one.
        d2 = d1;
        d1 = d;
    }
    return out;
}

// Repeatable noise in [-0.5, 0.5): the seed steps with unsigned wrap-around and its upper 24 bits
// are scaled. From seed 1 the next seed is 1103527590, the shift gives 4310654, and the first
// sample is about -0.2431.
std::vector<double> noise(std::size_t n, unsigned seed = 1)
{
    std::vector<double> v(n);
    for (auto& x : v) {
        seed = seed * 1103515245u + 12345u;
        x = double(seed >> 8) / double(1u << 24) - 0.5;
    }
    return v;
}

// Both sets are stable: their poles are complex pairs with radius sqrt(0.1), about 0.32, here and
// sqrt(0.25) = 0.5 for the other.
const std::vector<double> kLow = {0.2, 0.4, 0.2, -0.3, 0.1};
const std::vector<double> kHigh = {0.9, -1.2, 0.5, -0.7, 0.25};

// Runs each test with the generic form forced and with it not forced. The switch is reset
// afterwards so that it does not carry over into later tests.
class BiquadForms : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { lmx::test::forceGenericSimd(GetParam()); }
    void TearDown() override { lmx::test::forceGenericSimd(false); }
};

TEST(BiquadKernels, DescriptorsCarryTheirNamesAndArguments)
{
    const struct {
        const Vendrel_kernel* k;
        const char* name;
        int args;
    } table[] = {{&Vendrel_fltbiqi, "Vendrel_fltbiqi", 2},         {&Vendrel_fltbiqu, "Vendrel_fltbiqu", 2},
                 {&Vendrel_fltbiqcommon, "Vendrel_fltbiqcommon", 3}, {&Vendrel_fltbiqlp, "Vendrel_fltbiqlp", 3},
                 {&Vendrel_fltbiqhp, "Vendrel_fltbiqhp", 3},         {&Vendrel_fltbiqbp, "Vendrel_fltbiqbp", 3},
                 {&Vendrel_fltbiqnotch, "Vendrel_fltbiqnotch", 3}};
    for (const auto& e : table) {
        EXPECT_STREQ(e.k->name, e.name);
        // Two pointers for init and update (state, coefficients), three for the processing kernels
        // (output, state, input).
        EXPECT_EQ(e.k->bufferArgs, e.args) << e.name;
    }
}

TEST(BiquadKernels, CrossfadeLengthIsAQuarterOfATenthOfTheRateRoundedHalfAway)
{
    // At 44100 the product is 1102.5 and goes up to 1103; at 22050 it is 551.25 and gives 551. At
    // a rate of 1.0 it would round to 0, but the length stays at least 1.
    const struct {
        double rate;
        int n;
    } table[] = {{22050, 551}, {44100, 1103}, {48000, 1200}, {96000, 2400}, {8000, 200}, {1.0, 1}};
    for (const auto& e : table) {
        Section s(kLow, e.rate);
        EXPECT_EQ(s.state.length, e.n) << e.rate;
    }
}

TEST_P(BiquadForms, LowPassKernelAnswersAStepAsTheFormulaSays)
{
    Section s({0.25, 0.5, 0.25, 0, 0}, 48000.0, &Vendrel_fltbiqlp);
    const auto out = s.process(std::vector<double>(6, 1.0));
    // Without feedback the output is the running sum of the taps: 0.25, then 0.75, then 1 for
    // good.
    const std::vector<double> expected = {0.25, 0.75, 1, 1, 1, 1};
    for (std::size_t i = 0; i < out.size(); ++i)
        EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;
}

TEST_P(BiquadForms, AfterInitTheSectionFiltersWithTheLoadedCoefficients)
{
    Section s(kHigh);
    const auto in = noise(300);
    const auto out = s.process(in);
    const auto ref = reference(kHigh, in);
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_NEAR(out[i], ref[i], 1e-12) << i;
}

TEST_P(BiquadForms, ShapedKernelsAgreeWithTheGeneralOneOnTheirShapes)
{
    const struct {
        const Vendrel_kernel* k;
        std::vector<double> c;
    } table[] = {{&Vendrel_fltbiqlp, {0.1, 0.2, 0.1, -1.1, 0.4}},
                 {&Vendrel_fltbiqhp, {0.6, -1.2, 0.6, -1.1, 0.4}},
                 {&Vendrel_fltbiqbp, {0.3, 0.0, -0.3, -1.1, 0.4}},
                 {&Vendrel_fltbiqnotch, {0.8, -1.1, 0.8, -1.1, 0.4}}};
    const auto in = noise(4000, 7);
    for (const auto& e : table) {
        Section shaped(e.c, 48000.0, e.k);
        Section general(e.c);
        // Through a crossfade to a second set of the same shape as well.
        std::vector<double> c2 = e.c;
        // Scaling all three feed-forward terms alike keeps the ratios each shape relies on, such
        // as b1 = 2 * b0 for the low-pass. For the notch, b1 no longer equals a1 after this, so
        // only b0 = b2 is common to both sets.
        c2[0] *= 0.5;
        c2[1] *= 0.5;
        c2[2] *= 0.5;
        c2[3] = -0.9;
        const auto a1 = shaped.process({in.begin(), in.begin() + 1000});
        const auto b1 = general.process({in.begin(), in.begin() + 1000});
        shaped.update(c2);
        general.update(c2);
        // These 3000 samples cover the whole 1200-sample crossfade and 1800 samples of the new
        // filter alone.
        const auto a2 = shaped.process({in.begin() + 1000, in.end()});
        const auto b2 = general.process({in.begin() + 1000, in.end()});
        for (std::size_t i = 0; i < a1.size(); ++i)
            ASSERT_NEAR(a1[i], b1[i], 1e-12) << e.k->name << " " << i;
        for (std::size_t i = 0; i < a2.size(); ++i)
            ASSERT_NEAR(a2[i], b2[i], 1e-12) << e.k->name << " " << i;
    }
}

TEST_P(BiquadForms, AnUpdateStartsExactlyAtTheOldFilterAndEndsAtTheNewOne)
{
    const auto in = noise(5000, 3);
    Section s(kLow);
    // A twin that gets the same input but no update, to show what the old filter would have given.
    Section old(kLow);
    s.process({in.begin(), in.begin() + 500});
    old.process({in.begin(), in.begin() + 500});
    s.update(kHigh);
    EXPECT_EQ(s.state.counter, 1200);
    const auto out = s.process({in.begin() + 500, in.end()});
    const auto plainOld = old.process({in.begin() + 500, in.end()});
    // The new filter has no weight yet on the first sample of the crossfade.
    EXPECT_DOUBLE_EQ(out[0], plainOld[0]);
    EXPECT_EQ(s.state.counter, 0);
    EXPECT_DOUBLE_EQ(s.state.b0, kHigh[0]);
    EXPECT_DOUBLE_EQ(s.state.na1, -kHigh[3]);
    // After the change the section is the new filter running on the main history.
    std::vector<double> tail = noise(400, 13);
    Section plain(kHigh);
    // Only the two history values are copied, so exact equality below shows that nothing else left
    // from the crossfade affects the output.
    plain.state.d1 = s.state.d1;
    plain.state.d2 = s.state.d2;
    EXPECT_EQ(s.process(tail), plain.process(tail));
}

TEST_P(BiquadForms, ThreeUpdatesDuringOneCrossfadeLeaveOnlyTheLast)
{
    const auto in = noise(6000, 5);
    const std::vector<double> c3 = {0.5, 0.1, 0.05, -0.2, 0.05};
    Section s(kLow);
    // This update starts the crossfade at once. The three after it share a single pending slot,
    // each overwriting the one before.
    s.update(kHigh);
    s.update({0.3, 0.3, 0.3, 0.1, 0.1});
    s.update({0.4, 0.1, 0.1, 0.2, 0.1});
    s.update(c3);
    EXPECT_EQ(s.state.pending, 1);
    EXPECT_DOUBLE_EQ(s.state.pb0, c3[0]);
    // Exactly one crossfade length. The pending set becomes the target within this same call, so
    // the counter is back at 1200 with none of the second fade consumed.
    s.process({in.begin(), in.begin() + 1200});
    // The first change ended; the last update runs now.
    EXPECT_EQ(s.state.counter, 1200);
    EXPECT_EQ(s.state.pending, 0);
    EXPECT_DOUBLE_EQ(s.state.tb0, c3[0]);
    s.process({in.begin() + 1200, in.end()});
    EXPECT_DOUBLE_EQ(s.state.b0, c3[0]);
    EXPECT_DOUBLE_EQ(s.state.na2, -c3[4]);
}

TEST_P(BiquadForms, BlocksOfAnySizeGiveTheOutputOfOneBlock)
{
    const auto in = noise(5000, 9);
    Section whole(kLow);
    whole.update(kHigh);
    const auto expected = whole.process(in);
    // 1199 and 1201 put a block edge just before and just after the end of the 1200-sample
    // crossfade. Sizes that don't divide 5000 also end on a short block: 7 leaves 2 samples.
    for (std::size_t size : {1u, 7u, 64u, 1199u, 1201u}) {
        Section parts(kLow);
        parts.update(kHigh);
        std::vector<double> got;
        for (std::size_t at = 0; at < in.size(); at += size) {
            const std::size_t end = std::min(in.size(), at + size);
            const auto out = parts.process({in.begin() + std::ptrdiff_t(at), in.begin() + std::ptrdiff_t(end)});
            got.insert(got.end(), out.begin(), out.end());
        }
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_DOUBLE_EQ(got[i], expected[i]) << size << " " << i;
    }
    Section empty(kLow);
    const Vendrel_fltbiqstate before = empty.state;
    // A block of no samples must not advance the running filter's state.
    empty.process({});
    EXPECT_EQ(std::memcmp(&before, &empty.state, sizeof before), 0);
}

INSTANTIATE_TEST_SUITE_P(Forms, BiquadForms, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Generic" : "Dispatched"; });

TEST(BiquadKernels, GenericAndFmaFormsAgreeUpToRounding)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        GTEST_SKIP() << "no AVX2/FMA";
    const auto in = noise(8000, 11);
    std::vector<double> out[2];
    for (int form = 0; form < 2; ++form) {
        // The first pass forces the generic form, the second leaves the choice to the processor.
        // It is set before the section is built, so init runs under it too.
        lmx::test::forceGenericSimd(form == 0);
        Section s(kLow);
        auto a = s.process({in.begin(), in.begin() + 3000});
        s.update(kHigh);
        auto b = s.process({in.begin() + 3000, in.end()});
        out[form] = a;
        out[form].insert(out[form].end(), b.begin(), b.end());
    }
    // This test has no fixture to reset the switch, and doing it before the comparisons means a
    // failed assertion cannot leave it forced.
    lmx::test::forceGenericSimd(false);
    // Fused multiply-add rounds once where separate steps round twice, so the results may differ
    // slightly; the bound grows with the size of the sample.
    for (std::size_t i = 0; i < in.size(); ++i)
        ASSERT_NEAR(out[0][i], out[1][i], 1e-12 * (1 + std::fabs(out[0][i]))) << i;
}

} // namespace
