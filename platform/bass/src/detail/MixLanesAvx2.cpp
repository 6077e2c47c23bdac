// Built with -mavx2 -mfma -ffp-contract=off (lmx_add_level_object). Eight
// frames per step and source: two eight-lane vectors hold the level pass's
// sixteen lanes (lane j: sample i + j of each step, as LevelLanesAvx2.cpp),
// and the same two vectors are mixed, two frames per half-lane pair as the
// generic kernel mixes them. Sources go in passes of two, so that the
// level's accumulators of a pass stay in registers; a later pass adds to
// what the one before stored, which gives the same sums (a stored float
// reads back unchanged).
#include "detail/LanesAvx2.h"
#include "detail/MixLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::bass::detail::avx2 {
namespace {

constexpr std::size_t kLanes = 16;  // samples per step: eight stereo frames
// v * (m00, m11, ..) + swapped * (m01, m10, ..): m00 l + m01 r on the left
// lanes, m11 r + m10 l on the right (see MixerStream.cpp's stereo kernels).
inline Lanes8 mix8(Lanes8 v, Lanes8 a, Lanes8 b) {
  const Lanes8 swapped = __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
  return v * a + swapped * b;
}

// Sources [0, N) of a pass; `first`: the pass starts the sums at 0, else it
// adds to what `out` holds. `into` non-null (the last pass only): the sums
// are added to `into` instead of stored in `out`.
template <std::size_t N> void pass(const float* const* m, const float* const* x, bool first, float* __restrict out,
                                   float* __restrict into, std::size_t frames, float* peak, float* sum) {
  Lanes8 a[N], b[N], p[N], s0[N], s1[N];
  for (std::size_t k = 0; k < N; ++k) {
    a[k] = Lanes8{m[k][0], m[k][3], m[k][0], m[k][3], m[k][0], m[k][3], m[k][0], m[k][3]};
    b[k] = Lanes8{m[k][1], m[k][2], m[k][1], m[k][2], m[k][1], m[k][2], m[k][1], m[k][2]};
    p[k] = s0[k] = s1[k] = Lanes8{};
  }
  const std::size_t n = frames * 2;
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    Lanes8 acc0 = first ? Lanes8{} : load8(out + i), acc1 = first ? Lanes8{} : load8(out + i + 8);
    for (std::size_t k = 0; k < N; ++k) {
      const Lanes8 v0 = load8(x[k] + i), v1 = load8(x[k] + i + 8);
      // The peaks of both halves in one vector: a maximum does not depend
      // on its order, and each lane pair folds onto the same channels.
      p[k] = max8(max8(p[k], abs8(v0)), abs8(v1));
      s0[k] += v0 * v0;
      s1[k] += v1 * v1;
      acc0 = acc0 + mix8(v0, a[k], b[k]);
      acc1 = acc1 + mix8(v1, a[k], b[k]);
    }
    if (into) {
      store8(into + i, load8(into + i) + acc0);
      store8(into + i + 8, load8(into + i + 8) + acc1);
    } else {
      store8(out + i, acc0);
      store8(out + i + 8, acc1);
    }
  }
  for (std::size_t k = 0; k < N; ++k) {
    float* pk = peak + 2 * k;
    float* sk = sum + 2 * k;
    pk[0] = pk[1] = sk[0] = sk[1] = 0.0f;
    for (std::size_t j = 0; j < 8; ++j) pk[j % 2] = std::max(pk[j % 2], p[k][j]);
    for (std::size_t j = 0; j < 8; ++j) sk[j % 2] += s0[k][j];
    for (std::size_t j = 0; j < 8; ++j) sk[j % 2] += s1[k][j];
  }
  for (std::size_t f = i / 2; f < frames; ++f) {  // the frames after the last whole step
    float l0 = first ? 0.0f : out[2 * f], r0 = first ? 0.0f : out[2 * f + 1];
    for (std::size_t k = 0; k < N; ++k) {
      const float l = x[k][2 * f], r = x[k][2 * f + 1];
      l0 += m[k][0] * l + m[k][1] * r;
      r0 += m[k][2] * l + m[k][3] * r;
      peak[2 * k] = std::max(peak[2 * k], std::fabs(l));
      peak[2 * k + 1] = std::max(peak[2 * k + 1], std::fabs(r));
      sum[2 * k] += l * l;
      sum[2 * k + 1] += r * r;
    }
    if (into) {
      into[2 * f] += l0;
      into[2 * f + 1] += r0;
    } else {
      out[2 * f] = l0;
      out[2 * f + 1] = r0;
    }
  }
}

}  // namespace

void mixStereoGroupWithLevels(const float* const* m, const float* const* x, std::size_t count, float* out, float* into,
                              std::size_t frames, float* peak, float* sum) noexcept {
  for (std::size_t k = 0; k < count; k += 2) {
    float* last = k + 2 >= count ? into : nullptr;
    if (count - k >= 2)
      pass<2>(m + k, x + k, k == 0, out, last, frames, peak + 2 * k, sum + 2 * k);
    else
      pass<1>(m + k, x + k, k == 0, out, last, frames, peak + 2 * k, sum + 2 * k);
  }
}

}  // namespace platform::bass::detail::avx2
