/*
 * Runs the mid/side coder node in a small test graph and checks its arithmetic, which channel
 * positions it pairs, and how the other channels leave it. The node tests build a Coder, which
 * sets the parameters before any audio runs, then ask for a block and only afterwards read the
 * output, the pair list or the layout. One test leaves the node out and compares the generic and
 * AVX2 kernel tables directly.
 */
#include "Audio/Modules/CModMSCoder.h"
#include "Audio/Modules/MidSideKernels.h"
#include "ModuleTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

namespace {

struct Coder {
    Coder(int channels, const std::vector<double>& pairs, double mode = 0.0, double bypass = 0.0)
    {
        rig.def("audio:modMSCoder");
        rig.param("pairs", 0, "0");
        rig.param("mode", 1, "0");
        rig.param("bypass", 2, "0");
        // Groups run 0, 1, 2, 0, so a lost group shows in the layout: three channels must come out
        // as 0:0:0, 1:1:0 and 2:2:0.
        std::vector<nrv::CAudioChannelDesc> layout;
        for (int c = 0; c < channels; ++c)
            layout.push_back(desc(c, c % 3));
        EXPECT_EQ(rig.build(48000.0, layout), "");
        rig.set("pairs", 0, pairs);
        rig.set("mode", 0, {mode});
        rig.set("bypass", 0, {bypass});
        rig.g.source.signal = [](int c, long t) { return std::sin(0.37 * double(t) + c) * (c + 1.5); };
    }
    nrv::CModMSCoder& coder() const { return *static_cast<nrv::CModMSCoder*>(rig.node); }
    /// "a+b" per pair, then "|p" per pass-through position.
    std::string shape() const
    {
        std::string s;
        for (int i = 0; i < coder().getPairCount(); ++i)
            s += std::to_string(coder().pair(i).firstPosition) + "+" +
                 std::to_string(coder().pair(i).secondPosition) + " ";
        for (int i = 0; i < coder().getPassCount(); ++i)
            s += "|" + std::to_string(coder().passPosition(i));
        return s;
    }
    Rig rig;
};

} // namespace

TEST(CModMSCoder, EncodesPairsAndDecodingRoundTrips)
{
    for (bool generic : {true, false}) {
        SCOPED_TRACE(generic);
        lmx::test::forceGenericSimd(generic);
        Coder c(2, {1, 1});
        auto signal = c.rig.g.source.signal;
        const auto out = c.rig.block(33);
        ASSERT_EQ(out.size(), 2u);
        for (int i = 0; i < 33; ++i) {
            const double l = signal(0, i), r = signal(1, i);
            // Written so that the next two checks can be exact. With l = 3 and r = 1 the side is
            // (1 - 3) * -0.5 = 1 and the mid 1 + 1 = 2; (l + r) / 2 may round differently and so
            // gets a tolerance.
            const double s = (r - l) * -0.5;
            EXPECT_EQ(out[0][std::size_t(i)], r + s);
            EXPECT_EQ(out[1][std::size_t(i)], s);
            EXPECT_NEAR(out[0][std::size_t(i)], (l + r) / 2, 1e-15);
        }
        std::vector<double> l(33), r(33);
        nrv::CModMSCoder::decodeMS(out[0].data(), out[1].data(), l.data(), r.data(), 33);
        for (int i = 0; i < 33; ++i) {
            EXPECT_NEAR(l[std::size_t(i)], signal(0, i), 4e-16 * 4);
            EXPECT_NEAR(r[std::size_t(i)], signal(1, i), 4e-16 * 4);
        }
    }
    lmx::test::forceGenericSimd(false);
}

TEST(CModMSCoder, BothFormsGiveTheSameBits)
{
    const nrv::CMidSideKernels* avx = nrv::avx2MidSideKernels();
    if (!avx)
        GTEST_SKIP() << "no AVX2/FMA";
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-10, 10);
    // An AVX2 register holds four doubles: 3 is a remainder alone, 4 one full register, 5 and 17
    // full ones plus one sample, and 0 must write nothing.
    for (int n : {0, 1, 3, 4, 5, 17, 64}) {
        std::vector<double> a(std::size_t(n) + 1), b(std::size_t(n) + 1);
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] = d(gen), b[i] = d(gen);
        for (auto f : {&nrv::CMidSideKernels::encodeMS, &nrv::CMidSideKernels::decodeMS}) {
            // The extra element keeps its fill of 9 as a guard. Only g1 is compared with 9; v1 is
            // covered because it must equal g1.
            std::vector<double> g1(a.size(), 9), g2(a.size(), 9), v1(a.size(), 9), v2(a.size(), 9);
            (nrv::genericMidSideKernels().*f)(a.data(), b.data(), g1.data(), g2.data(), n);
            (avx->*f)(a.data(), b.data(), v1.data(), v2.data(), n);
            EXPECT_EQ(g1, v1);
            EXPECT_EQ(g2, v2);
            EXPECT_EQ(g1[std::size_t(n)], 9.0); // nothing written past n
        }
    }
}

TEST(CModMSCoder, PairsFormFromEqualNumbers)
{
    struct Case {
        int channels;
        std::vector<double> pairs;
        const char* shape;
    };
    // Values are rounded, then equal non-zero numbers pair up: 0.4, 0.6, 1.4 become 0, 1, 1 and
    // pair 1+2, while -0.6 and -1 both become -1 and pair too. A third equal number, a zero or a
    // missing element passes through.
    const Case cases[] = {
        {2, {1, 1}, "0+1 "},
        {3, {1, 1, 1}, "0+1 |2"},
        {2, {1, 0}, "|0|1"},
        {4, {2, 1, 1, 2}, "0+3 1+2 "},
        {4, {1, 1}, "0+1 |2|3"},
        {3, {0.4, 0.6, 1.4}, "1+2 |0"},
        {2, {-0.6, -1}, "0+1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        Coder coder(c.channels, c.pairs);
        coder.rig.block(4);
        EXPECT_EQ(coder.shape(), c.shape);
    }
}

TEST(CModMSCoder, UnpairedChannelsPassByReferenceAndKeepTheirLayout)
{
    Coder c(3, {1, 1, 0});
    std::vector<const double*> outs, ins;
    c.rig.blockPointers(8, outs, ins);
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[2], ins[2]);
    EXPECT_NE(outs[0], ins[0]);
    EXPECT_EQ(moduletest::layout(*c.rig.node), (std::vector<std::string>{"0:0:0", "1:1:0", "2:2:0"}));
}

TEST(CModMSCoder, ModeAndBypassThresholds)
{
    struct Case {
        double mode, bypass;
        bool decoding;
        const char* shape;
    };
    // Each value is rounded first: mode 0.4 stays at encoding, while 0.5 and -0.6 become 1 and -1
    // and decode. Bypass 0.5 counts as on and turns the pair into two pass-through positions.
    for (const Case k : {Case{0.4, 0, false, "0+1 "}, Case{0.5, 0, true, "0+1 "}, Case{-0.6, 0, true, "0+1 "},
                         Case{0, 0.5, false, "|0|1"}, Case{0, 0.49, false, "0+1 "}}) {
        SCOPED_TRACE(std::to_string(k.mode) + " " + std::to_string(k.bypass));
        Coder c(2, {1, 1}, k.mode, k.bypass);
        const auto out = c.rig.block(4);
        EXPECT_EQ(c.coder().isDecoding(), k.decoding);
        EXPECT_EQ(c.shape(), k.shape);
        if (k.decoding) {
            auto signal = c.rig.g.source.signal;
            EXPECT_EQ(out[0][1], signal(0, 1) + signal(1, 1));
            EXPECT_EQ(out[1][1], signal(0, 1) - signal(1, 1));
        }
    }
}
