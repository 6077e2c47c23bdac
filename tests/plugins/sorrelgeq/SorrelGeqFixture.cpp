/*
 * Drives a loaded plugin with generated signals and hands back one output channel for the tests to
 * measure. Signals pass through a shared template that sizes its buffers to the input and
 * processes it as a single block. The response and gain measurements suspend and resume the plugin
 * first, so they discard its running state, while plain runs continue from it.
 */
#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace sorrelgeqtest {

using platform::vst2::host::PlanarBuffer;

const std::string kModule = SORRELGEQ_MODULE;

// A failed load is recorded without ending the test, so callers must check the returned pointer
// before using it.
std::unique_ptr<platform::vst2::host::Plugin> load(platform::vst2::host::RecordingHost& host,
                                                   platform::vst2::host::LoadOptions options)
{
    std::string error;
    auto plugin = platform::vst2::host::Plugin::load(kModule, host, error, options);
    EXPECT_TRUE(plugin) << error;
    return plugin;
}

std::vector<double> noise(std::size_t n, unsigned seed)
{
    std::vector<double> out(n);
    unsigned x = seed * 2654435761u + 1u;
    for (double& v : out) {
        x = x * 1664525u + 1013904223u;
        // The top 24 bits give multiples of 2^-24 in [-0.5, 0.5), which a float holds exactly; x
        // >> 8 == 0 gives -0.5.
        v = double(x >> 8) / double(1u << 24) - 0.5;
    }
    return out;
}

template <typename T>
static std::vector<T> run(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c, bool is64)
{
    const int frames = int(input.size());
    PlanarBuffer<T> in(plugin.numInputs(), frames);
    PlanarBuffer<T> out(plugin.numOutputs(), frames);
    // Every input channel carries the same signal.
    for (int ch = 0; ch < in.channels(); ++ch)
        for (int i = 0; i < frames; ++i)
            in.channel(ch)[std::size_t(i)] = T(input[std::size_t(i)]);
    if constexpr (sizeof(T) == 8)
        EXPECT_TRUE(plugin.processDouble(in.data(), out.data(), frames));
    else
        plugin.process(in.data(), out.data(), frames);
    (void)is64;
    return out.channel(c);
}

std::vector<float> run32(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c)
{
    return run<float>(plugin, input, c, false);
}

std::vector<double> run64(platform::vst2::host::Plugin& plugin, const std::vector<double>& input, int c)
{
    return run<double>(plugin, input, c, true);
}

// `taps` must be at least 1, as the impulse is written to the first sample.
std::vector<double> impulseResponse(platform::vst2::host::Plugin& plugin, int taps, int c)
{
    plugin.suspend();
    plugin.resume();
    std::vector<double> in(std::size_t(taps), 0.0);
    in[0] = 1.0;
    return run64(plugin, in, c);
}

std::vector<double> settledResponse(platform::vst2::host::Plugin& plugin, const std::vector<double>& before, int taps,
                                    int c)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::vector<double> last = impulseResponse(plugin, taps, c);
    while (std::chrono::steady_clock::now() < deadline) {
        for (int i = 0; i < 8; ++i)
            run64(plugin, noise(4096, unsigned(i)));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::vector<double> next = impulseResponse(plugin, taps, c);
        // Two identical responses in a row count as settled, but not while they equal `before`:
        // the old filter may still be running after a parameter change.
        if (next == last && next != before)
            return next;
        last = std::move(next);
    }
    ADD_FAILURE() << "the filter did not settle";
    return last;
}

double sineGainDb(platform::vst2::host::Plugin& plugin, double f, double rate, int c)
{
    constexpr double kPi = 3.14159265358979323846;
    plugin.suspend();
    plugin.resume();
    const int n = 8192;
    std::vector<double> in(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        in[std::size_t(i)] = 0.25 * std::sin(2.0 * kPi * f * i / rate);
    const auto out = run64(plugin, in, c);
    double ein = 0.0, eout = 0.0;
    // Only the last 4096 samples count, leaving out latency and onset. Doubled amplitude is four
    // times the energy, about 6.02 dB.
    for (int i = n / 2; i < n; ++i) {
        ein += in[std::size_t(i)] * in[std::size_t(i)];
        eout += out[std::size_t(i)] * out[std::size_t(i)];
    }
    return 10.0 * std::log10(eout / ein);
}

} // namespace sorrelgeqtest
