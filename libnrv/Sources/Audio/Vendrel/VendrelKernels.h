#pragma once
// Hot loops of the convolution engine and the FIR builder, each in a generic
// and an AVX2/FMA form. The form is chosen per call from the processor's
// features and the process-wide level (platform/os/SimdLevel.h), which tests
// force to the generic form. Copy, add and the spectrum
// products give identical results in both forms; the other product sums may
// differ in the last bits.
// All routines are real-time safe (no allocation, no lock) and thread-safe.
#include <cstdint>

namespace nrv {

/// dst[i] = src[i] for i < n (n <= 0: nothing).
void copyDoubles(const double* src, double* dst, std::int32_t n);
/// dst[i] += src[i] for i < n (n <= 0: nothing).
void addDoubles(const double* src, double* dst, std::int32_t n);
/// Sum over m < n of a[m] * b[m] (0 for n <= 0).
double dotDoubles(const double* a, const double* b, std::int32_t n);
/// out[k] = wA * a[k] + wB * b[k] (assign) or out[k] += ... (accumulate), k < n.
void weightedRowPair(const double* a, const double* b, double wA, double wB, double* out,
                     std::int32_t n, bool accumulate);

/// Doubles of a tap spectrum in the form of splitTapSpectrum (n >= 1): 2n.
std::int32_t splitTapSpectrumSize(std::int32_t n);
/// Writes a packed spectrum of a real transform of 2n points (element 0 the
/// DC term, 1 the Nyquist term, then n - 1 complex bins as re, im) in the
/// form the products read. That form is the packed one itself: the vector
/// products swap the parts in registers, so the taps take no more cache
/// than the spectra they meet.
void splitTapSpectrum(const double* packed, double* split, std::int32_t n);
/// out = sum over j < count of x[j] times h[j]: x packed spectra of real
/// transforms of 2n points, h tap spectra in the form of splitTapSpectrum, out packed. count
/// >= 1; out is distinct from the inputs.
void multiplyPackedSpectra(const double* const* x, const double* const* h, std::int32_t count, double* out,
                           std::int32_t n);

/// True when the AVX2/FMA forms are in use (processor support, not forced off).
bool vendrelUsesFma();

/// The AVX2/FMA forms (their own level object).
namespace detail::avx2 {
void copyDoublesAvx2(const double* src, double* dst, std::int32_t n);
void addDoublesAvx2(const double* src, double* dst, std::int32_t n);
double dotDoublesFma(const double* a, const double* b, std::int32_t n);
void weightedRowPairFma(const double* a, const double* b, double wA, double wB, double* out,
                        std::int32_t n, bool accumulate);
void multiplyPackedSpectraFma(const double* const* x, const double* const* h, std::int32_t count, double* out,
                              std::int32_t n);
} // namespace detail::avx2

} // namespace nrv
