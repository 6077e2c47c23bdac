#include "DMReverbKernels.h"

#include <platform/os/SimdLevel.h>

namespace nrv {
namespace {

#define RV_MADD(a, b, c) ((a) * (b) + (c))
#include "DMReverbLoops.inc"
#undef RV_MADD

// Two lanes to a vector of the compiler's own (any target with 128-bit
// vectors runs them in pairs; others lower it to scalars). The plain loop
// of eight scalar recursions needs more registers than a baseline x86-64
// has, so its states went to the stack every sample; in pairs the eight
// states fit in eight registers. The operations per lane are those of
// writeLoopImpl, in the same order, so the bits are the same.
using DPair = double __attribute__((vector_size(16)));
using DPairU = double __attribute__((vector_size(16), aligned(8), may_alias));

void writeLoopsPairs(const DMReverbLanes& l, std::int32_t n)
{
    constexpr int K = DMReverbLanes::kCount, P = K / 2;
    DPair s1[P], s2[P], a[P], b[P], g[P];
    // Local copies: the stores below could otherwise be taken to change
    // the pointers the loop reads, which would be reloaded every sample.
    double* dst[K];
    const double* loop[K];
    for (int p = 0; p < P; ++p) {
        const DMReverbLoopState* d0 = l.state[2 * p];
        const DMReverbLoopState* d1 = l.state[2 * p + 1];
        s1[p] = DPair{d0->s1, d1->s1};
        s2[p] = DPair{d0->s2, d1->s2};
        a[p] = DPair{d0->a, d1->a};
        b[p] = DPair{d0->b, d1->b};
        g[p] = DPair{l.gain[2 * p], l.gain[2 * p + 1]};
    }
    for (int k = 0; k < K; ++k) {
        dst[k] = l.dst[k];
        loop[k] = l.loop[k];
    }
    const double* inL = l.in[0];
    const double* inR = l.in[1];
    for (std::int32_t t = 0; t < n; ++t) {
        // Even lanes are fed by the left input, odd ones by the right.
        const DPair x{inL[t], inR[t]};
        for (int p = 0; p < P; ++p) {
            const DPair y{loop[2 * p][t], loop[2 * p + 1][t]};
            const DPair u = g[p] * y + x;
            s1[p] = a[p] * (u - s1[p]) + s1[p];
            s2[p] = b[p] * (s1[p] - s2[p]) + s2[p];
            const DPair out = s1[p] - s2[p];
            dst[2 * p][t] = out[0];
            dst[2 * p + 1][t] = out[1];
        }
    }
    for (int p = 0; p < P; ++p) {
        l.state[2 * p]->s1 = s1[p][0];
        l.state[2 * p + 1]->s1 = s1[p][1];
        l.state[2 * p]->s2 = s2[p][0];
        l.state[2 * p + 1]->s2 = s2[p][1];
    }
}

// Two samples at a time; within a sample the lanes in order, so each sum
// takes the products in the order lane-by-lane accumulate calls gave them.
// The gains are spread once and the two sums kept apart (an array indexed
// by side went through the stack on every product).
template <int Count> void sumTapsPairs(const DMReverbLanes& l, int count, std::int32_t n)
{
    constexpr int K = DMReverbLanes::kCount;
    const int c = Count > 0 ? Count : count;
    DPair g[K];
    const double* tap[K];
    for (int k = 0; k < c; ++k) {
        g[k] = DPair{l.tapGain[k], l.tapGain[k]};
        tap[k] = l.tap[k];
    }
    double* sl = l.sum[0];
    double* sr = l.sum[1];
    std::int32_t t = 0;
    for (; t + 2 <= n; t += 2) {
        DPair left = *reinterpret_cast<const DPairU*>(sl + t);
        DPair right = *reinterpret_cast<const DPairU*>(sr + t);
        int k = 0;
        for (; k + 2 <= c; k += 2) {
            left = g[k] * *reinterpret_cast<const DPairU*>(tap[k] + t) + left;
            right = g[k + 1] * *reinterpret_cast<const DPairU*>(tap[k + 1] + t) + right;
        }
        if (k < c)
            left = g[k] * *reinterpret_cast<const DPairU*>(tap[k] + t) + left;
        *reinterpret_cast<DPairU*>(sl + t) = left;
        *reinterpret_cast<DPairU*>(sr + t) = right;
    }
    for (; t < n; ++t) {
        double left = sl[t], right = sr[t];
        for (int k = 0; k < c; ++k) {
            if (k & 1)
                right = l.tapGain[k] * tap[k][t] + right;
            else
                left = l.tapGain[k] * tap[k][t] + left;
        }
        sl[t] = left;
        sr[t] = right;
    }
}

void sumTapsGeneric(const DMReverbLanes& l, std::int32_t n)
{
    if (l.count == DMReverbLanes::kCount)
        sumTapsPairs<DMReverbLanes::kCount>(l, l.count, n);
    else
        sumTapsPairs<0>(l, l.count, n);
}

void crossFeedGeneric(double* tl, double* tr, const double* l, const double* r, double c, std::int32_t n)
{
    for (std::int32_t t = 0; t < n; ++t) {
        const double x = l[t], y = r[t];
        tl[t] = c * y + x;
        tr[t] = c * x + y;
    }
}

void scaleGeneric(double* out, double g, const double* y, std::int32_t n)
{
    for (std::int32_t t = 0; t < n; ++t)
        out[t] = g * y[t];
}

void accumulateGeneric(double* out, double g, const double* y, std::int32_t n)
{
    for (std::int32_t t = 0; t < n; ++t)
        out[t] = g * y[t] + out[t];
}

const DMReverbKernels kGeneric{&writeLoopImpl,    &addLoopInputImpl, &writeLoopsPairs,  &sumTapsGeneric,
                               &crossFeedGeneric, &scaleGeneric,     &accumulateGeneric};

} // namespace

const DMReverbKernels& genericDMReverbKernels() { return kGeneric; }

const DMReverbKernels* avx2DMReverbKernels()
{
    return platform::os::cpuSupportsAvx2Fma() ? &detail::avx2::dmReverbKernelsFma() : nullptr;
}

const DMReverbKernels& dmReverbKernels() { return platform::os::levelTable(kGeneric, avx2DMReverbKernels()); }

} // namespace nrv
