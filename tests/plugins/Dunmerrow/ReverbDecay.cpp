/*
 * Measures reverberation time from an impulse response, which octaveBand can first narrow to one
 * band.
 */
#include "ReverbDecay.h"

#include <cmath>

namespace dunmerrowtest {

std::vector<double> octaveBand(const std::vector<double>& x, double sampleRate, double centre)
{
    // The cookbook's 0 dB band-pass, written out here on purpose (not the designer under test).
    const double w0 = 2 * M_PI * centre / sampleRate;
    // The 1.0 is the bandwidth in octaves. The centre must lie strictly between 0 and half the
    // sample rate, or sin(w0) becomes zero or negative.
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2 * 1.0 * w0 / std::sin(w0));
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w0) / a0, a2 = (1 - alpha) / a0;
    std::vector<double> y = x;
    // The second pass filters the first one's output from cleared state, steepening the skirts
    // while the centre stays at 0 dB.
    for (int pass = 0; pass < 2; ++pass) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& v : y) {
            const double in = v;
            const double out = b0 * in + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            v = out;
        }
    }
    return y;
}

double rt60(const std::vector<double>& h, double sampleRate)
{
    std::vector<double> curve(h.size());
    double sum = 0;
    // Summed from the end, each entry holds the energy still to come, so the curve never rises.
    for (std::size_t i = h.size(); i-- > 0;) {
        sum += h[i] * h[i];
        curve[i] = sum;
    }
    // Silent or empty input leaves here, before curve[0] is read.
    if (sum <= 0)
        return 0;
    const double total = curve[0];
    // Least squares over the samples whose level lies between -5 and -25 dB.
    double sx = 0, sy = 0, sxx = 0, sxy = 0, n = 0;
    for (std::size_t i = 0; i < curve.size(); ++i) {
        const double db = 10 * std::log10(curve[i] / total);
        // A zero tail gives minus infinity and is skipped here.
        if (db > -5 || db < -25)
            continue;
        const double t = double(i) / sampleRate;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        n += 1;
    }
    if (n < 2)
        return 0;
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // Extends the fitted line to 60 dB: a slope of -30 dB per second gives 2 seconds.
    return -60.0 / slope;
}

} // namespace dunmerrowtest
