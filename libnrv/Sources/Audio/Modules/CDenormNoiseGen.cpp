#include "Audio/Modules/CDenormNoiseGen.h"

#include <chrono>

namespace nrv {
namespace {

std::int32_t initialSeed()
{
    // Two instances loaded at once should not share their noise: the tick
    // count and a stack address differ between loads.
    const auto ticks = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    int local = 0;
    const auto address = reinterpret_cast<std::uintptr_t>(&local);
    return std::int32_t(std::uint32_t(std::uint64_t(ticks)) ^ std::uint32_t(address));
}

} // namespace

std::atomic<std::int32_t> g_denormNoiseSeed{initialSeed()};

void CDenormNoiseGen::seed() { state = g_denormNoiseSeed.fetch_add(1, std::memory_order_relaxed); }

void CDenormNoiseGen::fill(double* out, std::int32_t n)
{
    // The recurrence is sequential; both kernel forms share this loop.
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = next();
}

} // namespace nrv
