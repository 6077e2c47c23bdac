#include "Audio/Process/CAudioAlignDelay.h"
#include "Audio/Process/CAudioProcessBase.h"
#include "Audio/Process/CModNode.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using processtest::desc;
using processtest::Graph;

namespace {

/// Two sources of one channel each (channel numbers 0 and 1) into a junction.
struct TwoPaths {
    explicit TwoPaths(bool compInput = false)
    {
        def = tree.add(nullptr, "audio:modNode", "node", {{"is-comp-input", compInput ? "true" : "false"}});
        EXPECT_EQ(tree.finish(), "");
        node = new nrv::CModNode;
        node->setup(nullptr, static_cast<nrv::CAudioProcessDefBase*>(def), &g.env, 0, 0, &g.pool);
        g.attach(node);
        late.setup(nullptr, nullptr, &g.env, 0, 0, &g.pool);
        late.connect(node, 0, 0);
    }
    ~TwoPaths() { late.disconnect(node, 0, 0); }
    void formats(double rate, int early, int lateLatency)
    {
        g.source.setFormat(rate, {desc(0, 0, early)});
        late.setFormat(rate, {desc(1, 0, lateLatency)});
    }
    std::vector<std::vector<double>> block(int length)
    {
        late.blockLength = length;
        late.process();
        return g.block(length);
    }
    nrv::CAudioAlignDelay* entry() const { return node->alignmentList[0]; }
    processtest::DefTree tree;
    nrv::CObject* def = nullptr;
    Graph g;
    nrv::CModNode* node = nullptr;
    processtest::TestSource late;
};

} // namespace

TEST(CAudioProcessBaseAlign, EarlyChannelIsDelayedToTheInputLatency)
{
    TwoPaths p;
    p.g.source.signal = [](int, long t) { return double(t + 1); };
    p.late.signal = [](int, long t) { return -double(t + 1); };
    p.formats(44100.0, 4, 10);
    auto out = p.block(32);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(p.g.output.mainPort->slots[0].latency, 10);
    EXPECT_EQ(p.g.output.mainPort->slots[1].latency, 10);
    ASSERT_NE(p.entry(), nullptr);
    EXPECT_EQ(p.node->alignmentList[1], nullptr);
    EXPECT_EQ(p.entry()->line.outputTap.delay, 6);
    for (int t = 0; t < 32; ++t) {
        EXPECT_EQ(out[0][t], t < 6 ? 0.0 : double(t - 6 + 1)) << t;
        EXPECT_EQ(out[1][t], -double(t + 1)) << t;
    }
}

TEST(CAudioProcessBaseAlign, LatencyChangeWhileRunningFadesBetweenDelays)
{
    TwoPaths p;
    p.g.source.signal = [](int, long t) { return std::sin(0.01 * double(t)); };
    p.formats(48000.0, 100, 740);
    const int b = 128;
    std::vector<double> early;
    for (int i = 0; i < 10; ++i) {
        const auto blk = p.block(b);
        early.insert(early.end(), blk[0].begin(), blk[0].end());
    }
    ASSERT_NE(p.entry(), nullptr);
    EXPECT_EQ(p.entry()->line.outputTap.delay, 640);
    EXPECT_EQ(p.entry()->line.fadeLength, 720);
    // The longer path's latency grows by 8: the line fades to 648 over 15 ms.
    p.late.setFormat(48000.0, {desc(1, 0, 748)});
    const long start = long(early.size());
    std::vector<double> out;
    for (int i = 0; i < 10; ++i) {
        const auto blk = p.block(b);
        out.insert(out.end(), blk[0].begin(), blk[0].end());
    }
    EXPECT_EQ(p.entry()->line.outputTap.delay, 648);
    EXPECT_FALSE(p.entry()->line.outputTap.fading);
    auto input = [](long t) { return t < 0 ? 0.0 : std::sin(0.01 * double(t)); };
    const double L = 720;
    for (long j = 0; j < long(out.size()); ++j) {
        const long t = start + j;
        const double expected = j < 720 ? (0.5 - 0.5 * std::cos(M_PI * j / L)) * input(t - 648) +
                                              (0.5 + 0.5 * std::cos(M_PI * j / L)) * input(t - 640)
                                        : input(t - 648);
        ASSERT_NEAR(out[std::size_t(j)], expected, 1e-12) << j;
    }
}

TEST(CAudioProcessBaseAlign, CompInputStartsAtTheInputsLevel)
{
    for (bool comp : {false, true}) {
        SCOPED_TRACE(comp);
        TwoPaths p(comp);
        p.formats(44100.0, 100, 740);
        auto out = p.block(512);
        out = p.block(512);
        std::vector<double> all = out[0];
        EXPECT_EQ(all[640 - 512 - 1], comp ? 1.0 : 0.0);
        EXPECT_EQ(all[640 - 512], 1.0);
    }
}

TEST(CAudioProcessBaseAlign, RateChangeMakesFreshEntries)
{
    TwoPaths p;
    p.formats(44100.0, 0, 300);
    p.block(64);
    const nrv::CAudioAlignDelay* first = p.entry();
    EXPECT_EQ(first->line.fadeLength, 662);
    p.formats(96000.0, 0, 500);
    p.block(64);
    ASSERT_NE(p.entry(), nullptr);
    EXPECT_EQ(p.entry()->line.fadeLength, 1440);
    // Taken at once: a fresh line never fades.
    EXPECT_EQ(p.entry()->line.outputTap.delay, 500);
    EXPECT_FALSE(p.entry()->line.outputTap.fading);
    // Equal latencies need no entry.
    p.formats(96000.0, 500, 500);
    p.block(64);
    EXPECT_EQ(p.node->alignmentList[0], nullptr);
}

TEST(CAudioProcessBaseAlign, PrepareEmptiesTheLinesAndEndsFades)
{
    TwoPaths p;
    p.g.source.signal = [](int, long) { return 2.0; };
    p.formats(48000.0, 0, 100);
    p.block(256);
    p.late.setFormat(48000.0, {desc(1, 0, 200)});
    p.block(64);
    ASSERT_TRUE(p.entry()->line.outputTap.fading);
    p.late.setFormat(48000.0, {desc(1, 0, 300)});
    p.block(64);
    EXPECT_EQ(p.entry()->line.outputTap.pendingDelay, 300);
    p.node->prepare();
    EXPECT_FALSE(p.entry()->line.outputTap.fading);
    EXPECT_EQ(p.entry()->line.outputTap.delay, 300);
    auto out = p.block(512);
    EXPECT_EQ(out[0][299], 0.0);
    EXPECT_EQ(out[0][300], 2.0);
}

TEST(CAudioProcessBaseAlign, AnUnreadPortKeepsItsDelayGoingWithoutOutput)
{
    TwoPaths p;
    p.g.source.signal = [](int, long t) { return double(t + 1); };
    p.late.signal = [](int, long t) { return -double(t + 1); };
    p.formats(44100.0, 4, 10);
    p.block(32);
    // Port 0 unread: its early channel arrives undelayed, the ring still fills.
    p.node->unreadInputPorts = 1u;
    auto out = p.block(20);
    for (int t = 0; t < 20; ++t)
        EXPECT_EQ(out[0][t], double(32 + t + 1)) << t;
    // Read again: delayed by 6 as if it had been read all along.
    p.node->unreadInputPorts = 0u;
    out = p.block(32);
    for (int t = 0; t < 32; ++t) {
        EXPECT_EQ(out[0][t], double(52 + t - 6 + 1)) << t;
        EXPECT_EQ(out[1][t], -double(52 + t + 1)) << t;
    }
}
