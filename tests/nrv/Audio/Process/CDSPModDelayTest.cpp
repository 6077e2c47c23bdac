#include "Audio/Process/CDSPModDelay.h"

#include "Audio/Process/AudioKernels.h"
#include "Audio/Process/CAudioBufferPool.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using nrv::CDSPModDelay;

namespace {

/// A line configured like the graph's alignment lines (or with feedback).
struct Line : CDSPModDelay {
    Line(nrv::CAudioBufferPool& p, std::int32_t fade, std::int32_t minimum, bool feedback = false)
    {
        pool = &p;
        blockSize = 1024;
        fadeLength = fade;
        minCapacity = minimum;
        hasFeedback = feedback;
        selectKernel();
        updateCapacity();
    }
    void mixFeedback(double gain, const double* input, const double* fb, double* dst, std::int32_t count) override
    {
        chunks.push_back(count);
        CDSPModDelay::mixFeedback(gain, input, fb, dst, count);
    }
    std::vector<double> run(const std::vector<double>& in)
    {
        std::vector<double> out(in.size());
        process(in.data(), out.data(), std::int32_t(in.size()));
        fresh = false;
        return out;
    }
    /// The sample d samples behind the write position (the d-th last
    /// written), as a read there would find it; fillValue in an empty slot.
    double at(std::int32_t d) const
    {
        std::int32_t s = 0, offset = 0;
        locate(d, s, offset);
        return slot(s) ? slot(s)[offset] : fillValue;
    }
    std::vector<int> chunks;
};

std::vector<double> ramp(int n, double start = 1.0)
{
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[std::size_t(i)] = start + i;
    return v;
}

} // namespace

TEST(CDSPModDelay, RingCountFollowsTheLargestDelay)
{
    struct Case {
        std::int32_t minimum, delay, slots;
    };
    const Case cases[] = {{662, 0, 1}, {0, 0, 1}, {662, 769, 2}, {0, 768, 1}, {0, 769, 2}, {720, 5000, 6},
                          {0, 7000, 8}};
    nrv::CAudioBufferPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Line line(pool, 662, c.minimum);
        line.outputTap.setTarget(c.delay, 0.5);
        EXPECT_EQ(line.slotCount(), c.slots);
        EXPECT_EQ(line.ringLength, c.slots * 1024);
        EXPECT_EQ(line.isInlineList(), c.slots <= 6);
    }
}

TEST(CDSPModDelay, ResizeKeepsTheWriteBlockFirst)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 662, 0);
    EXPECT_EQ(line.resizeForDelay(0), 1);
    line.run(ramp(500));
    const double* written = line.slot(0);
    EXPECT_EQ(line.resizeForDelay(3000), 4);
    EXPECT_EQ(line.slot(0), written);
    EXPECT_EQ(line.slot(1), nullptr);
    EXPECT_EQ(line.writeBlock, 0);
    EXPECT_EQ(line.writeCursor, 4096 + 500);
    // The same count changes nothing.
    line.writeBlock = 0;
    EXPECT_EQ(line.resizeForDelay(3100), 4);
    EXPECT_EQ(line.writeCursor, 4096 + 500);

    // Five blocks, writing in the fourth: it becomes slot 0, the block behind
    // it stays behind it, the rest go back to the pool.
    Line big(pool, 662, 0);
    big.resizeForDelay(4000);
    ASSERT_EQ(big.slotCount(), 5);
    big.outputTap.delay = 4000;
    big.run(std::vector<double>(3 * 1024 + 10, 1.0));
    ASSERT_EQ(big.writeBlock, 3);
    const double* w = big.slot(3);
    const double* behind = big.slot(2);
    big.outputTap.delay = 0;
    EXPECT_EQ(big.resizeForDelay(1000), 2);
    EXPECT_EQ(big.slot(0), w);
    EXPECT_EQ(big.slot(1), behind);
    EXPECT_EQ(big.writeCursor, 2048 + 10);
    // Past six slots the list moves to the heap, and back.
    big.resizeForDelay(9000);
    EXPECT_FALSE(big.isInlineList());
    big.resizeForDelay(100);
    EXPECT_TRUE(big.isInlineList());
}

TEST(CDSPModDelay, DelayZeroPassesTheInputInPlaceOrNot)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 662, 662);
    const auto in = ramp(700);
    EXPECT_EQ(line.run(in), in);
    std::vector<double> same = ramp(700, 1000.0);
    const std::vector<double> copy = same;
    line.process(same.data(), same.data(), 700);
    EXPECT_EQ(same, copy);
}

TEST(CDSPModDelay, ChunksStopAtBlockEnds)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 662, 0, true);
    line.feedbackTap.gain = 0.0;
    line.run(std::vector<double>(1000, 0.0));
    line.chunks.clear();
    line.run(std::vector<double>(600, 0.0));
    EXPECT_EQ(line.chunks, (std::vector<int>{24, 256, 256, 64}));
}

TEST(CDSPModDelay, AClearedLineStartsWithTheFillValue)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 662, 662);
    line.outputTap.setTarget(100, 0.5);
    line.fillValue = -3.0;
    line.run(ramp(300));
    line.clear();
    const auto out = line.run(ramp(300));
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(out[std::size_t(i)], i < 100 ? -3.0 : double(i - 100 + 1)) << i;
}

TEST(CDSPModDelay, FadeEqualsTheRaisedCosine)
{
    for (bool generic : {true, false}) {
        SCOPED_TRACE(generic);
        lmx::test::forceGenericSimd(generic);
        nrv::CAudioBufferPool pool;
        Line line(pool, 662, 662);
        auto x = [](long t) { return std::cos(0.003 * double(t)) + 0.001 * double(t); };
        std::vector<double> in(4000);
        for (long t = 0; t < 4000; ++t)
            in[std::size_t(t)] = x(t);
        line.outputTap.setTarget(300, 0.5);
        std::vector<double> out(4000);
        line.process(in.data(), out.data(), 1500);
        line.fresh = false;
        line.outputTap.setTarget(500, 0.5);
        EXPECT_EQ(line.kernel, &CDSPModDelay::processFade);
        line.process(in.data() + 1500, out.data() + 1500, 2500);
        EXPECT_EQ(line.kernel, &CDSPModDelay::processPlain);
        for (long j = 0; j < 2500; ++j) {
            const long t = 1500 + j;
            const double c = 0.5 * std::cos(M_PI * double(j) / 662.0);
            const double expected = j < 662 ? (0.5 - c) * x(t - 500) + (0.5 + c) * x(t - 300) : x(t - 500);
            ASSERT_NEAR(out[std::size_t(t)], expected, 1e-12) << j;
        }
        EXPECT_EQ(out[1500], x(1500 - 300));
    }
    lmx::test::forceGenericSimd(false);
}

TEST(CDSPModDelay, SetsDuringAFadeChainOnlyTheLast)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 100, 0);
    line.run(std::vector<double>(200, 0.0));
    line.outputTap.setTarget(10, 0.5);
    line.run(std::vector<double>(50, 0.0));
    line.outputTap.setTarget(20, 0.5);
    line.outputTap.setTarget(30, 0.5);
    EXPECT_EQ(line.outputTap.pendingDelay, 30);
    line.run(std::vector<double>(50, 0.0));
    // The first fade ended: a new one from 10 to 30.
    EXPECT_TRUE(line.outputTap.fading);
    EXPECT_EQ(line.outputTap.previousDelay, 10);
    EXPECT_EQ(line.outputTap.delay, 30);
    EXPECT_EQ(line.outputTap.fadeRemaining, 100);
    line.run(std::vector<double>(100, 0.0));
    EXPECT_FALSE(line.outputTap.fading);
    EXPECT_EQ(line.outputTap.delay, 30);
}

TEST(CDSPModDelay, SetOnAFreshLineTakesTheDelayAtOnce)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 100, 0);
    line.outputTap.setTarget(40, 0.5);
    EXPECT_FALSE(line.outputTap.fading);
    EXPECT_EQ(line.outputTap.delay, 40);
    EXPECT_EQ(line.kernel, &CDSPModDelay::processPlain);
}

TEST(CDSPModDelay, ShortFeedbackReadsWhatTheChunkWrote)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 100, 0, true);
    lmx::test::forceGenericSimd(true);
    line.feedbackTap.setTarget(10, 0.5);
    std::vector<double> in(100, 0.0);
    in[0] = 1.0;
    in[3] = 2.0;
    const auto out = line.run(in);
    std::vector<double> y(100);
    for (int j = 0; j < 100; ++j)
        y[std::size_t(j)] = in[std::size_t(j)] + (j >= 10 ? 0.5 * y[std::size_t(j - 10)] : 0.0);
    EXPECT_EQ(out, y);
    lmx::test::forceGenericSimd(false);
}

TEST(CDSPModDelay, FadingFeedbackReadsTheRingBeforeTheChunk)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 64, 0, true);
    line.feedbackTap.setTarget(8, 1.0);
    line.run(std::vector<double>(100, 0.0));
    // A gain-only change: two reads at delay 8, old gain to new gain.
    line.feedbackTap.setTarget(8, 0.0);
    EXPECT_EQ(line.kernel, &CDSPModDelay::processFeedbackFade);
    std::vector<double> in(64, 0.0);
    in[0] = 1.0;
    const auto out = line.run(in);
    // Feedback reads of the chunk come from the ring as it was (zeros), so
    // the impulse does not come back within this chunk.
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[8], 0.0);
    EXPECT_EQ(out[16], 0.0);
    EXPECT_FALSE(line.feedbackTap.fading);
    EXPECT_EQ(line.kernel, &CDSPModDelay::processFeedback);
}

TEST(CDSPModDelay, BothFadesEndingTogetherLeaveTheFeedbackKernel)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 50, 0, true);
    line.run(std::vector<double>(10, 0.0));
    line.outputTap.setTarget(5, 0.5);
    line.feedbackTap.setTarget(7, 0.3);
    EXPECT_EQ(line.kernel, &CDSPModDelay::processFeedbackFade);
    line.run(std::vector<double>(50, 0.0));
    EXPECT_FALSE(line.outputTap.fading);
    EXPECT_FALSE(line.feedbackTap.fading);
    EXPECT_EQ(line.kernel, &CDSPModDelay::processFeedback);
}

TEST(CDSPModDelay, ZeroFadeLengthEndsWithoutBlending)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 0, 0);
    line.run(ramp(50));
    line.outputTap.setTarget(5, 0.5);
    const auto out = line.run(ramp(20, 51.0));
    EXPECT_FALSE(line.outputTap.fading);
    EXPECT_EQ(out[0], 46.0);
}

TEST(CDSPModDelay, FadeEndThatLowersTheDelayShrinksTheRing)
{
    nrv::CAudioBufferPool pool;
    Line line(pool, 100, 0);
    line.outputTap.setTarget(3000, 0.5);
    line.run(std::vector<double>(10, 0.0));
    EXPECT_EQ(line.slotCount(), 4);
    line.outputTap.setTarget(10, 0.5);
    EXPECT_EQ(line.slotCount(), 4); // both delays in use while fading
    line.run(std::vector<double>(100, 0.0));
    EXPECT_EQ(line.slotCount(), 1);
}

// Every delay both rings reach reads, after the resize, the sample it read
// before: the d-th last written, or the fill value before the first one,
// whether the ring grows or shrinks, in its first round or after several.
TEST(CDSPModDelay, AResizeKeepsWhatEveryDelayBothRingsReachReads)
{
    struct Case {
        std::int32_t from, to, written;
    };
    const Case cases[] = {{0, 3000, 500},     {3000, 0, 500},     {4000, 1000, 3 * 1024 + 10}, {4000, 1000, 12000},
                          {1000, 4000, 5000}, {1000, 9000, 2048}, {9000, 2000, 7000},          {2000, 2100, 3333}};
    nrv::CAudioBufferPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " after " << c.written);
        Line line(pool, 662, 0);
        line.fillValue = -3.0;
        line.resizeForDelay(c.from);
        line.run(ramp(c.written));
        const std::int32_t reach =
            std::min(line.ringLength, (line.blockSize + 256 + std::max(c.to, 0) - 1) / line.blockSize * line.blockSize);
        std::vector<double> before;
        for (std::int32_t d = 1; d <= reach; ++d)
            before.push_back(line.at(d));
        for (std::int32_t d = 1; d <= std::min(reach, c.written); ++d)
            ASSERT_EQ(before[std::size_t(d - 1)], double(c.written - d + 1)) << d;
        line.resizeForDelay(c.to);
        for (std::int32_t d = 1; d <= reach; ++d)
            ASSERT_EQ(line.at(d), before[std::size_t(d - 1)]) << "delay " << d;
    }
}

// A block the write takes first (its pool's buffers hold another line's old
// samples) reads as the fill value wherever nothing was written yet, so a
// delay raised in the ring's first round hears silence, not the old samples.
TEST(CDSPModDelay, ABlockTheWriteTakesFirstHoldsTheFillValue)
{
    nrv::CAudioBufferPool pool;
    std::vector<double*> dirty;
    for (int i = 0; i < 8; ++i) {
        dirty.push_back(pool.take(1024));
        for (int k = 0; k < 1024; ++k)
            dirty.back()[k] = 3.0e38;
    }
    for (double* b : dirty)
        nrv::CAudioBufferPool::release(b);
    Line line(pool, 100, 3000);
    ASSERT_EQ(line.slotCount(), 4);
    line.outputTap.setTarget(10, 0.5); // the read lies in the last slot, the write in the first
    line.run(ramp(200));
    for (std::int32_t d = 1; d <= line.ringLength; ++d)
        ASSERT_EQ(line.at(d), d <= 200 ? double(200 - d + 1) : 0.0) << d;
    line.outputTap.setTarget(3000, 0.5);
    for (double y : line.run(std::vector<double>(2000, 0.0)))
        ASSERT_LE(std::fabs(y), 200.0);
}

TEST(CDSPModDelay, FedBlocksLeaveTheRingAsProcessedOnes)
{
    // A line fed (no output) over some blocks and processed again reads what
    // a line processed all along reads: first blocks after a fresh start, a
    // block crossing ring blocks, a delay longer than everything fed.
    struct Case {
        const char* text;
        std::int32_t delay;
        std::vector<int> blocks; ///< lengths; negative: fed, not processed
    };
    const Case cases[] = {
        {"short delay, fed from the start", 100, {-64, -64, 64, 64, 64}},
        {"delay across ring blocks", 415, {-512, 512, -4096, -64, 4096}},
        {"delay beyond what was fed", 3000, {-200, -300, 4096}},
        {"fed between processed blocks", 700, {1000, -1500, 37, -2000, 2048}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nrv::CAudioBufferPool pool;
        Line fed(pool, 662, 662), processed(pool, 662, 662);
        fed.fillValue = processed.fillValue = -2.0;
        fed.outputTap.setTarget(c.delay, 0.5);
        processed.outputTap.setTarget(c.delay, 0.5);
        ASSERT_TRUE(fed.isPlain());
        double start = 1.0;
        for (int b : c.blocks) {
            const auto in = ramp(b < 0 ? -b : b, start);
            start += double(in.size());
            const auto expected = processed.run(in);
            if (b < 0) {
                fed.feed(in.data(), std::int32_t(in.size()));
                fed.fresh = false;
            } else {
                ASSERT_EQ(fed.run(in), expected);
            }
        }
        for (std::int32_t d = 1; d <= fed.ringLength - CDSPModDelay::kChunk; ++d)
            ASSERT_EQ(fed.at(d), processed.at(d)) << d;
    }
}
