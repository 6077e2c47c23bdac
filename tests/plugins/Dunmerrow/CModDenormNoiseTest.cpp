// The anti-denormal process: +-1e-11 by bit 23 of the stepped state, a
// different sequence per channel, the same bits in both processor forms.
#include "CModDenormNoise.h"
#include "DenormNoiseKernels.h"
#include "DunmerrowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using processtest::desc;

namespace {

// Builds a two-channel 48 kHz rig around the noise node and feeds it silence, so the output is the
// noise itself. Tests reach a channel's module through the rig's node to set or read its generator
// state and then compare samples. The last test leaves the rig out and calls both kernels
// directly.
struct Noise {
    Noise()
    {
        dunmerrowtest::registerTags();
        rig.def("audio:modDenormNoise");
        EXPECT_EQ(rig.build(48000.0, {desc(0), desc(1)}), "");
        rig.g.source.signal = [](int, long) { return 0.0; };
    }
    // Channel i has its own record. The casts are unchecked, and a block has to run first, as that
    // is what builds the modules.
    nrv::CModDenormNoiseModule& module(int i)
    {
        return *static_cast<nrv::CModDenormNoiseModule*>(
            static_cast<nrv::CAudioProcessTerminalBase*>(rig.node)->record(std::uint32_t(i))->current);
    }
    moduletest::Rig rig;
};

TEST(CModDenormNoise, StateZeroStartsMinusPlusPlusMinus)
{
    Noise n;
    n.rig.block(1);  // builds the modules
    n.module(0).setState(0);
    const auto out = n.rig.block(4);
    ASSERT_EQ(out.size(), 2u);
    const double expected[] = {-1e-11, 1e-11, 1e-11, -1e-11};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[0][std::size_t(i)], expected[i]) << i;
    EXPECT_EQ(n.module(0).getState(), 1344099812);
}

TEST(CModDenormNoise, ChannelsCarryDifferentSequencesOnTheirSignal)
{
    Noise n;
    n.rig.g.source.signal = [](int c, long t) { return c == 0 ? 0.0 : 0.25 * double(t % 3); };
    n.rig.block(1);
    EXPECT_NE(n.module(0).getState(), n.module(1).getState());
    const auto out = n.rig.block(256);
    int differ = 0;
    for (std::size_t t = 0; t < 256; ++t) {
        EXPECT_EQ(std::fabs(out[0][t]), 1e-11);
        // The one-sample block above used up source time 0, so out[1][0] belongs to time 1 and
        // carries 0.25.
        const double noise1 = out[1][t] - 0.25 * double((t + 1) % 3);
        // Adding 1e-11 to a signal of up to 0.5 rounds by at most about 5.5e-17, hence a tolerance
        // here and an exact compare on the silent channel.
        EXPECT_NEAR(std::fabs(noise1), 1e-11, 1e-16);
        differ += (out[0][t] > 0) != (noise1 > 0);
    }
    EXPECT_GT(differ, 50);
}

TEST(CModDenormNoise, BothFormsGiveTheSameBits)
{
    std::vector<double> in(1001);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = std::sin(double(i)) * 1e-3;
    // Empty, below, at and just above four samples, then a long run that leaves one over (1001 = 4
    // * 250 + 1).
    for (std::int32_t n : {0, 1, 3, 4, 5, 1001}) {
        std::vector<double> a(in.size()), b(in.size());
        std::int32_t sa = 12345, sb = 12345;
        nrv::detail::addDenormNoiseGeneric(a.data(), in.data(), sa, n);
        nrv::addDenormNoise(b.data(), in.data(), sb, n);
        EXPECT_EQ(sa, sb) << n;
        // The whole vectors are compared, so a write past n in just one form shows up too.
        EXPECT_EQ(a, b) << n;
        std::int32_t sc = -7, sd = -7;
        nrv::detail::addDenormNoiseGeneric(a.data(), nullptr, sc, n);
        nrv::addDenormNoise(b.data(), nullptr, sd, n);
        EXPECT_EQ(a, b) << n;
    }
}

} // namespace
