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

/// Doubles of a spectrum in the split form (n >= 1): the DC and Nyquist
/// terms, six doubles of padding, then the n - 1 complex bins in groups of
/// four, each group its four real parts then its four imaginary parts (the
/// last group padded with zeros): 8 + 8 * ceil((n - 1) / 4), at least 2n.
std::int32_t splitSpectrumSize(std::int32_t n);
/// Writes a packed spectrum of a real transform of 2n points (element 0 the
/// DC term, 1 the Nyquist term, then n - 1 complex bins as re, im) in the
/// split form the products read, for input spectra and tap spectra alike:
/// the vector products then load whole registers of real and of imaginary
/// parts and need no shuffle per partition. split is distinct from packed.
void splitSpectrum(const double* packed, double* split, std::int32_t n);
/// out = sum over j < count of x[j] times h[j]: x and h spectra of real
/// transforms of 2n points in the split form, out packed (2n doubles).
/// count >= 1; out is distinct from the inputs. Each bin's sums run over j
/// in order, each product and each sum rounded on its own (no fused step, so
/// the generic form needs no FMA), the real part as (sum re re) - (sum im im),
/// the imaginary one as (sum im re) + (sum re im), in both forms alike.
void multiplySplitSpectra(const double* const* x, const double* const* h, std::int32_t count, double* out,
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
void splitSpectrumAvx2(const double* packed, double* split, std::int32_t n);
void multiplySplitSpectraFma(const double* const* x, const double* const* h, std::int32_t count, double* out,
                             std::int32_t n);
} // namespace detail::avx2

} // namespace nrv
