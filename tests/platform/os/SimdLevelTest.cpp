/*
 * Exercises the process-wide choice of SIMD level: forcing it, resetting it, and picking a table
 * by it. The level outlives a test, so each test that changes it finishes on a reset. kBest comes
 * from the processor alone and is the level expected after a reset with no override set.
 */
#include <platform/os/SimdLevel.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using platform::os::SimdLevel;

const SimdLevel kBest = platform::os::cpuSupportsAvx2Fma() ? SimdLevel::Avx2Fma : SimdLevel::Generic;

TEST(SimdLevel, ForcingAndResettingFollowTheProcessor)
{
    struct Row {
        const char* what;
        SimdLevel forced;
        SimdLevel expected;
    };
    const Row rows[] = {
        {"generic is always granted", SimdLevel::Generic, SimdLevel::Generic},
        {"AVX2+FMA only where the processor has it", SimdLevel::Avx2Fma, kBest},
    };
    for (const Row& row : rows) {
        platform::os::forceSimdLevel(row.forced);
        EXPECT_EQ(platform::os::simdLevel(), row.expected) << row.what;
        platform::os::resetSimdLevel();
        EXPECT_EQ(platform::os::simdLevel(), kBest) << row.what;
    }
}

TEST(SimdLevel, TheTableHelperPicksTheFormThatRuns)
{
    const int generic = 0;
    const int avx2 = 2;
    platform::os::forceSimdLevel(SimdLevel::Generic);
    // Addresses are compared, so the check sees which table came back and not just its value.
    EXPECT_EQ(&platform::os::levelTable(generic, &avx2), &generic);
    platform::os::resetSimdLevel();
    EXPECT_EQ(&platform::os::levelTable(generic, &avx2), kBest == SimdLevel::Avx2Fma ? &avx2 : &generic);
    // A family without the form on this processor hands no table.
    EXPECT_EQ(&platform::os::levelTable(generic, static_cast<const int*>(nullptr)), &generic);
}

TEST(SimdLevel, EitherEnvironmentSpellingForcesTheGenericForm)
{
    for (const char* name : {"LMX_SIMD_FORCE_GENERIC", "WICKER_DSP_FORCE_GENERIC"}) {
        ::setenv(name, "1", 1);
        // A changed variable is seen at the next reset, so one follows each setenv; "0" does not
        // force.
        platform::os::resetSimdLevel();
        EXPECT_EQ(platform::os::simdLevel(), SimdLevel::Generic) << name;
        ::setenv(name, "0", 1);
        platform::os::resetSimdLevel();
        EXPECT_EQ(platform::os::simdLevel(), kBest) << name;
        ::unsetenv(name);
    }
    platform::os::resetSimdLevel();
}

} // namespace
