// The AVX2/FMA form of the reverb loops: fused multiply-adds in the damped
// loop, four-wide vectors in the cross-feed and the weighted sums. Built
// alone with the level's flags; entered only after the processor check.
#include "DMReverbKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {
namespace {

// Shared by the included loops and the scalar tails below, so a tail sample is rounded once per
// multiply-add, just as the four-wide samples are. It has to stay defined until the last tail.
#define RV_MADD(a, b, c) __builtin_fma((a), (b), (c))
#include "DMReverbLoops.inc"

// Lanes 0-3 and 4-7 as two vectors; the loop samples gathered and the
// damped samples scattered one by one (every lane reads its own ring).
void writeLoopsFma(const DMReverbLanes& l, std::int32_t n)
{
    __m256d s1[2], s2[2], a[2], b[2], g[2];
    for (int h = 0; h < 2; ++h) {
        const int k = 4 * h;
        // setr puts its first argument in the lowest element, so element i of half h is lane 4 * h
        // + i; the loads, scatters and final write-back rely on that order.
        s1[h] = _mm256_setr_pd(l.state[k]->s1, l.state[k + 1]->s1, l.state[k + 2]->s1, l.state[k + 3]->s1);
        s2[h] = _mm256_setr_pd(l.state[k]->s2, l.state[k + 1]->s2, l.state[k + 2]->s2, l.state[k + 3]->s2);
        a[h] = _mm256_setr_pd(l.state[k]->a, l.state[k + 1]->a, l.state[k + 2]->a, l.state[k + 3]->a);
        b[h] = _mm256_setr_pd(l.state[k]->b, l.state[k + 1]->b, l.state[k + 2]->b, l.state[k + 3]->b);
        g[h] = _mm256_loadu_pd(l.gain + k);
    }
    const double* inL = l.in[0];
    const double* inR = l.in[1];
    // One sample per pass, since a loop pointer may trail its dst in the same ring. With a
    // distance of 1, the read at t = 1 needs the value stored at t = 0, which loading several
    // samples ahead would miss.
    for (std::int32_t t = 0; t < n; ++t) {
        // (left, right, left, right): every half has the same feeds.
        const __m128d lr = _mm_loadh_pd(_mm_load_sd(inL + t), inR + t);
        const __m256d x = _mm256_set_m128d(lr, lr);
        for (int h = 0; h < 2; ++h) {
            const int k = 4 * h;
            const __m128d lo = _mm_loadh_pd(_mm_load_sd(l.loop[k] + t), l.loop[k + 1] + t);
            const __m128d hi = _mm_loadh_pd(_mm_load_sd(l.loop[k + 2] + t), l.loop[k + 3] + t);
            const __m256d y = _mm256_set_m128d(hi, lo);
            const __m256d u = _mm256_fmadd_pd(g[h], y, x);
            // Each state moves towards its input by its coefficient, and s2 follows the s1 just
            // updated, so these two lines can't be swapped. From zero states with u = 1, a = 0.5
            // and b = 0.25: s1 = 0.5, s2 = 0.125, out = 0.375.
            s1[h] = _mm256_fmadd_pd(a[h], _mm256_sub_pd(u, s1[h]), s1[h]);
            s2[h] = _mm256_fmadd_pd(b[h], _mm256_sub_pd(s1[h], s2[h]), s2[h]);
            const __m256d out = _mm256_sub_pd(s1[h], s2[h]);
            const __m128d outLo = _mm256_castpd256_pd128(out), outHi = _mm256_extractf128_pd(out, 1);
            _mm_storel_pd(l.dst[k] + t, outLo);
            _mm_storeh_pd(l.dst[k + 1] + t, outLo);
            _mm_storel_pd(l.dst[k + 2] + t, outHi);
            _mm_storeh_pd(l.dst[k + 3] + t, outHi);
        }
    }
    // Only the states go back; the coefficients were just read. The aligned stores need the
    // 32-byte alignment.
    alignas(32) double v1[8], v2[8];
    _mm256_store_pd(v1, s1[0]);
    _mm256_store_pd(v1 + 4, s1[1]);
    _mm256_store_pd(v2, s2[0]);
    _mm256_store_pd(v2 + 4, s2[1]);
    for (int k = 0; k < DMReverbLanes::kCount; ++k) {
        l.state[k]->s1 = v1[k];
        l.state[k]->s2 = v2[k];
    }
}

// Four samples at a time; within a sample the lanes in order (as
// accumulateFma lane by lane: one fused multiply-add per lane). The gains
// are spread once and the two sums kept apart.
template <int Count> void sumTapsFmaN(const DMReverbLanes& l, int count, std::int32_t n)
{
    constexpr int K = DMReverbLanes::kCount;
    // A positive Count makes the lane count a compile-time constant; 0 takes the run-time count,
    // which must not exceed kCount, the size of the arrays here.
    const int c = Count > 0 ? Count : count;
    __m256d g[K];
    const double* tap[K];
    for (int k = 0; k < c; ++k) {
        g[k] = _mm256_set1_pd(l.tapGain[k]);
        tap[k] = l.tap[k];
    }
    double* sl = l.sum[0];
    double* sr = l.sum[1];
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4) {
        // The sums start from what the buffers already hold, so the taps are added to earlier
        // content.
        __m256d left = _mm256_loadu_pd(sl + t), right = _mm256_loadu_pd(sr + t);
        int k = 0;
        for (; k + 2 <= c; k += 2) {
            left = _mm256_fmadd_pd(g[k], _mm256_loadu_pd(tap[k] + t), left);
            right = _mm256_fmadd_pd(g[k + 1], _mm256_loadu_pd(tap[k + 1] + t), right);
        }
        // With an odd count the last lane has an even index and so belongs to the left sum: for c
        // = 5 the pairs cover lanes 0 to 3 and lane 4 lands here.
        if (k < c)
            left = _mm256_fmadd_pd(g[k], _mm256_loadu_pd(tap[k] + t), left);
        _mm256_storeu_pd(sl + t, left);
        _mm256_storeu_pd(sr + t, right);
    }
    // Up to three samples remain: n = 10 takes vectors at t = 0 and 4, then t = 8 and 9 singly.
    for (; t < n; ++t) {
        double left = sl[t], right = sr[t];
        for (int k = 0; k < c; ++k) {
            if (k & 1)
                right = RV_MADD(l.tapGain[k], tap[k][t], right);
            else
                left = RV_MADD(l.tapGain[k], tap[k][t], left);
        }
        sl[t] = left;
        sr[t] = right;
    }
}

void sumTapsFma(const DMReverbLanes& l, std::int32_t n)
{
    if (l.count == DMReverbLanes::kCount)
        sumTapsFmaN<DMReverbLanes::kCount>(l, l.count, n);
    else
        sumTapsFmaN<0>(l, l.count, n);
}

void crossFeedFma(double* tl, double* tr, const double* l, const double* r, double c, std::int32_t n)
{
    const __m256d vc = _mm256_set1_pd(c);
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4) {
        // Both inputs are read before either output is stored, so tl may be l and tr may be r; the
        // tail keeps the same order.
        const __m256d x = _mm256_loadu_pd(l + t), y = _mm256_loadu_pd(r + t);
        _mm256_storeu_pd(tl + t, _mm256_fmadd_pd(vc, y, x));
        _mm256_storeu_pd(tr + t, _mm256_fmadd_pd(vc, x, y));
    }
    for (; t < n; ++t) {
        const double x = l[t], y = r[t];
        tl[t] = RV_MADD(c, y, x);
        tr[t] = RV_MADD(c, x, y);
    }
}

void scaleFma(double* out, double g, const double* y, std::int32_t n)
{
    const __m256d vg = _mm256_set1_pd(g);
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4)
        _mm256_storeu_pd(out + t, _mm256_mul_pd(vg, _mm256_loadu_pd(y + t)));
    for (; t < n; ++t)
        out[t] = g * y[t];
}

void accumulateFma(double* out, double g, const double* y, std::int32_t n)
{
    const __m256d vg = _mm256_set1_pd(g);
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4)
        _mm256_storeu_pd(out + t, _mm256_fmadd_pd(vg, _mm256_loadu_pd(y + t), _mm256_loadu_pd(out + t)));
    for (; t < n; ++t)
        out[t] = RV_MADD(g, y[t], out[t]);
}

#undef RV_MADD

} // namespace

const DMReverbKernels& dmReverbKernelsFma()
{
    // Entries follow the member order of DMReverbKernels. The first two are the included loops,
    // built here with the fused RV_MADD.
    static const DMReverbKernels table{&writeLoopImpl, &addLoopInputImpl, &writeLoopsFma, &sumTapsFma,
                                       &crossFeedFma,  &scaleFma,         &accumulateFma};
    return table;
}

} // namespace nrv::detail::avx2
