/*
 * Drives the gain process through a rig of one module per channel and checks its output and state.
 * The fixture builds the graph at 48 kHz and installs a ramp as input; a test then sets parameter
 * values and pulls a block, so changes reach the modules before their output is read. Expected
 * samples are mostly compared exactly.
 */
#include "Audio/Modules/CAudioProcessTerminalBase.h"
#include "Audio/Modules/CModGainModule.h"
#include "ModuleTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>

using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

namespace {

struct Gain {
    // With withSlots false, no parameter is declared, which leaves the module to its built-in
    // values.
    explicit Gain(int channels = 1, bool withSlots = true)
    {
        rig.def("audio:modGain");
        if (withSlots) {
            rig.param("gain", 0, "1");
            rig.param("mute", 1, "0");
            rig.param("phase-invert", 2, "0");
        }
        std::vector<nrv::CAudioChannelDesc> layout;
        for (int c = 0; c < channels; ++c)
            layout.push_back(desc(c));
        // EXPECT is used because ASSERT returns from the function, which a constructor does not
        // allow.
        EXPECT_EQ(rig.build(48000.0, layout), "");
        // The quarter offset keeps sample 0 nonzero, and the channel factor keeps channels apart:
        // channel 1 at t = 3 gives 2 * 3.25 = 6.5.
        rig.g.source.signal = [](int c, long t) { return double(c + 1) * (double(t) + 0.25); };
    }
    const nrv::CModGainModule& module(int i) const
    {
        // Both casts are unchecked, so i must stay below the channel count given to the
        // constructor.
        return *static_cast<const nrv::CModGainModule*>(
            static_cast<nrv::CAudioProcessTerminalBase*>(rig.node)->record(std::uint32_t(i))->current);
    }
    Rig rig;
};

} // namespace

TEST(CModGain, UnityGainPassesTheInputBufferByReference)
{
    Gain g;
    std::vector<const double*> outs, ins;
    g.rig.blockPointers(16, outs, ins);
    ASSERT_EQ(outs.size(), 1u);
    // Equal pointers, not just equal samples, show that nothing was copied.
    EXPECT_EQ(outs[0], ins[0]);
    EXPECT_FALSE(g.module(0).getNeedsWork());
}

TEST(CModGain, FactorMuteAndPhaseFollowTheSlots)
{
    struct Case {
        double gain, mute, phase;
        bool muted;
        double factor;
    };
    // Mute switches at 0.5 inclusive: 0.4999 still gives 2 * -1 = -2, while 0.5 gives factor 0
    // whatever the gain and phase.
    for (const Case c : {Case{1, 0, 1, false, -1}, Case{0.5, 0, 0, false, 0.5}, Case{2, 0.4999, 1, false, -2},
                         Case{2, 0.5, 1, true, 0}, Case{1, 1, 0, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.gain) + " " + std::to_string(c.mute) + " " + std::to_string(c.phase));
        for (bool generic : {true, false}) {
            lmx::test::forceGenericSimd(generic);
            Gain g;
            g.rig.set("gain", 0, {c.gain});
            g.rig.set("mute", 0, {c.mute});
            g.rig.set("phase-invert", 0, {c.phase});
            // An odd length leaves a remainder for any even vector width.
            const std::vector<double> out = g.rig.block(37)[0];
            EXPECT_EQ(g.module(0).isMuted(), c.muted);
            EXPECT_EQ(g.module(0).getFactor(), c.factor);
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (c.muted)
                    EXPECT_EQ(std::fabs(out[i]), 1e-11) << i;
                else
                    EXPECT_EQ(out[i], c.factor * (double(i) + 0.25)) << i;
            }
        }
    }
    // The switch outlives the loop, so it is put back for later tests.
    lmx::test::forceGenericSimd(false);
}

TEST(CModGain, MutedModulesGiveDistinctNoiseFromTheSeedCounter)
{
    Gain g(2);
    g.rig.set("mute", 0, {1.0});
    const auto out = g.rig.block(256);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NE(out[0], out[1]);
    int positive = 0;
    for (const auto& channel : out)
        for (double x : channel) {
            EXPECT_EQ(std::fabs(x), 1e-11);
            positive += x > 0;
        }
    // Two channels of 256 make 512 signs; the bounds leave at least 101 of either sign.
    EXPECT_GT(positive, 100);
    EXPECT_LT(positive, 412);
    // The generator: state * 30013 + 30011, sign from bit 23.
    nrv::CDenormNoiseGen n;
    n.seedWith(1);
    // This is 60024, below 2^23 = 8388608, so bit 23 is clear and the expected sample is -1e-11.
    const std::int32_t s1 = 1 * 30013 + 30011;
    EXPECT_EQ(n.next(), (s1 & (1 << 23)) ? 1e-11 : -1e-11);
    EXPECT_EQ(n.getState(), s1);
    // Read before either seed call, since each one takes the counter's value and advances it by
    // one.
    const std::int32_t seed = nrv::g_denormNoiseSeed.load();
    nrv::CDenormNoiseGen a, b;
    a.seed();
    b.seed();
    EXPECT_EQ(a.getState(), seed);
    EXPECT_EQ(b.getState(), seed + 1);
}

TEST(CModGain, SlotsWithoutParametersUseBuiltInValuesAndLog)
{
    processtest::LogCatcher log;
    Gain g(1, false);
    const std::vector<double> out = g.rig.block(8)[0];
    EXPECT_EQ(g.module(0).getFactor(), 1.0);
    EXPECT_EQ(out[3], 3.25);
    EXPECT_NE(log.lines.find("regModuleParam error 0 // node"), std::string::npos);
    EXPECT_NE(log.lines.find("regModuleParam error 2 // node"), std::string::npos);
}

TEST(CModGain, ParameterWithoutValuesGivesUnityOrInvertedFactor)
{
    processtest::LogCatcher log;
    Rig rig;
    rig.def("audio:modGain");
    // Slot 0 names a parameter that nothing declares: its storage holds no values.
    rig.tree.add(rig.definition, "audio:param-alloc", "g", {{"param-name", "missing"}, {"index", "0"}});
    rig.param("phase-invert", 2, "1");
    ASSERT_EQ(rig.build(48000.0, {desc(0)}), "");
    rig.g.source.signal = [](int, long) { return 2.0; };
    // The gain without values counts as 1 and the phase slot inverts it, so 2.0 becomes -2.0.
    EXPECT_EQ(rig.block(4)[0], std::vector<double>(4, -2.0));
    EXPECT_NE(log.lines.find("regModuleParam error 1 // node"), std::string::npos);
}
