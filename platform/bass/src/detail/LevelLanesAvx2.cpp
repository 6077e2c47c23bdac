// Built with -mavx2 -mfma -ffp-contract=off (lmx_add_level_object): two
// eight-lane vectors hold the generic pass's sixteen lanes (lane j: sample
// i + j of each step), so every lane sums the same squares in the same order.
#include "detail/LanesAvx2.h"
#include "detail/LevelLanes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::bass::detail::avx2 {
namespace {

constexpr std::size_t kLanes = 16;

template <std::size_t Chans> void levels(const float* samples, std::size_t n, float* peak, float* sum) {
  Lanes8 p0{}, p1{}, s0{}, s1{};
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const Lanes8 v0 = load8(samples + i), v1 = load8(samples + i + 8);
    p0 = max8(p0, abs8(v0));
    p1 = max8(p1, abs8(v1));
    s0 += v0 * v0;
    s1 += v1 * v1;
  }
  const Lanes8 lanePeaks[2] = {p0, p1}, laneSums[2] = {s0, s1};
  for (std::size_t j = 0; j < kLanes; ++j) {
    const std::size_t c = j % Chans;
    peak[c] = std::max(peak[c], lanePeaks[j / 8][j % 8]);
    sum[c] += laneSums[j / 8][j % 8];
  }
  for (; i < n; ++i) {  // whole frames: i % Chans is the channel
    const float v = samples[i];
    peak[i % Chans] = std::max(peak[i % Chans], std::fabs(v));
    sum[i % Chans] += v * v;
  }
}

}  // namespace

void levelsMono(const float* samples, std::size_t n, float* peak, float* sum) noexcept {
  levels<1>(samples, n, peak, sum);
}

void levelsStereo(const float* samples, std::size_t n, float* peak, float* sum) noexcept {
  levels<2>(samples, n, peak, sum);
}

}  // namespace platform::bass::detail::avx2
