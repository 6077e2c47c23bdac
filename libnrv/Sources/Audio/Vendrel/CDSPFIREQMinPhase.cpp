// The minimum-phase counterpart of a filter by the real cepstrum.
#include "Audio/Vendrel/CDSPFIREQ.h"

#include "Audio/Vendrel/CVendrelFftSetupPool.h"

#include <Fft.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace nrv {

// Replaces the taps in place by the causal filter with the same magnitude response and minimum
// phase. The log magnitude is transformed to the cepstrum, whose sign-folded form yields the
// phase, and magnitude and phase are then transformed back. Returns false with the taps untouched
// when there are none or no setup is to be had.
bool CDSPFIREQ::toMinimumPhase(double* taps, std::int32_t count)
{
    if (count < 1 || !taps)
        return false;
    std::int32_t bits = 0;
    // Counts the bits of 2 * count - 1, so the transform size is at least twice the taps: count 5
    // gives 9, 4 bits and size 16. The zero padding lessens the wrap-around of the cepstrum.
    for (std::uint32_t v = std::uint32_t(2 * count - 1); v; v >>= 1)
        ++bits;
    CVendrelFftSetup* setup = CVendrelFftSetupPool::instance().acquire(bits);
    if (!setup)
        return false;
    const std::int32_t n = setup->size;
    const std::int32_t bins = n / 2;
    CSmallArray<double, 16> store;
    store.setSize(std::uint32_t(2 * n));
    double* x = store.data();
    double* magnitude = x + n;
    std::memcpy(x, taps, sizeof(double) * std::size_t(count));
    std::memset(x + count, 0, sizeof(double) * std::size_t(n - count));
    fftRealForward(x, x, setup->spec, setup->workBuffer);
    const double dc = x[0];
    // The packed spectrum holds the two purely real bins in x[0] and x[1], then re/im pairs. Both
    // are saved because x is reused for every later transform.
    const double nyquist = n > 1 ? x[1] : 0.0;
    double peak = std::fabs(dc) > std::fabs(nyquist) ? std::fabs(dc) : std::fabs(nyquist);
    magnitude[0] = std::fabs(dc);
    magnitude[1] = std::fabs(nyquist);
    for (std::int32_t k = 1; k < bins; ++k) {
        const double re = x[2 * k], im = x[2 * k + 1];
        magnitude[2 * k] = std::sqrt(re * re + im * im);
        if (magnitude[2 * k] > peak)
            peak = magnitude[2 * k];
    }
    // A zero magnitude would give log 0; hold magnitudes to 300 dB below the peak.
    const double floor = peak * 1e-15 > DBL_MIN ? peak * 1e-15 : DBL_MIN;
    auto logOf = [floor](double m) { return std::log(m > floor ? m : floor); };
    x[0] = logOf(magnitude[0]);
    if (n > 1)
        x[1] = logOf(magnitude[1]);
    for (std::int32_t k = 1; k < bins; ++k) {
        x[2 * k] = logOf(magnitude[2 * k]);
        x[2 * k + 1] = 0.0;
    }
    fftRealInverse(x, x, setup->spec, setup->workBuffer);
    const double scale = setup->scale;
    for (std::int32_t i = 0; i < bins; ++i)
        x[i] *= scale;
    // Negating the upper half makes the even cepstrum odd, so its transform carries the phase in
    // the imaginary parts. Entries 0 and n/2 add only to real parts, which are never read.
    for (std::int32_t i = bins; i < n; ++i)
        x[i] *= -scale;
    fftRealForward(x, x, setup->spec, setup->workBuffer);
    x[0] = dc;
    if (n > 1)
        x[1] = nyquist;
    for (std::int32_t k = 1; k < bins; ++k) {
        const double phase = x[2 * k + 1];
        x[2 * k] = magnitude[2 * k] * std::cos(phase);
        x[2 * k + 1] = magnitude[2 * k] * std::sin(phase);
    }
    fftRealInverse(x, x, setup->spec, setup->workBuffer);
    // Only the first count samples are kept; the response beyond them is cut off.
    for (std::int32_t i = 0; i < count; ++i)
        taps[i] = x[i] * scale;
    CVendrelFftSetupPool::instance().release(setup);
    return true;
}

} // namespace nrv
