/*
 * Generates interleaved float test signals and measures one channel of such a block: its level at
 * one frequency, RMS, peak, or the offset of a known mono signal. The functions share no state,
 * and frame i of channel c sits at i * channels + c throughout.
 */
#include "Signals.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lmx::peer {

std::vector<float> sine(int rate, int channels, std::size_t frames, double freq, double amplitude) {
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    const double w = 2.0 * std::numbers::pi * freq / rate;
    for (std::size_t i = 0; i < frames; ++i) {
        const float v = static_cast<float>(amplitude * std::sin(w * static_cast<double>(i)));
        for (int c = 0; c < channels; ++c) out[i * channels + c] = v;
    }
    return out;
}

std::vector<float> noise(int channels, std::size_t frames, double amplitude, std::uint32_t seed) {
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    // Xorshift maps 0 to 0, which would turn the noise into a constant -amplitude; seed 0
    // therefore gives the same sequence as seed 1.
    std::uint32_t x = seed ? seed : 1u;
    for (auto& v : out) {
        // xorshift32: small, reproducible, good enough for a test signal.
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // x runs from 1 to 4294967295 and the divisor is half that maximum, so the largest x gives
        // exactly +amplitude and x = 1 lands just above -amplitude.
        v = static_cast<float>(amplitude * (static_cast<double>(x) / 2147483647.5 - 1.0));
    }
    return out;
}

double goertzelLevel(const float* samples, std::size_t frames, int channels, int channel, int rate,
                     double freq) {
    if (frames < 2) return 0.0;
    const double w = 2.0 * std::numbers::pi * freq / rate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0, windowSum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                                 static_cast<double>(frames - 1));
        windowSum += hann;
        const double s = samples[i * channels + channel] * hann + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The last two states give the squared magnitude without a complex step; rounding can leave it
    // slightly negative, hence the max before the square root.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A windowed sinusoid of amplitude A gives |X| = A * sum(window) / 2.
    return 2.0 * std::sqrt(std::max(power, 0.0)) / windowSum;
}

double rms(const float* samples, std::size_t frames, int channels, int channel) {
    if (!frames) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) sum += double(samples[i * channels + channel]) * samples[i * channels + channel];
    return std::sqrt(sum / static_cast<double>(frames));
}

double peak(const float* samples, std::size_t frames, int channels, int channel) {
    double p = 0.0;
    for (std::size_t i = 0; i < frames; ++i) p = std::max(p, std::fabs(double(samples[i * channels + channel])));
    return p;
}

// The floor keeps silence finite: a ratio of 0 gives -240 dB instead of minus infinity.
double toDb(double ratio) { return 20.0 * std::log10(std::max(ratio, 1e-12)); }

long findOffset(const float* hay, std::size_t hayFrames, int channels, int channel, const float* needle,
                std::size_t needleFrames, std::size_t maxOffset) {
    if (hayFrames < needleFrames) return -1;
    // The check above keeps this unsigned subtraction from wrapping. With 100 frames of hay and 30
    // of needle the last offset tried is 70.
    maxOffset = std::min(maxOffset, hayFrames - needleFrames);
    long best = -1;
    double bestErr = std::numeric_limits<double>::infinity();
    for (std::size_t off = 0; off <= maxOffset; ++off) {
        double err = 0.0;
        // The error only grows, so an offset that has reached the best one's error cannot win and
        // is dropped early. The strict comparison also keeps the earliest of equal matches.
        for (std::size_t i = 0; i < needleFrames && err < bestErr; ++i) {
            const double d = double(hay[(off + i) * channels + channel]) - needle[i];
            err += d * d;
        }
        if (err < bestErr) {
            bestErr = err;
            best = static_cast<long>(off);
        }
    }
    return best;
}

}  // namespace lmx::peer
