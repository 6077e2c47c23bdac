/*
 * Checks which signal a bypass module passes on: the main input, the dry input or a very quiet
 * noise. The choice is made per group from the enable value, the solo flags and whether the group
 * has a dry channel. The two inputs carry different ramps or constants, so the output alone tells
 * its source. Further tests cover sharing of buffers, the fade between the signals, and agreement
 * between the flat plan and the general run.
 */
#include "Audio/Modules/CAudioProcessTerminalBase.h"
#include "Audio/Modules/CModBypassModule.h"
#include "ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

namespace {

enum class Out { Main, Dry, Noise };

/// Classifies a block: main signal (t), dry signal (1000 + t) or noise.
Out classify(const std::vector<double>& x, long t0)
{
    // A channel without samples counts as noise.
    if (x.empty())
        return Out::Noise;
    // The ramps hold whole numbers, which doubles store exactly, so plain equality works. For a
    // block starting at 8, main begins with 8 and dry with 1008.
    if (x[0] == double(t0))
        return Out::Main;
    if (x[0] == 1000.0 + double(t0))
        return Out::Dry;
    // Anything that is neither ramp has to be noise, with every sample at plus or minus 1e-11.
    // Some other signal is still returned as Noise, but these checks report it.
    for (double v : x)
        EXPECT_EQ(std::fabs(v), 1e-11);
    return Out::Noise;
}

} // namespace

TEST(CModBypass, ChoiceTableWithSolo)
{
    struct Case {
        const char* what;
        double enable;
        bool dry;
        std::vector<int> soloGroups;
        Out group0, group1;
    };
    // Enable counts as on from 0.5 upwards, as the rows with 0.5 and 0.4999 show. Once a group is
    // soloed, the groups not soloed get noise whether the bypass is on or off. Solo does not bring
    // back a missing dry signal: with enable on and no dry channels, the soloed group 0 still
    // gives noise.
    const Case cases[] = {
        {"off", 0.0, true, {}, Out::Main, Out::Main},
        {"off, no dry", 0.0, false, {}, Out::Main, Out::Main},
        {"off, group 1 soloed", 0.0, true, {1}, Out::Noise, Out::Main},
        {"on", 0.5, true, {}, Out::Dry, Out::Dry},
        {"on, group 1 soloed", 1.0, true, {1}, Out::Noise, Out::Dry},
        {"on, no dry", 1.0, false, {}, Out::Noise, Out::Noise},
        {"on, no dry, solo", 1.0, false, {0}, Out::Noise, Out::Noise},
        {"groups 0 and 1 soloed", 0.0, true, {0, 1}, Out::Main, Out::Main},
        {"just below", 0.4999, true, {}, Out::Main, Out::Main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.def("audio:modBypass");
        rig.param("enable", 0, "0");
        rig.param("group-solo", 1, "0", {}, {{"use-all-groups", "true"}});
        std::vector<nrv::CAudioChannelDesc> dry;
        if (c.dry)
            dry = {desc(0, 0), desc(1, 1)};
        ASSERT_EQ(rig.build(48000.0, {desc(0, 0), desc(1, 1), desc(2, 2)}, dry), "");
        rig.g.source.signal = [](int, long t) { return double(t); };
        rig.dry.signal = [](int, long t) { return 1000.0 + double(t); };
        // Enable is held per group, so it is set for each of the three.
        for (int g = 0; g < 3; ++g)
            rig.set("enable", g, {c.enable});
        for (int g : c.soloGroups)
            rig.set("group-solo", g, {1.0});
        // This block takes up the changes and its output is dropped. The next one starts at sample
        // 8, the start time given to classify.
        rig.block(8);
        const auto out = rig.block(8);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(classify(out[0], 8), c.group0);
        EXPECT_EQ(classify(out[1], 8), c.group1);
        // Group 2 has no dry channel: noise when engaged or when others are soloed.
        const Out g2 = c.soloGroups.empty() && c.enable < 0.5 ? Out::Main : Out::Noise;
        EXPECT_EQ(classify(out[2], 8), g2);
        // A port counts as unread only when no group's choice reads it:
        // main reads port 0, dry port 1, noise neither.
        auto unread = [](Out o) { return o == Out::Main ? 2u : (o == Out::Dry ? 1u : 3u); };
        // Bit 0 stands for the main port and bit 1 for the dry port. With "on", the groups choose
        // dry, dry and noise, so 1 & 1 & 3 = 1 and only main is unread. With group 1 soloed and
        // enable off, 3 & 2 & 3 = 2 marks only the dry port.
        EXPECT_EQ(rig.node->unreadInputPorts, unread(c.group0) & unread(c.group1) & unread(g2));
    }
}

TEST(CModBypass, PassedSignalsAreSharedByReference)
{
    Rig rig;
    rig.def("audio:modBypass");
    rig.param("enable", 0, "0");
    ASSERT_EQ(rig.build(48000.0, {desc(0)}), "");
    std::vector<const double*> outs, ins;
    rig.blockPointers(8, outs, ins);
    ASSERT_EQ(outs.size(), 1u);
    // Equal addresses show that the main signal is handed on without a copy.
    EXPECT_EQ(outs[0], ins[0]);
}

TEST(CModBypass, DrySourceOfAnotherNumberInTheSameGroup)
{
    Rig rig;
    rig.def("audio:modBypass");
    rig.param("enable", 0, "1");
    ASSERT_EQ(rig.build(48000.0, {desc(0, 4)}, {desc(2, 4), desc(3, 4), desc(5, 1)}), "");
    // The first argument is the position in the layout, not the channel number. The expected 100
    // therefore comes from position 1, which is channel 3; channel 2 at position 0 would give 0.
    rig.dry.signal = [](int c, long) { return 100.0 * c; };
    const auto out = rig.block(4);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::vector<double>(4, 100.0)); // the last one of group 4
}

TEST(CModBypass, SmoothSwitchFadesToTheDrySignal)
{
    Rig rig;
    rig.def("audio:modBypass", {{"is-smooth-update", "true"}, {"xfade-length", "0.015"}});
    rig.param("enable", 0, "0");
    ASSERT_EQ(rig.build(48000.0, {desc(0)}, {desc(0)}), "");
    // With main at 0 and dry at 1, the output is the weight of the dry signal.
    rig.g.source.signal = [](int, long) { return 0.0; };
    rig.dry.signal = [](int, long) { return 1.0; };
    rig.block(64);
    rig.set("enable", 0, {1.0});
    std::vector<double> all;
    // The fade takes 0.015 * 48000 = 720 samples. Thirteen blocks of 64 make 832, which leaves 112
    // samples to check after it.
    for (int b = 0; b < 13; ++b) {
        const auto out = rig.block(64)[0];
        all.insert(all.end(), out.begin(), out.end());
    }
    for (std::size_t n = 0; n < all.size(); ++n) {
        const double w = n < 720 ? 0.5 - 0.5 * std::cos(3.14159265358979323846 * double(n) / 720.0) : 1.0;
        ASSERT_NEAR(all[n], w, 1e-12) << n;
    }
}

TEST(CModBypass, FlatPlanFeedsTheDryLineAndGivesTheGeneralRunsBuffers)
{
    // The main channels lag the dry ones by 37 samples, so the dry port has
    // an alignment line: while the main signal passes, the plan only feeds
    // it; switched on, the dry signal must leave the line as the general
    // run would have left it, sample for sample.
    for (std::int32_t length : {1, 7, 64, 512}) {
        SCOPED_TRACE("blocks of " + std::to_string(length));
        Rig rigs[2];
        // Both rigs get the same signals and changes; only the first may use the plan, and the
        // second gives the reference. In blocks of 7 the switch comes after 35 samples, before the
        // 37-sample line has filled once, while one block of 512 runs through the line many times.
        for (int r = 0; r < 2; ++r) {
            Rig& rig = rigs[r];
            rig.planned = r == 0;
            rig.def("audio:modBypass");
            rig.param("enable", 0, "0");
            ASSERT_EQ(rig.build(48000.0, {desc(0, 0, 37), desc(1, 0, 37)}, {desc(0, 0), desc(1, 0)}), "");
            rig.g.source.signal = [](int c, long t) { return std::sin(0.01 * double(t) + c); };
            rig.dry.signal = [](int c, long t) { return 1000.0 + double(t) + 0.5 * c; };
        }
        int plannedBlocks = 0;
        for (int b = 0; b < 12; ++b) {
            // The bypass goes on at block 5 and off again at block 9, so the plan has to give way
            // and be taken up again in both directions.
            if (b == 5 || b == 9)
                for (Rig& rig : rigs)
                    rig.set("enable", 0, {b == 5 ? 1.0 : 0.0});
            // Steady with the main signal passing: only the dry feed is a step.
            if (b == 4 || b == 11) {
                EXPECT_TRUE(rigs[0].plan.ready()) << "block " << b;
                EXPECT_EQ(rigs[0].plan.moduleStepCount(), 0) << "block " << b;
            }
            plannedBlocks += rigs[0].plan.ready() ? 1 : 0;
            const auto a = rigs[0].block(length);
            const auto e = rigs[1].block(length);
            ASSERT_EQ(a.size(), 2u);
            ASSERT_EQ(e.size(), 2u);
            for (std::size_t c = 0; c < 2; ++c) {
                ASSERT_EQ(a[c].size(), std::size_t(length));
                ASSERT_EQ(e[c].size(), std::size_t(length));
                // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0.
                EXPECT_EQ(std::memcmp(a[c].data(), e[c].data(), sizeof(double) * a[c].size()), 0)
                    << "block " << b << " channel " << c;
            }
        }
        // Without this check the test could pass with the plan never ready, comparing the general
        // run with itself.
        EXPECT_GE(plannedBlocks, 4);
    }
}
