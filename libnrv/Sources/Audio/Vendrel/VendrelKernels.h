#pragma once
// Hot loops of the convolution engine and the FIR builder, each in a generic
// and an AVX2/FMA form. The form is chosen per call from the processor's
// features; tests can force the generic one. Copy and add give identical
// results in both forms; the product sums may differ in the last bits.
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

/// True when the AVX2/FMA forms are in use (processor support, not forced off).
bool vendrelUsesFma();
/// Test switch: true forces the generic forms in every thread.
void vendrelForceGeneric(bool force);

/// The AVX2/FMA forms (their own level object).
namespace detail::avx2 {
void copyDoublesAvx2(const double* src, double* dst, std::int32_t n);
void addDoublesAvx2(const double* src, double* dst, std::int32_t n);
double dotDoublesFma(const double* a, const double* b, std::int32_t n);
void weightedRowPairFma(const double* a, const double* b, double wA, double wB, double* out,
                        std::int32_t n, bool accumulate);
} // namespace detail::avx2

} // namespace nrv
