/*
 * Checks the router node in both directions. As an input router, each routing element belongs to
 * an input and names an output; as an output router, it belongs to an output and names an input,
 * counted from 1 with 0 for none. The tests compare buffer pointers where a channel is passed on,
 * samples where inputs are mixed, and the declared layout, which they read after a block.
 */
#include "Audio/Modules/CModRouter.h"
#include "ModuleTestSupport.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

using moduletest::Rig;
using processtest::Attrs;
using processtest::desc;

namespace {

struct Router {
    Router(bool output, const std::vector<nrv::CAudioChannelDesc>& inputs, const std::vector<double>& routing,
           const std::vector<double>& grouping = {})
    {
        rig.def("audio:modRouter", {{"is-output", output ? "true" : "false"}});
        rig.param("routing", 0, "0");
        rig.param("grouping", 1, "0");
        EXPECT_EQ(rig.build(48000.0, inputs), "");
        rig.set("routing", 0, routing);
        if (!grouping.empty())
            rig.set("grouping", 0, grouping);
        // Tenths have no exact binary form, so summing the channels in another order can change
        // the last bits and fail the exact comparison of averages.
        rig.g.source.signal = [](int c, long t) { return 0.1 * double(c + 1) + 3.0 * double(t % 7); };
    }
    std::vector<std::string> layout() const { return moduletest::layout(*rig.node); }
    Rig rig;
};

std::vector<nrv::CAudioChannelDesc> channels(int n, int latency = 0)
{
    std::vector<nrv::CAudioChannelDesc> out;
    for (int c = 0; c < n; ++c)
        out.push_back(desc(c, 0, latency));
    return out;
}

} // namespace

TEST(CModRouter, InputModeRoutesByReferenceAndDropsUnroutedChannels)
{
    Router r(false, channels(8), {1, 2, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 2, 2, 3, 3});
    std::vector<const double*> outs, ins;
    r.rig.blockPointers(16, outs, ins);
    EXPECT_EQ(r.layout(), (std::vector<std::string>{"0:0:0", "1:0:0"}));
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0], ins[0]);
    EXPECT_EQ(outs[1], ins[1]);
}

TEST(CModRouter, SeveralInputsOfOneOutputAreAveragedLeftToRight)
{
    for (bool generic : {true, false}) {
        lmx::test::forceGenericSimd(generic);
        for (int n : {2, 3, 4, 5, 7, 9}) {
            SCOPED_TRACE(std::to_string(n) + (generic ? " generic" : " avx2"));
            Router r(false, channels(n), std::vector<double>(std::size_t(n), 1.0));
            auto signal = r.rig.g.source.signal;
            const auto out = r.rig.block(19);
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(r.layout(), (std::vector<std::string>{"0:0:0"}));
            for (int i = 0; i < 19; ++i) {
                double sum = signal(0, i);
                for (int c = 1; c < n; ++c)
                    sum += signal(c, i);
                // Multiplying by 1.0 / n is not the same as dividing by n: the two can differ in
                // the last bit, and this check is exact.
                EXPECT_EQ(out[0][std::size_t(i)], (1.0 / n) * sum) << i;
            }
        }
    }
    lmx::test::forceGenericSimd(false);
}

TEST(CModRouter, OutputModeTakesInputsAndFansOut)
{
    // Here the list is read per output: outputs 0 and 2 take the second input, output 3 the first.
    // Groups go by output too, so 5 and 6 land on outputs 0 and 2.
    Router r(true, channels(2), {2, 3, 2, 1}, {5, 0, 6, 0});
    EXPECT_EQ(r.rig.node->declaredCount, 0); // not built before the first block
    std::vector<const double*> outs, ins;
    r.rig.blockPointers(8, outs, ins);
    // Output 1 asks for input 3, which does not exist.
    EXPECT_EQ(r.layout(), (std::vector<std::string>{"0:5:0", "2:6:0", "3:0:0"}));
    ASSERT_EQ(outs.size(), 3u);
    EXPECT_EQ(outs[0], ins[1]);
    EXPECT_EQ(outs[1], ins[1]);
    EXPECT_EQ(outs[2], ins[0]);
}

TEST(CModRouter, RoutingValuesRoundHalfAwayFromZero)
{
    struct Case {
        double value;
        const char* layout;
    };
    for (const Case c : {Case{0.4, "0:0:0"}, Case{1.5, "1:0:0"}, Case{-0.5, "0:0:0"}, Case{2.49, "1:0:0"},
                         Case{0.5, "0:0:0"}, Case{1e300, "0:0:0"}}) {
        SCOPED_TRACE(c.value);
        Router r(false, channels(1), {c.value});
        const auto out = r.rig.block(4);
        EXPECT_EQ(r.layout(), std::vector<std::string>{c.layout});
        // 0.4, -0.5 and 1e300 route nothing yet give 0:0:0 for the silent channel, the same layout
        // as 0.5 gives with a real route. Only the route count tells them apart.
        EXPECT_EQ(static_cast<nrv::CModRouter*>(r.rig.node)->getRouteCount(),
                  c.value >= 0.5 && c.value < 100 ? 1 : 0);
    }
}

TEST(CModRouter, NothingRoutedGivesOneSilentChannelWithTheProcessLatency)
{
    Router r(false, channels(3, 11), {0, 0, 0});
    const auto out = r.rig.block(8);
    EXPECT_EQ(r.layout(), (std::vector<std::string>{"0:0:11"}));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], std::vector<double>(8, 0.0));
}

TEST(CModRouter, EveryOutputCarriesTheProcessLatency)
{
    // The largest input latency, 7, is given to all three outputs. Input 0 goes to output 1, so
    // that output is listed first: the order follows the inputs, not the output numbers.
    Router r(false, {desc(0, 0, 3), desc(1, 0, 7), desc(2, 0, 0)}, {2, 1, 3});
    r.rig.block(8);
    EXPECT_EQ(r.layout(), (std::vector<std::string>{"1:0:7", "0:0:7", "2:0:7"}));
}

TEST(CModRouter, InputChannelsBeyondTheRoutingElementsAreIgnored)
{
    Router r(false, channels(4), {1, 2});
    r.rig.block(8);
    EXPECT_EQ(r.layout(), (std::vector<std::string>{"0:0:0", "1:0:0"}));
}
