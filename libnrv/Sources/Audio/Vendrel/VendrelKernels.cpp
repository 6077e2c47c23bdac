#include "Audio/Vendrel/VendrelKernels.h"

#include <atomic>

namespace nrv {
namespace {
std::atomic<bool> gForceGeneric{false};

bool cpuHasAvx2Fma()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}
} // namespace

bool vendrelUsesFma()
{
    return cpuHasAvx2Fma() && !gForceGeneric.load(std::memory_order_relaxed);
}

void vendrelForceGeneric(bool force)
{
    gForceGeneric.store(force, std::memory_order_relaxed);
}

void copyDoubles(const double* src, double* dst, std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::copyDoublesAvx2(src, dst, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = src[i];
}

void addDoubles(const double* src, double* dst, std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::addDoublesAvx2(src, dst, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] += src[i];
}

double dotDoubles(const double* a, const double* b, std::int32_t n)
{
    if (vendrelUsesFma())
        return detail::avx2::dotDoublesFma(a, b, n);
    // Four partial sums, the same grouping as the vector form.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::int32_t m = 0;
    for (; m + 4 <= n; m += 4) {
        s0 += a[m] * b[m];
        s1 += a[m + 1] * b[m + 1];
        s2 += a[m + 2] * b[m + 2];
        s3 += a[m + 3] * b[m + 3];
    }
    double sum = (s0 + s2) + (s1 + s3);
    for (; m < n; ++m)
        sum += a[m] * b[m];
    return sum;
}

void weightedRowPair(const double* a, const double* b, double wA, double wB, double* out,
                     std::int32_t n, bool accumulate)
{
    if (vendrelUsesFma()) {
        detail::avx2::weightedRowPairFma(a, b, wA, wB, out, n, accumulate);
        return;
    }
    if (accumulate) {
        for (std::int32_t k = 0; k < n; ++k)
            out[k] += wA * a[k] + wB * b[k];
    } else {
        for (std::int32_t k = 0; k < n; ++k)
            out[k] = wA * a[k] + wB * b[k];
    }
}

} // namespace nrv
