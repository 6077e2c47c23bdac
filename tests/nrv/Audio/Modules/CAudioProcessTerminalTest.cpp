/*
 * Checks how a terminal process swaps modules when parameters or channels change. With smooth
 * update, a change makes a new module current at once while the old one fades out beside it and
 * later returns to the spares. Changes are picked up and fades move on as blocks are rendered, so
 * tests alternate parameter changes with blocks and then read the records. The later tests cover
 * which module stays with which channel when the layout changes.
 */
#include "Audio/Modules/CAudioProcessTerminalBase.h"
#include "Audio/Modules/CModGain.h"
#include "Audio/Modules/CModGainModule.h"
#include "ModuleTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>

using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

namespace {

constexpr double kPi = 3.14159265358979323846;

/// A smooth gain over a constant input of 1 (the output is the factor).
struct SmoothGain {
    // A null fade leaves the attribute out, so the process uses its own default. The gain starts
    // at 0, so after a step to 1 the output is the weight of the new module itself.
    explicit SmoothGain(double rate = 44100.0, const char* fade = nullptr, int channels = 1)
    {
        Attrs attrs{{"is-smooth-update", "true"}};
        if (fade)
            attrs.push_back({"xfade-length", fade});
        rig.def("audio:modGain", attrs);
        rig.param("gain", 0, "0");
        std::vector<nrv::CAudioChannelDesc> layout;
        for (int c = 0; c < channels; ++c)
            layout.push_back(desc(c));
        EXPECT_EQ(rig.build(rate, layout), "");
        // The cast is unchecked and relies on audio:modGain building a terminal process.
        terminal = static_cast<nrv::CAudioProcessTerminalBase*>(rig.node);
    }
    Rig rig;
    nrv::CAudioProcessTerminalBase* terminal = nullptr;
};

} // namespace

TEST(CAudioProcessTerminal, FadeOfFourSamplesWeighsTheNewModuleAlongARaisedCosine)
{
    // The same numbers must come from the generic vector code and from the form used normally.
    for (bool generic : {true, false}) {
        SCOPED_TRACE(generic);
        lmx::test::forceGenericSimd(generic);
        SmoothGain s;
        EXPECT_EQ(s.terminal->getCrossFadeTime(), 0.0001);
        EXPECT_EQ(s.rig.block(8)[0], std::vector<double>(8, 0.0));
        EXPECT_EQ(s.terminal->getFadeLength(), 4); // round(4.41)
        s.rig.set("gain", 0, {1.0});
        const std::vector<double> out = s.rig.block(8)[0];
        // The weight of sample n is 0.5 - 0.5 * cos(pi * n / 4). Sample 0 is still wholly the old
        // module, sample 2 is half of each, and from sample 4 on only the new one is heard.
        const double expected[] = {0.0, 0.14644660940672627, 0.5, 0.8535533905932737, 1, 1, 1, 1};
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(out[std::size_t(i)], expected[i], 1e-15) << i;
        // The fade ended inside this block, yet the record still counts as fading; the old module
        // is released in a later block.
        EXPECT_EQ(s.terminal->fadingCount(), 1u);
        s.rig.block(8);
        s.rig.block(8);
        EXPECT_EQ(s.terminal->fadingCount(), 0u);
        EXPECT_EQ(s.rig.block(8)[0], std::vector<double>(8, 1.0));
    }
    // Puts the process-wide switch back for the tests that follow. The checks in the loop are
    // EXPECTs, so this line is reached even when one fails.
    lmx::test::forceGenericSimd(false);
}

TEST(CAudioProcessTerminal, FadeLengthsFollowTheDefinitionAndSpanBlocks)
{
    struct Case {
        const char* fade;
        double rate;
        int length;
    };
    // The length is time times rate, rounded: 0.015 s at 48000 Hz is 720 samples. A time of 0
    // gives 4, the same as the default of 0.0001 s. At 4000 Hz that default comes to 0.4, which
    // would round to 0, so the length is kept at 1 or more.
    for (const Case c : {Case{"0.015", 48000.0, 720}, Case{"0.025", 48000.0, 1200}, Case{"0", 44100.0, 4},
                         Case{"0.0001", 4000.0, 1}, Case{"0.0001", 100.0, 1}}) {
        SCOPED_TRACE(std::string(c.fade) + " " + std::to_string(c.rate));
        SmoothGain s(c.rate, c.fade);
        s.rig.block(64);
        EXPECT_EQ(s.terminal->getFadeLength(), c.length);
        s.rig.set("gain", 0, {2.0});
        std::vector<double> all;
        // Renders past the end of the fade: for 720 samples the loop runs 14 blocks, or 896
        // samples, so the steady part is checked too.
        for (int b = 0; b * 64 < c.length + 128; ++b) {
            const std::vector<double> out = s.rig.block(64)[0];
            all.insert(all.end(), out.begin(), out.end());
        }
        double worst = 0.0;
        for (std::size_t n = 0; n < all.size(); ++n) {
            const double weight = int(n) < c.length ? 0.5 - 0.5 * std::cos(kPi * double(n) / c.length) : 1.0;
            worst = std::fmax(worst, std::fabs(all[n] - 2.0 * weight));
        }
        // The three-term recurrence drifts by a few ulps per step.
        EXPECT_LT(worst, 1e-10);
    }
}

TEST(CAudioProcessTerminal, ChangesDuringAFadeGiveOneFurtherFadeWithTheLatestValues)
{
    SmoothGain s(48000.0, "0.001"); // 48 samples
    s.rig.block(16);
    s.rig.set("gain", 0, {1.0});
    s.rig.block(16);
    // During a fade the current module is already the incoming one, here the one with gain 1.
    const nrv::CAudioModule* first = s.terminal->record(0)->current;
    // The last of these blocks starts after all 48 samples of the fade have been played, and the
    // first module is still current with the update pending. The swap comes in one of the blocks
    // below.
    for (double v : {3.0, 5.0, 4.0}) {
        s.rig.set("gain", 0, {v});
        s.rig.block(16);
        EXPECT_EQ(s.terminal->record(0)->current, first);
        EXPECT_TRUE(s.terminal->record(0)->updatePending);
    }
    // The first fade ends; the second starts from the module with gain 1.
    int fades = 0;
    const nrv::CAudioModule* seen = first;
    std::vector<double> tail;
    for (int b = 0; b < 20; ++b) {
        const std::vector<double> out = s.rig.block(16)[0];
        if (s.terminal->record(0)->current != seen) {
            seen = s.terminal->record(0)->current;
            ++fades;
        }
        tail = out;
    }
    // The values 3 and 5 get no fade of their own; one pending mark stands for all three changes,
    // and the values are read when the next fade starts.
    EXPECT_EQ(fades, 1);
    EXPECT_EQ(s.terminal->fadingCount(), 0u);
    EXPECT_EQ(static_cast<const nrv::CModGainModule*>(seen)->getFactor(), 4.0);
    EXPECT_EQ(tail, std::vector<double>(16, 4.0));
}

TEST(CAudioProcessTerminal, ModulesAreReusedFromTheSpares)
{
    SmoothGain s(48000.0, "0.0005", 2); // 24 samples
    s.rig.block(32);
    // Made with the records: one per record, so that no fade allocates.
    EXPECT_EQ(s.terminal->spareCount(), 2u);
    s.rig.set("gain", 0, {1.0});
    for (int b = 0; b < 4; ++b)
        s.rig.block(32);
    ASSERT_EQ(s.terminal->fadingCount(), 0u);
    EXPECT_EQ(s.terminal->spareCount(), 2u);
    EXPECT_EQ(s.terminal->record(0)->fadingOut, nullptr);
    // The second change is the real test of reuse, because the modules it takes include those
    // given back by the first fade.
    s.rig.set("gain", 0, {2.0});
    s.rig.block(32);
    EXPECT_EQ(s.terminal->spareCount(), 0u); // both fades took a spare
    EXPECT_EQ(s.terminal->fadingCount(), 2u);
    for (int b = 0; b < 4; ++b)
        s.rig.block(32);
    EXPECT_EQ(s.terminal->spareCount(), 2u);
    EXPECT_EQ(s.rig.block(8)[1], std::vector<double>(8, 2.0));
}

TEST(CAudioProcessTerminal, ChannelChangesKeepModulesAndReuseSpares)
{
    Rig rig;
    rig.def("audio:modGain");
    rig.param("gain", 0, "1");
    ASSERT_EQ(rig.build(48000.0, {desc(0, 0), desc(1, 0)}), "");
    auto* t = static_cast<nrv::CAudioProcessTerminalBase*>(rig.node);
    rig.block(8);
    ASSERT_EQ(t->recordCount(), 2u);
    nrv::CAudioModule* zero = t->record(0)->current;
    nrv::CAudioModule* one = t->record(1)->current;
    // The state is copied out as a number because the same module object is reused below, and
    // reading it through the pointer later would show only the new state.
    const std::int32_t seedBefore = static_cast<nrv::CModGainModule*>(zero)->getNoise().getState();
    // Modules are matched by channel number, not by position or group. Channel 1 keeps its module
    // although it moves to record 0 and from group 0 to 3. Channel 0 is gone, so its module is
    // free to serve the new channel 2.
    rig.g.source.setFormat(48000.0, {desc(1, 3), desc(2, 0)});
    rig.block(8);
    ASSERT_EQ(t->recordCount(), 2u);
    EXPECT_EQ(t->record(0)->current, one);
    EXPECT_EQ(one->groupIndex, 3);
    EXPECT_EQ(t->record(1)->current, zero);
    EXPECT_EQ(zero->channelNumber, 2);
    EXPECT_NE(static_cast<nrv::CModGainModule*>(zero)->getNoise().getState(), seedBefore);
    EXPECT_EQ(moduletest::layout(*rig.node), (std::vector<std::string>{"1:3:0", "2:0:0"}));
}

TEST(CAudioProcessTerminal, WholeDefinitionKeepsOneModule)
{
    Rig rig;
    rig.def("audio:modGain", {{"is-terminal-whole", "true"}});
    ASSERT_EQ(rig.build(48000.0, {desc(0), desc(1)}), "");
    auto* t = static_cast<nrv::CAudioProcessTerminalBase*>(rig.node);
    rig.block(8);
    // One record serves all channels, so there is no single channel to name: the module's channel
    // number and the highest slot index are both -1. A third channel changes only the count and
    // keeps the module.
    ASSERT_EQ(t->recordCount(), 1u);
    EXPECT_EQ(t->getMaxSlotIndex(), -1);
    nrv::CAudioModule* m = t->record(0)->current;
    EXPECT_EQ(m->channelNumber, -1);
    EXPECT_EQ(m->channelCount, 2);
    EXPECT_TRUE(m->changeFlags.empty());
    rig.g.source.setFormat(48000.0, {desc(0), desc(1), desc(2)});
    rig.block(8);
    EXPECT_EQ(t->record(0)->current, m);
    EXPECT_EQ(m->channelCount, 3);
}

TEST(CAudioProcessTerminal, PrepareEndsAFadeOnTheNewModule)
{
    SmoothGain s(48000.0, "0.01");
    s.rig.block(16);
    s.rig.set("gain", 0, {1.0});
    s.rig.block(16);
    const nrv::CAudioModule* incoming = s.terminal->record(0)->current;
    // The fade is 480 samples long and only 16 have been played. After prepare the output is
    // exactly 1 from the first sample, so the rest of the fade is dropped, not resumed.
    s.terminal->prepare();
    EXPECT_EQ(s.terminal->fadingCount(), 0u);
    EXPECT_EQ(s.terminal->record(0)->current, incoming);
    EXPECT_EQ(s.terminal->record(0)->fadingOut, nullptr);
    EXPECT_EQ(s.rig.block(16)[0], std::vector<double>(16, 1.0));
}
