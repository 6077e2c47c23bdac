// The equalizer's flat setting at every rate it accepts: the impulse leaves
// as one unit tap at the reported latency, and a logarithmic sine sweep up
// to just below Nyquist comes out as the delayed input, window by window.
// Its design grid ends at 20 kHz, above Nyquist below 40 kHz, which must not
// add gain there.
#include "SorrelGeqFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using platform::vst2::host::RecordingHost;
using namespace sorrelgeqtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

/// An exponential sine sweep of n samples from f0 up to f1 Hz at rate.
std::vector<double> logSweep(double f0, double f1, int n, double rate)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    const double k = std::log(f1 / f0);
    const double seconds = double(n) / rate;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        x[std::size_t(i)] = 0.5 * std::sin(2.0 * kPi * f0 * seconds / k * (std::exp(t / seconds * k) - 1.0));
    }
    return x;
}

double db(double energyOut, double energyIn) { return 10.0 * std::log10(energyOut / energyIn); }

} // namespace

TEST(SorrelGeqRates, AFlatSettingIsFlatAtEveryRate)
{
    const double rates[] = {8000,  11025, 16000, 22050,  32000,  44100, 48000,
                            88200, 96000, 176400, 192000, 352800, 384000};
    std::printf("%8s %8s %12s %12s %14s %14s\n", "rate", "latency", "peak dB", "worst tap", "sweep |dB|",
                "sweep |error|");
    for (double rate : rates) {
        SCOPED_TRACE(std::to_string(int(rate)) + " Hz");
        RecordingHost host;
        host.config().sampleRate = rate;
        auto plugin = load(host);
        ASSERT_TRUE(plugin);
        plugin->setup(float(rate), 4096);
        plugin->resume();
        // Long enough for the whole filter at 384 kHz (4607 taps, 2431 late).
        const int taps = 8192;
        const std::vector<double> h = settledResponse(*plugin, {}, taps);
        plugin->suspend();
        plugin->resume();
        const int latency = plugin->effect()->initialDelay;
        ASSERT_GT(latency, 0);
        ASSERT_LT(latency, taps);

        // Impulse: one unit tap where the latency says, nothing else.
        const double peak = h[std::size_t(latency)];
        double worst = 0.0;
        for (std::size_t i = 0; i < h.size(); ++i)
            if (i != std::size_t(latency))
                worst = std::fmax(worst, std::fabs(h[i]));
        EXPECT_NEAR(peak, 1.0, 1e-6);
        EXPECT_LT(worst, 1e-6);

        // Sweep from 20 Hz to 95 % of Nyquist: the output is the input delayed
        // by the latency, and every window of it keeps the input's level.
        const int n = 1 << 15;
        const std::vector<double> x = logSweep(20.0, 0.95 * rate / 2.0, n, rate);
        std::vector<double> in(x);
        in.resize(std::size_t(n + latency), 0.0);
        plugin->suspend();
        plugin->resume();
        const std::vector<double> y = run64(*plugin, in);
        const int window = 1024;
        double low = 0.0, high = 0.0, deviation = 0.0;
        for (int w = 0; w + window <= n; w += window) {
            double ein = 0.0, eout = 0.0;
            for (int i = w; i < w + window; ++i) {
                const double a = x[std::size_t(i)], b = y[std::size_t(i + latency)];
                ein += a * a;
                eout += b * b;
                deviation = std::fmax(deviation, std::fabs(b - a));
            }
            const double g = db(eout, ein);
            low = w == 0 ? g : std::fmin(low, g);
            high = w == 0 ? g : std::fmax(high, g);
        }
        EXPECT_GT(low, -0.01);
        EXPECT_LT(high, 0.01);
        EXPECT_LT(deviation, 1e-5);
        std::printf("%8d %8d %12.6f %12.3g %14.3g %14.3g\n", int(rate), latency, 20.0 * std::log10(std::fabs(peak)),
                    worst, std::fmax(std::fabs(low), std::fabs(high)), deviation);
    }
}
