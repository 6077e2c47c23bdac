/*
 * Exercises the shared pool of FFT setups, both directly and through partitioned convolvers that
 * borrow from it. The pool is a single instance, so idle setups may remain from other tests;
 * counts are therefore compared with values read just before. Whatever is acquired has to be
 * released, or it is missing from the idle setups later tests could reuse.
 */
#include "Audio/Vendrel/CVendrelFftSetupPool.h"
#include "Audio/Vendrel/CVendrelPartitionedFir.h"

#include <Fft.h>
#include <cmath>
#include <gtest/gtest.h>

#include <vector>

namespace {
using nrv::CVendrelFftSetupPool;

TEST(CVendrelFftSetupPool, ReleasedSetupsAreTakenAgain)
{
    auto& pool = CVendrelFftSetupPool::instance();
    nrv::CVendrelFftSetup* a = pool.acquire(9);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->order, 9);
    EXPECT_EQ(a->size, 512);
    EXPECT_EQ(a->scale, 1.0 / 512);
    pool.release(a);
    const auto created = pool.createdCount();
    nrv::CVendrelFftSetup* b = pool.acquire(9);
    // If other setups of order 9 lie idle, this holds only when the last one released is the first
    // taken.
    EXPECT_EQ(b, a);
    EXPECT_EQ(pool.createdCount(), created);
    pool.release(b);
}

TEST(CVendrelFftSetupPool, RefusesOrdersOutsideTheLists)
{
    auto& pool = CVendrelFftSetupPool::instance();
    EXPECT_EQ(pool.acquire(-1), nullptr);
    EXPECT_EQ(pool.acquire(31), nullptr);
    pool.release(nullptr);
}

TEST(CVendrelFftSetupPool, TransformsAreUnscaled)
{
    auto& pool = CVendrelFftSetupPool::instance();
    nrv::CVendrelFftSetup* s = pool.acquire(6);
    ASSERT_NE(s, nullptr);
    std::vector<double> x(64);
    for (int i = 0; i < 64; ++i)
        x[i] = std::sin(0.3 * i) + 0.01 * i;
    std::vector<double> y = x;
    ASSERT_EQ(fftRealForward(y.data(), y.data(), s->spec, s->workBuffer), 0);
    ASSERT_EQ(fftRealInverse(y.data(), y.data(), s->spec, s->workBuffer), 0);
    // Forward and inverse together multiply by the size, 64 here; scale, 1 / 64, takes that out
    // again.
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR(y[i] * s->scale, x[i], 1e-12);
    pool.release(s);
}

TEST(CVendrelFftSetupPool, ConvolversGiveTheirSetupsBackAndReuseThem)
{
    auto& pool = CVendrelFftSetupPool::instance();
    std::vector<double> taps(2000, 0.5);
    // 3 x 128 then 4 x 512: FFT orders 8 and 10.
    { nrv::CVendrelPartitionedFir warm(nrv::CVendrelBlockSource::heap(), 128, taps.data(), 2000); }
    const auto pooled8 = pool.pooledCount(8);
    const auto pooled10 = pool.pooledCount(10);
    ASSERT_GE(pooled8, 1);
    ASSERT_GE(pooled10, 1);
    const auto created = pool.createdCount();
    {
        nrv::CVendrelPartitionedFir one(nrv::CVendrelBlockSource::heap(), 128, taps.data(), 2000);
        EXPECT_EQ(pool.createdCount(), created);
        EXPECT_EQ(pool.pooledCount(8), pooled8 - 1);
        EXPECT_EQ(pool.pooledCount(10), pooled10 - 1);
        nrv::CVendrelPartitionedFir two(nrv::CVendrelBlockSource::heap(), 128, taps.data(), 2000);
        // Two live convolvers hold two setups of each order.
        EXPECT_EQ(pool.createdCount(), created + (pooled8 >= 2 ? 0 : 1) + (pooled10 >= 2 ? 0 : 1));
        // With one idle setup of order 8, the first convolver takes it and the second has one
        // created: 0 are idle here and 2 after the scope. With three idle, 1 is left here and 3
        // afterwards.
        EXPECT_EQ(pool.pooledCount(8), pooled8 >= 2 ? pooled8 - 2 : 0);
    }
    EXPECT_EQ(pool.pooledCount(8), pooled8 >= 2 ? pooled8 : 2);
    EXPECT_EQ(pool.pooledCount(10), pooled10 >= 2 ? pooled10 : 2);
}
} // namespace
