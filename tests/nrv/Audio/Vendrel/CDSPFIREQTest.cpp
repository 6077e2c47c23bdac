/*
 * Checks the taps CDSPFIREQ designs from gains on a frequency grid, mostly against results known
 * in closed form: flat gains give an impulse, a straight gain curve gives a straight response.
 * Most tests take a grid's instance through InstanceHold, size the buffer from tapCount() and call
 * build(). Instances are shared and cache their results, so a test that designs the same gains
 * twice, or counts entries, calls clearCache() first. The SIMD and threading tests also switch
 * global hooks, which they must set back before they return.
 */
#include "Audio/Vendrel/CDSPFIREQ.h"
#include "Audio/Vendrel/VendrelKernels.h"
#include "Core/CDebugLog.h"
#include "Core/CWorkerThreadPool.h"
#include "SimdForms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {
using nrv::CDSPFIREQ;

// The fields stand in the order of getInstance's parameters. points is also the number of gains
// that build() expects.
struct Grid {
    double sampleRate, length;
    std::int32_t points;
    double minFreq, maxFreq;
    bool log;
};

// Pairs one getInstance with one releaseInstance, so the hold ends even when a failed ASSERT
// returns from the test early. Don't copy a hold: the copy's destructor would release a second
// time.
struct InstanceHold {
    explicit InstanceHold(const Grid& g)
        : eq(CDSPFIREQ::getInstance(g.sampleRate, g.length, g.points, g.minFreq, g.maxFreq, g.log))
    {
    }
    ~InstanceHold() { CDSPFIREQ::releaseInstance(eq); }
    CDSPFIREQ* eq;
};

// Zero-phase response of a symmetric filter at normalized frequency nu.
double response(const std::vector<double>& taps, std::int32_t half, double nu)
{
    // The centre tap sits at index half - 1; the taps on either side pair up into 2 * h(m) *
    // cos(pi * nu * m). nu is the frequency divided by Nyquist. Only the upper half of the taps is
    // read, so a lack of symmetry would not show here.
    long double sum = taps[std::size_t(half - 1)];
    for (std::int32_t m = 1; m < half; ++m)
        sum += 2.0L * taps[std::size_t(half - 1 + m)] * std::cos((long double)M_PI * nu * m);
    return double(sum);
}

// A response of 1 everywhere has an impulse as its inverse transform, so the contributions of a
// grid's segments must cancel at every tap but the centre, whatever the spacing or range.
TEST(CDSPFIREQ, AllOnesGiveAUnitImpulseAtTheCentre)
{
    const Grid grids[] = {
        {48000, 576, 32, 20, 20000, true},   // head and tail segments
        {48000, 577, 10, 0, 24000, false},   // from 0 to Nyquist, no head, no tail
        {44100, 1000.5, 64, 10, 22050, true},
        {96000, 40, 2, 100, 30000, false},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(std::to_string(g.sampleRate) + " " + std::to_string(g.length));
        InstanceHold hold(g);
        ASSERT_NE(hold.eq, nullptr);
        std::vector<double> gains(std::size_t(g.points), 1.0);
        std::vector<double> taps(std::size_t(hold.eq->tapCount()));
        ASSERT_TRUE(hold.eq->build(gains.data(), taps.data(), false, 0));
        for (std::size_t i = 0; i < taps.size(); ++i)
            ASSERT_NEAR(taps[i], i == std::size_t(hold.eq->half() - 1) ? 1.0 : 0.0, 1e-9) << i;
    }
}

// The expected values follow half = length / 2 rounded up and taps = 2 * half - 1: 575.3 / 2 =
// 287.65 gives 288 and 575 taps, 577 / 2 = 288.5 gives 289 and 577 taps.
TEST(CDSPFIREQ, LengthGivesHalfAndTapCount)
{
    struct Case {
        double length;
        std::int32_t half, taps;
    };
    const Case cases[] = {{576, 288, 575}, {575.3, 288, 575}, {577, 289, 577}, {40, 20, 39}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        InstanceHold hold({48000, c.length, 8, 20, 20000, true});
        ASSERT_NE(hold.eq, nullptr);
        EXPECT_EQ(hold.eq->half(), c.half);
        EXPECT_EQ(hold.eq->tapCount(), c.taps);
    }
    // 575.3 keeps its own window: the taps differ from those of 576.
    InstanceHold a({48000, 576, 8, 20, 20000, true}), b({48000, 575.3, 8, 20, 20000, true});
    std::vector<double> gains = {1, 2, 0.5, 1, 3, 1, 0.25, 1}, ta(575), tb(575);
    a.eq->build(gains.data(), ta.data(), false, 0);
    b.eq->build(gains.data(), tb.data(), false, 0);
    EXPECT_NE(ta, tb);
}

TEST(CDSPFIREQ, MinimumPhaseOfTheFlatResponse)
{
    // half odd: a unit impulse at tap 0; half even: delta(n) - (2/N)(-1)^n.
    struct Case {
        double length;
        std::int32_t fftSize;
    };
    // The sizes equal the smallest power of two that holds twice the tap count: 63 taps need 126,
    // so 128; 65 need 130, so 256. They enter the expectation only where half is even: length 64
    // gives half 32 and an offset of 2 / 128, so tap 0 is 0.984375, tap 1 is 0.015625 and tap 2 is
    // -0.015625.
    const Case cases[] = {{578, 2048}, {576, 2048}, {64, 128}, {66, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        InstanceHold hold({48000, c.length, 16, 0, 24000, false});
        std::vector<double> gains(16, 1.0), taps(std::size_t(hold.eq->tapCount()));
        ASSERT_TRUE(hold.eq->build(gains.data(), taps.data(), true, 0));
        const bool halfEven = hold.eq->half() % 2 == 0;
        for (std::size_t n = 0; n < taps.size(); ++n) {
            double expected = n == 0 ? 1.0 : 0.0;
            if (halfEven)
                expected -= (2.0 / c.fftSize) * (n % 2 == 0 ? 1.0 : -1.0);
            ASSERT_NEAR(taps[n], expected, 1e-9) << n;
        }
    }
}

TEST(CDSPFIREQ, MinimumPhaseKeepsTheMagnitudeAndMovesTheEnergyForward)
{
    InstanceHold hold({48000, 1001, 16, 50, 20000, true});
    std::vector<double> gains = {1, 1.5, 2, 3, 2, 1, 0.7, 0.5, 0.5, 0.7, 1, 1.2, 1.4, 1.2, 1, 1};
    std::vector<double> linear(std::size_t(hold.eq->tapCount())), minimum(linear.size());
    // The linear form is the reference for the magnitude. Its centre is tap 500 of 1001, while the
    // minimum phase form must have over 95 percent of its energy in taps 0 to 99.
    hold.eq->build(gains.data(), linear.data(), false, 0);
    hold.eq->build(gains.data(), minimum.data(), true, 0);
    // Energy within the first tenth of the filter: most of it for the minimum phase form.
    double early = 0.0, total = 0.0;
    for (std::size_t i = 0; i < minimum.size(); ++i) {
        total += minimum[i] * minimum[i];
        if (i < minimum.size() / 10)
            early += minimum[i] * minimum[i];
    }
    EXPECT_GT(early / total, 0.95);
    // Only absolute values are compared, because the two forms differ in phase by design. The
    // tolerance is relative: 0.2 percent of the linear form's magnitude.
    for (double nu : {0.01, 0.05, 0.1, 0.3, 0.6}) {
        std::complex<double> a = 0.0, b = 0.0;
        for (std::size_t i = 0; i < linear.size(); ++i) {
            const std::complex<double> e = std::polar(1.0, -M_PI * nu * double(i));
            a += linear[i] * e;
            b += minimum[i] * e;
        }
        EXPECT_NEAR(std::abs(b), std::abs(a), 2e-3 * std::abs(a)) << nu;
    }
}

TEST(CDSPFIREQ, ResponseFollowsTheGainsAndHoldsTheEnds)
{
    // Linear grid 2000..18000 Hz at 48 kHz: gains rise from 1 to 2.
    InstanceHold hold({48000, 4001, 9, 2000, 18000, false});
    // Gain j sits at 2000 + 2000 * j Hz. 10000 Hz is point 4 with gain 1.5; 7000 Hz lies midway
    // between 1.25 and 1.375, so 1.3125. The checks at 0.02 and 0.95 fall at 480 and 22800 Hz,
    // outside the grid.
    std::vector<double> gains(9);
    for (int j = 0; j < 9; ++j)
        gains[std::size_t(j)] = 1.0 + j / 8.0;
    std::vector<double> taps(std::size_t(hold.eq->tapCount()));
    ASSERT_TRUE(hold.eq->build(gains.data(), taps.data(), false, 0));
    const std::int32_t half = hold.eq->half();
    EXPECT_NEAR(response(taps, half, 0.02), 1.0, 1e-3);     // below the grid: the first gain
    EXPECT_NEAR(response(taps, half, 0.95), 2.0, 1e-3);     // above it: the last gain
    EXPECT_NEAR(response(taps, half, 10000.0 / 24000), 1.5, 1e-3);
    EXPECT_NEAR(response(taps, half, 7000.0 / 24000), 1.3125, 1e-3);
}

TEST(CDSPFIREQ, AReversedRangePutsTheFirstGainAtTheMinimumFrequency)
{
    // From 18000 down to 2000 Hz: gain j applies at the j-th frequency from
    // the top, so the design is the ascending grid's with the gains reversed.
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "log" : "linear");
        InstanceHold down({48000, 4001, 9, 18000, 2000, log});
        InstanceHold up({48000, 4001, 9, 2000, 18000, log});
        std::vector<double> gains(9), reversed(9);
        // Both vectors get the same value at mirrored places: j = 2 writes 1.0625 to gains[2] and
        // reversed[6].
        for (int j = 0; j < 9; ++j)
            reversed[std::size_t(8 - j)] = gains[std::size_t(j)] = 1.0 + j * j / 64.0;
        std::vector<double> tapsDown(std::size_t(down.eq->tapCount())), tapsUp(tapsDown.size());
        ASSERT_TRUE(down.eq->build(gains.data(), tapsDown.data(), false, 0));
        ASSERT_TRUE(up.eq->build(reversed.data(), tapsUp.data(), false, 0));
        const std::int32_t half = down.eq->half();
        EXPECT_NEAR(response(tapsDown, half, 18000.0 / 24000), gains[0], 1e-3);
        EXPECT_NEAR(response(tapsDown, half, 2000.0 / 24000), gains[8], 1e-3);
        for (std::size_t i = 0; i < tapsDown.size(); ++i)
            ASSERT_NEAR(tapsDown[i], tapsUp[i], 1e-12) << i;
    }
}

TEST(CDSPFIREQ, GridsReachingPastNyquistAreIntegratedUpToItOnly)
{
    // The equalizer's grid (64 points, 20 Hz to 20 kHz, 12 ms) at rates
    // where 20 kHz lies above Nyquist: all ones stay a unit impulse.
    for (double rate : {8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 39000.0}) {
        // At 8 kHz the length is 96 and Nyquist, 4000 Hz, cuts the grid far below its top; at 39
        // kHz the cut at 19500 Hz falls just under 20 kHz. Integrating past Nyquist would spoil
        // the impulse.
        SCOPED_TRACE(rate);
        InstanceHold hold({rate, 0.012 * rate, 64, 20, 20000, true});
        ASSERT_NE(hold.eq, nullptr);
        std::vector<double> gains(64, 1.0), taps(std::size_t(hold.eq->tapCount()));
        ASSERT_TRUE(hold.eq->build(gains.data(), taps.data(), false, 0));
        for (std::size_t i = 0; i < taps.size(); ++i)
            ASSERT_NEAR(taps[i], i == std::size_t(hold.eq->half() - 1) ? 1.0 : 0.0, 1e-9) << i;
    }
    // A linear grid 0..8000 Hz at 8 kHz (up to twice Nyquist), gains rising
    // from 1 to 2: below Nyquist the response is the line through the
    // gains; the points above it only set the slope of the last segment.
    InstanceHold hold({8000, 4001, 9, 0, 8000, false});
    std::vector<double> gains(9);
    for (int j = 0; j < 9; ++j)
        gains[std::size_t(j)] = 1.0 + j / 8.0;
    std::vector<double> taps(std::size_t(hold.eq->tapCount()));
    ASSERT_TRUE(hold.eq->build(gains.data(), taps.data(), false, 0));
    const std::int32_t half = hold.eq->half();
    // Points are 1000 Hz apart and rise by 0.125, so 2500 Hz must give 1.3125. The line reaches
    // 1.5 at Nyquist, and (1 + 1.5) / 2 is the 1.25 expected of the centre tap below.
    for (double f : {200.0, 1200.0, 2500.0, 3600.0}) {
        SCOPED_TRACE(f);
        EXPECT_NEAR(response(taps, half, f / 4000.0), 1.0 + f / 8000.0, 1e-3);
    }
    // The centre tap is the mean of the response from 0 to Nyquist.
    EXPECT_NEAR(taps[std::size_t(half - 1)], 1.25, 1e-9);
}

TEST(CDSPFIREQ, ResultsAreCachedSixteenPerGridLeastRecentlyUsedFirst)
{
    InstanceHold hold({48000, 300, 4, 100, 10000, true});
    CDSPFIREQ& eq = *hold.eq;
    eq.clearCache();
    // The returned vector lives only until the end of the full expression that uses it, so the
    // cache cannot rely on the gains pointer after a call.
    auto gainsOf = [](int i) { return std::vector<double>{1.0 + i, 0.5, 2.0, 1.0}; };
    std::vector<double> first(std::size_t(eq.tapCount())), again(first.size());
    eq.build(gainsOf(0).data(), first.data(), false, 0);
    EXPECT_TRUE(eq.isCached(gainsOf(0).data(), false));
    EXPECT_FALSE(eq.isCached(gainsOf(0).data(), true));
    eq.build(gainsOf(0).data(), again.data(), false, 0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(eq.cachedCount(), 1);
    eq.build(gainsOf(0).data(), again.data(), true, 0);  // designed again, kept apart
    EXPECT_EQ(eq.cachedCount(), 2);
    EXPECT_NE(first, again);
    // 15 more sets: 17 in all; the first linear set is touched on the way and stays,
    // the minimum-phase one (least recently used) goes.
    for (int i = 1; i <= 15; ++i) {
        // Sets 1 to 14 fill the cache to 16. When set 15 needs room, the order of last use is
        // minimum-phase 0, 1 to 8, linear 0, 9 to 14, so the minimum-phase entry goes. Without the
        // touch at i == 8 the linear set would be the oldest.
        eq.build(gainsOf(i).data(), again.data(), false, 0);
        if (i == 8)
            eq.build(gainsOf(0).data(), again.data(), false, 0);
    }
    EXPECT_EQ(eq.cachedCount(), 16);
    EXPECT_TRUE(eq.isCached(gainsOf(0).data(), false));
    EXPECT_FALSE(eq.isCached(gainsOf(0).data(), true));
    EXPECT_TRUE(eq.isCached(gainsOf(1).data(), false));
    // Set 1 is now the oldest and makes room for set 16. It would stay if isCached() counted as a
    // use, since the check just above would have made it the newest.
    eq.build(gainsOf(16).data(), again.data(), false, 0);
    EXPECT_FALSE(eq.isCached(gainsOf(1).data(), false));
    EXPECT_EQ(eq.cachedCount(), 16);
}

TEST(CDSPFIREQ, PadZerosFollowTheTaps)
{
    InstanceHold hold({48000, 100, 4, 100, 10000, true});
    std::vector<double> gains = {1, 2, 3, 4};
    for (int pass = 0; pass < 2; ++pass) {  // designed, then from the cache
        // Room for 99 taps and 3 pad values. The 7.0 fill shows that build() writes the zeros
        // itself; a caller must size the buffer for both parts.
        std::vector<double> out(std::size_t(hold.eq->tapCount() + 3), 7.0);
        hold.eq->build(gains.data(), out.data(), false, 3);
        for (std::size_t i = out.size() - 3; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0.0);
    }
}

TEST(CDSPFIREQ, GenericAndFmaFormsAgreeWithinUlps)
{
    InstanceHold hold({48000, 2001, 32, 20, 20000, true});
    std::vector<double> gains(32);
    for (int j = 0; j < 32; ++j)
        gains[std::size_t(j)] = 0.5 + 0.05 * j;
    std::vector<double> fast(std::size_t(hold.eq->tapCount())), generic(fast.size());
    hold.eq->clearCache();
    hold.eq->build(gains.data(), fast.data(), false, 0);
    // Without this second clear the generic build would be answered with the cached fast result,
    // and the comparison would prove nothing.
    hold.eq->clearCache();
    lmx::test::forceGenericSimd(true);
    hold.eq->build(gains.data(), generic.data(), false, 0);
    // Set back before the loop, because a failed ASSERT returns at once and would leave later
    // tests on the generic form.
    lmx::test::forceGenericSimd(false);
    for (std::size_t i = 0; i < fast.size(); ++i)
        ASSERT_NEAR(fast[i], generic[i], 1e-14) << i;
}

// Gathers all logged text in one string. The sink is installed by address, so it must be unset
// before the object goes out of scope.
struct CaptureLog : nrv::CLogSink {
    void receive(const char* text) override { lines += text; }
    std::string lines;
};

// Used as the pool's thread starter: it starts nothing and reports an error. The 11 takes the
// place of %1 in the message, which is the text searched for below.
nrv::CError* failingStart(nrv::CPersistentThread&)
{
    const char* kSourcePath = "libnrv/Sources/Core/CThread";
    return NRV_NEW_ERROR(nrv::CTextString("@nrvstr_CThread_runThread_createThreadError Thread creation error %1."),
                         nrv::CTextString("11"));
}

TEST(CDSPFIREQ, ASmallBuildSumsBothSharesWithoutAWorker)
{
    // 12 ms at 48 kHz on 64 points: no worker is asked for (none could start).
    InstanceHold hold({48000, 576, 64, 20, 20000, true});
    std::vector<double> gains(64);
    for (int j = 0; j < 64; ++j)
        gains[std::size_t(j)] = 1.0 + std::sin(0.3 * j);
    std::vector<double> taps(std::size_t(hold.eq->tapCount()));
    hold.eq->clearCache();
    // With no idle worker left in the pool, a request for one would have to go through
    // failingStart and leave a line in the log.
    nrv::CWorkerThreadPool::clear();
    CaptureLog log;
    nrv::setLogSink(&log);
    nrv::CWorkerThreadPool::setThreadStarterForTesting(failingStart);
    EXPECT_TRUE(hold.eq->build(gains.data(), taps.data(), false, 0));
    nrv::CWorkerThreadPool::setThreadStarterForTesting(nullptr);
    nrv::setLogSink(nullptr);
    EXPECT_EQ(log.lines, "");
}

TEST(CDSPFIREQ, AWorkerThatCannotStartLeavesTheWholeBuildToTheCaller)
{
    // Large enough a sum to share with a worker.
    InstanceHold hold({48000, 12000, 24, 20, 20000, true});
    std::vector<double> gains(24);
    for (int j = 0; j < 24; ++j)
        gains[std::size_t(j)] = 1.0 + std::sin(0.7 * j);
    std::vector<double> pooled(std::size_t(hold.eq->tapCount())), alone(pooled.size());
    hold.eq->clearCache();
    hold.eq->build(gains.data(), pooled.data(), false, 0);
    // Both clears are needed: a cached result would skip the design, and a worker left idle by the
    // first build could serve the second without the failing starter being called.
    hold.eq->clearCache();
    nrv::CWorkerThreadPool::clear();
    CaptureLog log;
    nrv::setLogSink(&log);
    nrv::CWorkerThreadPool::setThreadStarterForTesting(failingStart);
    hold.eq->build(gains.data(), alone.data(), false, 0);
    nrv::CWorkerThreadPool::setThreadStarterForTesting(nullptr);
    nrv::setLogSink(nullptr);
    // Exact equality, with no tolerance: the result must not depend on which thread sums a share.
    EXPECT_EQ(pooled, alone);
    EXPECT_NE(log.lines.find("Thread creation error 11."), std::string::npos) << log.lines;
    EXPECT_NE(log.lines.find("libnrv/Sources/Core/CWorkerThreadPool( "), std::string::npos) << log.lines;
}

TEST(CDSPFIREQ, DegenerateGridsAndGainsGiveFiniteTaps)
{
    // A range of zero width, a reversed range, a log grid from 0.
    const Grid grids[] = {{48000, 200, 8, 1000, 1000, true},
                          {48000, 200, 8, 1000, 1000, false},
                          {48000, 200, 8, 20000, 20, true},
                          {48000, 200, 8, 0, 20000, true},
                          {48000, 200, 1, 1000, 5000, false}};
    for (const Grid& g : grids) {
        SCOPED_TRACE(std::to_string(g.minFreq) + " " + std::to_string(g.maxFreq));
        InstanceHold hold(g);
        ASSERT_NE(hold.eq, nullptr);
        // With equal gains the position of the points cannot matter, so even a collapsed range
        // must give an impulse of height 2. A NaN from a zero width or the logarithm of 0 would
        // fail ASSERT_NEAR.
        std::vector<double> gains(std::size_t(g.points), 2.0), taps(std::size_t(hold.eq->tapCount()));
        ASSERT_TRUE(hold.eq->build(gains.data(), taps.data(), false, 0));
        for (std::size_t i = 0; i < taps.size(); ++i)
            ASSERT_NEAR(taps[i], i == std::size_t(hold.eq->half() - 1) ? 2.0 : 0.0, 1e-9) << i;
    }
    InstanceHold hold({48000, 200, 3, 100, 1000, true});
    // A NaN gain makes build() return false, yet it still replaces the 5.0 fill with a unit
    // impulse: 1.0 at tap 99, 0.0 at tap 0.
    std::vector<double> bad = {1.0, NAN, 1.0}, taps(std::size_t(hold.eq->tapCount()), 5.0);
    EXPECT_FALSE(hold.eq->build(bad.data(), taps.data(), false, 0));
    EXPECT_EQ(taps[std::size_t(hold.eq->half() - 1)], 1.0);
    EXPECT_EQ(taps[0], 0.0);
    // Refused parameters give null: a zero rate, a negative length, no points, a length of 1e9.
    // Nothing is held, so no release follows.
    EXPECT_EQ(CDSPFIREQ::getInstance(0, 200, 3, 100, 1000, true), nullptr);
    EXPECT_EQ(CDSPFIREQ::getInstance(48000, -1, 3, 100, 1000, true), nullptr);
    EXPECT_EQ(CDSPFIREQ::getInstance(48000, 200, 0, 100, 1000, true), nullptr);
    EXPECT_EQ(CDSPFIREQ::getInstance(48000, 1e9, 3, 100, 1000, true), nullptr);
}

TEST(CDSPFIREQ, UnusedGridsAreBounded)
{
    // Leaves 30 distinct grids unused, lengths 100 to 129. The bound checked afterwards relies on
    // no other test still holding a grid.
    for (int i = 0; i < 30; ++i) {
        CDSPFIREQ* eq = CDSPFIREQ::getInstance(48000, 100 + i, 4, 100, 1000, true);
        ASSERT_NE(eq, nullptr);
        CDSPFIREQ::releaseInstance(eq);
    }
    EXPECT_LE(CDSPFIREQ::instanceCount(), CDSPFIREQ::kMaxIdleInstances);
    // A held grid survives any number of others.
    CDSPFIREQ* held = CDSPFIREQ::getInstance(48000, 999, 4, 100, 1000, true);
    for (int i = 0; i < 20; ++i)
        CDSPFIREQ::releaseInstance(CDSPFIREQ::getInstance(48000, 200 + i, 4, 100, 1000, true));
    // This lookup is itself a second hold on the same instance, hence the two releases that
    // follow.
    EXPECT_EQ(CDSPFIREQ::getInstance(48000, 999, 4, 100, 1000, true), held);
    CDSPFIREQ::releaseInstance(held);
    CDSPFIREQ::releaseInstance(held);
}
} // namespace
