// Dual mono: a mono input leaves twice, lr-swap exchanges the first two
// channels from the next block on; outputs share the input buffers.
#include "CModDualMono.h"
#include "DunmerrowTestSupport.h"

#include <gtest/gtest.h>

using processtest::desc;

namespace {

// Builds a 48 kHz rig around the dual-mono node with one or two input channels and the swap
// parameter at 0. The source gives channel 0 the values 100 + t and channel 1 the values 200 + t,
// so a sample tells both its channel and its time. One test compares sample values, the other
// buffer addresses.
struct DualMono {
    explicit DualMono(int channels)
    {
        dunmerrowtest::registerTags();
        rig.def("audio:modDualMono");
        dunmerrowtest::realParam(rig, "lr-swap", 0, "0");
        std::vector<nrv::CAudioChannelDesc> layout;
        for (int c = 0; c < channels; ++c)
            layout.push_back(desc(c));
        EXPECT_EQ(rig.build(48000.0, layout), "");
        rig.g.source.signal = [](int c, long t) { return double(c + 1) * 100.0 + double(t); };
    }
    moduletest::Rig rig;
};

TEST(CModDualMono, AMonoInputLeavesAsTwoIdenticalChannels)
{
    DualMono d(1);
    for (double swap : {0.0, 1.0}) {
        d.rig.set("lr-swap", 0, {swap});
        const auto out = d.rig.block(8);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0], out[1]);
        // Source time runs on between blocks: the first pass reads t = 0 to 7, so the swapped pass
        // starts at 108.
        EXPECT_EQ(out[0][0], 100.0 + (swap ? 8.0 : 0.0));
    }
    EXPECT_EQ(moduletest::layout(*d.rig.node), (std::vector<std::string>{"0:0:0", "1:0:0"}));
}

TEST(CModDualMono, SwapExchangesLeftAndRightAndBackByReference)
{
    DualMono d(2);
    std::vector<const double*> outs, ins;
    d.rig.blockPointers(4, outs, ins);
    // Equal addresses, not just equal samples, show that nothing was copied.
    EXPECT_EQ(outs, ins);
    d.rig.set("lr-swap", 0, {1.0});
    d.rig.blockPointers(4, outs, ins);
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0], ins[1]);
    EXPECT_EQ(outs[1], ins[0]);
    // A value of 0.4 counts as off, so the swap is undone without going back to exactly 0.
    d.rig.set("lr-swap", 0, {0.4});
    d.rig.blockPointers(4, outs, ins);
    EXPECT_EQ(outs, ins);
}

} // namespace
