// The AVX2 form of the stereo copies against the generic form: every size to
// past two vector steps, every float offset within a cache line, guard floats
// around each destination checked after every call.
#include "StereoPlanes.h"

#include <gtest/gtest.h>
#include <platform/os/SimdLevel.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

namespace vst = platform::bass::vst;

constexpr std::size_t kGuard = 16;
constexpr float kGuardValue = -7.5f;

// Distinct bit patterns, a NaN and a denormal among them: a copy moves bits.
std::vector<float> pattern(std::size_t n, uint32_t seed) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = float(seed) + float(i) * 0.25f;
  if (n > 3)
    v[3] = std::nanf("");
  if (n > 5)
    v[5] = 1e-40f;
  return v;
}

/// A destination of `n` floats at `offset` floats past a line, with guards.
struct Guarded {
  Guarded(std::size_t n, std::size_t offset) : store(n + offset + 2 * kGuard + 16, kGuardValue), size(n) {
    const auto base = reinterpret_cast<std::uintptr_t>(store.data() + kGuard);
    data = reinterpret_cast<float*>((base + 63) / 64 * 64) + offset;
  }
  /// Index of the first guard float changed, or -1.
  long brokenGuard() const {
    for (const float* p = store.data(); p < data; ++p)
      if (*p != kGuardValue)
        return long(p - store.data());
    for (const float* p = data + size; p < store.data() + store.size(); ++p)
      if (*p != kGuardValue)
        return long(p - store.data());
    return -1;
  }
  std::vector<float> store;
  std::size_t size;
  float* data;
};

long firstDifference(const float* a, const float* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (std::memcmp(a + i, b + i, sizeof(float)) != 0)
      return long(i);
  return -1;
}

TEST(StereoPlanes, Avx2FormMovesTheSameBitsAsTheGenericForm) {
  if (!platform::os::cpuSupportsAvx2Fma())
    GTEST_SKIP() << "no AVX2 on this processor";
  for (std::size_t n = 0; n <= 40; ++n) {
    for (std::size_t offset = 0; offset < 16; ++offset) {
      SCOPED_TRACE(testing::Message() << "frames " << n << ", offset " << offset);
      const auto frames = pattern(2 * n, 11);
      Guarded frameCopy(2 * n, offset);
      std::copy(frames.begin(), frames.end(), frameCopy.data);

      Guarded l0(n, offset), r0(n, (offset + 5) % 16), l1(n, offset), r1(n, (offset + 5) % 16);
      vst::generic::split(frameCopy.data, l0.data, r0.data, n);
      vst::avx2::split(frameCopy.data, l1.data, r1.data, n);
      EXPECT_EQ(firstDifference(l0.data, l1.data, n), -1);
      EXPECT_EQ(firstDifference(r0.data, r1.data, n), -1);
      for (const Guarded* g : {&l1, &r1})
        EXPECT_EQ(g->brokenGuard(), -1);
      // The generic split itself takes every other float.
      for (std::size_t i = 0; i < n; ++i) {
        ASSERT_EQ(std::memcmp(&l0.data[i], &frames[2 * i], sizeof(float)), 0) << i;
        ASSERT_EQ(std::memcmp(&r0.data[i], &frames[2 * i + 1], sizeof(float)), 0) << i;
      }

      const auto left = pattern(n, 101), right = pattern(n, 202);
      Guarded j0(2 * n, offset), j1(2 * n, offset);
      vst::generic::join(left.data(), right.data(), j0.data, n);
      vst::avx2::join(left.data(), right.data(), j1.data, n);
      EXPECT_EQ(firstDifference(j0.data, j1.data, 2 * n), -1);
      EXPECT_EQ(j1.brokenGuard(), -1);
      // Join after split gives the frames back.
      Guarded round(2 * n, offset);
      vst::avx2::join(l1.data, r1.data, round.data, n);
      EXPECT_EQ(firstDifference(round.data, frames.data(), 2 * n), -1);
    }
  }
}

TEST(StereoPlanes, FormFollowsTheForcedLevel) {
  platform::os::forceSimdLevel(platform::os::SimdLevel::Generic);
  EXPECT_EQ(vst::stereoPlanes().split, &vst::generic::split);
  EXPECT_EQ(vst::stereoPlanes().join, &vst::generic::join);
  platform::os::resetSimdLevel();
  if (platform::os::simdLevel() == platform::os::SimdLevel::Avx2Fma) {
    EXPECT_EQ(vst::stereoPlanes().split, &vst::avx2::split);
    EXPECT_EQ(vst::stereoPlanes().join, &vst::avx2::join);
  }
}

} // namespace
