/*
 * Loads a module that binds zlib and the maths library on first use, then has eight threads make
 * their first calls at once. Symbol lookups before and after show when zlib enters the process,
 * and the results are compared with direct calls to show that no argument was lost on the way.
 */
#include <platform/os/SharedLibrary.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace platform::os {
namespace {

using Fma = double (*)(double, double, double);
using Ldexp = double (*)(double, int);
using RoundTrip = bool (*)(const char*);

// One test: a library binds once per process, so only the first calls see
// the binding, and they must all be here.
TEST(LazyLibrary, BindsOnTheFirstCallFromManyThreadsWithEveryArgumentKept)
{
    // Something else in the process may have loaded zlib already. In that case the check that
    // opening the module does not load it would prove nothing and is left out.
    const bool zlibThereBefore = loadedLibrarySymbol("libz.so.1", "deflate") != nullptr;
    SharedLibrary fixture;
    std::string error;
    ASSERT_TRUE(fixture.open(LMX_OS_LAZY_FIXTURE, error)) << error;
    if (!zlibThereBefore) {
        EXPECT_EQ(loadedLibrarySymbol("libz.so.1", "deflate"), nullptr) << "loading the module loaded zlib";
    }
    auto fma = reinterpret_cast<Fma>(fixture.symbol("lmxLazyFma"));
    auto ldexp = reinterpret_cast<Ldexp>(fixture.symbol("lmxLazyLdexp"));
    auto roundTrip = reinterpret_cast<RoundTrip>(fixture.symbol("lmxLazyZlibRoundTrip"));
    ASSERT_TRUE(fma && ldexp && roundTrip);

    constexpr int kThreads = 8;
    std::atomic<int> waiting{kThreads};
    std::vector<double> fmas(kThreads), ldexps(kThreads);
    // Ints and not bools: vector<bool> packs its elements into shared words, so threads writing
    // neighbouring results would race.
    std::vector<int> trips(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // All start their first calls together.
            waiting.fetch_sub(1);
            // Spins without yielding so that the threads leave the loop as close together as
            // possible and overlap in the binding.
            while (waiting.load() > 0) {
            }
            // Even threads call zlib first and odd ones the maths library, so both first bindings
            // are contested and can overlap.
            if (t % 2 == 0) {
                trips[t] = roundTrip("the quick brown fox jumps over the lazy dog, the lazy dog sleeps");
                fmas[t] = fma(t + 0.5, 3.25, -1.0 / (t + 1));
            } else {
                fmas[t] = fma(t + 0.5, 3.25, -1.0 / (t + 1));
                trips[t] = roundTrip("the quick brown fox jumps over the lazy dog, the lazy dog sleeps");
            }
            // Mixes a floating-point and an integer argument, with negative exponents too: t = 0
            // gives 0.75 * 2^-3 = 0.09375.
            ldexps[t] = ldexp(0.75 + t, t - 3);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(fmas[t], std::fma(t + 0.5, 3.25, -1.0 / (t + 1)));
        EXPECT_EQ(ldexps[t], std::ldexp(0.75 + t, t - 3));
        EXPECT_TRUE(trips[t]);
    }
    EXPECT_NE(loadedLibrarySymbol("libz.so.1", "deflate"), nullptr) << "bound, so loaded";
    // Null covers both a loaded library without the symbol and, below, a library that is not
    // loaded.
    EXPECT_EQ(loadedLibrarySymbol("libz.so.1", "lmx_no_such_symbol"), nullptr);
    EXPECT_EQ(loadedLibrarySymbol("liblmx-not-there.so.7", "deflate"), nullptr) << "never loads";
}

} // namespace
} // namespace platform::os
