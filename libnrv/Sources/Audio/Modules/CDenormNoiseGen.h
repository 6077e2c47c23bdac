#pragma once
// The anti-denormal noise source: modules put out +-1e-11 instead of exact
// zeros (a muted gain, a silenced bypass channel) so that the filters after
// them never run on denormals. One 32-bit state per source; no lock.
#include <atomic>
#include <cstdint>

namespace nrv {

/// The process-wide counter that seeds every noise source; set once when the
/// library loads from a clock tick and a stack address, then grows by one
/// per seed taken. Any thread.
extern std::atomic<std::int32_t> g_denormNoiseSeed;

class CDenormNoiseGen {
public:
    /// Takes the current value of g_denormNoiseSeed, which grows by one.
    void seed();
    void seedWith(std::int32_t value) { state = value; }
    /// The next sample: the state steps state * 30013 + 30011 (wrapping);
    /// +1e-11 when bit 23 of the new state is set, else -1e-11.
    double next()
    {
        state = std::int32_t(std::uint32_t(state) * 30013u + 30011u);
        return (std::uint32_t(state) & (1u << 23)) ? 1e-11 : -1e-11;
    }
    /// n samples into out (n <= 0 does nothing). Audio thread, no allocation.
    void fill(double* out, std::int32_t n);
    std::int32_t getState() const { return state; }

private:
    std::int32_t state = 0;
};

} // namespace nrv
