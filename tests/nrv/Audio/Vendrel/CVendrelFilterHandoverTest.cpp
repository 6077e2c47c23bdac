#include "Audio/Vendrel/CVendrelFilterHandover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {
using nrv::CVendrelBlockSource;
using nrv::CVendrelChannelFilter;
using nrv::CVendrelFilterHandover;

// A zero-latency filter that multiplies by gain.
CVendrelChannelFilter* gainFilter(double gain)
{
    const double taps[] = {gain};
    return new CVendrelChannelFilter(CVendrelBlockSource::heap(), taps, 1, 128, true);
}

std::vector<double> ramp(std::size_t n)
{
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = 0.25 + std::sin(0.01 * double(i));
    return x;
}

TEST(CVendrelFilterHandover, PassesAudioThroughWithoutAFilter)
{
    CVendrelFilterHandover handover(1200, 128);
    const auto x = ramp(1000);
    std::vector<double> y(1000);
    handover.process(x.data(), y.data(), 1000);
    EXPECT_EQ(x, y);
    EXPECT_FALSE(handover.isFading());
}

TEST(CVendrelFilterHandover, FadesANewFilterInWithARaisedCosine)
{
    const std::int32_t fade = 1200;  // 0.025 s at 48 kHz
    CVendrelFilterHandover handover(fade, 128);
    EXPECT_EQ(handover.offer(gainFilter(2.0)), nullptr);
    const auto x = ramp(3000);
    std::vector<double> y(3000);
    for (std::size_t pos = 0; pos < 3000; pos += 100)  // blocks that do not divide the fade
        handover.process(x.data() + pos, y.data() + pos, 100);
    for (std::int32_t i = 0; i < 3000; ++i) {
        const double w = i < fade ? 0.5 - 0.5 * std::cos(M_PI * i / fade) : 1.0;
        ASSERT_NEAR(y[std::size_t(i)], x[std::size_t(i)] + w * x[std::size_t(i)], 1e-14) << i;
    }
    EXPECT_FALSE(handover.isFading());
    EXPECT_EQ(handover.collect(), nullptr);  // pass-through had no filter to give back
}

TEST(CVendrelFilterHandover, ANewFadeLengthHoldsWithinAndBeyondTheReservedRoom)
{
    // Room for 1200: 1103 is tabled in place, 3000 is computed as it runs.
    for (const std::int32_t fade : {1103, 3000}) {
        SCOPED_TRACE(fade);
        CVendrelFilterHandover handover(1200, 128);
        handover.setFadeLength(fade);
        EXPECT_EQ(handover.fadeLength(), fade);
        EXPECT_EQ(handover.offer(gainFilter(2.0)), nullptr);
        const auto x = ramp(4000);
        std::vector<double> y(4000);
        for (std::size_t pos = 0; pos < 4000; pos += 100)
            handover.process(x.data() + pos, y.data() + pos, 100);
        for (std::int32_t i = 0; i < 4000; ++i) {
            const double w = i < fade ? 0.5 - 0.5 * std::cos(M_PI * i / fade) : 1.0;
            ASSERT_NEAR(y[std::size_t(i)], x[std::size_t(i)] + w * x[std::size_t(i)], 1e-14) << i;
        }
    }
}

TEST(CVendrelFilterHandover, ALaterOfferReplacesOneNotYetTaken)
{
    CVendrelFilterHandover handover(10, 16);
    CVendrelChannelFilter* first = gainFilter(2.0);
    EXPECT_EQ(handover.offer(first), nullptr);
    CVendrelChannelFilter* displaced = handover.offer(gainFilter(3.0));
    EXPECT_EQ(displaced, first);
    delete displaced;
    const auto x = ramp(64);
    std::vector<double> y(64);
    handover.process(x.data(), y.data(), 64);
    EXPECT_NEAR(y[63], 3.0 * x[63], 1e-14);
}

TEST(CVendrelFilterHandover, FadedOutFiltersComeBackToTheProducer)
{
    CVendrelFilterHandover handover(8, 16);
    const auto x = ramp(32);
    std::vector<double> y(32);
    CVendrelChannelFilter* a = gainFilter(2.0);
    CVendrelChannelFilter* b = gainFilter(3.0);
    CVendrelChannelFilter* c = gainFilter(4.0);
    handover.offer(a);
    handover.process(x.data(), y.data(), 32);
    handover.offer(b);
    handover.process(x.data(), y.data(), 32);  // a faded out, in the return slot
    handover.offer(c);
    handover.process(x.data(), y.data(), 32);  // b faded out, held: the slot is full
    EXPECT_EQ(handover.current(), c);
    // While one is held no new filter is taken.
    handover.offer(nullptr);
    handover.process(x.data(), y.data(), 32);
    EXPECT_EQ(handover.current(), c);
    EXPECT_EQ(handover.collect(), a);
    delete a;
    handover.process(x.data(), y.data(), 32);  // b moves to the slot; pass-through fades in
    EXPECT_EQ(handover.current(), nullptr);
    EXPECT_EQ(handover.collect(), b);
    delete b;
    handover.process(x.data(), y.data(), 32);
    EXPECT_EQ(handover.collect(), c);
    delete c;
    EXPECT_NEAR(y[31], x[31], 1e-15);
}

TEST(CVendrelFilterHandover, BuildThreadAndAudioThreadNeverWaitForEachOther)
{
    CVendrelFilterHandover handover(1200, 128);
    std::atomic<bool> done{false};
    std::atomic<int> built{0};
    std::thread builder([&] {
        std::vector<double> taps(575);
        for (int k = 0; !done.load(); ++k) {
            for (std::size_t i = 0; i < taps.size(); ++i)
                taps[i] = i == 287 ? 1.0 + 0.001 * (k % 7) : 0.0;
            delete handover.offer(new CVendrelChannelFilter(CVendrelBlockSource::heap(), taps.data(), 575, 128, false));
            delete handover.collect();
            ++built;
            std::this_thread::yield();
        }
    });
    const auto x = ramp(128);
    std::vector<double> y(128);
    for (int block = 0; block < 3000 || built.load() < 5; ++block) {
        handover.process(x.data(), y.data(), 128);
        for (double v : y)
            ASSERT_TRUE(std::isfinite(v));
    }
    done = true;
    builder.join();
    delete handover.collect();
}

TEST(CVendrelChannelFilter, LatencyAndLayoutFollowTheMode)
{
    std::vector<double> taps(1000, 0.001);
    CVendrelChannelFilter zero(CVendrelBlockSource::heap(), taps.data(), 1000, 128, true);
    EXPECT_TRUE(zero.isReady());
    EXPECT_EQ(zero.latency(), 0);
    CVendrelChannelFilter headOnly(CVendrelBlockSource::heap(), taps.data(), 40, 128, true);
    EXPECT_TRUE(headOnly.isReady());
    CVendrelChannelFilter partitioned(CVendrelBlockSource::heap(), taps.data(), 575, 128, false);
    EXPECT_EQ(partitioned.latency(), 128);
    CVendrelChannelFilter none(CVendrelBlockSource::heap(), taps.data(), 0, 128, false);
    EXPECT_FALSE(none.isReady());
    // Constant input: the tap sum from the first sample in every layout.
    const std::vector<double> ones(600, 1.0);
    std::vector<double> out(600);
    headOnly.process(ones.data(), out.data(), 600);
    for (double v : out)
        ASSERT_NEAR(v, 0.04, 1e-12);
    zero.process(ones.data(), out.data(), 600);
    for (double v : out)
        ASSERT_NEAR(v, 1.0, 1e-12);
}
} // namespace

TEST(CVendrelFilterHandover, WithoutAutoTakeAnOfferWaitsForTakeOffer)
{
    CVendrelFilterHandover handover(4, 16);
    handover.setAutoTake(false);
    const double ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    double y[8];
    EXPECT_FALSE(handover.takeOffer());
    EXPECT_TRUE(handover.isPassThrough());
    EXPECT_EQ(handover.offer(gainFilter(3.0)), nullptr);
    handover.process(ones, y, 8);
    EXPECT_EQ(std::vector<double>(y, y + 8), std::vector<double>(8, 1.0));  // not taken by process
    EXPECT_TRUE(handover.takeOffer());
    EXPECT_FALSE(handover.isPassThrough());
    EXPECT_FALSE(handover.takeOffer());  // nothing new, and a fade runs
    handover.process(ones, y, 8);
    EXPECT_NEAR(y[2], 2.0, 1e-15);  // 1 + 2 x w(2 of 4) = 1 + 2 x 0.5
    EXPECT_EQ(y[7], 3.0);
}

TEST(CVendrelFilterHandover, InstallNowReplacesTheCurrentFilterWithoutAFade)
{
    CVendrelFilterHandover handover(1000, 16);
    EXPECT_EQ(handover.installNow(gainFilter(2.0)), nullptr);
    const double ones[4] = {1, 1, 1, 1};
    double y[4];
    handover.process(ones, y, 4);
    EXPECT_EQ(std::vector<double>(y, y + 4), std::vector<double>(4, 2.0));
    EXPECT_FALSE(handover.isFading());
    delete handover.installNow(nullptr);
    EXPECT_TRUE(handover.isPassThrough());
}

TEST(CVendrelFilterHandover, AnOfferOlderThanTheGivenGenerationIsRefusedAndReturned)
{
    CVendrelFilterHandover handover(4, 16);
    handover.setAutoTake(false);
    delete handover.installNow(gainFilter(5.0));
    const double ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    double y[8];
    struct Case {
        bool passThrough;
        std::uint32_t generation;
        std::uint32_t minimum;
        bool taken;
    };
    for (const Case c : {Case{false, 3, 4, false}, Case{true, 3, 4, false}, Case{false, 4, 4, true}}) {
        SCOPED_TRACE(std::to_string(c.generation) + (c.passThrough ? " pass-through" : " filter"));
        CVendrelChannelFilter* offered = c.passThrough ? nullptr : gainFilter(2.0);
        const CVendrelChannelFilter* before = handover.current();
        EXPECT_EQ(handover.offer(offered, c.generation), nullptr);
        EXPECT_EQ(handover.takeOffer(c.minimum), c.taken);
        EXPECT_EQ(handover.isFading(), c.taken);
        EXPECT_EQ(handover.current(), c.taken ? offered : before);
        handover.process(ones, y, 8);
        EXPECT_EQ(y[7], c.taken ? 2.0 : 5.0);
        // A refused filter, or the one faded out, comes back to the producer.
        CVendrelChannelFilter* back = handover.collect();
        EXPECT_EQ(back == nullptr, c.passThrough);
        delete back;
        EXPECT_FALSE(handover.takeOffer(0));  // the refused offer is gone
    }
}

TEST(CVendrelFilterHandover, FadeInStartsTheConsumersOwnFilterBetweenFades)
{
    CVendrelFilterHandover handover(4, 16);
    handover.setAutoTake(false);
    delete handover.installNow(gainFilter(2.0), 7);
    EXPECT_EQ(handover.currentGeneration(), 7u);
    const double ones[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    double y[8];
    CVendrelChannelFilter* three = gainFilter(3.0);
    ASSERT_TRUE(handover.fadeIn(three, 9));
    EXPECT_EQ(handover.current(), three);
    EXPECT_EQ(handover.currentGeneration(), 9u);
    // One fade at a time: a second filter waits with its owner.
    CVendrelChannelFilter* four = gainFilter(4.0);
    EXPECT_FALSE(handover.fadeIn(four, 10));
    handover.process(ones, y, 8);
    EXPECT_NEAR(y[2], 2.5, 1e-15);  // 2 + (3 - 2) x w(2 of 4)
    EXPECT_EQ(y[7], 3.0);
    // The faded-out filter sits in the return slot; the next one goes to the
    // held place when nobody collected, and reclaim hands it over.
    ASSERT_TRUE(handover.fadeIn(four, 10));
    handover.process(ones, y, 8);
    EXPECT_EQ(y[7], 4.0);
    EXPECT_FALSE(handover.fadeIn(nullptr, 11));  // a filter is held for return
    CVendrelChannelFilter* held = handover.reclaim();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(handover.reclaim(), nullptr);
    delete held;
    CVendrelChannelFilter* returned = handover.collect();
    ASSERT_NE(returned, nullptr);
    delete returned;
    EXPECT_EQ(handover.collect(), nullptr);
    // Towards pass-through, as an offer of null does.
    ASSERT_TRUE(handover.fadeIn(nullptr, 11));
    handover.process(ones, y, 8);
    EXPECT_EQ(y[7], 1.0);
    delete handover.collect();
    handover.process(ones, y, 8);
    EXPECT_TRUE(handover.isPassThrough());
}

namespace {

// A long decaying filter of fixed taps.
std::vector<double> longTaps(std::int32_t n)
{
    std::vector<double> t(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        t[std::size_t(i)] = std::exp(-double(i) / 300.0) * std::cos(0.05 * double(i));
    return t;
}

} // namespace

// A filter taken in the middle of a stream goes on from the stream's state:
// an identical design faded in over the running one leaves the output as it
// was, whether it comes as an offer or as the consumer's own, partitioned or
// zero-latency, before the kept input's ring came round or after it did
// (blocks across its end, or ending on it: the warm-up reads across it too);
// without the kept input its first taps would miss what came before it.
TEST(CVendrelFilterHandover, AFilterTakenMidStreamIsWarmedUpOnTheInputBeforeIt)
{
    struct Case {
        const char* name;
        bool zeroLatency;
        bool asOffer;
        std::size_t block;
        std::size_t takeAt; ///< a multiple of block; the ring holds 8192
    };
    const Case cases[] = {{"partitioned, offer", false, true, 500, 6000},
                          {"partitioned, fade-in", false, false, 500, 6000},
                          {"zero latency, offer", true, true, 500, 6000},
                          {"ring came round, blocks across its end", false, true, 500, 9500},
                          {"ring came round, blocks ending on its end", false, true, 512, 9216}};
    const std::vector<double> taps = longTaps(3000);
    auto make = [&](bool zeroLatency) {
        return new CVendrelChannelFilter(CVendrelBlockSource::heap(), taps.data(), std::int32_t(taps.size()), 256,
                                         zeroLatency);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVendrelFilterHandover handover(1200, 512, 8192);
        handover.setAutoTake(false);
        CVendrelChannelFilter reference(CVendrelBlockSource::heap(), taps.data(), std::int32_t(taps.size()), 256,
                                        c.zeroLatency);
        delete handover.installNow(make(c.zeroLatency));
        const auto x = ramp(20000);
        std::vector<double> y(x.size()), want(x.size());
        reference.process(x.data(), want.data(), std::int32_t(x.size()));
        double worst = 0.0;
        for (std::size_t pos = 0; pos < x.size(); pos += c.block) {
            if (pos == c.takeAt) {
                if (c.asOffer) {
                    EXPECT_EQ(handover.offer(make(c.zeroLatency), 1), nullptr);
                    ASSERT_TRUE(handover.takeOffer());
                } else {
                    ASSERT_TRUE(handover.fadeIn(make(c.zeroLatency), 1));
                }
            }
            handover.process(x.data() + pos, y.data() + pos, std::int32_t(std::min(c.block, x.size() - pos)));
        }
        for (std::size_t i = 0; i < x.size(); ++i)
            worst = std::max(worst, std::fabs(y[i] - want[i]));
        EXPECT_LT(worst, 1e-9);
        delete handover.collect();
    }
}
