// The equalizer filters: its output is the convolution of the input with
// the filter's taps (read back as its impulse response), in 32-bit and
// 64-bit processing; the latency the host sees and its ioChanged notice;
// a band gain moves the response measured with a sine sweep; bypass fades
// between the processed and the dry signal.
#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using platform::vst2::host::PlanarBuffer;
using platform::vst2::host::RecordingHost;
using namespace sorrelgeqtest;

namespace {

/// The design for a new rate arrives from the build thread too; the latency
/// a resume records is that of the design in place. Blocks go through until
/// a resume records `samples`.
void awaitLatency(platform::vst2::host::Plugin& p, VstInt32 samples)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (p.effect()->initialDelay != samples && std::chrono::steady_clock::now() < deadline) {
        run64(p, noise(4096, 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        p.suspend();
        p.resume();
    }
    ASSERT_EQ(p.effect()->initialDelay, samples);
}

std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& h)
{
    std::vector<double> y(x.size(), 0.0);
    for (std::size_t n = 0; n < x.size(); ++n) {
        double s = 0.0;
        for (std::size_t k = 0; k < h.size() && k <= n; ++k)
            s += h[k] * x[n - k];
        y[n] = s;
    }
    return y;
}

} // namespace

TEST(SorrelGeqFilter, OutputIsTheConvolutionWithTheFiltersTaps)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    plugin->setup(48000.0f, 4096);
    plugin->resume();
    awaitLatency(*plugin, 415);
    const std::vector<double> flat = settledResponse(*plugin);
    for (int b = 0; b < 16; ++b) {
        plugin->setParameter(1 + b, float(0.5 + 0.4 * std::sin(0.7 * b)));
        plugin->setParameter(18 + b, float(0.5 + 0.4 * std::sin(0.7 * b)));
    }
    const std::vector<double> h = settledResponse(*plugin, flat);
    // A real filter: energy beyond its start, finite taps, silence past its end.
    double energy = 0.0;
    for (double t : h)
        energy += t * t;
    ASSERT_GT(energy, 0.01);
    for (std::size_t i = 1200; i < h.size(); ++i)
        ASSERT_EQ(h[i], 0.0) << i;

    const std::vector<double> x = noise(6000, 77);
    const std::vector<double> reference = convolve(x, h);
    plugin->suspend();
    plugin->resume();
    const std::vector<double> y64 = run64(*plugin, x);
    double worst = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        worst = std::fmax(worst, std::fabs(y64[i] - reference[i]));
    EXPECT_LT(worst, 1e-6) << "processDoubleReplacing";

    // 32-bit: the input as the host gives it, the output rounded once.
    std::vector<double> x32(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        x32[i] = double(float(x[i]));
    const std::vector<double> reference32 = convolve(x32, h);
    plugin->suspend();
    plugin->resume();
    const std::vector<float> y32 = run32(*plugin, x);
    worst = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        worst = std::fmax(worst, std::fabs(double(y32[i]) - reference32[i]));
    EXPECT_LT(worst, 1e-6) << "processReplacing";
}

TEST(SorrelGeqFilter, LatencyIsReportedAtResumeAndItsChangeThroughIoChanged)
{
    RecordingHost host;
    host.config().sampleRate = 44100.0;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    // The default equalizer at 48 kHz: 575 taps, half of them and the first
    // partition of 128 samples late.
    host.clear();
    plugin->setup(48000.0f, 512);
    plugin->resume();
    const VstInt32 atResume = plugin->effect()->initialDelay;
    // Blocks until the design for the new rate is in; its latency change is
    // told once, at the end of the block that saw it.
    int notices = 0;
    for (int i = 0; i < 400 && notices == 0; ++i) {
        run32(*plugin, noise(512, unsigned(i)));
        notices = int(host.callsOf(audioMasterIOChanged).size());
        if (notices == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (atResume != 415) {
        EXPECT_EQ(notices, 1);
        // The record changes only at the next resume.
        EXPECT_EQ(plugin->effect()->initialDelay, atResume);
    }
    for (int i = 0; i < 20; ++i)
        run32(*plugin, noise(512, unsigned(i)));
    EXPECT_LE(int(host.callsOf(audioMasterIOChanged).size()), 1);
    plugin->suspend();
    plugin->resume();
    EXPECT_EQ(plugin->effect()->initialDelay, 415);
    // The impulse leaves the filter where the latency says.
    const std::vector<double> h = settledResponse(*plugin);
    std::size_t peak = 0;
    for (std::size_t i = 0; i < h.size(); ++i)
        if (std::fabs(h[i]) > std::fabs(h[peak]))
            peak = i;
    EXPECT_EQ(peak, 415u);
    EXPECT_NEAR(h[peak], 1.0, 1e-9);
}

// The first resume reports the latency for good: at the start-up pass's rate
// (44.1 kHz, whose design the module makes only now) and at another (48 kHz,
// designed anew), initialDelay after effOpen is 0, at mains on it is that of
// the filter in place, no ioChanged follows in the first blocks, and the
// impulse leaves the filter where it says.
TEST(SorrelGeqFilter, TheFirstResumeReportsTheLatencyOfTheFilterInPlace)
{
    struct Case {
        float rate;
        VstInt32 latency; // taps half - 1 plus the first partition of 128
    };
    const Case cases[] = {{48000.0f, 415}, {44100.0f, 392}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        RecordingHost host;
        host.config().sampleRate = double(c.rate);
        auto plugin = load(host);
        ASSERT_TRUE(plugin);
        EXPECT_EQ(plugin->effect()->initialDelay, 0);
        plugin->setup(c.rate, 512);
        plugin->resume();
        EXPECT_EQ(plugin->effect()->initialDelay, c.latency);
        for (int i = 0; i < 8; ++i)
            run32(*plugin, noise(512, unsigned(i)));
        EXPECT_TRUE(host.callsOf(audioMasterIOChanged).empty());
        const std::vector<double> h = impulseResponse(*plugin);
        std::size_t peak = 0;
        for (std::size_t i = 0; i < h.size(); ++i)
            if (std::fabs(h[i]) > std::fabs(h[peak]))
                peak = i;
        EXPECT_EQ(peak, std::size_t(c.latency));
        EXPECT_NEAR(h[peak], 1.0, 1e-9);
        EXPECT_EQ(plugin->effect()->initialDelay, c.latency);
    }
}

TEST(SorrelGeqFilter, ABandGainMovesTheSweptResponse)
{
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const double rate = 48000.0;
    plugin->setup(float(rate), 8192);
    plugin->resume();
    awaitLatency(*plugin, 415);
    const std::vector<double> flat = settledResponse(*plugin);
    // Bands sit on a logarithmic axis from 20 Hz to 20 kHz; band 8 near 800 Hz.
    const double sweep[] = {100.0, 250.0, 500.0, 800.0, 1250.0, 3000.0, 8000.0};
    for (double f : sweep)
        EXPECT_NEAR(sineGainDb(*plugin, f, rate), 0.0, 0.5) << f << " Hz, flat";
    plugin->setParameter(1 + 8, 1.0f);  // "1EQ8" +12 dB
    plugin->setParameter(18 + 8, 1.0f); // "2EQ8" +12 dB
    settledResponse(*plugin, flat);
    const double atBand = sineGainDb(*plugin, 20.0 * std::pow(1000.0, 8.0 / 15.0), rate);
    EXPECT_GT(atBand, 9.0);
    EXPECT_LT(atBand, 13.0);
    EXPECT_NEAR(sineGainDb(*plugin, 100.0, rate), 0.0, 1.0);
    EXPECT_NEAR(sineGainDb(*plugin, 8000.0, rate), 0.0, 1.0);
    EXPECT_GT(sineGainDb(*plugin, 500.0, rate), sineGainDb(*plugin, 250.0, rate));
}

TEST(SorrelGeqFilter, BypassFadesBetweenTheProcessedAndTheDrySignal)
{
    constexpr double kPi = 3.14159265358979323846;
    RecordingHost host;
    auto plugin = load(host);
    ASSERT_TRUE(plugin);
    const double rate = 48000.0;
    const int block = 256;
    plugin->setup(float(rate), block);
    plugin->resume();
    awaitLatency(*plugin, 415);
    const std::vector<double> flat = settledResponse(*plugin);
    plugin->setParameter(1 + 8, 1.0f); // "1EQ8" +12 dB, near 800 Hz
    plugin->setParameter(18 + 8, 1.0f);
    settledResponse(*plugin, flat);

    // A tone in the boosted band, block by block; "Bypass" goes on at block
    // onAt and off again at block offAt. The same run without the switch
    // gives the processed signal; the dry one is the input, delayed by the
    // latency the host compensates.
    const int blocks = 96, onAt = 40, offAt = 68;
    const double f = 20.0 * std::pow(1000.0, 8.0 / 15.0);
    std::vector<double> in(std::size_t(blocks * block));
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = 0.25 * std::sin(2.0 * kPi * f * double(i) / rate);
    auto runBlocks = [&](bool switching) {
        plugin->suspend();
        plugin->resume();
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b) {
            if (switching && (b == onAt || b == offAt))
                plugin->setParameter(0, b == onAt ? 1.0f : 0.0f);
            const std::vector<double> part(in.begin() + b * block, in.begin() + (b + 1) * block);
            const auto o = run32(*plugin, part);
            out.insert(out.end(), o.begin(), o.end());
        }
        return out;
    };
    const std::size_t latency = std::size_t(plugin->effect()->initialDelay);
    const std::vector<float> processed = runBlocks(false);
    const std::vector<float> out = runBlocks(true);

    // The largest step of the processed tone bounds every step of the fade.
    const std::size_t settled = 16 * block;
    float toneStep = 0.0f, step = 0.0f;
    for (std::size_t i = settled; i < out.size(); ++i) {
        toneStep = std::max(toneStep, std::abs(processed[i] - processed[i - 1]));
        step = std::max(step, std::abs(out[i] - out[i - 1]));
    }
    EXPECT_LE(step, 1.2f * toneStep);
    // 15 ms fades: after 20 ms plus a block each side has arrived.
    const std::size_t reach = std::size_t(0.020 * rate) + block;
    auto worst = [&](std::size_t from, std::size_t to, auto&& reference) {
        double w = 0.0;
        for (std::size_t i = from; i < to; ++i)
            w = std::max(w, std::abs(double(out[i]) - reference(i)));
        return w;
    };
    const std::size_t on = std::size_t(onAt * block), off = std::size_t(offAt * block);
    EXPECT_LT(worst(settled, on, [&](std::size_t i) { return double(processed[i]); }), 1e-5);
    EXPECT_LT(worst(on + reach, off, [&](std::size_t i) { return in[i - latency]; }), 1e-5);
    EXPECT_LT(worst(off + reach, out.size(), [&](std::size_t i) { return double(processed[i]); }), 1e-5);
    // Midway through the fade the output is neither side yet.
    EXPECT_GT(worst(on + block, on + 2 * block, [&](std::size_t i) { return in[i - latency]; }), 0.05);
}
